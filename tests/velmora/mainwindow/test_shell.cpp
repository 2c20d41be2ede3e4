#include <gtest/gtest.h>

#include <QWidget>

#include "support/ScriptedDialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/common/modFileError.h"

using testsupport::Script;

TEST(ReportFileError, EveryFailureIsShownAndFlagged)
{
    for (int16_t err : {53, 62, 75}) {
        vdata::ResetGlobals();
        Script().AnswerMsgBox(platform::vbOK);
        ReportFileError(err, "/games/VLM.ini");
        ASSERT_FALSE(Script().messages.empty());
        EXPECT_EQ(Script().messages.back().prompt, "File  ' /games/VLM.ini '  is missing or corrupt.  ");
        EXPECT_EQ(Script().messages.back().buttons, platform::vbCritical);
        EXPECT_EQ(Script().messages.back().title, "Velmora 2007");
        EXPECT_TRUE(g_LoadError) << err;
    }
    vdata::ResetGlobals();
    ReportFileError(0, "x");
    EXPECT_FALSE(g_LoadError);
}

namespace {
QColor Rgb(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }
}  // namespace

TEST(PaintGradient, StyleTwoRunsFromStartToEndColour)
{
    vdata::ResetGlobals();
    // 960 px is exactly 254 mm, so the middle band (127 mm) is the colours' mean.
    const QImage img = RenderGradient(QSize(960, 200), 2, g_GradDialogR1, g_GradDialogG1, g_GradDialogB1,
                                      g_GradDialogR2, g_GradDialogG2, g_GradDialogB2, Qt::black);
    EXPECT_EQ(Rgb(img, 0, 100), QColor(28, 56, 121));
    EXPECT_EQ(Rgb(img, 959, 100), QColor(161, 197, 236));
    EXPECT_EQ(Rgb(img, 480, 100), QColor(94, 126, 178));  // (28+161)/2 = 94.5 -> 94 (half to even)
    EXPECT_EQ(Rgb(img, 0, 0), Rgb(img, 0, 199));
}

TEST(PaintGradient, OtherStylesAndEmptyWindows)
{
    const QColor bg(10, 20, 30);
    for (int16_t style : {0, 6}) {
        const QImage img = RenderGradient(QSize(100, 50), style, 0, 0, 0, 255, 255, 255, bg);
        EXPECT_EQ(Rgb(img, 50, 25), bg) << style;
    }
    // Circles reach only half the smaller side: the corners of a wide window keep the background.
    const QImage circles = RenderGradient(QSize(400, 100), 5, 0, 0, 0, 255, 255, 255, bg);
    EXPECT_EQ(Rgb(circles, 2, 2), bg);
    EXPECT_LE(Rgb(circles, 200, 50).red(), 8);  // the innermost ring, 0.23 mm, is next to the start colour
    // The radius is 13.23 mm: the outermost ring lies on it and has the end colour, not the 13 mm ring's.
    EXPECT_EQ(Rgb(circles, 257, 50), QColor(255, 255, 255));
    const QImage empty = RenderGradient(QSize(0, 40), 2, 0, 0, 0, 255, 255, 255, bg);
    EXPECT_EQ(Rgb(empty, 0, 0), bg);

    QWidget w;
    w.resize(200, 100);
    PaintDialogGradient(&w);
    EXPECT_TRUE(w.autoFillBackground());
    EXPECT_EQ(QColor(w.palette().brush(QPalette::Window).textureImage().pixel(0, 50)), QColor(28, 56, 121));
}
