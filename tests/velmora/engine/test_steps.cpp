#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/CarSteps.h"
#include "velmora/engine/LegalMoves.h"

using namespace enginetest;

namespace {

class StepsTest : public testing::Test {
protected:
    void SetUp() override
    {
        vdata::ResetGlobals();
        UseStraightTrack(3, 40);
        g_RaceLaps = 10;
        g_RaceMode = "Single";
        g_CarCount = 1;
        g_RunningOrder[1] = 1;
        g_CurrentPosition = 1;
        g_MovementPhase = true;
        PlaceCar(1, 2, 10, 1);
        g_CurrentCar = 1;
        Move(120);
        // The cornering table records what it charged, as the table rules do.
        view.onDialog = [](RaceDialog d) {
            if (d == RaceDialog::Cornering)
                g_CarCornerExcessPaid[1] = static_cast<int16_t>(g_CarCornerExcessPaid[1] + g_CornerExcess);
        };
    }

    static void Move(int16_t speed)
    {
        g_CarSpeed[1] = speed;
        g_MoveSpeed = speed;
        g_MovesLeft = speed / 20;
    }

    static void Corner(int space, int16_t limit)
    {
        for (int lane = 1; lane <= 3; ++lane)
            SetCell(lane, space, limit, false, static_cast<int16_t>(lane));
    }

    // Cornering excesses charged so far.
    std::vector<int16_t> Charged() const
    {
        std::vector<int16_t> out;
        for (const auto& d : view.dialogs) {
            if (d.dialog == RaceDialog::Cornering)
                out.push_back(d.cornerExcess);
        }
        return out;
    }

    RecordingView view;
};

TEST_F(StepsTest, AStepMovesTheCarOnTheGridAndSpendsASpace)
{
    vdata::FillAll(g_SpaceCarAngle, QString("6"));
    MoveStraight();
    EXPECT_EQ(g_CarSpace[1], 11);
    EXPECT_EQ(g_SpaceCar[2][10], 0);
    EXPECT_EQ(g_SpaceCar[2][11], 1);
    EXPECT_EQ(g_MovesLeft, 5);
    EXPECT_EQ(g_MoveFromSpace, 10);
    MoveLeft();
    EXPECT_EQ(g_CarLane[1], 3);
    EXPECT_EQ(g_CarSpace[1], 12);
    MoveRight();
    MoveRight();
    EXPECT_EQ(g_CarLane[1], 1);
    EXPECT_EQ(g_SpaceCar[1][14], 1);
    EXPECT_EQ(view.carsDrawn.size(), 4);

    // No step off the edge lanes, and nothing spent.
    MoveRight();
    EXPECT_EQ(g_CarLane[1], 1);
    EXPECT_EQ(g_MovesLeft, 2);

    // A step onto a taken cell is refused but still costs the space.
    PlaceCar(2, 1, 15, 1);
    MoveStraight();
    EXPECT_EQ(g_CarSpace[1], 14);
    EXPECT_EQ(g_CarLap[1], 1);
    EXPECT_EQ(g_MovesLeft, 1);
    EXPECT_EQ(g_SpaceCar[1][15], 2);

    // The last space of the move ends it.
    MoveLeft();
    EXPECT_TRUE(g_MoveFinished);
}

TEST_F(StepsTest, SimulatedStepsLeaveTheGridAndSilentOnesDrawNothing)
{
    g_SimulatedMove = true;
    MoveStraight();
    EXPECT_EQ(g_CarSpace[1], 11);
    EXPECT_EQ(g_SpaceCar[2][10], 1);
    EXPECT_EQ(g_SpaceCar[2][11], 0);
    g_SimulatedMove = false;
    g_SpaceCar[2][10] = 0;
    g_SpaceCar[2][11] = 1;
    g_SilentRun = true;
    MoveStraight();
    EXPECT_EQ(g_SpaceCar[2][12], 1);
    EXPECT_TRUE(view.carsShown.isEmpty());
    EXPECT_TRUE(view.carsDrawn.isEmpty());
    EXPECT_TRUE(view.carsMadeVisible.isEmpty());
}

// Skipping to a lap stops the drawing but not the grid: the car behind must not drive through the car ahead.
TEST_F(StepsTest, SkippingToALapStillMovesTheCarOnTheGrid)
{
    vdata::FillAll(g_SpaceCarAngle, QString("6"));
    g_SkipToLap = 5;
    MoveStraight();
    EXPECT_EQ(g_SpaceCar[2][10], 0);
    EXPECT_EQ(g_SpaceCar[2][11], 1);
    EXPECT_TRUE(view.carsDrawn.isEmpty());
    // The standing start is drawn whatever the skip; so is any step without it. A blank facing draws nothing.
    g_StartingRound = true;
    MoveStraight();
    EXPECT_EQ(view.carsDrawn.size(), 1);
    g_StartingRound = false;
    g_SkipToLap = 0;
    g_SpaceCarAngle[2][13] = " ";
    MoveStraight();
    EXPECT_EQ(g_SpaceCar[2][13], 1);
    EXPECT_EQ(view.carsDrawn.size(), 1);
}

TEST_F(StepsTest, CrossingTheLineCountsOneLapPastNullSpaces)
{
    struct Case {
        int nullsAfterLine;
        int16_t space;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}}) {
        UseStraightTrack(3, 40);
        for (int s = 1; s <= c.nullsAfterLine; ++s)
            SetCell(2, s, 999, true, 2);
        vdata::FillAll(g_SpaceCar, int16_t{0});
        PlaceCar(1, 2, 40, 3);
        Move(120);
        MoveStraight();
        EXPECT_EQ(g_CarSpace[1], c.space);
        EXPECT_EQ(g_CarLap[1], 4);
    }
    // A side step over the line lands on space 1 of the new lane.
    MoveCarTo(1, 2, 40);
    MoveLeft();
    EXPECT_EQ(g_CarLane[1], 3);
    EXPECT_EQ(g_CarSpace[1], 1);
    EXPECT_EQ(g_CarLap[1], 5);
}

TEST_F(StepsTest, ALaneChangeInACornerPassesNullCellsOrMovesAcrossWhereTheNewLaneEnds)
{
    for (int s = 10; s <= 20; ++s) {
        for (int lane = 1; lane <= 3; ++lane)
            SetCell(lane, s, 100, false, static_cast<int16_t>(4 - lane));  // letter "L"
    }
    // The old lane's null cells are passed.
    SetCell(2, 11, 100, true, 2);
    ComputeLegalMoves();  // the letters read the side lanes it finds
    MoveLeft();
    EXPECT_EQ(g_LaneShiftLetter, "L");
    EXPECT_FALSE(g_LaneBlockedAhead);
    EXPECT_EQ(g_CarLane[1], 3);
    EXPECT_EQ(g_CarSpace[1], 12);

    // The new lane runs out ahead: the car moves across, keeping its space.
    SetCell(2, 11, 100, false, 2);
    SetCell(3, 13, 100, true, 1);
    MoveCarTo(1, 2, 10);
    ComputeLegalMoves();
    MoveLeft();
    EXPECT_TRUE(g_LaneBlockedAhead);
    EXPECT_EQ(g_CarLane[1], 3);
    EXPECT_EQ(g_CarSpace[1], 10);
}

TEST_F(StepsTest, CornerExcessIsChargedOncePerCornerAndClearedOnTheStraight)
{
    Corner(12, 120);
    Corner(13, 120);
    Corner(14, 100);
    Corner(16, 80);
    Move(140);
    MoveStraight();  // 11: straight
    MoveStraight();  // 12: 140 into 120
    EXPECT_EQ(Charged(), std::vector<int16_t>{20});
    EXPECT_EQ(g_CarCornerExcessPaid[1], 20);
    MoveStraight();  // 13: same limit, free
    EXPECT_TRUE(g_SameCornerStep);
    EXPECT_EQ(g_CarCornerLimitHeld[1], 120);
    MoveStraight();  // 14: 140 - 100 - 20 paid
    EXPECT_EQ(Charged(), (std::vector<int16_t>{20, 20}));
    MoveStraight();  // 15: straight clears what was paid
    EXPECT_EQ(g_CarCornerExcessPaid[1], 0);
    EXPECT_EQ(g_CarCornerCheckMark[1], 0);
    MoveStraight();  // 16: 140 into 80
    EXPECT_EQ(Charged(), (std::vector<int16_t>{20, 20, 60}));

    // A limit of exactly 300 neither charges nor clears.
    Corner(17, 300);
    MoveStraight();
    EXPECT_EQ(Charged().size(), 3u);
    EXPECT_EQ(g_CarCornerExcessPaid[1], 60);
}

TEST_F(StepsTest, CornerRulesWaitForTheFirstCrossingExceptInPractice)
{
    Corner(11, 60);
    g_CarLap[1] = 0;
    MoveStraight();
    EXPECT_TRUE(Charged().empty());
    MoveCarTo(1, 2, 10);
    g_RaceMode = "Practice";
    MoveStraight();
    EXPECT_EQ(Charged(), std::vector<int16_t>{60});
    // A computer car gets the cornering rule at once.
    MoveCarTo(1, 2, 10);
    g_CarIsComputer[1] = true;
    g_CarCornerExcessPaid[1] = 0;
    MoveStraight();
    EXPECT_EQ(Charged().size(), 1u);
    EXPECT_EQ(g_CornerExcess, 60);
}

class ApexTest : public StepsTest {
protected:
    void SetUp() override
    {
        StepsTest::SetUp();
        // Curve 1: an apex line along lane 1 from space 10 to 13 through a corner of limit 100.
        for (int s = 10; s <= 14; ++s)
            Corner(s, 100);
        const int16_t marks[] = {1, 2, 2, 3};
        for (int j = 1; j <= 4; ++j) {
            g_SpaceApex[1][9 + j] = marks[j - 1];
            g_ApexTable[1][16 + j] = 1;
            g_ApexTable[1][32 + j] = static_cast<int16_t>(9 + j);
        }
        MoveCarTo(1, 1, 9);
    }
};

TEST_F(ApexTest, TheLineRaisesTheLimitByTwenty)
{
    Move(120);
    MoveStraight();  // onto the start of the line
    EXPECT_EQ(g_CarApexCurve[1], 1);
    EXPECT_TRUE(g_CarApexEntered[1]);
    EXPECT_TRUE(g_CarApexBonusUsed[1]);
    EXPECT_TRUE(Charged().empty());
    MoveStraight();
    EXPECT_EQ(g_CarApexLimit[1], 100);
    EXPECT_EQ(g_CarApexEntrySpeed[1], 120);
    MoveStraight();
    MoveStraight();  // the end of the line: left normally, no roll
    EXPECT_EQ(g_CarApexCurve[1], 0);
    EXPECT_EQ(g_CarApexLimit[1], 0);
    EXPECT_TRUE(Charged().empty());

    MoveCarTo(1, 1, 9);
    Move(140);
    MoveStraight();
    EXPECT_EQ(Charged(), std::vector<int16_t>{20});
}

TEST_F(ApexTest, LeavingTheLineSidewaysAfterUsingTheBonusCostsARoll)
{
    Move(120);
    MoveStraight();
    MoveStraight();
    MoveLeft();  // off the line into the corner
    EXPECT_EQ(Charged(), std::vector<int16_t>{20});  // 120 - 100 - 0 paid, at least 20
    EXPECT_EQ(g_CarApexCurve[1], 0);
    EXPECT_FALSE(g_CarApexEntered[1]);
    EXPECT_FALSE(g_CarApexBonusUsed[1]);
    EXPECT_FALSE(g_CornerRolledThisStep);

    // Without the bonus used, leaving costs nothing.
    MoveCarTo(1, 1, 9);
    view.dialogs.clear();
    Move(100);
    MoveStraight();
    MoveStraight();
    MoveLeft();
    EXPECT_TRUE(Charged().empty());
    EXPECT_EQ(g_CarApexCurve[1], 0);
}

}  // namespace
