#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/FileError.h"
#include "platform/GifWriter.h"
#include "platform/Picture.h"
#include "support/NotAFile.h"

using namespace platform;

namespace {

// The same small picture as "car.gif" and "car.bmp" in `dir`.
QImage WriteCarPictures(const QTemporaryDir& dir)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(WriteGif(image, dir.filePath("car.gif")));
    EXPECT_TRUE(image.save(dir.filePath("car.bmp"), "BMP"));
    return image;
}

}  // namespace

// A picture is read only from a regular file of a picture's size: what is not one is refused at once with the
// error a reader gives, and a picture behind a link to a regular file is read.
TEST(Picture, OnlyARegularFileOfAPicturesSizeIsRead)
{
    QTemporaryDir dir;
    const QImage image = WriteCarPictures(dir);
    ASSERT_TRUE(QFile::link(dir.filePath("car.gif"), dir.filePath("linked.gif")));
    {
        QFile text(dir.filePath("text.gif"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("GIF? no, a line of text\r\n");
    }
    const struct {
        const char* what;
        QString path;
        int error;
    } cases[] = {
        {"a GIF", dir.filePath("car.gif"), 0},
        {"a bitmap", dir.filePath("car.bmp"), 0},
        {"a GIF behind a link", dir.filePath("linked.gif"), 0},
        {"a missing file", dir.filePath("none.gif"), kErrFileNotFound},
        {"a file in a missing folder", dir.filePath("none/car.gif"), kErrPathNotFound},
        {"a folder", dir.path(), kErrPathFileAccess},
        {"bytes that are no picture", dir.filePath("text.gif"), kErrPathFileAccess},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int error = -1;
        const QImage read = ReadPicture(c.path, &error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(read.isNull(), c.error != 0);
        EXPECT_EQ(read.size(), c.error ? QSize(0, 0) : image.size());
        EXPECT_EQ(IsPicture(c.path), c.error == 0);
    }
    const testsupport::NotFiles things("car.gif");
    for (const auto& thing : things.All()) {
        SCOPED_TRACE(thing.what);
        int error = 0;
        bool picture = true;
        testsupport::FinishesPromptly(
            [&] {
                EXPECT_TRUE(ReadPixmap(thing.path, &error).isNull());
                picture = IsPicture(thing.path);
            },
            {things.Fifo()});
        EXPECT_EQ(error, kErrPathFileAccess);
        EXPECT_FALSE(picture);
    }
}

// A picture of the player's own choice is held only to what Qt decodes: one whose header asks for more is refused,
// as one of the programs' own is, without its pixels being made.
TEST(Picture, APictureLargerThanQtDecodesIsRefused)
{
    QTemporaryDir dir;
    // A bitmap header of 40000 by 40000 pixels (6.4 GB decoded) followed by a few rows' bytes.
    QByteArray header(54, '\0');
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = static_cast<char>(v >> (8 * i));
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, 40000);
    put32(22, 40000);
    header[26] = 1;
    header[28] = 24;
    QFile huge(dir.filePath("huge.bmp"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(header + QByteArray(3 * 40000 * 4, '\x40'));
    huge.close();
    for (const auto read : {ReadPicture, ReadPlayersPicture}) {
        int error = 0;
        EXPECT_TRUE(read(huge.fileName(), &error).isNull());
        EXPECT_EQ(error, kErrPathFileAccess);
    }
    EXPECT_TRUE(IsPicture(huge.fileName())) << "its header is a picture's";
}

namespace {

// How many times the file at `path` is opened while `work` runs, as the kernel's file watch counts them. The kernel
// folds an event into the one queued just before it when the two are alike, so two opens in a row would read as one:
// its folder is watched as well, whose event of each open stands between the file's own.
int OpensDuring(const QString& path, const std::function<void()>& work)
{
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const int file = watch < 0 ? -1 : ::inotify_add_watch(watch, QFile::encodeName(path).constData(), IN_OPEN);
    const int folder = file < 0 ? -1
                                : ::inotify_add_watch(
                                      watch, QFile::encodeName(QFileInfo(path).absolutePath()).constData(), IN_OPEN);
    if (folder < 0) {
        ADD_FAILURE() << "no file watch on " << path.toStdString();
        if (watch >= 0)
            ::close(watch);
        return -1;
    }
    work();
    int opens = 0;
    alignas(inotify_event) char events[4096];
    ssize_t got = 0;
    while ((got = ::read(watch, events, sizeof events)) > 0)
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            opens += event->wd == file && (event->mask & IN_OPEN) != 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    ::close(watch);
    return opens;
}

}  // namespace

// A picture is decoded from the very file that was checked to be a regular file: it is opened once, never again by
// its name, where something else may have been put meanwhile.
TEST(Picture, APictureIsDecodedFromTheFileItsCheckOpened)
{
    QTemporaryDir dir;
    WriteCarPictures(dir);
    const struct {
        const char* what;
        std::function<bool(const QString&)> read;
    } readers[] = {
        {"ReadPicture", [](const QString& path) { return !ReadPicture(path).isNull(); }},
        {"ReadPixmap", [](const QString& path) { return !ReadPixmap(path).isNull(); }},
        {"ReadPlayersPicture", [](const QString& path) { return !ReadPlayersPicture(path).isNull(); }},
        {"IsPicture", [](const QString& path) { return IsPicture(path); }},
    };
    for (const char* name : {"car.gif", "car.bmp"})
        for (const auto& reader : readers) {
            SCOPED_TRACE(std::string(reader.what) + " of " + name);
            bool read = false;
            EXPECT_EQ(OpensDuring(dir.filePath(name), [&] { read = reader.read(dir.filePath(name)); }), 1);
            EXPECT_TRUE(read);
        }
}
