#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary program folder for one test, filled with the shipped text assets (and, when asked,
// the generated pictures of the build's program folder), with VELMORA_HOME and TRESCA_HOME pointing at it.
namespace testsupport {

class TempProgramFolder {
public:
    explicit TempProgramFolder(bool withGenerated = false);
    ~TempProgramFolder();
    // The folder, ending with "/".
    QString Path() const;
    QString File(const QString& relative) const { return Path() + relative; }
    // Writes a text file below the folder (creating sub-folders), as given, and returns its path.
    QString Write(const QString& relative, const QByteArray& content) const;
    QByteArray Read(const QString& relative) const;
    // Puts `value` on line `index` (0-based) of the settings file "VLM.ini".
    void SetSettingsLine(int index, const QByteArray& value) const;
    // The agreement accepted at an earlier start, so the program starts without asking.
    void AcceptAgreement() const { SetSettingsLine(44, "#TRUE#"); }

private:
    QTemporaryDir m_dir;
};

// Copies every file below `from` into `to` (sub-folders included); existing files are replaced.
void CopyTree(const QString& from, const QString& to);

}  // namespace testsupport
