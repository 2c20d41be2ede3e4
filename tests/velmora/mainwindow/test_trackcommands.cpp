#include <gtest/gtest.h>

#include <QAction>

#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/frmTrack.h"

using testsupport::Script;

TEST(TrackCommands, LoadTrackFillsTheModelOrReportsTheFile)
{
    testsupport::TempProgramFolder folder;
    vdata::ResetGlobals();
    g_AppFolder = folder.Path();
    g_TracksFolder = folder.Path() + "Tracks/";
    frmMain w;

    g_LoadingRace = true;
    g_LoadOptimumSetup = true;
    g_RandomizeOptimumSetup = false;
    g_TrackFileName = VT_FIXTURES_DIR "/tracks/Oval.trk";
    // The fixture track has no picture: the track model loads, the race window does not open.
    Script().AnswerMsgBox(platform::vbOK, "Oval.gif '  is missing or corrupt.");
    w.mnuTrackLoadTrack_Click();
    EXPECT_EQ(g_TrackSpaces, 40);
    // The cars took the track's recommended set-up.
    EXPECT_EQ(g_CarStartSpeed[1], 100);
    EXPECT_EQ(g_CarTopSpeed[40], 200);
    EXPECT_FALSE(IsTrackWindowLoaded());
    EXPECT_EQ(g_FilePath, g_TrackFileName);
    EXPECT_EQ(g_OptSetupTrackFile, g_TrackFileName);

    g_TrackFileName = folder.Path() + "Tracks/Nowhere.trk";
    Script().AnswerMsgBox(platform::vbOK, "Nowhere.trk");
    w.mnuTrackLoadTrack_Click();
    EXPECT_TRUE(g_LoadError);
    EXPECT_EQ(g_TrackSpaces, 40);  // the loaded track stays
    EXPECT_TRUE(w.mnuGameSettings->isEnabled());
}
