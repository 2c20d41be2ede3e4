/*
 * Mounts a 256 KiB tmpfs on a folder inside a QTemporaryDir and detaches it on destruction; if the
 * folder or the mount fails, m_mounted stays false and MakeReadOnly returns false.
 */
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <sys/mount.h>

namespace testsupport {

SmallDisk::SmallDisk()
{
    if (!m_dir.isValid())
        return;
    m_root = m_dir.path() + "/disk";
    QDir().mkpath(m_root);
    m_mounted = mount("tmpfs", m_root.toLocal8Bit().constData(), "tmpfs", 0, "size=256k") == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        umount2(m_root.toLocal8Bit().constData(), MNT_DETACH);
}

void SmallDisk::Fill() const
{
    QFile filler(Path() + "filler");
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(1024, 'x');
    // Unbuffered 1 KiB writes go on until one comes up short, leaving the disk full.
    while (filler.write(block) == block.size()) {
    }
}

bool SmallDisk::MakeReadOnly() const
{
    return m_mounted &&
           mount("tmpfs", m_root.toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k") == 0;
}

}  // namespace testsupport
