#include <gtest/gtest.h>

#include <vector>

#include "EngineTestSupport.h"
#include "platform/Random.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/LegalMoves.h"
#include "velmora/engine/modAIRoutines.h"
#include "velmora/engine/modAISpeedPlan.h"
#include "velmora/engine/TrackModel.h"

using namespace enginetest;

namespace {

class AITest : public testing::Test {
protected:
    void SetUp() override
    {
        vdata::ResetGlobals();
        platform::ClearRndQueue();
        UseStraightTrack(3, 40);
        g_RaceLaps = 10;
        g_RaceMode = "Single";
        g_CarCount = 3;
        for (int16_t c = 1; c <= 3; ++c) {
            g_RunningOrder[c] = c;
            g_CarIsComputer[c] = g_CarIsComputerAtStart[c] = true;
            g_CarStartSpeed[c] = 60;
            g_CarAccel[c] = 40;
            g_CarDecel[c] = 40;
            g_CarTopSpeed[c] = 200;
            g_CarWearPerLap[c] = 1;
            g_CarWearsLeft[c] = 10;
            g_CarStintLaps[c] = g_CarStintLapsLeft[c] = 10;
            g_CarRaceProfile[c] = 2;
            g_CarLapProfile[c] = 2;
        }
        PlaceCar(1, 1, 10, 1);
        PlaceCar(2, 2, 5, 1);
        PlaceCar(3, 3, 2, 1);
        g_CurrentCar = 1;
    }

    // Drives car 1 at `speed` as the planning's trials do; returns wearUsed.
    static int Trial(int16_t speed, int16_t& minLimit)
    {
        g_SilentRun = g_SimulatedMove = true;
        int16_t used = 0, before = g_CarWearsLeft[1];
        DriveAI(used, before, speed, minLimit);
        g_SilentRun = g_SimulatedMove = false;
        return used;
    }

    RecordingView view;
};

TEST_F(AITest, AMoveBelowOneSpaceMakesNoStep)
{
    int16_t lowest = 0;
    EXPECT_EQ(Trial(19, lowest), 0);
    EXPECT_EQ(lowest, 999);
    EXPECT_EQ(g_CarSpace[1], 10);
}

TEST_F(AITest, AComputerCarDrivesItsSpacesAndTheGridFollowsItOutsideTheSimulation)
{
    g_SilentRun = true;
    int16_t used = 0, before = 10, speed = 80, lowest = 0;
    DriveAI(used, before, speed, lowest);
    g_SilentRun = false;
    EXPECT_EQ(used, 0);
    EXPECT_EQ((g_CarSpace[1] - 10), 4);
    EXPECT_EQ(g_SpaceCar[g_CarLane[1]][g_CarSpace[1]], 1);
    EXPECT_EQ(g_SpaceCar[1][10], 0);
    EXPECT_EQ(g_CarSpeedMoved[1], 80);
}

TEST_F(AITest, SlipstreamBonusFollowsTheTargetsSpeed)
{
    MoveCarTo(2, 1, 11);
    struct Case {
        int16_t target, own;
        int bonus;
    } cases[] = {{119, 100, 0}, {120, 100, 1}, {179, 100, 1}, {180, 100, 2}, {180, 200, 0}};
    for (const Case& c : cases) {
        g_CarSlipTarget[1] = 2;
        g_CarSpeed[2] = c.target;
        g_CarSpeed[1] = c.own;
        int16_t lowest = 0;
        g_CarSpace[1] = 10;
        Trial(0, lowest);
        EXPECT_EQ(g_BonusSpaces, c.bonus) << c.target;
        EXPECT_EQ(g_CarSlipTarget[1], c.bonus > 0 ? 2 : 0);
        EXPECT_EQ(g_CarSpace[1], 10 + c.bonus);  // at 0 MPH only the bonus moves it
    }
}

TEST_F(AITest, SlipstreamIntoACornerIsRefusedUnlessTheRuleAllowsIt)
{
    SetCell(1, 13, 80, false, 1);  // a corner three spaces ahead: 40 MPH reaches the space before it
    MoveCarTo(2, 2, 20);
    for (bool allowed : {false, true}) {
        g_NoSlipstreamCurveEntry = allowed;
        g_CarSlipTarget[1] = 2;
        g_CarSpeed[2] = 140;
        g_CarSpeed[1] = 40;
        int16_t lowest = 0;
        Trial(0, lowest);
        EXPECT_EQ(g_SlipCornerSpeed, 40);
        EXPECT_EQ(g_BonusSpaces, allowed ? 1 : 0);
    }
}

TEST_F(AITest, PitEntranceTakesOnlyACarSlowEnoughAndNeverInPractice)
{
    g_PitLaneOpen = true;
    g_PitEntrySpace = 11;
    g_CarWearsLeft[1] = 2;
    // Dec 40 + 60 + 2 wears x 20 = 140.
    int16_t lowest = 0;
    EXPECT_EQ(Trial(160, lowest), 999);
    g_CarSpace[1] = 10;
    EXPECT_LT(Trial(140, lowest), 999);
    g_CarSpace[1] = 10;
    g_RaceMode = "Practice";
    EXPECT_LT(Trial(160, lowest), 999);
    g_RaceMode = "Single";
    g_CarSpace[1] = 10;
    g_CarLap[1] = 9;  // second-to-last lap: no pit stop for wear
    EXPECT_LT(Trial(160, lowest), 999);
}

TEST_F(AITest, EnteringThePitLaneEndsTheMoveWithTheServiceInTheHighlights)
{
    g_PitLaneOpen = true;
    g_PitEntrySpace = 11;
    g_MinPitDuration = 2;
    g_CarWearsLeft[1] = 2;
    g_CarSpeed[1] = 100;
    int16_t used = 0, before = 0, speed = 100, lowest = 0;
    DriveAI(used, before, speed, lowest);
    ASSERT_TRUE(g_CarInPit[1]);
    EXPECT_EQ(g_PitCarCount, 1);
    EXPECT_EQ(g_PitTable[1][0], 1);
    EXPECT_EQ(g_PitTable[1][3], 4);  // the spaces it still had at the entrance
    EXPECT_EQ(g_CarSpace[1], 11);    // not driven on unseen
    EXPECT_EQ(g_CarSpeed[1], 0);
    EXPECT_EQ(g_SpaceCar[1][11], 0);
    ASSERT_FALSE(view.highlights.isEmpty());
    EXPECT_TRUE(view.highlights.last().contains("Wear Replenishment - Full Stop")) << view.highlights.last().toStdString();
}

TEST_F(AITest, APitEntranceWithoutARowTouchesNoOtherCarsRow)
{
    // The pit lane is full: the rules add no row, so nothing may be written into the last car's row.
    g_PitLaneOpen = true;
    g_PitCarCount = 40;
    for (int r = 1; r <= 40; ++r)
        g_PitTable[r] = {int16_t(r + 100), 3, 1, 7};
    const PitTable before = g_PitTable;
    g_CarSpeed[1] = 120;
    g_MovesLeft = 3;
    DecideAIPitStop();
    EXPECT_EQ(g_PitTable, before);
    EXPECT_FALSE(g_CarInPit[1]);
    EXPECT_EQ(g_SpaceCar[1][10], 1);  // still on the track
    EXPECT_EQ(g_MovesLeft, 0);
    EXPECT_TRUE(view.highlights.isEmpty());
}

// A car already in the pit lane cannot be taken in again: it keeps its one row, and nothing is charged or told.
TEST_F(AITest, ACarInThePitLaneIsNotEnteredAgain)
{
    g_PitLaneOpen = true;
    g_PitCarCount = 1;
    g_PitTable[1] = {1, 3, 1, 2};
    g_CarInPit[1] = true;
    g_SpaceCar[1][10] = 0;
    const auto row = g_PitTable[1];
    g_CarSpeed[1] = 0;
    g_MovesLeft = 2;
    DecideAIPitStop();
    EXPECT_EQ(g_PitCarCount, 1);
    EXPECT_EQ(g_PitTable[1], row);
    EXPECT_EQ(g_PitTable[2][0], 0);
    EXPECT_TRUE(g_CarInPit[1]);
    EXPECT_EQ(g_SpaceCar[1][10], 0);
    EXPECT_TRUE(view.highlights.isEmpty());
}

TEST_F(AITest, PitServiceTexts)
{
    g_CarEngineDamage[1] = g_CarBrakeDamage[1] = true;
    EXPECT_EQ(PitServiceText(3, 1, 2), "Wear Replenishment and Damage Repair - Engine Damage, Brake Damage (2 additional race turns)");
    g_WeatherOn = true;
    EXPECT_EQ(PitServiceText(1, 1, 0), "Wear Replenishment - Full Stop, Dry Tires");
    EXPECT_EQ(PitServiceText(9, 1, 0), "Change Tires Only, Rain Tires");
}

TEST_F(AITest, ScanCornersAheadOnAStraightFindsNothing)
{
    int16_t l1 = 0, d1 = 0, l2 = 0, d2 = 0;
    bool distinct = false;
    ScanCornersAhead(l1, d1, l2, d2, 1, 100, distinct);
    EXPECT_EQ(l1, 999);
    EXPECT_EQ(d1, 360);
    EXPECT_EQ(l2, 999);
    EXPECT_EQ(d2, 360);
}

TEST_F(AITest, ScanCornersAheadFindsTheCornerOnTheLine)
{
    for (int s = 15; s <= 17; ++s)
        for (int l = 1; l <= 3; ++l)
            SetCell(l, s, static_cast<int16_t>(100 + 20 * l), false, static_cast<int16_t>(l));
    int16_t l1 = 0, d1 = 0, l2 = 0, d2 = 0;
    bool distinct = false;
    ScanCornersAhead(l1, d1, l2, d2, 1, 100, distinct);
    EXPECT_EQ(l1, 160);  // the outer lane's limit
    EXPECT_EQ(d1, 80);   // five spaces on: four to the space before it
}

// Inside a lookup scope the scans answer from what they found before: they must follow the cells when the tyre
// switch changes the limits in the scope, and when a track is changed between scopes.
TEST_F(AITest, RememberedLookAheadFollowsTheCells)
{
    for (int s = 15; s <= 17; ++s)
        for (int l = 1; l <= 3; ++l)
            SetCell(l, s, static_cast<int16_t>(100 + 20 * l), false, static_cast<int16_t>(l));
    const auto firstLimit = [] {
        int16_t l1 = 0, d1 = 0, l2 = 0, d2 = 0;
        bool distinct = false;
        ScanCornersAhead(l1, d1, l2, d2, 1, 100, distinct);
        return l1;
    };
    g_WeatherOn = true;
    g_TrackCondition = "Wet";
    g_CarRainTyres[1] = true;
    g_CarRainTyres[2] = false;
    {
        const ApexLookupScope scope;
        ApplyTrackCondition(1);
        EXPECT_EQ(firstLimit(), 160);
        ApplyTrackCondition(2);
        EXPECT_EQ(firstLimit(), 140);  // dry tyres in the wet
        ApplyTrackCondition(1);
        EXPECT_EQ(firstLimit(), 160);
    }
    g_WeatherOn = false;
    for (int s = 15; s <= 17; ++s)
        for (int l = 1; l <= 3; ++l)
            SetCell(l, s, 999, false, static_cast<int16_t>(l));
    const ApexLookupScope scope;
    EXPECT_EQ(firstLimit(), 999);
}

TEST_F(AITest, ApexPathBlockedCountsOnlyTheEntriesUpToTheFirstEmptyOne)
{
    g_ApexTable[1][17] = 1;
    g_ApexTable[1][33] = 12;
    g_ApexTable[1][18] = 1;
    g_ApexTable[1][34] = 13;
    g_ApexTable[1][20] = 2;  // entry 4, after the empty entry 3
    g_ApexTable[1][36] = 5;
    bool blocked = true;
    CheckApexPathBlocked(1, 1, 0, 0, blocked, 5);
    EXPECT_FALSE(blocked);  // car 2 stands on entry 4 only
    PlaceCar(3, 1, 13, 1);
    CheckApexPathBlocked(1, 1, 0, 0, blocked, 0.4);
    EXPECT_FALSE(blocked);
    CheckApexPathBlocked(1, 1, 0, 0, blocked, 1);
    EXPECT_TRUE(blocked);
}

TEST_F(AITest, ChooseDirectionPrefersTheLaneWithTheHighestCornerLimit)
{
    MoveCarTo(1, 2, 10);
    SetCell(1, 20, 100, false, 1);
    SetCell(2, 20, 120, false, 2);
    SetCell(3, 20, 140, false, 3);
    QString primary, alternate;
    // The choice as the cells give it, checked against the same inside a lookup scope, where what the cells
    // alone decide is remembered.
    const auto choose = [&] {
        ChooseAIDirection(primary, alternate, false, false, false);
        const ApexLookupScope scope;
        for (int pass = 0; pass < 2; ++pass) {
            QString p, a;
            ChooseAIDirection(p, a, false, false, false);
            EXPECT_EQ(p, primary);
            EXPECT_EQ(a, alternate);
        }
    };
    g_CarSpeed[1] = 60;
    choose();
    EXPECT_EQ(primary, "L");
    SetCell(1, 20, 140, false, 1);
    choose();
    EXPECT_EQ(primary, "R");  // equal limits: the right side wins
    SetCell(1, 20, 100, false, 1);
    choose();
    EXPECT_EQ(primary, "L");
    // The same cells on a track whose last lane is 2.
    g_TrackLastLane = 2;
    choose();
    EXPECT_EQ(primary, "S");
}

TEST_F(AITest, ResetTurnStateTargetsTheCarAheadOnAStraightOnly)
{
    MoveCarTo(2, 1, 11);
    ResetAITurnState();
    EXPECT_EQ(g_CarSlipTarget[1], 2);
    g_StartingRound = true;
    ResetAITurnState();
    EXPECT_EQ(g_CarSlipTarget[1], 0);
    g_SlipstreamInCurves = true;
    ResetAITurnState();
    EXPECT_EQ(g_CarSlipTarget[1], 2);
    g_CarInPit[1] = true;
    ResetAITurnState();
    EXPECT_EQ(g_CarSlipTarget[1], 0);
}

// The worked allowance: 5 wears, Q = 1, S = 10, R = 4, corner 1 of 4.
TEST_F(AITest, WearAllowanceFollowsTheRaceProfile)
{
    g_PitLaneOpen = true;
    g_TrackSpaces = 40;
    for (int s = 1; s <= 40; ++s)
        g_SpaceMark[s] = static_cast<int16_t>(s < 10 ? 0 : (s < 20 ? 1 : (s < 30 ? 2 : 4)));
    g_CarSpace[1] = 12;
    g_CarWearsLeft[1] = 5;
    g_CarStintLaps[1] = 10;
    g_CarStintLapsLeft[1] = 4;
    g_CarLap[1] = 5;
    const struct {
        int16_t profile;
        float allowance;
    } cases[] = {{2, 1}, {1, 2}, {3, 0}};
    for (const auto& c : cases) {
        g_CarRaceProfile[1] = c.profile;
        EXPECT_EQ(AIWearAllowance(1), c.allowance) << c.profile;
    }
}

TEST_F(AITest, WearAllowanceNeverDividesByZero)
{
    // No corners on the lap, and a one-lap stint past its end with the pit lane open.
    g_PitLaneOpen = true;
    g_PitReplenishment = 5;
    g_CarStintLaps[1] = 1;
    g_CarStintLapsLeft[1] = 1;
    g_CarLap[1] = 3;
    const float a = AIWearAllowance(1);
    EXPECT_GE(a, 0);
    EXPECT_LE(a, 2);
    EXPECT_EQ(a, 2);  // 10 wears, nothing to reserve
}

TEST_F(AITest, CornerCapAndRisksLowerTheSpeed)
{
    g_CarPrevSpeed[1] = 100;
    g_RiskAccel[1] = 0;
    int v = 160;
    CorrectAISpeed(1, v, 7, 2, 0);
    EXPECT_EQ(v, 140);  // P + Acc without the acceleration risk

    g_RiskAccel[1] = 100;
    v = 160;
    CorrectAISpeed(1, v, 7, 2, 0);
    EXPECT_EQ(v, 160);

    SetCell(1, 10, 80, false, 1);
    SetCell(1, 11, 100, false, 1);
    v = 160;
    CorrectAISpeed(1, v, 7, 2, 0);
    EXPECT_EQ(v, 100);  // in a corner: no faster than the next space's limit, but its previous speed
}

// Car 1 at 160 MPH (deceleration 40) with cars filling the road 10 spaces on: at its next move it must be able
// to stop behind them, or it would brake into the deceleration table or give up its speed to collision
// avoidance. Cars that will have moved on by then leave it its speed.
TEST_F(AITest, ACarBrakesInTimeForCarsFillingTheRoadAhead)
{
    struct Case {
        const char* what;
        int wallSpeed;  // the speed of the three cars side by side at space 20; -1: no wall
        int expected;
    } cases[] = {
        {"no cars ahead", -1, 160},
        {"standing cars ahead: the slowest speed within its deceleration", 0, 120},
        {"cars ahead that move on", 200, 160},
    };
    for (const Case& c : cases) {
        SetUp();
        g_CarPrevSpeed[1] = 160;
        if (c.wallSpeed >= 0) {
            for (int16_t car = 4; car <= 6; ++car) {
                PlaceCar(car, car - 3, 20, 1);
                g_CarSpeed[car] = static_cast<int16_t>(c.wallSpeed);
                g_CarDecel[car] = 40;
            }
        }
        int v = 160;
        CorrectAISpeed(1, v, 10, 2, 0);
        EXPECT_EQ(v, c.expected) << c.what;
    }
}

// Car 1 (lap 1, space 10) is about to be lapped by car 2 coming up in lane 2; spaces 13 and 14 offer one free
// lane only, so under the blue flag car 1 would stop at space 12 to let car 2 through.
TEST_F(AITest, ALappedCarGivesWayOnlyUnderTheBlueFlagRuleAndNeverStandsStill)
{
    const auto setUp = [](bool rule, bool noWayToGive) {
        vdata::FillAll(g_SpaceCar, int16_t{0});
        PlaceCar(1, 1, 10, 1);
        PlaceCar(2, 2, 8, 2);
        PlaceCar(3, 3, 2, 1);
        int16_t blocker = 4;
        const std::vector<int> blocked = noWayToGive ? std::vector<int>{11, 12, 13, 14} : std::vector<int>{13, 14};
        for (int s : blocked)
            for (int lane : {2, 3}) {
                PlaceCar(blocker, lane, s, 1);
                g_CarSpeed[blocker++] = 200;
            }
        g_CarSpeed[1] = g_CarPrevSpeed[1] = 80;
        g_CarSpeed[2] = 100;
        g_BlueFlag = rule;
        g_CurrentCar = 1;
    };
    struct Case {
        bool rule, noWayToGive;
        int speed, space;
    } cases[] = {
        {true, false, 40, 12},  // gives way where two lanes are free
        {false, false, 80, 14},  // the rule is off: no give-way at all
        {true, true, 80, 14},  // nowhere to give way: drives on
    };
    for (const Case& c : cases) {
        setUp(c.rule, c.noWayToGive);
        int16_t used = 0, before = 10, speed = 80, lowest = 0;
        DriveAI(used, before, speed, lowest);
        EXPECT_EQ(g_CarSpeed[1], c.speed) << c.rule << c.noWayToGive;
        EXPECT_EQ(g_CarSpace[1], c.space) << c.rule << c.noWayToGive;
    }
}

TEST_F(AITest, MoveOptionsLeaveTheCarsOwnSideLanesForItsStep)
{
    MoveCarTo(1, 2, 10);
    g_MovesLeft = 3;
    ComputeLegalMoves();
    ComputeAIMoveOptions();
    EXPECT_EQ(g_LeftLane, 3);
    EXPECT_EQ(g_RightLane, 1);
    EXPECT_TRUE(g_CanLeft && g_CanRight && g_CanStraight);
    EXPECT_EQ(g_CarLane[1], 2);
    EXPECT_EQ(g_CarSpace[1], 10);
}

class PlanTest : public AITest {};

// Car 1 at 100 MPH (lowest allowed speed 60) with people's standing cars across the road ahead: the planning
// takes the fastest speed whose move still ends on the road, down to 80 MPH below the lowest allowed, rather
// than a move that gives up 40 MPH or more to collision avoidance.
TEST_F(PlanTest, ACarBlockedAtItsLowestSpeedBrakesHarderRatherThanCrash)
{
    struct Case {
        int wall;  // the space where three standing cars fill the road
        int speed;
    } cases[] = {{13, 40}, {12, 20}, {11, 0}};
    for (const Case& c : cases) {
        SetUp();
        for (int16_t blocker : {2, 3, 4}) {
            MoveCarTo(blocker, blocker - 1, c.wall);
            g_CarLap[blocker] = 1;
            g_CarIsComputer[blocker] = false;
            g_CarSpeed[blocker] = 0;
            g_RunningOrder[blocker - 1] = blocker;
        }
        g_RunningOrder[4] = 1;
        g_CarCount = 4;
        g_CarPrevSpeed[1] = 100;
        PlanAISpeeds();
        EXPECT_EQ(g_CarSpeed[1], c.speed) << "wall at " << c.wall;
    }
}

// A trial that refuses the slipstream bonus (it would carry the car into the corner) leaves the car without
// a target: the comparison after the failed trial is made with the target as that trial left it.
TEST_F(PlanTest, AFailedTrialThatRefusedTheSlipstreamDropsTheTarget)
{
    MoveCarTo(2, 1, 11);
    g_CarIsComputer[2] = false;
    g_CarSpeed[2] = 160;  // faster than any speed car 1 tries: only the refusal can drop the target
    g_RunningOrder[1] = 2;
    g_RunningOrder[2] = 1;
    for (int lane = 1; lane <= 3; ++lane)
        SetCell(lane, 18, 60, false, static_cast<int16_t>(lane));  // 140 MPH reaches the space before it
    g_PitLaneOpen = true;
    g_PitEntrySpace = 14;  // car 1 wants to pit and passes the entrance too fast at 140 MPH
    g_CarWearsLeft[1] = 2;
    g_CarDecel[1] = 20;
    g_CarPrevSpeed[1] = 120;
    PlanAISpeeds();
    EXPECT_EQ(g_CarSlipTarget[1], 0);
}

// A standing car whose first space costs a wear it may not spend still moves off, or nothing would ever
// change and it would stand there for the rest of the race.
TEST_F(PlanTest, AStandingCarAlwaysMovesOff)
{
    g_CarPrevSpeed[1] = 0;
    g_CarWearsLeft[1] = 0;
    // An apex bonus used on a line the car still holds in a corner: leaving the line costs a roll (a wear).
    for (int lane = 1; lane <= 3; ++lane)
        for (int s = 10; s <= 14; ++s)
            SetCell(lane, s, 100, false, static_cast<int16_t>(lane));
    g_CarApexCurve[1] = 1;
    g_CarApexBonusUsed[1] = true;
    g_CarApexEntered[1] = true;
    PlanAISpeeds();
    EXPECT_EQ(g_CarSpeed[1], 20);
}

TEST_F(PlanTest, PlanningLeavesTheRaceAndTheMainDiceAsTheyWere)
{
    g_CarIsComputer[2] = false;
    g_CarSpeed[2] = 60;
    g_CarStatus[3] = 5;
    g_CarPrevSpeed[1] = 80;
    g_RiskAccel[1] = g_RiskTopSpeed[1] = g_RiskStartSpeed[1] = 50;
    const auto lanes = g_CarLane;
    const auto spaces = g_CarSpace;
    const auto wears = g_CarWearsLeft;
    const SpaceCarGrid grid = g_SpaceCar;
    g_CurrentCar = 3;

    platform::Randomize(99);
    const double expected = platform::Rnd();
    platform::Randomize(99);
    PlanAISpeeds();
    EXPECT_EQ(platform::Rnd(), expected);  // the planning drew nothing from the main stream

    EXPECT_EQ(g_CarLane, lanes);
    EXPECT_EQ(g_CarSpace, spaces);
    EXPECT_EQ(g_CarWearsLeft, wears);
    EXPECT_EQ(g_SpaceCar, grid);
    EXPECT_EQ(g_CurrentCar, 3);
    EXPECT_EQ(g_CarStatus[3], 0);  // a stalled car is running again
    EXPECT_EQ(g_CarSpeed[2], 60);  // the person's choice
    EXPECT_FALSE(g_CarIsComputer[2]);
    EXPECT_FALSE(g_SilentRun || g_SimulatedMove || g_SpeedChecked);
    for (int c : {1, 3}) {
        EXPECT_EQ(g_CarSpeed[c] % 20, 0);
        EXPECT_GT(g_CarSpeed[c], 0);
    }
    EXPECT_LE(g_CarSpeed[1], 140);
}

TEST_F(PlanTest, QueuedDiceWaitForTheMovesThatCount)
{
    platform::QueueRnd({0.25, 0.5});
    PlanAISpeeds();
    EXPECT_EQ(platform::QueuedRndCount(), 2);
    platform::ClearRndQueue();
}

TEST_F(PlanTest, ACarWithoutWearsStaysAtItsLowestSpeed)
{
    g_CarWearsLeft[1] = 0;
    g_CarPrevSpeed[1] = 100;
    SetCell(1, 12, 40, false, 1);  // a corner that costs wear at any speed above 40
    SetCell(2, 12, 40, false, 2);
    SetCell(3, 12, 40, false, 3);
    PlanAISpeeds();
    EXPECT_EQ(g_CarSpeed[1], 60);  // 20 x L, P - Dec
}

}  // namespace
