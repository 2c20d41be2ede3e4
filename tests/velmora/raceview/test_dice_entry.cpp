#include <QPushButton>

#include "platform/Forms.h"
#include "support/ScriptedDialogs.h"
#include "velmora/raceview/RaceTableDialogs.h"
#include "velmora/raceview/frmEnterDiceResult.h"
#include "velmora/tables/TablesFixture.h"

using testsupport::Script;

// Manual dice entry as the race window asks for it.
class DiceEntryTest : public TablesTest {
protected:
    void SetUp() override
    {
        TablesTest::SetUp();
        SetTableDialogs(&dialogs);
    }
    void TearDown() override
    {
        SetTableDialogs(nullptr);
        TablesTest::TearDown();
    }
    RaceTableDialogs dialogs;
};

namespace {
QPushButton* Button(QDialog& d, int i) { return d.findChild<QPushButton*>(QString("cmdManDr(%1)").arg(i)); }

// The buttons the entry window offers.
std::vector<int> Offered(QDialog& d)
{
    std::vector<int> shown;
    for (int i = 0; i <= 12; ++i)
        if (!Button(d, i)->isHidden())
            shown.push_back(i);
    return shown;
}

void Press(int total, std::vector<int>* offered)
{
    Script().ScriptModal("frmEnterDiceResult", [total, offered](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Manual Dice Roll Entry");
        *offered = Offered(d);
        // Closing the window or pressing Esc does not skip the roll.
        d.reject();
        d.close();
        EXPECT_TRUE(platform::IsLoaded<frmEnterDiceResult>());
        Button(d, total)->click();
    });
}
}  // namespace

TEST_F(DiceEntryTest, ManualEntryOffersOneToSixForOneDieAndTwoToTwelveForMore)
{
    g_ManualDiceEntry = true;
    g_CarIsComputer[1] = false;
    std::vector<int> offered;

    Press(4, &offered);
    int16_t total = 0;
    RollDice(1, total, false);
    EXPECT_EQ(total, 4);
    EXPECT_EQ(offered, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(platform::IsLoaded<frmEnterDiceResult>());

    for (int16_t count : {2, 3}) {
        Press(12, &offered);
        RollDice(count, total, false);
        EXPECT_EQ(total, 12);
        EXPECT_EQ(offered, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    }

    // The entered total is the bare dice: the car's modifier is added by the table.
    g_CarDRM[1] = 1;
    Press(7, &offered);
    RollTestBrakesTable();
    EXPECT_EQ(g_TableRoll, 8);
}

TEST_F(DiceEntryTest, ManualEntryAsksForHumanCarsAndEveryWeatherRoll)
{
    g_ManualDiceEntry = true;
    // A computer car throws its own dice...
    QueueDice({3, 3});
    int16_t total = 0;
    RollDice(2, total, false);
    EXPECT_EQ(total, 6);
    EXPECT_TRUE(Script().modalsShown.isEmpty());

    // ...but the weather is entered by hand even in a race of computer cars.
    std::vector<int> offered;
    Press(3, &offered);
    g_ResultRowWeatherRain[0] = 2;
    RollWeatherStart();
    EXPECT_EQ(g_WeatherValue, 3);
    EXPECT_EQ(Script().modalsShown, QStringList{"frmEnterDiceResult"});

    // A window that returns without a number gives 0, which the car table clamps like any roll.
    g_CarIsComputer[1] = false;
    Script().ScriptModal("frmEnterDiceResult", [](QDialog&) {});
    RollTestBrakesTable();
    EXPECT_EQ(g_DiceTotal, 0);
    EXPECT_EQ(g_TableRoll, 2);
    EXPECT_FALSE(platform::IsLoaded<frmEnterDiceResult>());
}
