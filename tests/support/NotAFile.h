#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <vector>

// Things that are not a regular file, put where a file is read or saved: each must be refused at once and left as
// it was, since opening a FIFO waits for its other end and a device reads without end or as nothing.
namespace testsupport {

struct NotAFile {
    const char* what;
    QString path;
    bool link = true;  // else the FIFO itself
};

class NotFiles {
public:
    // In a folder of its own, named `name` with a prefix for each: a FIFO, a link to it, a link to a device that
    // reads as /dev/zero does, and one that reads as /dev/null does. The devices are nodes of this folder where
    // the system lets them be made, so that a save that wrongly replaced one replaces nothing of the system's;
    // where it does not, links to the system's own (which then cannot be replaced either).
    explicit NotFiles(const QString& name = "file.dat");
    const std::vector<NotAFile>& All() const { return m_all; }
    const QString& Fifo() const { return m_fifo; }
    // The same thing made at `path` in place of what is there: a FIFO of its own, or a link to where `thing` leads.
    NotAFile Put(const NotAFile& thing, const QString& path) const;
    // True when it is still what it was made: a FIFO a FIFO, a link a link to a FIFO or a device.
    static bool Unchanged(const NotAFile& thing);

private:
    QTemporaryDir m_dir;
    QString m_fifo;
    std::vector<NotAFile> m_all;
};

// Makes a device node at `path` that reads as /dev/null does, a node of the caller's own, so that a save that
// wrongly replaced it replaces nothing of the system's. False where the system lets none be made (not root).
bool MakeNullDevice(const QString& path);

// Runs `work` here while a watchdog waits for it: work that waits on the FIFO fails the test after a deadline far
// longer than any prompt refusal takes, instead of holding the whole run, and is let go by the watchdog opening
// the FIFOs at both ends until it ends.
void FinishesPromptly(const std::function<void()>& work, const QStringList& fifos,
                      std::chrono::seconds deadline = std::chrono::seconds(60));

}  // namespace testsupport
