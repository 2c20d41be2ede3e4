#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/ScriptedDialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/TrackModel.h"

// The tracks the game ships with are exported by Tresca at build time; the game must load every one.
TEST(DefaultTracks, EveryShippedTrackLoads)
{
    struct Expect {
        const char* file;
        int lanes;
        int spaces;
    };
    const Expect tracks[] = {{"Ashcombe Park.trk", 2, 148}, {"Vennstadt Ring.trk", 3, 124}, {"Corran Hill.trk", 2, 93}};
    const QString folder = QString(VT_PROGRAM_DIR) + "/Tracks/";
    EXPECT_EQ(QDir(folder).entryList({"*.trk"}).size(), 3);
    for (const Expect& t : tracks) {
        vdata::ResetGlobals();
        g_TracksFolder = folder;
        ASSERT_TRUE(LoadTrackModel(folder + t.file)) << t.file;
        EXPECT_EQ(g_TrackLanes, t.lanes) << t.file;
        EXPECT_EQ(g_TrackSpaces, t.spaces) << t.file;
        EXPECT_EQ(g_TrackShortName.size(), 6) << t.file;
        EXPECT_GT(g_TrackSpeedRows, 0) << t.file;
        EXPECT_GE(g_PitEntrySpace, 1) << t.file;
        EXPECT_TRUE(QFile::exists(g_TrackPictureFile)) << t.file;
        // Every lane has a real space where the start/finish line is, and every real space a position.
        for (int lane = 1; lane <= t.lanes; ++lane) {
            EXPECT_FALSE(g_SpaceNull[lane][1]) << t.file << " lane " << lane;
            for (int s = 1; s <= t.spaces; ++s)
                if (!g_SpaceNull[lane][s]) {
                    ASSERT_GT(g_SpaceX[lane][s], 0) << t.file;
                    ASSERT_GT(g_SpaceMaxSpeed[lane][s], 0) << t.file;
                }
        }
    }
}
