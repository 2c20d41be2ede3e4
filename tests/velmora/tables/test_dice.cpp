/*
 * Tests dice throwing, the modifier and clamp on table rolls, overlapping and missing result rows,
 * and the computer's risk decisions. Each case queues exact random values through the fixture:
 * QueueDice maps face d to (d − 1) / 6 + 0.01. TearDown fails on any value left unused, so every
 * case must queue exactly the draws the code under test makes.
 */
#include "TablesFixture.h"
#include "platform/Forms.h"
#include "support/ScriptedDialogs.h"

using testsupport::Script;

using DiceTest = TablesTest;

TEST_F(DiceTest, DiceAreReproducibleFromASeed)
{
    // Each total must lie between count and 6 × count, for one to three dice.
    auto throwMany = [] {
        std::vector<int> totals;
        for (int16_t count : {1, 2, 3, 1, 2, 3, 2, 2}) {
            int16_t total = -1;
            RollDice(count, total, false);
            EXPECT_GE(total, count);
            EXPECT_LE(total, 6 * count);
            totals.push_back(total);
        }
        return totals;
    };
    // Seeding twice with the same number must replay the same eight totals.
    platform::Randomize(2024);
    const auto first = throwMany();
    platform::Randomize(2024);
    EXPECT_EQ(throwMany(), first);

    // A count no table may have throws nothing and leaves the total alone.
    for (int16_t count : {0, 4, -1}) {
        // 77 is a sentinel, so any write to the total shows up.
        int16_t total = 77;
        RollDice(count, total, false);
        EXPECT_EQ(total, 77) << count;
    }
}

TEST_F(DiceTest, TableRollAddsTheModifierAndStaysWithinTwoToTwelve)
{
    struct Case {
        int drm, die1, die2, roll;
    } cases[] = {{2, 6, 6, 12}, {-2, 1, 1, 2}, {1, 3, 4, 8}, {-1, 2, 3, 4}, {0, 6, 5, 11}};
    for (const Case& c : cases) {
        g_CarDRM[1] = static_cast<int16_t>(c.drm);
        QueueDice({c.die1, c.die2});
        highlights.lines.clear();
        RollTestBrakesTable();
        // g_DiceTotal keeps the raw sum without the modifier.
        EXPECT_EQ(g_DiceTotal, c.die1 + c.die2);
        EXPECT_EQ(g_TableRoll, c.roll) << c.drm << " " << c.die1 << "+" << c.die2;
        // A high roll can damage the brakes, so deceleration and the damage flag are restored for
        // the next case.
        g_CarDecel[1] = 60;
        g_CarBrakeDamage[1] = false;
    }
}

TEST_F(DiceTest, OverlappingRowsBothApplyAndAGapAppliesNothing)
{
    // Safe covers 2..9 and spin covers 9..10, so a 9 (dice 6 and 3) falls in both rows and both
    // are applied, safe first.
    g_ResultRowChanceSafe = {2, 2, 9};
    g_ResultRowChanceSpin = {0, 9, 10};
    g_ResultRowChanceCrash = {0, 12, 12};
    QueueTotal(9);
    QueueDice({1});  // spin damage: 1 - 1 (prev speed below 100) -> 1
    g_CarPrevSpeed[1] = 80;
    RollChanceTable();
    EXPECT_EQ(highlights.lines, (QStringList{SafeChance(" "), Spun("Chance Table")}));
    EXPECT_EQ(g_CarStatus[1], 1);

    highlights.lines.clear();
    g_CarStatus[1] = 0;
    // Dice 6 and 5; the three rows cover 2..10 and 12, so the roll matches nothing.
    QueueTotal(11);  // no row holds 11
    RollChanceTable();
    EXPECT_TRUE(highlights.lines.isEmpty());
    EXPECT_EQ(g_CarStatus[1], 0);
}

TEST_F(DiceTest, RiskIsTakenWhenRndTimesHundredIsWithinThePercentage)
{
    struct Case {
        const char* code;
        int16_t percentage;
        double rnd;
        bool taken;
    } cases[] = {
        {"C", 30, 0.30, true},   {"C", 30, 0.3001, false}, {"C", 100, 0.9999, true},
        {"SS", 50, 0.2, true},   {"D", 50, 0.6, false},     {"A", 10, 0.05, true},
        {"T", 10, 0.2, false},   {"CA", 75, 0.75, true},
    };
    for (const Case& c : cases) {
        // All six risks are cleared so that only the case's own code has a percentage.
        g_RiskStartSpeed[1] = g_RiskDecel[1] = g_RiskAccel[1] = g_RiskTopSpeed[1] = g_RiskCornering[1] =
            g_RiskCollisionAvoid[1] = 0;
        const QString code = c.code;
        (code == "SS"  ? g_RiskStartSpeed
         : code == "D" ? g_RiskDecel
         : code == "A" ? g_RiskAccel
         : code == "T" ? g_RiskTopSpeed
         : code == "C" ? g_RiskCornering
                       : g_RiskCollisionAvoid)[1] = c.percentage;
        platform::QueueRnd({c.rnd});
        // Starts as the opposite of the expected answer, so the call must write the flag itself.
        bool taken = !c.taken;
        DecideAIRisk(taken, 1, code);
        EXPECT_EQ(taken, c.taken) << c.code << " " << c.percentage << " " << c.rnd;
    }
    // 0 % draws nothing and never takes the risk; an unknown code counts as 0 %.
    g_RiskCornering[1] = 0;
    bool taken = true;
    DecideAIRisk(taken, 1, "C");
    EXPECT_FALSE(taken);
    g_RiskCornering[1] = 100;
    // Cornering is at 100 %, but code "X" still does not take the risk.
    DecideAIRisk(taken, 1, "X");
    EXPECT_FALSE(taken);
    EXPECT_EQ(platform::QueuedRndCount(), 0);
}
