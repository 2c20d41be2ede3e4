// Saves onto a full disk. The test mounts a small tmpfs of its own (CI runs as root); where that is not
// allowed it says so and is skipped.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <sys/mount.h>

#include "platform/GifWriter.h"
#include "platform/IniFile.h"
#include "platform/SafeSave.h"
#include "platform/SeqFile.h"
#include "support/SmallDisk.h"

using namespace platform;

namespace {

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path() + "/disk";
        QDir().mkpath(m_root);
        if (mount("tmpfs", m_root.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (not root, or no mount rights): full-disk saves "
                            "are not tried";
        m_mounted = true;
    }
    void TearDown() override
    {
        if (m_mounted)
            umount2(m_root.toLocal8Bit().constData(), MNT_DETACH);
    }
    QString Path(const char* name) const { return m_root + "/" + name; }
    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Put(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Takes every free block, as the player's other files would.
    void Fill()
    {
        QFile filler(Path("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size()) {
        }
    }

    QTemporaryDir m_dir;
    QString m_root;
    bool m_mounted = false;
};

}  // namespace

TEST_F(FullDisk, EverySafeSaveFailsAndKeepsTheOldFile)
{
    const QByteArray oldText(1003, 'o');
    Put(Path("VLM.ini"), oldText);
    Put(Path("track.gif"), "GIF89a-old");
    Put(Path("p.ini"), "[S]\r\nK=old\r\n");
    Fill();

    // The sequential writer: many lines, most of them still in the buffer when Close commits.
    bool threw = false;
    try {
        SeqWriter w(Path("VLM.ini"));
        for (int i = 0; i < 300; ++i)
            w.WriteItems(QString("-- Line %1 --").arg(i), i);
        w.Close();
    } catch (const FileError& e) {
        threw = true;
        EXPECT_EQ(e.Number(), kErrPathFileAccess);
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(Bytes(Path("VLM.ini")), oldText);

    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    for (int y = 0; y < 200; y += 3)
        for (int x = 0; x < 200; x += 2)
            picture.setPixel(x, y, qRgb(x, y, (x * y) & 255));
    EXPECT_FALSE(WriteGif(picture, Path("track.gif")));
    EXPECT_EQ(Bytes(Path("track.gif")), QByteArray("GIF89a-old"));

    EXPECT_FALSE(WritePrivateProfileString("S", "K", QString(20000, 'n'), Path("p.ini")));
    EXPECT_EQ(Bytes(Path("p.ini")), QByteArray("[S]\r\nK=old\r\n"));

    // No temporary file is left behind to fill the disk further.
    // A file written in place is removed when it cannot be written whole.
    threw = false;
    try {
        SeqWriter w(Path("UFA.rip"), SeqWriter::Mode::Scratch);
        for (int i = 0; i < 300; ++i)
            w.WriteItems(QString("-- Line %1 --").arg(i), i);
        w.Close();
    } catch (const FileError& e) {
        threw = true;
        EXPECT_EQ(e.Number(), kErrPathFileAccess);
    }
    EXPECT_TRUE(threw);

    QStringList left = QDir(m_root).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, QStringList({"VLM.ini", "filler", "p.ini", "track.gif"}));

    // With room again the same save goes through.
    QFile::remove(Path("filler"));
    EXPECT_TRUE(SaveWholeFile(Path("VLM.ini"), QByteArray(4000, 'n')));
    EXPECT_EQ(Bytes(Path("VLM.ini")).size(), 4000);
}

// A file written in place that the disk cannot take whole is removed, whether the write fails while the lines
// are still coming (a long file, written out as it goes) or only when it is closed (a short one, still buffered),
// and whether the disk had no room at all or a little.
TEST(FullDiskScratch, AScratchFileThatCannotBeWrittenWholeIsRemoved)
{
    struct Case {
        int room;   // bytes left free on the disk
        int lines;  // lines of about 20 bytes
    };
    for (const Case c : {Case{0, 50}, Case{4096, 300}, Case{0, 5000}, Case{4096, 5000}}) {
        testsupport::SmallDisk disk;
        if (!disk.Mounted())
            GTEST_SKIP() << "cannot mount a small tmpfs here (not root, or no mount rights)";
        const QString room = disk.Path() + "room";
        {
            QFile f(room);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(QByteArray(c.room, 'r')), c.room);
        }
        disk.Fill();
        QFile::remove(room);
        const QString path = disk.Path() + "UFA.rip";
        bool threw = false;
        try {
            SeqWriter w(path, SeqWriter::Mode::Scratch);
            for (int i = 0; i < c.lines; ++i)
                w.WriteItems(QString("-- Line %1 --").arg(i), i);
            w.Close();
        } catch (const FileError& e) {
            threw = true;
            EXPECT_EQ(e.Number(), kErrPathFileAccess);
        }
        EXPECT_TRUE(threw) << c.room << " bytes free, " << c.lines << " lines";
        EXPECT_FALSE(QFile::exists(path)) << c.room << " bytes free, " << c.lines << " lines: left "
                                          << QFileInfo(path).size() << " bytes";
    }
}
