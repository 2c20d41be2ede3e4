#pragma once

#include <QString>
#include <QTemporaryDir>

// A disk of its own for a test: a small tmpfs (256 KiB) mounted in a temporary folder, so that a save can meet a full or a
// read-only disk as a player's would. Mounting needs root; where it is not allowed, Mounted() is false and the
// test leaves those cases out.
namespace testsupport {

class SmallDisk {
public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    // The disk's folder, ending with "/".
    QString Path() const { return m_root + "/"; }
    // Takes every free block, as the player's other files would.
    void Fill() const;
    // Mounts the disk again read-only, its files kept.
    bool MakeReadOnly() const;

private:
    QTemporaryDir m_dir;
    QString m_root;
    bool m_mounted = false;
};

}  // namespace testsupport
