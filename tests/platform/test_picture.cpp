#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "platform/FileError.h"
#include "platform/GifWriter.h"
#include "platform/Picture.h"
#include "support/NotAFile.h"

using namespace platform;

// A picture is read only from a regular file of a picture's size: what is not one is refused at once with the
// error a reader gives, and a picture behind a link to a regular file is read.
TEST(Picture, OnlyARegularFileOfAPicturesSizeIsRead)
{
    QTemporaryDir dir;
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(WriteGif(image, dir.filePath("car.gif")));
    ASSERT_TRUE(image.save(dir.filePath("car.bmp"), "BMP"));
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
