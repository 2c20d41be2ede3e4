#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "platform/FileError.h"
#include "platform/Picture.h"
#include "tresca/designer/TrackDesign.h"
#include "tresca/designer/TrescaGlobals.h"

using namespace tresca;

// The background is a drawing or photograph of the player's own choice, held only to what Qt decodes, not to the
// largest picture the programs write: a 5000 by 4500 photograph saved as a 24-bit bitmap (67.5 MB) is no picture of
// the programs' own, yet loads as the background and stays when the largest track area is chosen.
TEST(Background, APhotographLargerThanAnyPictureOfTheProgramsLoads)
{
    ResetTrescaGlobals();
    QTemporaryDir dir;
    const QString photo = dir.filePath("photo.bmp");
    {
        QImage image(5000, 4500, QImage::Format_RGB32);
        image.fill(QColor(20, 160, 40));
        ASSERT_TRUE(image.save(photo, "BMP"));
    }
    ASSERT_GT(QFileInfo(photo).size(), platform::kMaxPictureFileBytes);
    int error = 0;
    EXPECT_TRUE(platform::ReadPicture(photo, &error).isNull());
    EXPECT_EQ(error, platform::kErrOverflow);

    TrackDesign design;
    ASSERT_TRUE(design.LoadBackground(photo));
    EXPECT_EQ(design.m_Background.picture.size(), QSize(5000, 4500));
    design.SetTrackArea(static_cast<int>(kTrackAreas.size()) - 1);
    EXPECT_TRUE(design.m_Background.visible);
    EXPECT_EQ(design.m_Background.picture.size(), QSize(5000, 4500));
    EXPECT_EQ(design.RenderTrackPicture().pixelColor(10, 10), QColor(20, 160, 40));
}
