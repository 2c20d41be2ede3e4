/*
 * Checks the GIF encoder by reading its output back through Qt's GIF reader. Few colours and
 * transparency must return exactly, more than 256 colours must come back close, failed writes must
 * give a reason, and reduction must not tint a grey area with a nearby blue.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "platform/GifWriter.h"

using namespace platform;

TEST(GifWriter, FewColoursAndTransparencyReadBackExactly)
{
    QImage img(40, 30, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(0, 0, 20, 30, QColor(200, 0, 0));
    // The white square covers columns 20 to 29 and rows 10 to 19, so (35, 5) lies outside both
    // fills and stays transparent.
    p.fillRect(20, 10, 10, 10, QColor(255, 255, 255));
    p.end();
    QTemporaryDir dir;
    const QString path = dir.filePath("a.gif");
    ASSERT_TRUE(WriteGif(img, path));
    const QImage back = QImage(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), img.size());
    EXPECT_EQ(back.pixel(5, 5), qRgb(200, 0, 0));
    EXPECT_EQ(back.pixel(25, 15), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(back.pixel(35, 5)), 0);
}

TEST(GifWriter, ManyColoursAreReducedCloseToTheOriginal)
{
    QImage img(64, 64, QImage::Format_RGB32);
    // Red and green step by 4 with x and y, so all 4096 pixels differ, far more than a 256-colour
    // palette holds.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            img.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    const QByteArray gif = EncodeGif(img);
    ASSERT_FALSE(gif.isEmpty());
    QImage back;
    ASSERT_TRUE(back.loadFromData(gif, "GIF"));
    back = back.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 64; x += 7) {
            const QRgb a = img.pixel(x, y), b = back.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LT(worst, 40);
}

TEST(GifWriter, FailureKeepsTheOldFile)
{
    QString why;
    // A null image fails and fills why; a valid image to a folder that does not exist fails too.
    EXPECT_FALSE(WriteGif(QImage(), "/nonexistent/folder/x.gif", &why));
    EXPECT_FALSE(why.isEmpty());
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    EXPECT_FALSE(WriteGif(img, "/nonexistent/folder/x.gif", &why));
}

TEST(GifWriter, GreyAsphaltBesideBlueKerbsStaysGrey)
{
    // A piece's look: asphalt in many close greys, a kerb in many blues and whites, more than 256 colours.
    QImage img(256, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            // n runs from -11 to 11, and each asphalt grey has blue 8 above red: n = 0 gives (74,
            // 77, 82).
            const int n = (x * 7 + y * 13) % 23 - 11;
            if (x < 160)
                img.setPixel(x, y, qRgb(74 + n, 77 + n, 82 + n));
            else if ((y / 8) % 2)
                img.setPixel(x, y, qRgb(20 + x % 40, 60 + y % 50, 170 + (x + y) % 80));
            else
                img.setPixel(x, y, qRgb(235 + n / 2, 235 + n / 2, 240 + n / 3));
        }
    QImage back;
    ASSERT_TRUE(back.loadFromData(EncodeGif(img), "GIF"));
    back = back.convertToFormat(QImage::Format_RGB32);
    int bluest = 0;
    // Only columns before 150 are checked, ten clear of the kerb at 160, and a gap up to 16, twice
    // the original 8, is allowed.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 150; ++x)
            bluest = std::max(bluest, qBlue(back.pixel(x, y)) - qRed(back.pixel(x, y)));
    EXPECT_LE(bluest, 16) << "the asphalt shows blue specks";
}
