#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/LegalMoves.h"
#include "velmora/engine/TrackModel.h"

using namespace enginetest;

namespace {

class LegalMovesTest : public testing::Test {
protected:
    void SetUp() override
    {
        vdata::ResetGlobals();
        UseStraightTrack(3, 40);
        g_RaceLaps = 10;
        PlaceCar(1, 2, 10, 1);
        g_CurrentCar = 1;
    }

    // "LSR" letters of the allowed steps, "-" for none.
    static QString Allowed()
    {
        QString a;
        if (g_CanLeft)
            a += 'L';
        if (g_CanStraight)
            a += 'S';
        if (g_CanRight)
            a += 'R';
        return a.isEmpty() ? "-" : a;
    }

    // The steps as the cells give them, checked against the same inside a lookup scope, where what the cell
    // alone decides is remembered from one call (and one car position) to the next.
    static QString Legal()
    {
        ComputeLegalMoves();
        const QString fresh = Allowed();
        const int16_t left = g_LeftLane, right = g_RightLane;
        const QString shift = g_LaneShiftLetter, next = g_NextLaneShiftLetter;
        {
            const ApexLookupScope scope;
            for (int pass = 0; pass < 2; ++pass) {
                ComputeLegalMoves();
                EXPECT_EQ(Allowed(), fresh);
                EXPECT_EQ(g_LeftLane, left);
                EXPECT_EQ(g_RightLane, right);
                EXPECT_EQ(g_LaneShiftLetter, shift);
                EXPECT_EQ(g_NextLaneShiftLetter, next);
            }
        }
        return fresh;
    }

    // A corner across all three lanes at `space`, lane index = lane number unless given.
    static void Corner(int space, int16_t limit, bool equalIndex = false)
    {
        for (int lane = 1; lane <= 3; ++lane)
            SetCell(lane, space, limit, false, static_cast<int16_t>(equalIndex ? 1 : lane));
    }

    RecordingView view;
};

TEST_F(LegalMovesTest, EdgeLanesAndOccupiedCellsOnAStraight)
{
    EXPECT_EQ(Legal(), "LSR");
    EXPECT_EQ(g_LeftLane, 3);
    EXPECT_EQ(g_RightLane, 1);

    MoveCarTo(1, 1, 10);
    EXPECT_EQ(Legal(), "LS");
    EXPECT_EQ(g_RightLane, 0);
    MoveCarTo(1, 3, 10);
    EXPECT_EQ(Legal(), "SR");
    EXPECT_EQ(g_LeftLane, 3);
    // The lane counts of another track: lane 3 is the edge of a two-lane road.
    MoveCarTo(1, 2, 10);
    g_LaneLimit = 2;
    EXPECT_EQ(Legal(), "SR");
    EXPECT_EQ(g_LeftLane, 2);
    g_LaneLimit = 3;

    MoveCarTo(1, 2, 10);
    PlaceCar(2, 3, 11, 1);
    PlaceCar(3, 2, 11, 1);
    EXPECT_EQ(Legal(), "R");

    // The last space of the lap looks at space 1.
    MoveCarTo(1, 2, 40);
    PlaceCar(4, 2, 1, 1);
    EXPECT_EQ(Legal(), "LR");
}

TEST_F(LegalMovesTest, NullSpacesAreSkippedAndMissingRowsRefused)
{
    // Two null cells are passed: the car ahead on the far side of them blocks.
    SetCell(2, 11, 999, true, 2);
    SetCell(2, 12, 999, true, 2);
    PlaceCar(2, 2, 13, 1);
    EXPECT_EQ(Legal(), "LR");
    // A side lane passes a null cell only where it has a space at that row.
    SetCell(3, 11, 999, true, 0);
    EXPECT_EQ(Legal(), "R");
}

TEST_F(LegalMovesTest, CornerOccupancyFollowsTheSideTheLanesShiftTo)
{
    Corner(10, 120);
    Corner(11, 120);
    // Equal lane index across the lanes (" "): no occupancy test in the corner.
    Corner(10, 120, true);
    PlaceCar(2, 2, 11, 1);
    EXPECT_EQ(Legal(), "LSR");
    EXPECT_EQ(g_LaneShiftLetter, " ");

    // Index rising to the left ("R") with the next space shifting the same way: the straight cell counts,
    // and the right step lands level with the car where the right lane's limit differs.
    Corner(10, 120);
    EXPECT_EQ(g_SpaceLaneIndex[1][10], 1);
    EXPECT_EQ(Legal(), "LR");
    EXPECT_EQ(g_LaneShiftLetter, "R");
    EXPECT_EQ(g_NextLaneShiftLetter, "R");
    SetCell(1, 10, 100, false, 1);
    PlaceCar(3, 1, 10, 1);
    EXPECT_EQ(Legal(), "L");
    PlaceCar(3, 1, 11, 1);  // same limits: (right lane, r1) counts
    SetCell(1, 10, 120, false, 1);
    EXPECT_EQ(Legal(), "L");

    // The next space a straight: the side cells are the side lanes' first spaces.
    Corner(11, 0);
    for (int lane = 1; lane <= 3; ++lane)
        SetCell(lane, 11, 999, false, static_cast<int16_t>(lane));
    MoveCarTo(2, 3, 11);
    EXPECT_EQ(Legal(), "S");
}

TEST_F(LegalMovesTest, NoLaneChangeInATurnUnlessOnAnApexLine)
{
    Corner(10, 120);
    Corner(11, 120);
    g_NoLaneChangeInCurves = true;
    EXPECT_EQ(Legal(), "S");
    g_CarApexCurve[1] = 3;
    EXPECT_EQ(Legal(), "LSR");
    g_CarApexCurve[1] = 0;
    Corner(11, 0);  // a limit of 0 is no corner
    EXPECT_EQ(Legal(), "LSR");
}

TEST_F(LegalMovesTest, ALappedCarKeepsOneStepUnderTheBlueFlag)
{
    g_BlueFlagCurrent = -1;
    g_BlueFlag = false;
    EXPECT_EQ(Legal(), "LSR");
    EXPECT_EQ(g_BlueFlagCurrent, 0);
    EXPECT_FALSE(view.blueFlagVisible);

    g_BlueFlag = true;
    struct Case {
        int16_t li1, li2, li3;  // lane indexes at the car's space
        bool leftFree, straightFree, rightFree;
        const char* letter;
        const char* allowed;
    };
    const Case cases[] = {
        {0, 2, 0, true, true, true, "S", "S"},
        {0, 2, 0, true, false, true, "S", "L"},
        {0, 2, 0, true, true, false, "S", "L"},
        {3, 2, 1, true, true, true, "R", "R"},
        {3, 2, 1, true, true, false, "R", "S"},
        {1, 2, 3, true, true, true, "L", "L"},
        {1, 2, 3, false, true, true, "L", "S"},
        {1, 2, 3, false, false, true, "L", "R"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1%2%3 %4").arg(c.li1).arg(c.li2).arg(c.li3).arg(c.allowed).toStdString());
        SetCell(1, 10, 999, false, c.li1);
        SetCell(2, 10, 999, false, c.li2);
        SetCell(3, 10, 999, false, c.li3);
        g_SpaceCar[3][11] = c.leftFree ? 0 : 9;
        g_SpaceCar[2][11] = c.straightFree ? 0 : 9;
        g_SpaceCar[1][11] = c.rightFree ? 0 : 9;
        g_BlueFlagCurrent = -1;
        EXPECT_EQ(Legal(), c.allowed);
        EXPECT_EQ(g_MoveLetters, c.letter);
        EXPECT_TRUE(view.blueFlagVisible);
    }
}

TEST_F(LegalMovesTest, ComputerLanePreferenceNearALappedCar)
{
    g_CarIsComputer[1] = true;
    g_AIAheadFlag = -1;
    MoveCarTo(1, 1, 10);
    EXPECT_EQ(Legal(), "L");  // letter "L", lane 2's index below 3: the car moves over
    EXPECT_EQ(g_MoveLetters, "L");

    // With the blue-flag rule on, it may not enter a lane of index 3 or more.
    g_BlueFlag = true;
    MoveCarTo(1, 2, 10);
    EXPECT_EQ(Legal(), "SR");

    // A person's car only gets the letter.
    g_CarIsComputer[1] = false;
    EXPECT_EQ(Legal(), "LSR");
    EXPECT_EQ(g_MoveLetters, "L");

    // No preference on the approach to a corner, on an apex line, or without a lapped car ahead.
    g_CarIsComputer[1] = true;
    g_AIAheadFlag = 0;
    EXPECT_EQ(Legal(), "LSR");

    // Lane 5: there is no lane 6 to test.
    UseStraightTrack(5, 40);
    g_AIAheadFlag = -1;
    MoveCarTo(1, 5, 10);
    for (int lane = 1; lane <= 5; ++lane)
        SetCell(lane, 10, 999, false, static_cast<int16_t>(lane));
    EXPECT_EQ(Legal(), "SR");
}

TEST_F(LegalMovesTest, LappedCarAtMoveEndIsACarBehindOnALowerLap)
{
    g_CarLap[1] = 3;
    PlaceCar(1, 2, 20, 3);
    int16_t car = 1;
    int16_t spaces = 5;
    int16_t found = 0;
    PlaceCar(2, 1, 15, 2);
    CheckLappedCarAtMoveEnd(car, spaces, found);
    EXPECT_EQ(found, -1);

    g_CarLap[2] = 3;  // same lap
    CheckLappedCarAtMoveEnd(car, spaces, found);
    EXPECT_EQ(found, 0);

    MoveCarTo(2, 1, 23);
    g_CarLap[2] = 2;  // ahead of the car: not behind it
    CheckLappedCarAtMoveEnd(car, spaces, found);
    EXPECT_EQ(found, 0);

    // A move over the line: a car past the line counts on the same lap counter.
    MoveCarTo(1, 2, 38);
    MoveCarTo(2, 1, 2);
    g_CarLap[2] = 3;
    CheckLappedCarAtMoveEnd(car, spaces, found);
    EXPECT_EQ(found, -1);

    // A car on the grid never sees one.
    g_CarLap[1] = 0;
    g_CarLap[2] = -1;
    CheckLappedCarAtMoveEnd(car, spaces, found);
    EXPECT_EQ(found, 0);
}

}  // namespace
