/*
 * Checks that ResetGlobals returns changed globals to their starting values, including values the
 * test never touched, and that the global arrays have the sizes the game expects.
 */
#include <gtest/gtest.h>

#include "velmora/data/Globals.h"

TEST(Globals, ResetRestoresStartingValues)
{
    // Reset first so that values left behind by an earlier test cannot decide the result.
    vdata::ResetGlobals();
    g_CarLane[3] = 2;
    g_LapOrder[100][40] = 7;
    g_SpaceCarAngle[5][600] = "12";
    g_RaceMode = "Season";
    g_GradDialogR1 = 0;
    g_ResultRow[18] = {1, 2, 3};
    vdata::ResetGlobals();
    EXPECT_EQ(g_CarLane[3], 0);
    EXPECT_EQ(g_LapOrder[100][40], 0);
    EXPECT_EQ(g_SpaceCarAngle[5][600], " ");
    // Cell [0][0] was never written, so this checks that the reset fills the whole grid and not
    // only the changed cells.
    EXPECT_EQ(g_SpaceCarAngle[0][0], " ");
    EXPECT_EQ(g_RaceMode, "Disable");
    EXPECT_EQ(g_GradDialogR1, 28);
    EXPECT_EQ(g_ResultRow[18][2], 0);
    EXPECT_EQ(g_TrackCondition, "Dry");
}

TEST(Globals, BoundsFollowTheGame)
{
    EXPECT_EQ(g_CarStartSpeed.size(), 41u);
    EXPECT_EQ(g_SpaceX.size(), 6u);
    EXPECT_EQ(g_SpaceX[0].size(), 601u);
    EXPECT_EQ(g_SpaceCar.size(), 7u);
    EXPECT_EQ(g_LapOrder.size(), 101u);
    EXPECT_EQ(g_ApexTable.size(), 31u);
    EXPECT_EQ(g_ApexTable[0].size(), 48u);
    EXPECT_EQ(g_ResultRow.size(), 19u);
}
