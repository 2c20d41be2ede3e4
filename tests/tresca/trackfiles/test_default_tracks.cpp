/*
 * Checks the track designs and track files shipped with the program. The first test loads three
 * named designs from the assets folder and checks each one's cursor, lane count, kerb colour and
 * required piece types. It then reads the matching .trk from the program's Tracks folder and
 * checks its lanes, name, apex-group bounds and pit spaces. The second test walks every .trk in
 * that folder. Against both its .gif and .bmp picture, each non-null space must sit on an asphalt
 * pixel and lie 15 to 45 pixels from the next space in its lane.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cmath>
#include <set>

#include "ReadTrack.h"
#include "tresca/designer/TrackDesign.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/plotter/modPiecePlot.h"
#include "tresca/trackfiles/modTrackDesignFile.h"

using namespace tresca;

namespace {

const QString kTracks = QString(VT_PROGRAM_DIR) + "/Tracks/";

// Asphalt is a dark, near-grey pixel. For example, (74, 77, 82) has value 82 and channel gaps of 3
// and 5, so it passes.
bool IsAsphalt(const QColor& c)
{
    return c.value() < 140 && std::abs(c.red() - c.green()) < 25 && std::abs(c.green() - c.blue()) < 25;
}

}  // namespace

TEST(DefaultTracks, DesignsCloseAndHoldWhatTheyPromise)
{
    const struct {
        QString name;
        int lanes;
        int kerb;
        std::set<int> types;  // piece types the track must contain
    } expected[] = {
        {"Ashcombe Park", 2, 0, {kTypeStartFinish, kTypeStraight, kTypeCurve45, kTypeCurve90}},
        {"Vennstadt Ring", 3, 1, {kTypeStartFinish, kTypeLaneTransition, kTypeChicane, kTypeCurve90}},
        {"Corran Hill", 2, 0, {kTypeCurve45, kTypeCurve90, kTypeCurve135, kTypeCurve180}},
    };
    for (const auto& e : expected) {
        // Globals are reset on each pass so one design's start point and kerb colour cannot carry
        // into the next, and g_AppFolder is set again after every reset.
        ResetTrescaGlobals();
        g_AppFolder = QDir(VT_PROGRAM_DIR).absolutePath() + "/";
        TrackDesign design;
        ASSERT_TRUE(LoadDesignFile(design, QString(VT_ASSETS_DIR) + "/tracks/" + e.name + ".tdf"));
        // A closed lap returns the cursor to the start point, facing direction 1.
        EXPECT_EQ(g_CursorX1, g_StartX) << qPrintable(e.name);
        EXPECT_EQ(g_CursorY1, g_StartY) << qPrintable(e.name);
        EXPECT_EQ(design.m_CursorDirection, 1) << qPrintable(e.name);
        EXPECT_EQ(design.m_MaxLanes, e.lanes) << qPrintable(e.name);
        EXPECT_EQ(g_KerbColor, e.kerb) << qPrintable(e.name);
        std::set<int> types;
        // Placed pieces are indexed from 1 to m_PieceCount inclusive.
        for (int i = 1; i <= design.m_PieceCount; ++i)
            types.insert(design.m_PlacedPieceType[i]);
        for (int type : e.types)
            EXPECT_TRUE(types.count(type)) << qPrintable(e.name) << " lacks type " << type;

        const ReadTrack t(kTracks + e.name + ".trk");
        EXPECT_EQ(t.lanes, e.lanes);
        EXPECT_EQ(t.texts[0], e.name);
        // The track may hold at most 30 apex groups, each of at most 15 pairs.
        EXPECT_LE(t.groups.size(), 30u);
        for (const auto& group : t.groups)
            EXPECT_LE(group.size(), 15u);
        // Pit entry is four spaces before the last row; with 36 rows it is space 32.
        EXPECT_EQ(t.pitEntry, t.rows - 4);
        EXPECT_EQ(t.pitExit, 1);
        EXPECT_TRUE(t.endsAfterPit);
    }
}

TEST(DefaultTracks, EverySpaceLiesOnAsphaltAboutAPitchFromTheNext)
{
    const QStringList tracks = QDir(kTracks).entryList({"*.trk"}, QDir::Files);
    // Every .trk present is checked, and at least three must exist.
    ASSERT_GE(tracks.size(), 3);
    for (const QString& file : tracks) {
        const ReadTrack t(kTracks + file);
        for (const char* ext : {".gif", ".bmp"}) {
            const QImage picture(kTracks + QFileInfo(file).completeBaseName() + ext);
            ASSERT_FALSE(picture.isNull()) << qPrintable(file) << ext;
            int real = 0;
            for (int lane = 1; lane <= t.lanes; ++lane) {
                for (int space = 1; space <= t.rows; ++space) {
                    const auto& s = t.At(lane, space);
                    if (s.isNull)
                        continue;
                    ++real;
                    // Space coordinates run at 15 units to a pixel, so (2250, 1500) lands on pixel
                    // (150, 100).
                    const QPoint at(static_cast<int>(std::lround(s.x / 15)), static_cast<int>(std::lround(s.y / 15.0)));
                    EXPECT_TRUE(IsAsphalt(picture.pixelColor(at)))
                        << qPrintable(file) << ext << " lane " << lane << " space " << space;
                    // The expression space % rows + 1 wraps the last space to space 1, so the gap
                    // across the finish line is checked too.
                    const auto& next = t.At(lane, space % t.rows + 1);
                    if (next.isNull)
                        continue;
                    const double gap = std::hypot(next.x - s.x, next.y - s.y) / 15;
                    EXPECT_GT(gap, 15) << qPrintable(file) << " lane " << lane << " space " << space;
                    EXPECT_LT(gap, 45) << qPrintable(file) << " lane " << lane << " space " << space;
                }
            }
            // More non-null spaces than one lane holds shows more than one lane is populated.
            EXPECT_GT(real, t.rows) << qPrintable(file);
        }
    }
}
