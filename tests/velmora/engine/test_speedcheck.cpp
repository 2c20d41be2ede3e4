#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/SpeedCheck.h"

using namespace enginetest;

namespace {

class SpeedCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        vdata::ResetGlobals();
        UseStraightTrack(3, 60);
        g_RaceLaps = 10;
        PlaceCar(1, 2, 10, 1);
        g_CurrentCar = 1;
        g_CarStartSpeed[1] = 100;
        g_CarAccel[1] = 40;
        g_CarDecel[1] = 60;
        g_CarTopSpeed[1] = 240;
    }

    void Check(int16_t speed)
    {
        g_MoveSpeed = speed;
        g_SpeedChecked = g_AccelChecked = g_DecelChecked = false;
        CheckSpeedChange();
    }

    RecordingView view;
};

struct SpeedCase {
    const char* what;
    bool startingRound;
    int16_t lap, prev, minSpeed, top, speed;
    std::vector<RaceDialog> dialogs;
    int16_t excess;  // the first dialog's own excess, as it opened
};

int16_t OwnExcess(const ShownDialog& d)
{
    return d.dialog == RaceDialog::Deceleration ? d.caExcess : d.accelExcess;
}

TEST_F(SpeedCheckTest, EachBoundGoesToItsTable)
{
    using D = RaceDialog;
    const std::vector<SpeedCase> cases = {
        {"standing start within Start", true, 0, 0, 0, 240, 100, {}, 0},
        {"standing start over Start", true, 0, 0, 0, 240, 120, {D::StartSpeed}, 20},
        {"grid car after the first cycle", false, 0, 0, 0, 240, 120, {D::StartSpeed}, 20},
        {"restart from a stall on lap 1", false, 1, 0, 0, 240, 60, {D::Acceleration}, 20},
        {"within Acc", false, 1, 100, 40, 240, 140, {}, 0},
        {"over Acc", false, 1, 100, 40, 240, 160, {D::Acceleration}, 120},
        {"over Acc and Top", false, 1, 100, 40, 180, 200, {D::Acceleration, D::Acceleration}, 160},
        {"braking harder than Dec", false, 1, 160, 100, 240, 80, {D::Deceleration}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.dialogs.clear();
        g_StartingRound = c.startingRound;
        g_CarLap[1] = c.lap;
        g_CarPrevSpeed[1] = c.prev;
        g_MinSpeedNow = c.minSpeed;
        g_CarTopSpeed[1] = c.top;
        Check(c.speed);
        ASSERT_EQ(view.dialogs.size(), c.dialogs.size());
        for (size_t i = 0; i < c.dialogs.size(); ++i)
            EXPECT_EQ(view.dialogs[i].dialog, c.dialogs[i]);
        if (!c.dialogs.empty()) {
            EXPECT_EQ(OwnExcess(view.dialogs[0]), c.excess);
        }
        EXPECT_EQ(view.litSpeedLabel, c.speed);
    }
    // Over Acc and Top: the second roll is the top-speed one.
    g_CarLap[1] = 1;
    g_CarPrevSpeed[1] = 100;
    g_MinSpeedNow = 40;
    g_CarTopSpeed[1] = 180;
    view.dialogs.clear();
    Check(200);
    ASSERT_EQ(view.dialogs.size(), 2u);
    EXPECT_EQ(view.dialogs[1].topSpeedExcess, 20);
    EXPECT_EQ(g_TurnSpeedCap, 180);
}

TEST_F(SpeedCheckTest, RunsOncePerChoiceAndChargesATableOnceExceptTopSpeed)
{
    g_CarLap[1] = 1;
    g_CarPrevSpeed[1] = 100;
    g_MinSpeedNow = 40;
    g_CarTopSpeed[1] = 180;
    Check(200);  // over Acc and over Top
    ASSERT_EQ(view.dialogs.size(), 2u);

    CheckSpeedChange();  // not cleared: nothing
    EXPECT_EQ(view.dialogs.size(), 2u);

    // Cleared for a new choice with this turn's tables charged: only Top is tested again.
    g_SpeedChecked = false;
    CheckSpeedChange();
    ASSERT_EQ(view.dialogs.size(), 3u);
    EXPECT_EQ(view.dialogs[2].topSpeedExcess, 20);

    g_SpeedChecked = false;
    g_MoveSpeed = 20;
    CheckSpeedChange();
    ASSERT_EQ(view.dialogs.size(), 4u);
    EXPECT_EQ(view.dialogs[3].dialog, RaceDialog::Deceleration);
    g_SpeedChecked = false;
    CheckSpeedChange();
    EXPECT_EQ(view.dialogs.size(), 4u);
    EXPECT_EQ(g_CAExcess, 20);  // still worked out, not charged again
}

TEST_F(SpeedCheckTest, ComputerCarsGetTheRuleAtOnce)
{
    g_CarIsComputer[1] = true;
    g_CarLap[1] = 1;
    g_CarPrevSpeed[1] = 160;
    g_MinSpeedNow = 100;
    Check(80);
    EXPECT_TRUE(view.dialogs.empty());
    EXPECT_EQ(g_CAExcess, 0);  // the deceleration rule ends with the excess cleared
    EXPECT_TRUE(g_DecelChecked);
    EXPECT_EQ(view.litSpeedLabel, -1);  // the speed panel belongs to a person's car
    EXPECT_EQ(view.carsMadeVisible, QList<int16_t>{1});

    g_CarPrevSpeed[1] = 100;
    Check(160);
    EXPECT_TRUE(g_AccelChecked);
    EXPECT_EQ(g_AccelExcess, 0);  // the acceleration roll ends with both excesses cleared
    EXPECT_EQ(g_TopSpeedExcess, 0);
}

TEST_F(SpeedCheckTest, EndingEarlyChargesTheUnusedSpeed)
{
    g_CarSpeed[1] = 120;
    g_MoveSpeed = 120;
    g_MovesLeft = 3;
    g_CarSlipTarget[1] = 4;
    EndMoveEarly();
    ASSERT_EQ(view.dialogs.size(), 1u);
    EXPECT_EQ(view.dialogs[0].dialog, RaceDialog::CollisionAvoidance);
    EXPECT_EQ(view.dialogs[0].caExcess, 60);
    EXPECT_EQ(g_CarSpeed[1], 60);
    EXPECT_EQ(g_CarPrevSpeed[1], 60);
    EXPECT_EQ(g_MoveSpeed, 120);
    EXPECT_EQ(g_CarSlipTarget[1], 4);
    EXPECT_EQ(g_MovesLeft, 0);
    EXPECT_TRUE(g_MoveFinished);

    // A lapped car shown the blue flag loses the speed without a roll.
    view.dialogs.clear();
    g_BlueFlag = true;
    g_BlueFlagCurrent = -1;
    g_CarSpeed[1] = 120;
    g_MovesLeft = 3;
    EndMoveEarly();
    EXPECT_TRUE(view.dialogs.empty());
    EXPECT_EQ(g_CarSpeed[1], 60);
    EXPECT_EQ(g_MoveSpeed, 60);
    EXPECT_EQ(g_CarPrevSpeed[1], 60);
    EXPECT_EQ(g_CarSlipTarget[1], 0);
    EXPECT_EQ(g_BlueFlagCurrent, 0);

    // Never below standstill.
    g_CarSpeed[1] = 40;
    g_MovesLeft = 3;
    EndMoveEarly();
    EXPECT_EQ(g_CarSpeed[1], 0);
}

TEST_F(SpeedCheckTest, AccelerationIsAllowedOffCornersOrFromTheExitByRule)
{
    bool ok = false;
    CanAccelerateHere(1, ok);
    EXPECT_TRUE(ok);
    SetCell(2, 10, 120, false, 2);
    CanAccelerateHere(1, ok);
    EXPECT_FALSE(ok);
    g_AccelFromExitSpace = true;
    CanAccelerateHere(1, ok);
    EXPECT_TRUE(ok);
}

TEST_F(SpeedCheckTest, ScanAheadFindsTheNextCornerAndItsSpeed)
{
    int16_t spaces = -1;
    int16_t limit = -1;
    ScanLanesAhead(spaces, limit, 1);
    EXPECT_EQ(spaces, 30);  // no corner within 31 spaces
    EXPECT_EQ(limit, 0);

    for (int lane = 1; lane <= 3; ++lane)
        SetCell(lane, 15, static_cast<int16_t>(100 + 20 * lane), false, static_cast<int16_t>(lane));
    ScanLanesAhead(spaces, limit, 1);
    EXPECT_EQ(spaces, 4);
    EXPECT_EQ(limit, 160);  // the limit of the lane with the highest lane index
    EXPECT_EQ(g_ScanSpace, 15);

    // Spaces null in the car's lane and the reference lane do not count.
    SetCell(1, 12, 999, true, 1);
    SetCell(2, 12, 999, true, 2);
    ScanLanesAhead(spaces, limit, 1);
    EXPECT_EQ(spaces, 3);

    // A lower limit on the next space in the same lane index is the one that counts.
    SetCell(1, 16, 140, false, 3);
    SetCell(3, 16, 100, false, 1);
    ScanLanesAhead(spaces, limit, 1);
    EXPECT_EQ(limit, 140);

    // The corner on the very next space is 0 spaces away.
    PlaceCar(1, 2, 14, 1);
    ScanLanesAhead(spaces, limit, 1);
    EXPECT_EQ(spaces, 0);

    // No lane with lane index 1 at the first space: the reference lane is still 0 and that space is the corner.
    for (int lane = 1; lane <= 3; ++lane)
        SetCell(lane, 11, 999, false, 2);
    PlaceCar(1, 2, 10, 1);
    ScanLanesAhead(spaces, limit, 1);
    EXPECT_EQ(spaces, 0);
    EXPECT_EQ(limit, 0);
}

}  // namespace
