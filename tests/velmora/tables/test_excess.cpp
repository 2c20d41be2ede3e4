#include "TablesFixture.h"

namespace {
// What the rule cost a car that started with 10 wears: wears charged, and the highlight lines it wrote.
struct Cost {
    int wears;
    QStringList lines;
    bool operator==(const Cost&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Cost& c)
{
    os << "wears " << c.wears << " lines";
    for (const QString& line : c.lines)
        os << " \"" << line.toStdString() << '"';
    return os;
}
struct ExcessCase {
    int16_t excess;
    int16_t risk;
    Cost cost;
};
}  // namespace

class ExcessTest : public TablesTest {
protected:
    Cost CostSoFar() const { return {10 - g_CarWearsLeft[1], highlights.lines}; }
};

TEST_F(ExcessTest, CorneringChargesByTheExcessAndTheRisk)
{
    // A safe chance roll names the rule's table; a crash names the rule.
    const QString safe = SafeChance("Cornering");
    const QString crash = Crashed("Cornering");
    const ExcessCase cases[] = {
        {20, 0, {1, {}}},      {20, 100, {0, {safe}}}, {40, 0, {2, {}}},      {40, 100, {1, {safe}}},
        {60, 0, {2, {safe}}},  {60, 100, {2, {safe}}}, {80, 0, {0, {crash}}}, {100, 100, {0, {crash}}},
        {120, 0, {0, {crash}}},
        // Between the steps (a wet track's limit): charged as the next step up.
        {10, 0, {1, {}}},      {30, 0, {2, {}}},       {50, 0, {2, {safe}}},  {70, 0, {0, {crash}}},
        {0, 100, {0, {}}},
    };
    for (const ExcessCase& c : cases) {
        SetUp();
        g_RiskCornering[1] = c.risk;
        g_CornerExcess = c.excess;
        const int band = ExcessBand(c.excess, 80);
        if ((band == 20 || band == 40) && c.risk > 0)
            platform::QueueRnd({0.5});
        if (c.cost.lines.value(0) == safe)
            QueueTotal(5);
        ApplyCorneringTable();
        EXPECT_EQ(CostSoFar(), c.cost) << "excess " << c.excess << " risk " << c.risk;
        EXPECT_EQ(g_CarOutOfRace[1], band == 80);
        // The excess is booked for the corner, after a crash too.
        EXPECT_EQ(g_CarCornerExcessPaid[1], decltype(g_CarCornerExcessPaid)::value_type(c.excess));
    }
}

TEST_F(ExcessTest, UnpaidWearIsRolledOffOnTheChanceTable)
{
    // Excess 60 with one wear left: a shortfall of 1, after the rule's own chance roll.
    g_CarWearsLeft[1] = 1;
    g_CornerExcess = 60;
    QueueTotal(5);
    QueueTotal(6);
    ApplyCorneringTable();
    // The table name is blank after the first highlight line.
    EXPECT_EQ(highlights.lines, (QStringList{SafeChance("Cornering"), SafeChance(" ")}));
    EXPECT_EQ(g_HighlightTableName, " ");
    EXPECT_EQ(g_WearShortfall, 0);

    // If the rule's own roll spins the car, nothing more is rolled for the shortfall.
    SetUp();
    g_CarWearsLeft[1] = 1;
    g_CornerExcess = 60;
    QueueTotal(10);
    QueueDice({1});
    ApplyCorneringTable();
    EXPECT_EQ(highlights.lines, QStringList{Spun("Chance Table")});
}

TEST_F(ExcessTest, ALappedCarGivesWayInsteadOfPaying)
{
    g_BlueFlagCurrent = 1;
    g_SpaceMaxSpeed[2][50] = 120;
    g_CarSpeed[1] = 160;
    g_MovesLeft = 5;
    g_CornerExcess = 40;
    ApplyCorneringTable();
    EXPECT_EQ(g_CarSpeed[1], 120);
    EXPECT_EQ(g_CarPrevSpeed[1], 120);
    EXPECT_EQ(g_MoveSpeed, 120);
    EXPECT_EQ(g_MovesLeft, 3);
    EXPECT_EQ(g_CornerExcess, 0);
    EXPECT_EQ(g_CarWearsLeft[1], 10);
    EXPECT_EQ(g_CarCornerExcessPaid[1], decltype(g_CarCornerExcessPaid)::value_type(0));

    // On a straight nothing happens; while the computer plans, the flag is ignored.
    SetUp();
    g_BlueFlagCurrent = 1;
    g_SpaceMaxSpeed[2][50] = 999;
    g_CornerExcess = 20;
    ApplyCorneringTable();
    EXPECT_EQ(g_CarSpeed[1], 140);
    EXPECT_EQ(g_CornerExcess, 20);
    EXPECT_EQ(g_CarWearsLeft[1], 10);

    SetUp();
    g_BlueFlagCurrent = 1;
    g_SimulatedMove = true;
    g_SpaceMaxSpeed[2][50] = 120;
    g_CornerExcess = 80;
    ApplyCorneringTable();
    EXPECT_EQ(g_CarWearsLeft[1], 5);
}

TEST_F(ExcessTest, AHumanPaysByTheOptionChosen)
{
    g_CarIsComputer[1] = false;
    g_CornerExcess = 40;
    dialogs.options[{RuleTable::Cornering, 40, 1}] = true;
    QueueTotal(5);
    ApplyCorneringTable();
    EXPECT_EQ(CostSoFar(), (Cost{1, {SafeChance("Cornering")}}));
    EXPECT_TRUE(dialogs.log.contains("dialog 3"));

    // No option selected: nothing is charged for the excess.
    SetUp();
    g_CarIsComputer[1] = false;
    g_CornerExcess = 20;
    ApplyCorneringTable();
    EXPECT_EQ(CostSoFar(), (Cost{0, {}}));
}

TEST_F(ExcessTest, CollisionAvoidance)
{
    // 40: one wear and the collision table, whatever the risk.
    g_RiskCollisionAvoid[1] = 100;
    g_CAExcess = 40;
    QueueTotal(5);
    ApplyCollisionAvoidanceTable();
    EXPECT_EQ(CostSoFar(), (Cost{1, {OnLap("Speed Reduced - " + kDriver)}}));
    EXPECT_EQ(g_CAExcess, 40);

    // 20 with the risk taken: the chance table, not the collision table.
    SetUp();
    g_RiskCollisionAvoid[1] = 100;
    g_CAExcess = 20;
    platform::QueueRnd({0.5});
    QueueTotal(5);
    ApplyCollisionAvoidanceTable();
    EXPECT_EQ(CostSoFar(), (Cost{0, {SafeChance("Collision Avoidance")}}));

    // A human choosing the roll gets the collision dialog.
    SetUp();
    g_CarIsComputer[1] = false;
    g_CAExcess = 20;
    dialogs.options[{RuleTable::CollisionAvoidance, 20, 1}] = true;
    QueueTotal(5);
    ApplyCollisionAvoidanceTable();
    EXPECT_EQ(dialogs.log.first(), "dialog 4");

    for (int16_t excess : {60, 80, 45}) {
        SetUp();
        g_CAExcess = excess;
        ApplyCollisionAvoidanceTable();
        EXPECT_TRUE(g_CarOutOfRace[1]) << excess;
        ASSERT_FALSE(highlights.lines.isEmpty()) << excess;
        EXPECT_EQ(highlights.lines.last(), Crashed("Collision Avoidance")) << excess;
    }

    // Planning: 40 costs one wear and the collision table's five.
    SetUp();
    g_SimulatedMove = true;
    g_CAExcess = 40;
    QueueTotal(7);
    ApplyCollisionAvoidanceTable();
    EXPECT_EQ(g_CarWearsLeft[1], 4);
}

TEST_F(ExcessTest, Deceleration)
{
    const QString safe = SafeChance("Deceleration");
    const QString tested = OnLap("Brake Tested - " + kDriver);
    const ExcessCase cases[] = {
        {20, 0, {1, {}}},         {20, 100, {0, {safe}}}, {40, 0, {2, {}}},    {40, 100, {1, {safe}}},
        {60, 0, {2, {tested}}},   {80, 0, {3, {tested}}}, {100, 100, {0, {}}}, {0, 0, {0, {}}},
    };
    for (const ExcessCase& c : cases) {
        SetUp();
        g_RiskDecel[1] = c.risk;
        g_CAExcess = c.excess;
        if ((c.excess == 20 || c.excess == 40) && c.risk > 0)
            platform::QueueRnd({0.5});
        if (!c.cost.lines.empty())
            QueueTotal(5);
        ApplyDecelerationTable();
        EXPECT_EQ(CostSoFar(), c.cost) << "excess " << c.excess << " risk " << c.risk;
        EXPECT_EQ(g_CAExcess, 0);
    }

    // A human who picks "Test Brakes" rolls the test-brakes table, and its shortfall follows.
    SetUp();
    g_CarIsComputer[1] = false;
    g_CarWearsLeft[1] = 0;
    g_CAExcess = 20;
    dialogs.options[{RuleTable::Deceleration, 20, 1}] = true;
    QueueTotal(12);  // brakes fail: damage and a wear that cannot be paid
    QueueTotal(5);   // the shortfall's chance roll
    ApplyDecelerationTable();
    // The brake-damage line came first, so the chance line names no table.
    EXPECT_EQ(highlights.lines, (QStringList{BrakeDamaged(), SafeChance(" ")}));
    EXPECT_EQ(g_HighlightTableName, " ");
    EXPECT_EQ(dialogs.log.filter("dialog"), (QStringList{"dialog 2", "dialog 3"}));
}

TEST_F(ExcessTest, RepeatersConsumeTheirCount)
{
    int16_t count = 0;
    RollChanceTimes(count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(highlights.lines.isEmpty());

    g_CarIsComputer[1] = false;
    count = 2;
    QueueTotal(4);
    QueueTotal(5);
    RollChanceTimes(count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(dialogs.log.filter("dialog"), (QStringList{"dialog 3", "dialog 3"}));

    // A car that is out keeps the count.
    g_CarOutOfRace[1] = true;
    count = 3;
    RollChanceTimes(count);
    RollTestBrakesTimes(count);
    EXPECT_EQ(count, 3);
}

// ---- pit entry ----

TEST_F(ExcessTest, PitServiceOfAComputerCar)
{
    struct Case {
        bool damaged, repairOnly, wet;
        int16_t replenishment, lap;
        double rnd;  // -1: no random time
        int code, turns;
    } cases[] = {
        // minimum 5 turns; race of 20 laps
        {false, false, false, 20, 12, -1, 4, 4},  // 8 laps left, half a replenishment 10: splash and go
        {false, false, false, 16, 12, -1, 1, 6},  // 8 > 8 is false: full stop
        {true, true, false, 20, 12, 0.9, 2, 9},   // 6 + Int(5 x 0.9 x 0.5) + 1
        {true, true, true, 20, 12, 0.0, 6, 7},
        {false, true, false, 20, 12, -1, 0, 6},   // nothing to repair: tyres only
        {true, false, false, 20, 5, 0.5, 3, 8},
        {false, false, true, 10, 5, -1, 5, 6},    // rain tyres on a wet track
        {false, false, true, 20, 12, -1, 8, 6},   // splash and go on rain tyres keeps the full wait
        // The plain half of an odd replenishment, never rounded to a whole number of laps.
        {false, false, false, 15, 13, -1, 4, 4},  // 7.5 > 7
        {false, false, false, 15, 12, -1, 1, 6},  // 7.5 > 8 is false
        {false, false, false, 25, 8, -1, 4, 4},   // 12.5 > 12: splash and go
        {false, false, false, 25, 7, -1, 1, 6},   // 12.5 > 13 is false
    };
    for (const Case& c : cases) {
        SetUp();
        g_RaceLaps = 20;
        g_MinPitDuration = 5;
        g_WeatherOn = true;
        g_TrackCondition = c.wet ? "Wet" : "Dry";
        g_CarRainTyres[1] = !c.wet;  // the car's own tyres do not matter
        g_CarEngineDamage[1] = c.damaged;
        g_PitRepairOnly = c.repairOnly;
        g_PitReplenishment = c.replenishment;
        g_CarLap[1] = c.lap;
        if (c.rnd >= 0)
            platform::QueueRnd({c.rnd});
        ApplyPitEntryTable();
        ASSERT_EQ(g_PitCarCount, 1);
        EXPECT_EQ(g_PitTable[1][0], 1);
        EXPECT_EQ(g_PitTable[1][2], c.code) << c.replenishment << " lap " << c.lap;
        EXPECT_EQ(g_PitTable[1][1], c.turns) << c.replenishment << " lap " << c.lap;
        EXPECT_TRUE(g_CarInPit[1]);
    }
}

TEST_F(ExcessTest, PitEntryChargesTheExcessFirst)
{
    // Too fast by 40 with the risk taken: one wear and a chance roll that spins the car: no pit row.
    g_RiskCornering[1] = 100;
    g_CornerExcess = 40;
    g_PitReplenishment = 10;
    g_RaceLaps = 20;
    platform::QueueRnd({0.5});
    QueueTotal(10);
    QueueDice({3});
    ApplyPitEntryTable();
    EXPECT_EQ(g_CarWearsLeft[1], 9);
    EXPECT_EQ(g_CarStatus[1], 1);
    EXPECT_EQ(g_PitCarCount, 0);
    EXPECT_FALSE(g_CarInPit[1]);

    // 80 over crashes the car with the cornering text.
    SetUp();
    g_CornerExcess = 80;
    ApplyPitEntryTable();
    EXPECT_TRUE(g_CarOutOfRace[1]);
    ASSERT_FALSE(highlights.lines.isEmpty());
    EXPECT_EQ(highlights.lines.last(), Crashed("Cornering"));
    EXPECT_EQ(g_PitCarCount, 0);

    // A human keeps the service the pit-entry dialog set; the excess is booked.
    SetUp();
    g_CarIsComputer[1] = false;
    g_MinPitDuration = 4;
    g_CornerExcess = 20;
    dialogs.options[{RuleTable::PitEntry, 20, 0}] = true;
    g_PitChoiceWear = true;
    g_PitChoiceSplashGo = true;
    g_PitDryTyres = true;
    ApplyPitEntryTable();
    EXPECT_EQ(g_CarWearsLeft[1], 9);
    EXPECT_EQ(g_PitTable[1][2], 4);
    EXPECT_EQ(g_PitTable[1][1], 4);  // Int(5 x 0.6) + 1
    EXPECT_EQ(g_CarCornerExcessPaid[1], decltype(g_CarCornerExcessPaid)::value_type(20));
}
