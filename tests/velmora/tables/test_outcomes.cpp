/*
 * Tests how a table result changes a car: paying wear and carrying any shortfall, spins and
 * stalls, damage that can push a car out, the crash notice, and planning runs that only charge
 * wear. The cases call ApplyTableResult directly or roll the start-speed, acceleration,
 * test-brakes, chance, collision and spin-damage tables with queued dice. The checks read the
 * car's globals, the posted highlights with their codes, and the fixture's dialog log.
 */
#include "TablesFixture.h"

using OutcomeTest = TablesTest;

namespace {
// Passes only a wear count; all flags are false and the table name is blank. Going by the calls
// below, the flags after the count are spin, crash, brake, acceleration, top speed and stall.
void Wear(int16_t n) { ApplyTableResult(1, n, false, false, false, false, false, false, " "); }
}  // namespace

TEST_F(OutcomeTest, NothingHappensToACarThatIsOutOrHasFinished)
{
    g_WearShortfall = 3;
    for (int variant = 0; variant < 2; ++variant) {
        g_CarOutOfRace[1] = variant == 0;
        // Lap 11 is past the fixture's 10-lap race, so the second pass is a finished car.
        g_CarLap[1] = variant == 0 ? 1 : 11;
        ApplyTableResult(1, 2, false, true, true, true, true, false, "Cornering");
        EXPECT_EQ(g_CarWearsLeft[1], 10);
        EXPECT_EQ(g_CarDecel[1], 60);
        EXPECT_EQ(g_CarsOut, 0);
        EXPECT_EQ(g_WearShortfall, 3);
        EXPECT_TRUE(PostedHighlights().empty());
    }
}

TEST_F(OutcomeTest, WearBeyondWhatIsLeftBecomesTheShortfall)
{
    g_CarWearsLeft[1] = 1;
    g_LapWearUsed[1][1] = 4;
    // With 1 wear left and 3 charged, 1 is paid and 2 become the shortfall. The lap tally rises
    // only by the 1 paid: 4 becomes 5.
    Wear(3);
    EXPECT_EQ(g_CarWearsLeft[1], 0);
    EXPECT_EQ(g_WearShortfall, 2);
    EXPECT_EQ(g_LapWearUsed[1][1], 5);

    g_CarWearsLeft[1] = 5;
    Wear(2);
    EXPECT_EQ(g_CarWearsLeft[1], 3);
    // Fully paid wear sets the shortfall to 0 rather than keeping the earlier 2.
    EXPECT_EQ(g_WearShortfall, 0);
    EXPECT_EQ(g_LapWearUsed[1][1], 7);
}

TEST_F(OutcomeTest, SpinAndStallStopTheCarWithoutChargingWear)
{
    // A spin ends this car's movement (move speed and moves left become 0) but keeps its speed of
    // 140 and charges none of the 2 wears.
    ApplyTableResult(1, 2, true, false, false, false, false, false, "Chance Table");
    EXPECT_EQ(g_CarStatus[1], 1);
    EXPECT_EQ(g_MoveSpeed, 0);
    EXPECT_EQ(g_MovesLeft, 0);
    EXPECT_EQ(g_CarSpeed[1], 140);
    EXPECT_EQ(g_CarWearsLeft[1], 10);

    g_CarStatus[1] = 0;
    // A stall sets status 5 and zeroes both speeds, unlike the spin.
    ApplyTableResult(1, 0, false, false, false, false, false, true, " ");
    EXPECT_EQ(g_CarStatus[1], 5);
    EXPECT_EQ(g_CarSpeed[1], 0);
    EXPECT_EQ(g_CarPrevSpeed[1], 0);
    ASSERT_EQ(PostedHighlights().size(), 2u);
    EXPECT_EQ(PostedHighlights()[0].code, 3);
    EXPECT_EQ(PostedHighlights()[0].text, "Chance Table");
    EXPECT_EQ(PostedHighlights()[1].code, 2);
}

TEST_F(OutcomeTest, DamageBelowItsFloorPutsTheCarOut)
{
    struct Case {
        bool brake, acc, top;
        int16_t decel, accel, topSpeed;
        bool out;
        std::vector<int> codes;
    } cases[] = {
        {true, false, false, 20, 60, 200, true, {4, 7}},
        {true, false, false, 40, 60, 200, false, {4}},
        {false, true, false, 60, 20, 200, true, {5, 7}},
        {false, false, true, 60, 60, 140, true, {6, 7}},
        {false, false, true, 60, 60, 160, false, {6}},
    };
    for (const Case& c : cases) {
        SetUp();
        g_CarDecel[1] = c.decel;
        g_CarAccel[1] = c.accel;
        g_CarTopSpeed[1] = c.topSpeed;
        ApplyTableResult(1, 1, false, false, c.brake, c.acc, c.top, false, "Test");
        EXPECT_EQ(g_CarOutOfRace[1], c.out);
        EXPECT_EQ(Codes(), c.codes);
        EXPECT_EQ(g_CarsOut, c.out ? 1 : 0);
        // A car that is out is also taken off its track space at lane 2, space 50.
        EXPECT_EQ(g_SpaceCar[2][50], c.out ? 0 : 1);
        // Wear is charged only when the car stays in the race.
        EXPECT_EQ(g_CarWearsLeft[1], c.out ? 10 : 9);
        if (c.out) {
            EXPECT_EQ(g_CarStatus[1], 2);
            EXPECT_EQ(PostedHighlights().back().text, "Test");
        }
        if (c.acc || c.top) {
            // Acceleration or top-speed damage also takes 20 off the current speed: 140 becomes
            // 120.
            EXPECT_EQ(g_CarSpeed[1], 120);
            EXPECT_EQ(g_CarPrevSpeed[1], 120);
        }
    }
    // The last case, not reset afterwards, leaves top speed at 160 − 20 = 140.
    EXPECT_EQ(g_CarTopSpeed[1], 140);
}

TEST_F(OutcomeTest, ACrashShowsTheNoticeToAHumanOnly)
{
    ApplyTableResult(1, 0, false, true, false, false, false, false, "Cornering");
    EXPECT_EQ(dialogs.log, QStringList{"car picture 1"});

    SetUp();
    dialogs.log.clear();
    g_CarIsComputer[1] = false;
    ApplyTableResult(1, 0, false, true, false, false, false, false, "SS");
    // Both the computer and the human car get the car picture; only the human also gets the crash
    // notice.
    EXPECT_EQ(dialogs.log, (QStringList{"car picture 1", "crash notice"}));
    EXPECT_EQ(Codes(), std::vector<int>{16});
    EXPECT_EQ(g_MovesLeft, 0);
}

TEST_F(OutcomeTest, WhileTheComputerPlansAnOutcomeOnlyCostsWear)
{
    for (int flag = 0; flag < 2; ++flag) {
        SetUp();
        (flag == 0 ? g_SimulatedMove : g_SilentRun) = true;
        g_CarWearsLeft[1] = 3;
        ApplyTableResult(1, 0, false, true, false, false, false, false, "Cornering");
        // The crash costs 5 wears with nothing else applied, and wear can go below zero: 3 − 5 =
        // −2. The next two calls take 7 more, reaching −9.
        EXPECT_EQ(g_CarWearsLeft[1], -2);
        ApplyTableResult(1, 0, true, false, false, false, false, false, "Chance Table");
        ApplyTableResult(1, 2, false, false, true, true, true, true, " ");
        EXPECT_EQ(g_CarWearsLeft[1], -9);
        EXPECT_FALSE(g_CarOutOfRace[1]);
        EXPECT_EQ(g_CarStatus[1], 0);
        EXPECT_EQ(g_CarDecel[1], 60);
        EXPECT_EQ(g_WearShortfall, 0);
        EXPECT_TRUE(PostedHighlights().empty());
        EXPECT_TRUE(dialogs.log.isEmpty());
    }
}

TEST_F(OutcomeTest, StartSpeedStallOnlyStopsTheCarAtTheStart)
{
    // Safe: highlight 13, both excesses cleared.
    g_AccelExcess = 20;
    g_TopSpeedExcess = 20;
    QueueTotal(5);
    RollStartSpeedTable();
    EXPECT_EQ(Codes(), std::vector<int>{13});
    EXPECT_EQ(g_AccelExcess, 0);
    EXPECT_EQ(g_TopSpeedExcess, 0);

    // The standing start: a stall costs the turn.
    PostedHighlights().clear();
    g_StartingRound = true;
    // At the standing start, from speed 0, an 11 stalls the car but leaves it in the race.
    g_CarPrevSpeed[1] = 0;
    QueueTotal(11);
    RollStartSpeedTable();
    EXPECT_EQ(g_CarStatus[1], 5);
    EXPECT_FALSE(g_CarOutOfRace[1]);
    EXPECT_EQ(Codes(), std::vector<int>{2});

    // Later in the race, a stall from standstill ends the car's race.
    PostedHighlights().clear();
    g_StartingRound = false;
    g_CarStatus[1] = 0;
    // A 10 outside the starting round puts the car out instead.
    QueueTotal(10);
    RollStartSpeedTable();
    EXPECT_TRUE(g_CarOutOfRace[1]);
    EXPECT_EQ(Codes(), std::vector<int>{16});
}

TEST_F(OutcomeTest, AccelerationTableSettlesBothExcessesInOneRoll)
{
    g_CarIsComputer[1] = false;
    g_AccelExcess = 20;
    g_TopSpeedExcess = 20;
    // A 4 settles both excesses in one roll, and the human car's dialog shows one result line for
    // each.
    QueueTotal(4);
    RollAccelerationTable();
    EXPECT_EQ(Codes(), (std::vector<int>{11, 12}));
    EXPECT_EQ(dialogs.log, (QStringList{"rolled 1", "result 1 Acceleration Safely Exceeded green",
                                        "result 1 Top Speed Safely Exceeded green"}));

    PostedHighlights().clear();
    g_AccelExcess = 20;
    g_TopSpeedExcess = 20;
    // A 12 costs 20 acceleration and 20 top speed, and 40 current speed: 140 becomes 100.
    QueueTotal(12);
    RollAccelerationTable();
    EXPECT_EQ(Codes(), (std::vector<int>{5, 6}));
    EXPECT_EQ(g_CarAccel[1], 40);
    EXPECT_EQ(g_CarTopSpeed[1], 180);
    EXPECT_EQ(g_CarSpeed[1], 100);
    EXPECT_EQ(g_AccelExcess, 0);
    EXPECT_EQ(g_TopSpeedExcess, 0);
}

TEST_F(OutcomeTest, BrakeFailureWithNoWearLeftRollsTheChanceTableForTheShortfall)
{
    // With no wear left, the brake failure's wear becomes a shortfall, which the following chance
    // roll of 5 pays off.
    g_CarWearsLeft[1] = 0;
    g_HighlightTableName = "Deceleration";
    QueueTotal(11);  // brakes fail
    QueueTotal(5);   // chance: safely driven
    RollTestBrakesTable();
    EXPECT_TRUE(g_CarBrakeDamage[1]);
    EXPECT_EQ(g_CarDecel[1], 40);
    EXPECT_EQ(g_WearShortfall, 0);
    EXPECT_EQ(Codes(), (std::vector<int>{4, 8}));
}

TEST_F(OutcomeTest, SpinDamageRollUsesThePreviousSpeed)
{
    struct Case {
        int16_t prevSpeed, drm;
        int die, roll;
    } cases[] = {{180, 2, 4, 6}, {60, -2, 1, 1}, {99, 0, 3, 2},  {100, 0, 3, 3},
                 {139, 0, 3, 3}, {140, 0, 3, 4}, {179, 0, 3, 4}, {180, 0, 3, 5}};
    for (const Case& c : cases) {
        SetUp();
        g_CarPrevSpeed[1] = c.prevSpeed;
        g_CarDRM[1] = c.drm;
        QueueDice({c.die});
        RollSpinDamageTable();
        EXPECT_EQ(g_Die1, c.die);
        EXPECT_EQ(g_TableRoll, c.roll) << c.prevSpeed << " " << c.drm << " " << c.die;
    }
}

TEST_F(OutcomeTest, SpinThenEngineDamageNeverLeavesANegativeSpeedOrMove)
{
    // A human car spins on the chance table and the spin-damage dialog damages the engine.
    g_CarIsComputer[1] = false;
    g_CarPrevSpeed[1] = 180;
    g_CarSpeed[1] = 180;
    // 10 is in the chance table's spin row 9..11. The spin-damage die 5 plus 2 for speed 180 is 7,
    // clamped to 6: top-speed damage.
    QueueTotal(10);   // spin
    QueueDice({5});   // 5 + 2 -> 6: top speed
    RollChanceTable();
    EXPECT_EQ(dialogs.log, (QStringList{"rolled 3", "result 3 Spin On Track red", "dialog 5", "rolled 5",
                                        "result 5  Spin - Engine Damage - Top Speed red"}));
    EXPECT_EQ(g_CarStatus[1], 1);
    EXPECT_EQ(g_CarTopSpeed[1], 180);
    EXPECT_EQ(g_MoveSpeed, 0);
    EXPECT_EQ(g_MovesLeft, 0);
    // The damage takes 20 off the speed after the spin: 180 becomes 160.
    EXPECT_EQ(g_CarSpeed[1], 160);
    EXPECT_EQ(g_CarPrevSpeed[1], 160);

    // Engine damage on a car already at a standstill stays at 0.
    g_CarSpeed[1] = 0;
    g_CarPrevSpeed[1] = 0;
    // Acceleration damage at speed 0 must not push either speed below 0.
    ApplyTableResult(1, 0, false, false, false, true, false, false, " ");
    EXPECT_EQ(g_CarSpeed[1], 0);
    EXPECT_EQ(g_CarPrevSpeed[1], 0);
    EXPECT_EQ(g_MoveSpeed, 0);
    EXPECT_EQ(g_MovesLeft, 0);
}

TEST_F(OutcomeTest, PlanningCostsAFixedWearPerTable)
{
    g_SimulatedMove = true;
    struct Case {
        void (*table)();
        int dice;
        int wears;
    } cases[] = {{RollChanceTable, 2, 1}, {RollCollisionTable, 2, 5}, {RollSpinDamageTable, 1, 5}};
    for (const Case& c : cases) {
        for (int total : {2, 12}) {
            g_CarWearsLeft[1] = 10;
            // The spin-damage table throws one die, so totals 2 and 12 become faces 1 and 6.
            if (c.dice == 1)
                QueueDice({total / 2});
            else
                QueueTotal(total);
            c.table();
            EXPECT_EQ(g_CarWearsLeft[1], 10 - c.wears);
            EXPECT_EQ(g_CarStatus[1], 0);
        }
    }
    // Only the silent run: the roll counts, a spin costs 5 wears and the spin damage nothing.
    g_SimulatedMove = false;
    g_SilentRun = true;
    g_CarWearsLeft[1] = 10;
    // 10 is in the collision table's 9..11 row. The queued 6 must still be drawn by the
    // spin-damage roll, or TearDown reports it unused.
    QueueTotal(10);
    QueueDice({6});
    RollCollisionTable();
    EXPECT_EQ(g_CarWearsLeft[1], 5);
    EXPECT_EQ(g_CarTopSpeed[1], 200);
    EXPECT_TRUE(PostedHighlights().empty());
}
