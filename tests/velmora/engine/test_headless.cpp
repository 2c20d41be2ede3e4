#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/Random.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/engine/ComputerRace.h"
#include "velmora/engine/RaceView.h"
#include "velmora/engine/modAISpeedPlan.h"

namespace {

const QString kProgram = QString(VT_PROGRAM_DIR) + "/";

// The race on record, move for move: every car's cell after each action.
struct Trace {
    std::vector<int> cells;
    bool operator==(const Trace&) const = default;
};

// Everything the planning must leave as it found it.
struct RaceSnapshot {
    vdata::PerCar<int16_t> lane, space, lap, wears, status;
    SpaceCarGrid grid;
    int16_t current;
    bool operator==(const RaceSnapshot&) const = default;
};

RaceSnapshot Snap()
{
    return {g_CarLane, g_CarSpace, g_CarLap, g_CarWearsLeft, g_CarStatus, g_SpaceCar, g_CurrentCar};
}

class HeadlessRaceTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        vdata::ResetGlobals();
        const QString track = kProgram + "Tracks/" + GetParam();
        if (!QFileInfo::exists(track))
            GTEST_SKIP() << "default track not exported: " << track.toStdString();
        ASSERT_TRUE(LoadComputerRaceFiles(kProgram, track));
        g_PitLaneOpen = true;
        g_StartAllotment = 4;
        g_PitReplenishment = 4;
        g_MinPitDuration = 1;
        g_BlueFlag = true;
    }

    // Runs the race to its end, checking after every action that no two cars share a cell and, at every
    // planning, that the race state comes back as it was.
    Trace Run(uint64_t seed, int cars, int laps)
    {
        platform::Randomize(seed);
        EXPECT_TRUE(PrepareComputerRace(static_cast<int16_t>(cars), static_cast<int16_t>(laps)));
        BeginRaceTurns();
        Trace trace;
        int guard = 0;
        while (!g_RaceOver && ++guard < 200000) {
            const int16_t car = g_CurrentCar;
            PrepareCarAction(car);
            if (g_MovementPhase && !g_SpeedPhase)
                RunComputerMove(car);
            if (g_SpeedPhase && g_CurrentPosition == std::max<int>(1, g_CarCount - g_FinishedCars))
                CheckPlanningLeavesRaceAlone();
            CarActionDone();
            CheckOneCarPerCell();
            trace.cells.push_back(g_CarLane[car] * 1000 + g_CarSpace[car]);
        }
        EXPECT_TRUE(g_RaceOver);
        if (!g_RaceOver) {
            for (int c = 1; c <= cars; ++c)
                ADD_FAILURE() << "car " << c << " lap " << g_CarLap[c] << " lane " << g_CarLane[c] << " space "
                              << g_CarSpace[c] << " speed " << g_CarSpeed[c] << " status " << g_CarStatus[c];
        }
        return trace;
    }

    static void CheckOneCarPerCell()
    {
        std::vector<int> seen(vdata::kMaxCars + 1, 0);
        for (const auto& lane : g_SpaceCar)
            for (int16_t c : lane)
                if (c != 0)
                    ++seen[c];
        for (int c = 1; c <= vdata::kMaxCars; ++c)
            ASSERT_LE(seen[c], 1) << "car " << c << " stands on two cells";
        for (int a = 1; a <= g_CarCount; ++a) {
            if (g_CarLane[a] == 0 || g_CarInPit[a] || g_CarOutOfRace[a])
                continue;
            for (int b = a + 1; b <= g_CarCount; ++b) {
                if (g_CarInPit[b] || g_CarOutOfRace[b])
                    continue;
                ASSERT_FALSE(g_CarLane[a] == g_CarLane[b] && g_CarSpace[a] == g_CarSpace[b])
                    << "cars " << a << " and " << b << " share a space";
            }
        }
    }

    // The last speed choice of the phase is about to be made: plan now on a copy of the state and compare.
    static void CheckPlanningLeavesRaceAlone()
    {
        const RaceSnapshot before = Snap();
        const auto speeds = g_CarSpeed;
        const auto prev = g_CarPrevSpeed;
        const auto top = g_CarTopSpeed;
        const auto acc = g_CarAccel;
        const auto inPit = g_CarInPit;
        PlanAISpeeds();
        RaceSnapshot after = Snap();
        EXPECT_TRUE(after == before);
        for (int c = 1; c <= g_CarCount; ++c) {
            if (inPit[c])
                continue;
            const int v = g_CarSpeed[c];
            EXPECT_EQ(v % 20, 0) << "car " << c;
            EXPECT_GE(v, 0);
            EXPECT_LE(v, std::max(prev[c] + acc[c], std::max<int>(g_CarStartSpeed[c], 0)) + 20) << "car " << c;
            EXPECT_LE(v, top[c] + 20) << "car " << c;
        }
        g_CarSpeed = speeds;
    }
};

TEST_P(HeadlessRaceTest, TwentyComputerCarsRunTenLapsToTheFlag)
{
    const Trace first = Run(1234, 20, 10);
    int finishedOrOut = 0;
    for (int c = 1; c <= 20; ++c)
        finishedOrOut += g_CarLap[c] > 10 || g_CarOutOfRace[c] ? 1 : 0;
    EXPECT_EQ(finishedOrOut, 20);
    EXPECT_EQ(g_FinishedCars + g_CarsOut, 20);
    // Every lap a car completed has its crossing recorded.
    for (int lap = 1; lap <= 10; ++lap) {
        int crossed = 0;
        for (int p = 1; p <= 20; ++p)
            crossed += g_LapOrder[lap][p] != 0 ? 1 : 0;
        int completed = 0;
        for (int c = 1; c <= 20; ++c)
            completed += g_CarLap[c] > lap ? 1 : 0;
        EXPECT_EQ(crossed, completed) << "lap " << lap;
        for (int c = 1; c <= 20; ++c) {
            if (g_CarLap[c] > lap) {
                EXPECT_GT(g_LapSpeed[lap][c], 0.0) << "car " << c << " lap " << lap;
            }
        }
    }

    // The same seed gives the same race, move for move.
    SetUp();
    const Trace second = Run(1234, 20, 10);
    EXPECT_TRUE(first == second);
}

// Every race ends: on every shipped track, for many seeds and field sizes, with the blue-flag rule on and off,
// the field reaches the flag (or goes out) well within the turns a car moving one space a turn would need.
TEST_P(HeadlessRaceTest, EveryRaceEndsWhateverTheSeedAndTheField)
{
    const int laps = 6;
    for (bool blueFlag : {true, false}) {
        for (int cars : {10, 20, 40}) {
            for (uint64_t seed = 1; seed <= 4; ++seed) {
                SetUp();
                g_BlueFlag = blueFlag;
                platform::Randomize(seed);
                ASSERT_TRUE(PrepareComputerRace(static_cast<int16_t>(cars), laps));
                BeginRaceTurns();
                RaceTurnLoop(laps * g_TrackSpaces);
                ASSERT_TRUE(g_RaceOver) << "seed " << seed << ", " << cars << " cars, blue flag " << blueFlag;
                EXPECT_EQ(g_FinishedCars + g_CarsOut, cars);
            }
        }
    }
}

// The jam that once held a race for good: lapped cars that found no space to give way stood still in a
// two-lane section with gaps in the inner lane, and the cars lapping them could not pass.
TEST_P(HeadlessRaceTest, LappedCarsNeverJamTheTrack)
{
    if (QString(GetParam()) != "Corran Hill.trk")
        GTEST_SKIP() << "the jam was on Corran Hill";
    platform::Randomize(2);
    ASSERT_TRUE(PrepareComputerRace(40, 25));
    BeginRaceTurns();
    RaceTurnLoop(25 * g_TrackSpaces);
    EXPECT_TRUE(g_RaceOver);
    EXPECT_EQ(g_FinishedCars + g_CarsOut, 40);
}

INSTANTIATE_TEST_SUITE_P(DefaultTracks, HeadlessRaceTest,
                         testing::Values("Ashcombe Park.trk", "Vennstadt Ring.trk", "Corran Hill.trk"));

}  // namespace

namespace {

// The host's move of a computer car in an online race is the turn loop's own: the start space, the turn and the
// move are counted, so lap times, intervals and the average speed come out as offline.
TEST_P(HeadlessRaceTest, AComputerMoveOutsideTheLoopCountsItsTurnAsTheLoopDoes)
{
    platform::Randomize(5);
    ASSERT_TRUE(PrepareComputerRace(4, 3));
    BeginRaceTurns();
    ASSERT_EQ(RaceTurnLoop(2), TurnLoopResult::CycleLimit);
    for (int guard = 0; guard < 10 && !g_MovementPhase; ++guard)
        CarActionDone();
    ASSERT_TRUE(g_MovementPhase);
    const int16_t car = g_CurrentCar;
    const int16_t from = g_CarSpace[car];
    const double turns = g_CarLapTurns[car], moves = g_CarMoves[car];
    const int16_t averaged = g_CarAvgSpeedTurns[car];
    g_SimulatedMove = true;
    g_MoveStartSpace = 0;
    MoveComputerCar(car);
    EXPECT_FALSE(g_SimulatedMove);
    EXPECT_EQ(g_MoveStartSpace, from);
    EXPECT_EQ(g_CarLapTurns[car], turns + 1);
    EXPECT_EQ(g_CarMoves[car], moves + 1);
    EXPECT_EQ(g_CarAvgSpeedTurns[car], averaged + 1);
    EXPECT_NE(g_CarSpace[car], from);
}

}  // namespace

namespace {

// The slowest corners a track may have: a car that stops in one of them moves off again, and the race ends. The
// loader refuses corner limits of 10 MPH or less, where the cars would stand on the grid for good.
TEST(SlowCornerRace, EveryCornerAt11MphStillEnds)
{
    QStringList lines = enginetest::FixtureLines("Oval.trk");
    for (int i = 5; i < 5 + 3 * 40; ++i) {
        QStringList item = lines[i].split(',');
        if (item[3].toInt() < 300)
            item[3] = "11";
        lines[i] = item.join(',');
    }
    QTemporaryDir dir;
    QFile file(dir.path() + "/Slow.trk");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((lines.join("\r\n") + "\r\n").toUtf8());
    file.close();
    vdata::ResetGlobals();
    ASSERT_TRUE(LoadComputerRaceFiles(kProgram, file.fileName()));
    g_PitLaneOpen = true;
    g_StartAllotment = g_PitReplenishment = g_MinPitDuration = 1;
    for (uint64_t seed : {1, 2, 3}) {
        platform::Randomize(seed);
        ASSERT_TRUE(PrepareComputerRace(6, 2));
        BeginRaceTurns();
        EXPECT_NE(RaceTurnLoop(20000), TurnLoopResult::CycleLimit) << "seed " << seed;
    }
}

}  // namespace
