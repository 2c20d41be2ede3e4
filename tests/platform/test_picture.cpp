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
