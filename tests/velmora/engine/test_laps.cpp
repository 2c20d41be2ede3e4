#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/Random.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/LapCompletion.h"

using namespace enginetest;

namespace {

class LapTest : public testing::Test {
protected:
    void SetUp() override
    {
        vdata::ResetGlobals();
        platform::ClearRndQueue();
        UseStraightTrack(3, 40);
        g_TrackSpeedRows = 42;
        g_RaceLaps = 50;
        g_CarCount = 3;
        g_MovementPhase = true;
        for (int16_t c = 1; c <= 3; ++c) {
            g_DriverName[c] = QString("Driver %1").arg(c);
            g_RunningOrder[c] = c;
        }
    }
    // Car `car` crosses the line into its next lap with `movesLeft` spaces of a `speed` MPH move unused.
    void Cross(int16_t car, int16_t speed, double movesLeft)
    {
        g_CurrentCar = car;
        g_CarSpeed[car] = speed;
        g_MovesLeft = movesLeft;
        RecordLapCompletion();
    }
    RecordingView view;
};

TEST_F(LapTest, FirstCrossingOnlyCountsTheLap)
{
    g_CarLapTurns[1] = 3;
    Cross(1, 100, 2);
    EXPECT_EQ(g_CarLap[1], 1);
    EXPECT_DOUBLE_EQ(g_CarLapTurns[1], 3);
    EXPECT_EQ(g_LapSpeed[0][1], 0);
    EXPECT_EQ(g_LapOrder[0][1], 0);
    EXPECT_EQ(g_FastestLapSpeed, 0);
    EXPECT_TRUE(view.highlights.isEmpty());
}

TEST_F(LapTest, LapSpeedCrossingOrderAndFastestLap)
{
    g_CarLap[1] = 3;
    g_CarLapTurns[1] = 10;
    g_CarMoves[1] = 30.7;
    Cross(1, 100, 2);  // 2 of the move's 5 spaces unused: 0.4 of the turn belongs to the next lap
    EXPECT_EQ(g_CarLap[1], 4);
    EXPECT_DOUBLE_EQ(g_LapSpeed[3][1], 42 * 90 / (9.6 * 4.5));  // 87.5 MPH
    EXPECT_DOUBLE_EQ(g_CarLapTurns[1], 0.4);
    EXPECT_EQ(g_LapOrder[3][1], 1);
    EXPECT_DOUBLE_EQ(g_FastestLapSpeed, 87.5);
    ASSERT_EQ(view.highlights.size(), 1);
    EXPECT_EQ(view.highlights[0], "(Lap 4/Move 30) Fast Lap - Driver 1,   87.50 MPH");
    EXPECT_EQ(view.fastestLap, "Driver 1 87.50 MPH (Lap 3)");

    // The same speed is no new fastest lap; the second crosser goes to the next free place, and the row
    // is ordered by interval.
    g_CarLap[2] = 3;
    g_CarLapTurns[2] = 10;
    Cross(2, 100, 2);
    EXPECT_EQ(view.highlights.size(), 1);
    EXPECT_EQ(g_LapOrder[3][2], 2);

    // A car standing still at the line keeps its turn counter.
    g_CarLap[3] = 3;
    g_CarLapTurns[3] = 12;
    Cross(3, 0, 0);
    EXPECT_DOUBLE_EQ(g_CarLapTurns[3], 12);
    EXPECT_DOUBLE_EQ(g_LapSpeed[3][3], 42 * 90 / (12 * 4.5));
}

TEST_F(LapTest, GapToTheLeaderUsesTheLeadersTurnsSinceItCrossed)
{
    g_CarLap[1] = 4;
    g_CarLapTurns[1] = 2;
    g_CarLap[2] = 3;
    g_CarLapTurns[2] = 10;
    g_CarSpeed[2] = 100;
    g_MovesLeft = 2;
    double interval = -1;
    GapToLeader(2, interval);
    EXPECT_DOUBLE_EQ(interval, (2 - 0.4) * 4.5);
    GapToLeader(1, interval);
    EXPECT_EQ(interval, 0);
    // Two laps down: one extra lap of the car's own time.
    g_CarLap[2] = 2;
    GapToLeader(2, interval);
    EXPECT_DOUBLE_EQ(interval, (10 + 2 - 0.4) * 4.5);
    // A crossing car with more of its turn left than the leader has turns on its lap is level, not ahead.
    g_CarLap[2] = 3;
    g_CarLapTurns[1] = 0.2;
    g_MovesLeft = 4;
    GapToLeader(2, interval);
    EXPECT_EQ(interval, 0);
}

TEST_F(LapTest, TakingTheFlagFixesTheRaceTimeAndTheGapToTheWinner)
{
    g_CarLap[2] = 50;
    g_CarLapTurns[2] = 10;
    g_CarMoves[2] = 50;
    g_CarMoves[1] = 48;
    g_FinishOrder[1] = 1;
    g_FinishedCars = 1;
    Cross(2, 100, 3);
    EXPECT_DOUBLE_EQ(g_CarMoves[2], 49.6);
    EXPECT_NEAR(g_LapInterval[50][2], 1.6 * 4.5, 1e-9);
    EXPECT_EQ(g_CarLap[2], 51);
}

TEST_F(LapTest, QualifyingLapGetsARandomPartAndSetsTheSlot)
{
    g_QualifyingLapRun = true;
    g_QualIndex = 1;
    g_QualOrder[1] = 2;
    g_CarLap[2] = 1;
    g_CarLapTurns[2] = 8;
    platform::QueueRnd({0.5});
    Cross(2, 100, 0);
    const double turns = 8 + 0.5 / 8;
    EXPECT_DOUBLE_EQ(g_QualTime[2], turns * 4.5);
    EXPECT_DOUBLE_EQ(g_QualSpeed[2], 42 * 90 / (turns * 4.5));
}

TEST_F(LapTest, PracticeRefillsWearAndStintLapsCountDown)
{
    g_RaceMode = "Practice";
    g_CarWearPerLap[1] = 7;
    g_CarStintLapsLeft[1] = 1;
    Cross(1, 100, 0);  // the first crossing refills too
    EXPECT_EQ(g_CarWearsLeft[1], 7);
    g_CarWearsLeft[1] = 2;
    g_CarLapTurns[1] = 5;
    Cross(1, 100, 0);
    EXPECT_EQ(g_CarWearsLeft[1], 7);
    EXPECT_EQ(g_CarStintLapsLeft[1], 1);  // never below 1
}

TEST_F(LapTest, WeatherRollsFallDueEvenlyThroughTheRace)
{
    g_WeatherCycles = 2;
    QList<int> due;
    for (int16_t lap = 0; lap < 50; ++lap) {
        g_CarLap[1] = lap;
        g_CarLapTurns[1] = 5;
        g_WeatherRollDue = false;
        Cross(1, 100, 0);
        if (g_WeatherRollDue) {
            due << lap;
            EXPECT_GE(g_WeatherRollSpace, 5);
            EXPECT_LE(g_WeatherRollSpace, 34);
        }
    }
    EXPECT_EQ(due, (QList<int>{16, 32, 48}));

    // Only the leader's crossing schedules, and none once a car has finished or with more cycles than laps.
    g_CarLap[2] = 16;
    g_WeatherRollDue = false;
    Cross(2, 100, 0);
    EXPECT_FALSE(g_WeatherRollDue);
    g_CarLap[1] = 16;
    g_FinishedCars = 1;
    Cross(1, 100, 0);
    EXPECT_FALSE(g_WeatherRollDue);
    g_FinishedCars = 0;
    g_RaceLaps = 3;
    g_WeatherCycles = 5;
    for (int16_t lap = 0; lap < 3; ++lap) {
        g_CarLap[1] = lap;
        Cross(1, 100, 0);
    }
    EXPECT_FALSE(g_WeatherRollDue);
}

TEST_F(LapTest, LeadChangeIsAnnouncedOnlyWhileTheRaceIsOpen)
{
    g_CarLap[7] = 12;
    g_CarMoves[7] = 95.5;
    g_DriverName[7] = "Driver 7";
    PostLeadChange(7, 3);
    ASSERT_EQ(view.highlights.size(), 1);
    EXPECT_EQ(view.highlights[0], "(Lap 12/Move 95) Lead Change - Driver 7 passes Driver 3");
    EXPECT_EQ(g_RaceLeader, 7);
    EXPECT_EQ(g_SelectedCar, 7);

    g_CarLap[2] = 0;
    PostLeadChange(2, 7);
    g_CarLap[2] = 5;
    g_FinishedCars = 1;
    PostLeadChange(2, 7);
    EXPECT_EQ(view.highlights.size(), 1);
    EXPECT_EQ(g_RaceLeader, 7);
}

TEST_F(LapTest, SilentSimulationOnlyCountsTheLap)
{
    g_SilentRun = true;
    g_CarLap[1] = 3;
    g_CarLapTurns[1] = 10;
    Cross(1, 100, 2);
    EXPECT_EQ(g_CarLap[1], 4);
    EXPECT_DOUBLE_EQ(g_CarLapTurns[1], 10);
    EXPECT_EQ(g_LapOrder[3][1], 0);
    EXPECT_TRUE(view.highlights.isEmpty());
}

}  // namespace
