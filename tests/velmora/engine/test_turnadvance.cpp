#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/Random.h"
#include "ScriptedRace.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/TurnAdvance.h"
#include "velmora/tables/modResultTables.h"

using namespace enginetest;

namespace {

class TurnTest : public testing::Test {
protected:
    void SetUp() override
    {
        vdata::ResetGlobals();
        UseStraightTrack(3, 20);
        g_RaceLaps = 2;
        g_RaceMode = "Single";
        g_CarCount = 3;
        for (int16_t c = 1; c <= 3; ++c) {
            g_RunningOrder[c] = c;
            g_DriverName[c] = QString("Driver %1").arg(c);
            g_CarIsComputer[c] = g_CarIsComputerAtStart[c] = true;
            g_CarStartSpeed[c] = 100;
            g_CarAccel[c] = 40;
            g_CarDecel[c] = 60;
            g_CarTopSpeed[c] = 200;
            PlaceCar(c, c, 15 - c, 1);
        }
        g_CurrentPosition = 1;
        g_CurrentCar = 1;
    }

    // Runs AdvanceToNextCar until the phase ends; returns the cars that were given the turn.
    static QList<int16_t> RestOfPhase()
    {
        QList<int16_t> cars;
        do {
            AdvanceToNextCar();
            cars << g_CurrentCar;
        } while (!g_RoundDone && !g_RaceOver);
        return cars;
    }

    // Car 2 waiting in the pit lane, car 3 handed to a person during the cycle, the leader circle option on.
    static void MidRaceState()
    {
        g_StartingRound = true;
        g_CarInPit[2] = true;
        g_PitCarCount = 1;
        g_PitTable[1] = {2, 3, 0};
        g_CarIsComputer[3] = false;
        g_HighlightLeaderBlue = true;
    }

    RecordingView view;
};

TEST_F(TurnTest, TheTurnPassesInRunningOrderAndTheMovedSpeedBecomesThePrevious)
{
    g_MovementPhase = true;
    g_CarSpeed[1] = 80;
    g_BlueFlagCurrent = -1;
    AdvanceToNextCar();
    EXPECT_EQ(g_CurrentCar, 2);
    EXPECT_EQ(g_CurrentPosition, 2);
    EXPECT_EQ(g_CarPrevSpeed[1], 80);
    EXPECT_EQ(g_BlueFlagCurrent, 0);
    EXPECT_FALSE(g_RoundDone);

    g_MovementPhase = false;
    g_SpeedPhase = true;
    g_CarSpeed[2] = 100;
    AdvanceToNextCar();
    EXPECT_EQ(g_CarPrevSpeed[2], 0);  // a speed choice is not a move
}

TEST_F(TurnTest, OnlineTheViewSavesATurnFileBeforeEachMoveAndOnlyThen)
{
    const struct {
        bool online, movement, silent;
        std::vector<int16_t> saved;
    } cases[] = {
        {true, true, false, {2}},
        {true, false, false, {}},  // a speed choice is sent, not saved
        {true, true, true, {}},    // a simulated move
        {false, true, false, {}},
    };
    for (const auto& c : cases) {
        SetUp();
        view.turnFilesSaved.clear();
        g_OnlineGame = c.online;
        g_MovementPhase = c.movement;
        g_SpeedPhase = !c.movement;
        g_SilentRun = c.silent;
        AdvanceToNextCar();
        // As a std::vector: QList's own comparison hands two empty lists' buffers to memcmp, and the one of a list
        // never filled is null.
        const std::vector<int16_t> saved(view.turnFilesSaved.begin(), view.turnFilesSaved.end());
        EXPECT_EQ(saved, c.saved) << c.online << c.movement << c.silent;
    }
}

TEST_F(TurnTest, ASpeedPhaseEndLeavesThePitAndTheOrderAlone)
{
    g_SpeedPhase = true;
    MidRaceState();
    PlaceCar(3, 3, 19, 1);  // ahead of everyone
    EXPECT_EQ(RestOfPhase(), (QList<int16_t>{2, 3, 1}));
    EXPECT_TRUE(g_RoundDone);
    EXPECT_EQ(g_CurrentPosition, 1);
    EXPECT_EQ(g_PitTable[1][1], 3);
    EXPECT_TRUE(g_StartingRound);
    EXPECT_EQ(g_RunningOrder[1], 1);
    EXPECT_FALSE(g_CarIsComputer[3]);
    EXPECT_EQ(g_FirstHumanCar, 3);
    EXPECT_EQ(g_LeaderHistoryCount, 0);
    EXPECT_EQ(view.leaderCircle, (QPair<int16_t, int16_t>{0, 0}));
    EXPECT_EQ(view.refreshes, (QStringList{"PitLane", "CarSetup"}));
}

TEST_F(TurnTest, AMovementPhaseEndServesThePitResortsAndRecordsTheLeader)
{
    g_MovementPhase = true;
    MidRaceState();
    g_SpaceCar[3][12] = 0;
    PlaceCar(3, 3, 19, 2);  // ahead of everyone, on lap 2
    g_CarSpeed[3] = 120;
    EXPECT_EQ(RestOfPhase(), (QList<int16_t>{2, 3, 3}));
    EXPECT_EQ(g_PitTable[1][1], 2);
    EXPECT_FALSE(g_StartingRound);
    EXPECT_EQ(g_RunningOrder[1], 3);
    EXPECT_TRUE(g_CarIsComputer[3]);
    EXPECT_EQ(g_FirstHumanCar, 0);
    EXPECT_EQ(g_LeaderHistoryCount, 1);
    EXPECT_EQ(g_LeaderSpaceHistory[1], 6);  // the leader's 120 MPH in spaces
    EXPECT_EQ(g_LeaderPrevSpeed, 120);
    // The tab and the circle go by the leader before the re-sort.
    EXPECT_FALSE(view.lapHistoryTab);
    EXPECT_EQ(view.leaderCircle, (QPair<int16_t, int16_t>{1, 14}));
    EXPECT_EQ(view.refreshes, (QStringList{"LeaderBoard", "PitLane", "CarSetup"}));
}

TEST_F(TurnTest, TheLeaderHistoryKeepsTheNewestHundred)
{
    g_MovementPhase = true;
    g_LeaderHistoryCount = 100;
    for (int i = 1; i <= 100; ++i)
        g_LeaderSpaceHistory[i] = static_cast<int16_t>(i);
    g_CarPrevSpeed[1] = 200;
    g_CarSpeed[3] = 200;  // car 3 moves last; car 1 stays the leader
    PlaceCar(1, 1, 19, 2);
    g_CurrentPosition = 3;
    g_CurrentCar = 3;
    AdvanceToNextCar();
    EXPECT_EQ(g_LeaderHistoryCount, 100);
    EXPECT_EQ(g_LeaderSpaceHistory[1], 2);
    EXPECT_EQ(g_LeaderSpaceHistory[99], 100);
    EXPECT_EQ(g_LeaderSpaceHistory[100], 10);
}

TEST_F(TurnTest, SpunStalledAndCrashedCarsAtTheirTurn)
{
    g_MovementPhase = true;
    g_CarStatus[2] = 1;
    g_CarSpeed[2] = g_CarPrevSpeed[2] = 140;
    AdvanceToNextCar();
    EXPECT_EQ(g_CurrentCar, 2);
    EXPECT_EQ(g_SpaceCar[2][13], 0);
    EXPECT_EQ(g_CarSpeed[2], 0);
    EXPECT_EQ(g_CarPrevSpeed[2], 0);
    EXPECT_EQ(g_CarStatus[2], 0);
    EXPECT_TRUE(view.carsHidden.contains(2));

    g_CarStatus[3] = 5;
    g_CarSpeed[3] = 80;
    AdvanceToNextCar();
    EXPECT_EQ(g_CurrentCar, 3);
    EXPECT_EQ(g_CarSpeed[3], 0);
    EXPECT_EQ(g_CarStatus[3], 0);
    EXPECT_EQ(g_SpaceCar[3][12], 3);  // a stalled car keeps its cell
}

TEST_F(TurnTest, ACrashedCarIsPassedOverAndLeavesTheCarNowOnItsCellAlone)
{
    g_MovementPhase = true;
    g_CarStatus[2] = 2;
    g_CarOutOfRace[2] = true;
    g_CarsOut = 1;
    g_CarSpeed[2] = 60;
    g_SpaceCar[2][13] = 3;  // car 3 has driven onto the crashed car's old cell
    AdvanceToNextCar();
    EXPECT_EQ(g_CurrentCar, 3);
    EXPECT_EQ(g_CurrentPosition, 3);
    EXPECT_EQ(g_SpaceCar[2][13], 3);
    EXPECT_EQ(g_CarPrevSpeed[2], 60);  // passed over like any other position
    EXPECT_TRUE(view.carsShown.contains(2));
}

TEST_F(TurnTest, FinishersLeaveAtThePhaseEndOrderedByRaceTime)
{
    g_MovementPhase = true;
    PlaceCar(1, 1, 2, 3);
    PlaceCar(2, 2, 1, 3);
    g_CarMoves[1] = 30.5;
    g_CarMoves[2] = 30.2;
    g_CurrentPosition = 3;
    g_CurrentCar = 3;
    AdvanceToNextCar();
    EXPECT_EQ(g_FinishedCars, 2);
    EXPECT_EQ(g_FinishOrderCount, 2);
    EXPECT_EQ(g_FinishOrder[1], 2);
    EXPECT_EQ(g_FinishOrder[2], 1);
    EXPECT_EQ(g_RunningOrder[1], 3);
    EXPECT_EQ(g_RunningOrder[2], 0);
    EXPECT_EQ(g_CarLane[1], 0);
    EXPECT_EQ(g_CarSpace[1], 0);
    EXPECT_EQ(g_SpaceCar[1][2], 0);
    EXPECT_EQ(g_CurrentCar, 3);
    EXPECT_GT(view.podiums, 0);
    EXPECT_FALSE(g_RaceOver);
    // The winner's lap turns grow at every phase end from now on.
    const double turns = g_CarLapTurns[2];
    g_MovementPhase = false;
    g_SpeedPhase = true;
    AdvanceToNextCar();
    EXPECT_TRUE(g_RoundDone);
    EXPECT_EQ(g_CarLapTurns[2], turns + 1);
}

TEST_F(TurnTest, TheRaceEndsWhenNoCarIsLeftRunning)
{
    g_MovementPhase = true;
    g_CarStatus[3] = 2;
    g_CarOutOfRace[3] = true;
    g_CarsOut = 1;
    PlaceCar(1, 1, 2, 3);
    PlaceCar(2, 2, 1, 3);
    g_CurrentPosition = 2;
    g_CurrentCar = 2;
    AdvanceToNextCar();
    EXPECT_TRUE(g_RaceOver);
    EXPECT_EQ(view.finalStandings, 1);
    EXPECT_EQ(view.lapCaptions, "Final Results");
    EXPECT_TRUE(g_ShowSeasonDisplay);

    // A single-lap qualifying run moves on to the next slot instead.
    SetUp();
    g_QualifyingLapRun = true;
    g_QualIndex = 4;
    g_CarCount = 1;
    g_MovementPhase = true;
    PlaceCar(1, 1, 2, 3);
    AdvanceToNextCar();
    EXPECT_TRUE(g_RaceOver);
    EXPECT_EQ(g_QualIndex, 5);
    EXPECT_TRUE(g_ShowQualifyingLap);
    EXPECT_FALSE(g_ShowSeasonDisplay);
}

TEST_F(TurnTest, NoCarAbleToActEndsTheRaceInsteadOfLoopingForever)
{
    // Every car out of the race although the count of cars out says otherwise.
    for (int16_t c = 1; c <= 3; ++c)
        g_CarStatus[c] = 2;
    g_MovementPhase = true;
    AdvanceToNextCar();
    EXPECT_TRUE(g_RaceOver);
}

TEST_F(TurnTest, ADueWeatherRollIsMadeAtThePhaseEnd)
{
    g_WeatherOn = true;
    g_WeatherRollDue = true;
    g_WeatherRollSpace = 5;
    g_WeatherValue = 7;
    g_SpeedPhase = true;
    platform::Randomize(7);
    RestOfPhase();
    EXPECT_FALSE(g_WeatherRollDue);
    EXPECT_EQ(view.weatherPicture, g_WeatherValue);
    EXPECT_TRUE(view.dialogs.empty());

    // A person in the race rolls it in the dialog.
    g_WeatherRollDue = true;
    g_CarIsComputer[2] = false;
    RestOfPhase();
    ASSERT_EQ(view.dialogs.size(), 1u);
    EXPECT_EQ(view.dialogs[0].dialog, RaceDialog::WeatherCycle);
}

// A race from the grid: each car holds its own lane and speeds up to its own pace; one crashes.
TEST_F(TurnTest, AScriptedRaceRunsUntilNoCarIsLeftRunning)
{
    for (int16_t c = 1; c <= 3; ++c)
        MoveCarTo(c, c, 21 - c);
    for (int16_t c = 1; c <= 4; ++c)
        g_CarLap[c] = 0;
    g_CarCount = 4;
    g_RunningOrder[4] = 4;
    g_CarIsComputer[4] = g_CarIsComputerAtStart[4] = true;
    g_CarStartSpeed[4] = 100;
    g_CarAccel[4] = 40;
    g_CarTopSpeed[4] = 200;
    PlaceCar(4, 1, 17, 0);
    g_StartingRound = true;
    g_RaceLaps = 3;

    ScriptedRace race;
    const int16_t pace[] = {0, 120, 160, 100, 140};
    race.speed = [&](int16_t car) {
        return static_cast<int16_t>(std::min<int>(pace[car], std::max<int>(g_CarPrevSpeed[car] + 40, 60)));
    };
    bool crashed = false;
    race.afterAction = [&](int16_t car) {
        if (car == 3 && g_MovementPhase && g_CarLap[3] == 2 && !crashed) {
            crashed = true;
            ApplyTableResult(3, 0, false, true, false, false, false, false, " ");
        }
    };
    // Car 4 follows car 1 in lane 1 and passes it when it can.
    race.steer = [](int16_t car) { return car == 4 && g_CarLane[4] == 1 ? 'L' : 'S'; };
    const int cycles = race.Run();

    EXPECT_TRUE(g_RaceOver);
    EXPECT_LT(cycles, race.maxCycles);
    EXPECT_TRUE(crashed);
    EXPECT_EQ(g_CarsOut, 1);
    EXPECT_EQ(g_FinishedCars, 3);
    EXPECT_EQ(view.finalStandings, 1);
    // Finishers by race time; the crashed car holds no place.
    for (int p = 1; p <= 3; ++p) {
        const int16_t car = g_FinishOrder[p];
        EXPECT_NE(car, 3);
        EXPECT_GT(g_CarLap[car], g_RaceLaps);
        EXPECT_EQ(g_CarLane[car], 0);
        if (p > 1) {
            EXPECT_LE(g_CarMoves[g_FinishOrder[p - 1]], g_CarMoves[car]);
        }
    }
    EXPECT_EQ(g_FinishOrder[1], 2);  // the fastest pace wins
    EXPECT_EQ(g_RunningOrder[1], 3);  // the crashed car keeps its running position
    for (const auto& lane : g_SpaceCar)
        EXPECT_EQ(std::count_if(lane.begin(), lane.end(), [](int16_t c) { return c != 0; }), 0);
}

// Two cars take the flag in one movement phase: the one behind in running order crosses with more of its
// move to spare and wins on race time.
TEST_F(TurnTest, FinishersOfOnePhaseArePlacedByRaceTimeNotByRunningOrder)
{
    g_CarCount = 2;
    g_RunningOrder[3] = 0;
    g_SpaceCar[3][12] = 0;
    g_RaceLaps = 1;
    MoveCarTo(1, 1, 19);
    MoveCarTo(2, 2, 18);
    g_CarPrevSpeed[1] = 40;
    g_CarPrevSpeed[2] = 100;
    g_CarMoves[1] = g_CarMoves[2] = 10;

    ScriptedRace race;
    race.speed = [](int16_t car) { return g_CarPrevSpeed[car]; };
    race.Run();

    EXPECT_TRUE(g_RaceOver);
    EXPECT_DOUBLE_EQ(g_CarMoves[1], 11);    // crossed on the last space of its move
    EXPECT_DOUBLE_EQ(g_CarMoves[2], 10.6);  // 2 of its 5 spaces to spare
    EXPECT_EQ(g_FinishOrder[1], 2);
    EXPECT_EQ(g_FinishOrder[2], 1);
}

}  // namespace
