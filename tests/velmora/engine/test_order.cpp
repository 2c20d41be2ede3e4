/*
 * Exercises the running-order engine through shared globals: each test sets up cars with PlaceCar
 * and SetCell or by writing the globals directly, calls one engine routine, then checks the
 * globals it changed and what RecordingView recorded (refreshes, highlight lines, cars shown). The
 * fixture clears every global before each test, so no state carries over between tests. The order
 * routines build on the same lap-and-space progress: the grid and movement-phase sorts, finish
 * order, laps down, intervals and blue flags. Most expected numbers work out from a lap length of
 * 40 spaces.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/BlueFlag.h"
#include "velmora/tables/Highlights.h"
#include "velmora/engine/Interval.h"
#include "velmora/engine/RaceState.h"
#include "velmora/engine/RunningOrder.h"

using namespace enginetest;

namespace {

// Fixture that gives each test four named cars on a 40-space track, with the running order already
// set to 1, 2, 3, 4.
class OrderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Runs first because the lines below write into globals that this call resets.
        vdata::ResetGlobals();
        UseStraightTrack(3, 40);
        g_RaceLaps = 10;
        for (int16_t c = 1; c <= 4; ++c) {
            g_DriverName[c] = QString("Driver %1").arg(c);
            // Starts from the identity order so that each sort test shows only the changes the
            // sort makes.
            g_RunningOrder[c] = c;
        }
        g_CarCount = 4;
        g_CurrentPosition = 1;
    }
    // Records the view callbacks the engine makes, so tests can check refresh names, highlights
    // and shown cars without a real UI.
    RecordingView view;
};

TEST_F(OrderTest, RaceDistanceCountsClosedCellsAheadInACornerAndPitWaits)
{
    PlaceCar(1, 1, 10, 2);
    // Lap 2, space 10 on a 40-space lap gives (2 - 1) * 40 + 10 = 50.
    EXPECT_DOUBLE_EQ(RaceDistance(1), 50);
    SetCell(1, 10, 120, false, 1);
    SetCell(1, 11, 0, true, 1);
    SetCell(1, 12, 0, true, 1);
    SetCell(1, 13, 0, true, 2);  // another lane's closed cell adds nothing
    EXPECT_DOUBLE_EQ(RaceDistance(1), 51.1);

    // At the end of the lap the look-ahead carries on at space 1.
    PlaceCar(2, 1, 40, 2);
    SetCell(1, 40, 120, false, 1);
    SetCell(1, 1, 0, true, 1);
    // Space 40 on lap 2 gives 80, and the closed cell at space 1 of the next lap adds the
    // remaining 1.
    EXPECT_DOUBLE_EQ(RaceDistance(2), 81);

    g_CarInPit[3] = true;
    PlaceCar(3, 1, 20, 2);
    g_PitTable[1] = {3, 5};
    // The pit-table row for car 3 shifts its distance by a fraction, from 60 to 60.2.
    EXPECT_DOUBLE_EQ(RaceDistance(3), 60.2);
}

TEST_F(OrderTest, MovementPhaseStartSortsByDistanceThenChosenSpeedThenLane)
{
    PlaceCar(1, 3, 10, 1);
    PlaceCar(2, 1, 10, 1);
    PlaceCar(3, 2, 12, 1);
    PlaceCar(4, 2, 5, 0);  // still on the grid
    g_CarSpeed[1] = 100;
    g_CarSpeed[2] = 80;
    // Ranks cars by progress first; the chosen speed breaks ties only between cars level on
    // progress, and the lane index breaks what is still level.
    SortRunningOrder();
    EXPECT_EQ(g_RunningOrder[1], 3);
    EXPECT_EQ(g_RunningOrder[2], 1);  // the higher chosen speed goes first
    EXPECT_EQ(g_RunningOrder[3], 2);
    EXPECT_EQ(g_RunningOrder[4], 4);
    EXPECT_EQ(g_CurrentCar, 3);
    // Progress works out as (lap - 1) * 40 + space, so car 3 at lap 1, space 12 gives 12, and car
    // 4 at lap 0, space 5 gives -40 + 5.
    EXPECT_EQ(g_CarProgress[3], 12);
    EXPECT_EQ(g_CarProgress[4], -35);  // a car still on the grid is behind the line
    EXPECT_EQ(view.refreshes, (QStringList{"PitLane", "CarSetup", "LeaderBoard"}));

    // Equal speeds: the lower lane index first; a spun car second in a tie is not moved up by it.
    g_CarSpeed[2] = 100;
    SortRunningOrder();
    EXPECT_EQ(g_RunningOrder[2], 2);
    EXPECT_EQ(g_RunningOrder[3], 1);
    g_CarSpeed[1] = 120;
    g_CarStatus[1] = 1;
    SortRunningOrder();
    EXPECT_EQ(g_RunningOrder[2], 2);
    g_CarStatus[1] = 0;
    SortRunningOrder();
    EXPECT_EQ(g_RunningOrder[2], 1);
}

// The round-end sort ignores g_CarSpeed and announces a lead change only when the new first car is
// strictly ahead of the old leader.
TEST_F(OrderTest, MovementPhaseEndUsesLaneOnlyAndAnnouncesAStrictlyNewLeader)
{
    PlaceCar(1, 3, 10, 1);
    PlaceCar(2, 1, 10, 1);
    g_CarCount = 2;
    g_CarSpeed[1] = 140;
    g_RaceLeader = 1;
    // Cars 1 and 2 are level at lap 1, space 10, so only the lane index decides their order.
    SortRunningOrderAtRoundEnd();
    EXPECT_EQ(g_RunningOrder[1], 2);  // lower lane index ahead, the speed plays no part
    EXPECT_TRUE(view.highlights.isEmpty());  // level is not ahead: the leader keeps the lead
    EXPECT_EQ(g_RaceLeader, 1);

    // One space ahead now moves car 2 strictly in front, which makes it the new leader.
    PlaceCar(2, 1, 11, 1);
    SortRunningOrderAtRoundEnd();
    ASSERT_EQ(view.highlights.size(), 1);
    EXPECT_EQ(view.highlights[0], "(Lap 1/Move 0) Lead Change - Driver 2 passes Driver 1");
    EXPECT_EQ(g_RaceLeader, 2);
    EXPECT_TRUE(view.refreshes.isEmpty());
}

// Orders g_FinishOrder by race time (g_CarMoves), and on equal time puts the car with the lower
// g_CarPrevSpeed first.
TEST_F(OrderTest, FinishOrderByRaceTime)
{
    g_FinishOrder = {0, 1, 2, 3, 4};
    g_FinishOrderCount = 4;
    g_FinishedCars = 4;
    g_CarMoves[1] = 40.5;
    g_CarMoves[2] = 39.0;
    g_CarMoves[3] = 39.0;
    g_CarMoves[4] = 41.0;
    g_CarPrevSpeed[2] = 120;
    g_CarPrevSpeed[3] = 100;
    // Cars 2 and 3 tie on 39.0; car 3 wins the tie with previous speed 100 against 120.
    SortOrderByMoves();
    EXPECT_EQ(g_FinishOrder[1], 3);  // equal time: the lower previous speed first
    EXPECT_EQ(g_FinishOrder[2], 2);
    EXPECT_EQ(g_FinishOrder[3], 1);
    EXPECT_EQ(g_FinishOrder[4], 4);

    // A race ended before every running car finished: empty places stay behind the finishers.
    g_FinishOrder = {0, 4, 1, 0, 0};
    // Only the first two places are filled, so car 1 (40.5) goes ahead of car 4 (41.0) and the
    // zeros stay at the end.
    g_FinishOrderCount = 2;
    SortOrderByMoves();
    EXPECT_EQ(g_FinishOrder[1], 1);
    EXPECT_EQ(g_FinishOrder[2], 4);
    EXPECT_EQ(g_FinishOrder[3], 0);
}

TEST_F(OrderTest, LapsDown)
{
    PlaceCar(1, 1, 20, 5);
    PlaceCar(2, 1, 25, 4);
    bool lapped = true;
    QString text;
    // Car 2 at lap 4, space 25 is 35 spaces behind car 1 at lap 5, space 20, which is less than a
    // full lap, so it is not lapped.
    GetLapsDown(1, 2, lapped, text);
    EXPECT_FALSE(lapped);
    EXPECT_EQ(text, " ");
    // Exactly 40 spaces behind counts as one lap down.
    PlaceCar(2, 1, 20, 4);
    GetLapsDown(1, 2, lapped, text);
    EXPECT_TRUE(lapped);
    EXPECT_EQ(text, "1 Lap");
    // Lap 2, space 20 is 120 spaces behind, which gives three laps and the plural text.
    PlaceCar(2, 1, 20, 2);
    GetLapsDown(1, 2, lapped, text);
    EXPECT_EQ(text, "3 Laps");
    GetLapsDown(2, 1, lapped, text);  // the car behind is the leader
    EXPECT_FALSE(lapped);
}

TEST_F(OrderTest, IntervalInSecondsFromTheLeadersRecentPace)
{
    PlaceCar(1, 1, 20, 3);
    PlaceCar(2, 2, 17, 3);
    double seconds = -1;
    // With g_LeaderHistoryCount at zero there is no pace to convert the space gap into seconds, so
    // the result is 0.
    IntervalBetweenCars(1, 2, seconds);
    EXPECT_EQ(seconds, 0);  // no history yet
    g_LeaderSpaceHistory[1] = 5;
    g_LeaderSpaceHistory[2] = 6;
    g_LeaderHistoryCount = 2;
    // The gap is 3 spaces (space 20 against space 17 on the same lap), turned into seconds using
    // the leader's recorded spaces 5 and 6.
    IntervalBetweenCars(1, 2, seconds);
    EXPECT_DOUBLE_EQ(seconds, 2.25);
    PlaceCar(2, 2, 12, 3);
    IntervalBetweenCars(1, 2, seconds);
    EXPECT_DOUBLE_EQ(seconds, 6.3);
    PlaceCar(2, 2, 12, 2);
    IntervalBetweenCars(1, 2, seconds);
    // A car on an earlier lap gets 100001 instead of a time.
    EXPECT_DOUBLE_EQ(seconds, 100001);
    // Asking about a car that is ahead of the leader gives 0.
    IntervalBetweenCars(2, 1, seconds);
    EXPECT_EQ(seconds, 0);

    // A car in the inner lane of a corner counts the closed cells of its lane just ahead.
    PlaceCar(2, 1, 17, 3);
    SetCell(1, 17, 120, false, 1);
    SetCell(1, 18, 0, true, 1);
    SetCell(1, 19, 0, true, 1);
    IntervalBetweenCars(1, 2, seconds);
    EXPECT_DOUBLE_EQ(seconds, 1.0 / 6 * 4.5);
}

TEST_F(OrderTest, GridByQualifyingSpeedIsStable)
{
    g_QualSpeed = {0, 80.0, 95.0, 80.0, 95.0};
    g_CarProgress[2] = 9;
    // A stable sort by descending g_QualSpeed: cars 2 and 4 both have 95 and keep their input
    // order, as do cars 1 and 3 on 80.
    SortGridByQualifyingSpeed();
    EXPECT_EQ(g_RunningOrder[1], 2);
    EXPECT_EQ(g_RunningOrder[2], 4);
    EXPECT_EQ(g_RunningOrder[3], 1);
    EXPECT_EQ(g_RunningOrder[4], 3);
    EXPECT_EQ(g_CurrentCar, 2);
    // Sorting also resets the progress of the new front car to 0.
    EXPECT_EQ(g_CarProgress[2], 0);
    EXPECT_EQ(view.refreshes, (QStringList{"PitLane", "CarSetup", "LeaderBoard"}));
}

TEST_F(OrderTest, BlueFlagForACarAboutToBeLapped)
{
    PlaceCar(1, 1, 10, 1);
    PlaceCar(2, 2, 12, 2);
    g_CarSpeed[2] = 100;
    int16_t flagged = 0;
    // A flagged value of -1 means a blue flag. The lapping car also leaves the car it will pass in
    // g_SpaceOccupantTmp.
    CheckBlueFlag(1, 5, flagged);
    EXPECT_EQ(flagged, -1);
    // Car 2 is a lap ahead and just in front at space 12 of a five-space move from space 10, so
    // car 1 gets the flag.
    EXPECT_EQ(g_SpaceOccupantTmp, 2);

    g_CarLap[2] = 1;  // same lap: never
    CheckBlueFlag(1, 5, flagged);
    EXPECT_EQ(flagged, 0);
    // When no flag is shown, g_SpaceOccupantTmp is cleared back to 0.
    EXPECT_EQ(g_SpaceOccupantTmp, 0);
    g_CarLap[2] = 2;
    g_CarLap[1] = 0;  // still on the grid: never
    CheckBlueFlag(1, 5, flagged);
    EXPECT_EQ(flagged, 0);

    // A move across the line: a car past the line needs two laps more, one before the line one lap more.
    g_SpaceCar[2][12] = 0;
    PlaceCar(1, 1, 38, 3);
    PlaceCar(2, 2, 1, 4);
    CheckBlueFlag(1, 5, flagged);
    EXPECT_EQ(flagged, 0);
    g_CarLap[2] = 5;
    CheckBlueFlag(1, 5, flagged);
    EXPECT_EQ(flagged, -1);
    g_SpaceCar[2][1] = 0;
    PlaceCar(2, 2, 39, 4);
    CheckBlueFlag(1, 5, flagged);
    EXPECT_EQ(flagged, -1);
}

TEST_F(OrderTest, BlueFlagSpacesLost)
{
    PlaceCar(1, 1, 10, 1);
    int16_t lost = -1;
    g_SpaceOccupantTmp = 0;
    // A flagged value of 0 in g_SpaceOccupantTmp means there is no car to let through, so the lost
    // count is 0.
    GetBlueFlagSpacesLost(1, 5, lost);
    EXPECT_EQ(lost, 0);  // nobody to let through
    g_SpaceOccupantTmp = 2;
    GetBlueFlagSpacesLost(1, 5, lost);
    EXPECT_EQ(lost, 0);
    // Spaces 14 and 15 offer one free lane only: the car stops at 13.
    for (int s : {14, 15}) {
        g_SpaceCar[2][s] = 3;
        g_SpaceCar[3][s] = 4;
    }
    GetBlueFlagSpacesLost(1, 5, lost);
    // Spaces 11 to 13 still have room, so the car stops at 13 after two of its five spaces and
    // loses the rest.
    EXPECT_EQ(lost, 2);
    for (int s = 11; s <= 13; ++s)
        SetCell(3, s, 0, true, 3);
    for (int s = 11; s <= 13; ++s)
        g_SpaceCar[2][s] = 3;
    // Nowhere along the move to give way: the lapped car drives on and loses nothing.
    lost = -1;
    GetBlueFlagSpacesLost(1, 5, lost);
    EXPECT_EQ(lost, 0);
}

TEST_F(OrderTest, HighlightLinesInTheirExactWording)
{
    g_CarLap[1] = 3;
    // The move count 27.9 is truncated to 27 in every line below.
    g_CarMoves[1] = 27.9;
    g_DriverName[2] = "Driver 2";
    g_TrackCondition = "Wet";
    struct Case {
        int16_t code;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {2, "", "(Lap 3/Move 27) Stall - Driver 1"},
        {3, "Cornering", "(Lap 3/Move 27) Spin -  Driver 1, Cornering"},
        {4, "", "(Lap 3/Move 27) Car Damage -  Driver 1, Brakes: Deceleration reduced by 20 MPH"},
        {5, "", "(Lap 3/Move 27) Car Damage -  Driver 1, Engine: Acceleration reduced by 20 MPH"},
        {6, "", "(Lap 3/Move 27) Car Damage -  Driver 1, Engine: Top Speed reduced by 20 MPH"},
        {7, "Collision Table", "(Lap 3/Move 27) Crash -  Driver 1, Collision Table"},
        {9, "", "(Lap 3/Move 27) Speed Reduced - Driver 1"},
        {10, "", "(Lap 3/Move 27) Brake Tested - Driver 1"},
        {11, "", "(Lap 3/Move 27) Acceleration Exceeded - Driver 1"},
        {12, "", "(Lap 3/Move 27) Top Speed Exceeded - Driver 1"},
        {13, "", "(Start/Move 27) Start Speed Exceeded - Driver 1"},
        {16, "", "(Lap 3/Move 27) Out Of Race, Stalled - Driver 1"},
        {17, "Damage Repair, Dry Tires", "(Lap 3/Move 27) Enter Pit - Driver 1, Damage Repair, Dry Tires"},
        {19, "Rain", "(Pre-Race) Weather - Rain, Track - Wet"},
        {20, "Rain", "(Lap 3/Move 27) Weather - Rain, Track - Wet"},
    };
    for (const Case& c : cases) {
        view.highlights.clear();
        // Each code is tried on a cleared list, so a code that writes no line or writes two lines
        // fails the size check.
        AddHighlight(c.code, 1, 2, c.text);
        ASSERT_EQ(view.highlights.size(), 1) << c.code;
        EXPECT_EQ(view.highlights[0], c.line) << c.code;
    }

    g_HighlightTableName = "Pit Entry";
    AddHighlight(8, 1, 0, "");
    EXPECT_EQ(view.highlights.last(), "(Lap 3/Move 27) Successful Chance Roll, Pit Entry - Driver 1");
    // The table name is used once by the line that prints it and then reset to a single space.
    EXPECT_EQ(g_HighlightTableName, " ");

    // While g_StartingRound is set, the lap part reads "Start" instead of the lap number.
    g_StartingRound = true;
    g_CarMoves[1] = 0;
    AddHighlight(2, 1, 0, "");
    EXPECT_EQ(view.highlights.last(), "(Start/Move 0) Stall - Driver 1");

    // No line for code 14, but the table name is used up; nothing at all while simulating.
    view.highlights.clear();
    g_HighlightTableName = "Cornering";
    AddHighlight(14, 1, 0, "");
    EXPECT_TRUE(view.highlights.isEmpty());
    EXPECT_EQ(g_HighlightTableName, " ");
    g_HighlightTableName = "Cornering";
    g_SilentRun = true;
    AddHighlight(2, 1, 0, "");
    g_SilentRun = false;
    // g_SilentRun and g_SimulatedMove each suppress the line on their own, and neither uses up the
    // table name.
    g_SimulatedMove = true;
    AddHighlight(2, 1, 0, "");
    EXPECT_TRUE(view.highlights.isEmpty());
    EXPECT_EQ(g_HighlightTableName, "Cornering");
}

TEST_F(OrderTest, DescribeAIPlan)
{
    QString code, lap, race, risks;
    g_CarLapProfile[1] = 1;
    // A human car gets fixed placeholder texts, padded so that each code is nine characters long.
    DescribeAIPlan(1, code, lap, race, risks);
    EXPECT_EQ(code, "HUMAN    ");
    EXPECT_EQ(risks, "N/A  ");
    EXPECT_EQ(lap, " ");

    g_CarIsComputer[1] = true;
    g_CarRaceProfile[1] = 2;
    g_RiskStartSpeed[1] = 50;
    g_RiskAccel[1] = 40;
    g_RiskDecel[1] = 30;
    g_RiskTopSpeed[1] = 20;
    g_RiskCornering[1] = 60;
    g_RiskCollisionAvoid[1] = 10;
    DescribeAIPlan(1, code, lap, race, risks);
    // The lap profile 1 gives E and the race profile 2 gives S; the six risk values are joined
    // with slashes in a fixed order.
    EXPECT_EQ(code, "LP-E/RP-S");
    EXPECT_EQ(lap, "Early");
    EXPECT_EQ(race, "Steady");
    EXPECT_EQ(risks, "50/40/30/20/60/10");
    g_CarLapProfile[1] = 0;
    g_CarRaceProfile[1] = 3;
    DescribeAIPlan(1, code, lap, race, risks);
    // With a lap profile of 0 the lap part disappears but the code is still padded to nine
    // characters.
    EXPECT_EQ(code, "RP-L     ");
    EXPECT_EQ(lap, " ");
}

TEST_F(OrderTest, MoveFinishedShowsTheCarUnlessItIsInThePit)
{
    g_CurrentCar = 2;
    // Less than a whole move left finishes the move and clears the current blue flag.
    g_MovesLeft = 0.5;
    g_BlueFlagCurrent = -1;
    CheckMoveFinished();
    EXPECT_TRUE(g_MoveFinished);
    EXPECT_EQ(g_BlueFlagCurrent, 0);
    EXPECT_EQ(view.carsShown, (QList<int16_t>{2}));
    g_CarInPit[2] = true;
    CheckMoveFinished();
    EXPECT_EQ(view.carsShown.size(), 1);
    // A simulated move never finishes here, even with only 0.5 moves left.
    g_SimulatedMove = true;
    CheckMoveFinished();
    EXPECT_FALSE(g_MoveFinished);
    g_SimulatedMove = false;
    g_MovesLeft = 1;
    CheckMoveFinished();
    EXPECT_FALSE(g_MoveFinished);
}

TEST_F(OrderTest, AccelerationFitsTheNextCornerLookingPastTheLine)
{
    int16_t lane = 1, space = 10, car = 1;
    bool fits = false;
    g_CarAccel[1] = 100;
    g_CarPrevSpeed[1] = 200;
    // With no corner in reach, the bound is the previous speed plus the acceleration, 200 + 100 =
    // 300.
    CheckAccelFitsCorner(lane, space, car, fits);
    EXPECT_TRUE(fits);  // no corner within 15 spaces: bound 300
    SetCell(2, 14, 120, false, 2);
    CheckAccelFitsCorner(lane, space, car, fits);
    EXPECT_FALSE(fits);  // bound max(80, 160)
    g_CarPrevSpeed[1] = 60;
    CheckAccelFitsCorner(lane, space, car, fits);
    EXPECT_TRUE(fits);
    // Near the end of the lap the corner after the line counts.
    space = 38;
    g_CarPrevSpeed[1] = 200;
    // From space 38 the look-ahead wraps past space 40, so the corner at space 3 of the next lap
    // applies.
    SetCell(2, 3, 100, false, 2);
    CheckAccelFitsCorner(lane, space, car, fits);
    EXPECT_FALSE(fits);  // bound max(100, 140)
}

TEST(ServiceCodeText, DryAndRainCodes)
{
    EXPECT_EQ(ServiceCodeText(0), "Change Tires Only, Dry Tires");
    EXPECT_EQ(ServiceCodeText(9), "Change Tires Only, Rain Tires");
    EXPECT_EQ(ServiceCodeText(4), "Wear Replenishment Only - Splash and Go, Dry Tires");
    EXPECT_EQ(ServiceCodeText(7), "Wear Replenishment and Damage Repair, Rain Tires");
    // A code outside the shown ranges gives an empty string.
    EXPECT_EQ(ServiceCodeText(10), "");
}

}  // namespace
