#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/PitLane.h"

using namespace enginetest;

namespace {

class PitLaneTest : public testing::Test {
protected:
    void SetUp() override
    {
        vdata::ResetGlobals();
        UseStraightTrack(3, 40);
        g_RaceLaps = 30;
        g_CarCount = 4;
        g_PitEntrySpace = 15;
        g_PitExitSpace = 20;
        g_PitExitLane = 1;
        g_PitExitFirstLane = 3;
        g_PitReplenishment = 8;
        g_StartAllotment = 10;
        for (int16_t c = 1; c <= 4; ++c) {
            g_RunningOrder[c] = c;
            g_CarWearPerLap[c] = 5;
            g_CarBaseAccel[c] = 40;
            g_CarBaseDecel[c] = 60;
            g_CarBaseTopSpeed[c] = 200;
        }
    }

    // Puts the car in the pit lane on the next row.
    static void EnterPit(int16_t car, int16_t wait, int16_t code, int16_t lap = 10)
    {
        g_CarLap[car] = lap;
        g_CarInPit[car] = true;
        ++g_PitCarCount;
        g_PitTable[g_PitCarCount][0] = car;
        g_PitTable[g_PitCarCount][1] = wait;
        g_PitTable[g_PitCarCount][2] = code;
    }

    RecordingView view;
};

TEST_F(PitLaneTest, ACarCountsDownIsServedAndReleasedBehindTheExitAt60)
{
    EnterPit(1, 3, 1);
    g_CarApexCurve[1] = 4;
    g_CarEngineDamage[1] = true;
    ProcessPitLane();
    EXPECT_EQ(g_PitTable[1][1], 2);
    EXPECT_EQ(g_CarApexCurve[1], 0);
    ProcessPitLane();
    EXPECT_EQ(g_PitTable[1][1], 1);
    EXPECT_TRUE(g_CarInPit[1]);
    ProcessPitLane();
    EXPECT_FALSE(g_CarInPit[1]);
    EXPECT_EQ(g_CarLane[1], 1);
    EXPECT_EQ(g_CarSpace[1], 20);
    EXPECT_EQ(g_SpaceCar[1][20], 1);
    EXPECT_EQ(g_CarSpeed[1], 60);
    EXPECT_EQ(g_CarPrevSpeed[1], 60);
    EXPECT_EQ(g_PitCarCount, 0);
    EXPECT_EQ(g_PitTable[1][0], 0);
    EXPECT_EQ(g_CarWearsLeft[1], 40);  // 5 wears x 8 laps
    EXPECT_EQ(g_CarStintLaps[1], 7);   // 20 laps left: Int(20 / 3) + 1
    EXPECT_TRUE(g_CarEngineDamage[1]);  // a wear stop repairs nothing
    EXPECT_EQ(g_CarLap[1], 10);
    EXPECT_TRUE(view.carsMadeVisible.contains(1));
}

TEST_F(PitLaneTest, ReleaseGoesBackFromTheExitPastTakenOrHemmedCells)
{
    // Space 20 is full; on space 19 the only free lane would leave fewer than two open lanes.
    int16_t other = 5;
    for (int lane = 1; lane <= 3; ++lane)
        PlaceCar(other++, lane, 20, 10);
    PlaceCar(other++, 2, 19, 10);
    PlaceCar(other++, 3, 19, 10);
    EnterPit(1, 1, 0);
    ProcessPitLane();
    EXPECT_EQ(g_CarLane[1], 1);
    EXPECT_EQ(g_CarSpace[1], 18);
}

TEST_F(PitLaneTest, ReleaseBlockedRules)
{
    int16_t car = 1, lane = 2, space = 20;
    bool blocked = true;
    CheckPitReleaseBlocked(car, lane, space, blocked);
    EXPECT_FALSE(blocked);

    // A car behind in lane 1 needs lane 1 or 2 ahead; taking lane 2 leaves it lane 1.
    PlaceCar(2, 1, 19, 10);
    CheckPitReleaseBlocked(car, lane, space, blocked);
    EXPECT_FALSE(blocked);
    PlaceCar(3, 1, 20, 10);  // now its only way is the candidate lane
    CheckPitReleaseBlocked(car, lane, space, blocked);
    EXPECT_TRUE(blocked);

    // Fewer than two open lanes at the space.
    vdata::FillAll(g_SpaceCar, int16_t{0});
    PlaceCar(2, 3, 20, 10);
    PlaceCar(3, 2, 20, 10);
    lane = 1;
    CheckPitReleaseBlocked(car, lane, space, blocked);
    EXPECT_TRUE(blocked);

    // Space 1 looks back at the last space of the lap.
    vdata::FillAll(g_SpaceCar, int16_t{0});
    PlaceCar(2, 1, 40, 10);
    PlaceCar(3, 1, 1, 10);
    space = 1;
    lane = 2;
    CheckPitReleaseBlocked(car, lane, space, blocked);
    EXPECT_TRUE(blocked);
}

TEST_F(PitLaneTest, WearStintAndTyresByServiceCode)
{
    struct Case {
        const char* what;
        int16_t code;
        int16_t lap;
        int16_t replenishment;
        int16_t wearsBefore;
        bool repairOnly;
        bool weather;
        int16_t wears, stint;
        bool rain, repaired;
    };
    const Case cases[] = {
        {"full stop, 20 laps left", 1, 10, 8, 0, false, false, 40, 7, false, false},
        {"full stop, 3 laps left", 5, 27, 8, 0, false, true, 40, 4, true, false},
        {"full stop, 0 laps left", 3, 30, 8, 0, false, false, 40, 1, false, true},
        {"splash and go rounds half to even (7.5)", 4, 10, 3, 0, false, false, 8, 3, false, false},
        {"splash and go rounds half to even (12.5)", 8, 10, 5, 0, false, false, 12, 6, false, false},
        {"capped at the larger allotment", 1, 10, 8, 30, false, false, 50, 7, false, false},
        {"no replenishment: no division", 7, 25, 0, 6, false, false, 6, 6, false, true},
        {"tyres only", 9, 10, 8, 6, false, true, 6, 0, true, false},
        {"repair only", 7, 10, 8, 6, true, true, 6, 0, true, true},
        {"rain code with the weather off", 6, 10, 8, 6, false, false, 6, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        g_PitReplenishment = c.replenishment;
        g_PitRepairOnly = c.repairOnly;
        g_WeatherOn = c.weather;
        g_CarWearsLeft[1] = c.wearsBefore;
        g_CarAccel[1] = 20;
        g_CarEngineDamage[1] = true;
        EnterPit(1, 1, c.code, c.lap);
        ProcessPitLane();
        EXPECT_FALSE(g_CarInPit[1]);
        EXPECT_EQ(g_CarWearsLeft[1], c.wears);
        EXPECT_EQ(g_CarStintLaps[1], c.stint);
        if (c.stint != 0) {
            EXPECT_EQ(g_CarStintLapsLeft[1], c.stint);
        }
        EXPECT_EQ(g_CarRainTyres[1], c.rain);
        EXPECT_EQ(g_CarEngineDamage[1], !c.repaired);
        EXPECT_EQ(g_CarAccel[1], c.repaired ? 40 : 20);
    }
}

TEST_F(PitLaneTest, TheDriversWearBonusComesAfterTheCap)
{
    g_CarProfileA[1] = 0.5;
    g_CarWearsLeft[1] = 45;
    EnterPit(1, 1, 1);
    g_PitReplenishment = 3;  // 0.5 x 3 = 1.5 gives 2
    ProcessPitLane();
    EXPECT_EQ(g_CarWearsLeft[1], 52);  // capped at 5 x 10, then the bonus
}

TEST_F(PitLaneTest, RowsCloseUpAfterARelease)
{
    EnterPit(1, 4, 0);
    EnterPit(2, 1, 0);
    EnterPit(3, 5, 0);
    ProcessPitLane();
    EXPECT_EQ(g_PitCarCount, 2);
    EXPECT_EQ(g_PitTable[1][0], 1);
    EXPECT_EQ(g_PitTable[1][1], 3);
    EXPECT_EQ(g_PitTable[2][0], 3);
    EXPECT_EQ(g_PitTable[2][1], 4);
    EXPECT_EQ(g_PitTable[3][0], 0);
    EnterPit(4, 2, 0);
    EXPECT_EQ(g_PitTable[3][0], 4);

    // No car in the pit lane: the count goes back to 0.
    for (int16_t c = 1; c <= 4; ++c)
        g_CarInPit[c] = false;
    ProcessPitLane();
    EXPECT_EQ(g_PitCarCount, 0);
}

TEST_F(PitLaneTest, ACarOutOfTheRaceIsNeverServed)
{
    EnterPit(1, 1, 1);
    g_CarStatus[1] = 2;
    ProcessPitLane();
    EXPECT_TRUE(g_CarInPit[1]);
    EXPECT_EQ(g_PitTable[1][0], 1);
    EXPECT_EQ(g_PitTable[1][1], 1);
    EXPECT_EQ(g_CarWearsLeft[1], 0);
}

TEST_F(PitLaneTest, APitLaneOverTheLineCompletesTheLapAtRelease)
{
    g_MovementPhase = true;
    g_PitEntrySpace = 35;
    g_PitExitSpace = 3;
    EnterPit(1, 1, 0, 10);
    ProcessPitLane();
    EXPECT_EQ(g_CarSpace[1], 3);
    EXPECT_EQ(g_CarLap[1], 11);

    // With the exit after the entrance, no lap.
    g_PitEntrySpace = 15;
    g_PitExitSpace = 20;
    EnterPit(2, 1, 0, 10);
    ProcessPitLane();
    EXPECT_EQ(g_CarLap[2], 10);
}

TEST_F(PitLaneTest, ACarWithNowhereToJoinWaitsUnservedInThePit)
{
    // One lane: never two open lanes, so no cell of the lap will do.
    UseStraightTrack(1, 40);
    g_PitExitFirstLane = 1;
    EnterPit(1, 1, 1);
    ProcessPitLane();
    EXPECT_TRUE(g_CarInPit[1]);
    EXPECT_EQ(g_PitTable[1][0], 1);
    EXPECT_EQ(g_PitTable[1][1], 1);
    EXPECT_EQ(g_PitCarCount, 1);
    EXPECT_EQ(g_CarWearsLeft[1], 0);  // served only when it can leave

    // Room again: served and released at the next phase end.
    UseStraightTrack(3, 40);
    g_PitExitFirstLane = 3;
    ProcessPitLane();
    EXPECT_FALSE(g_CarInPit[1]);
    EXPECT_EQ(g_CarWearsLeft[1], 40);
}

TEST_F(PitLaneTest, TheReleaseCellIsARealSpace)
{
    SetCell(1, 20, 999, true, 1);  // null exit cell in the first lane tried
    EnterPit(1, 1, 0);
    ProcessPitLane();
    EXPECT_EQ(g_CarLane[1], 2);
    EXPECT_EQ(g_CarSpace[1], 20);
    EXPECT_EQ(g_SpaceCar[1][20], 0);
}

}  // namespace
