// The race prompts a player can ask for in the in-race options: where to start watching a race of computer
// cars, a prompt between its turns, and one before each computer car moves.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "platform/Forms.h"
#include "platform/Random.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/frmInRaceOptions.h"
#include "velmora/raceview/frmNextAICar.h"
#include "velmora/raceview/frmNextRaceTurn.h"
#include "velmora/raceview/frmRaceStart.h"
#include "velmora/raceview/frmTrack.h"

using testsupport::Script;

namespace {

void Click(QDialog& d, const char* button) { d.findChild<QPushButton*>(button)->click(); }

class RacePromptsTest : public testing::Test {
protected:
    testsupport::TempProgramFolder folder{true};

    void SetUp() override
    {
        vdata::ResetGlobals();
        RacePrompts::raceStart = RacePrompts::nextTurn = RacePrompts::nextAICar = false;
        folder.AcceptAgreement();
        main = StartMainWindow();
        ASSERT_NE(main, nullptr);
    }

    void TearDown() override
    {
        RacePrompts::raceStart = RacePrompts::nextTurn = RacePrompts::nextAICar = false;
        platform::Unload<frmMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A single race of computer cars on the grid in car-number order, started with its START RACE button.
    void StartComputerRace(int cars, int laps)
    {
        main->mnuModeSingleRace_Click();
        g_CarCount = static_cast<int16_t>(cars);
        g_RaceLaps = static_cast<int16_t>(laps);
        g_CarMoveDelay = 0;
        g_WeatherOn = false;
        g_QualifyingMethod = "Manually Set Starting Grid";
        for (int car = 1; car <= cars; ++car)
            g_CarIsComputer[car] = true;
        platform::Randomize(4242);
        g_SelectedTrackFile = folder.File("Tracks/Ashcombe Park.trk");
        main->mnuTrackLoadTrack_Click();
        ASSERT_TRUE(IsTrackWindowLoaded());
        track = &platform::Form<frmTrack>();
        Script().ScriptModal("frmQualifyingManual", [](QDialog& d) { Click(d, "Command1"); });
        QTest::mouseClick(track->cmdStartRaceButton, Qt::LeftButton);
    }

    // Ticks the named boxes of the in-race options, then OK.
    void AskFor(std::initializer_list<const char*> boxes)
    {
        Script().ScriptModal("frmInRaceOptions", [boxes](QDialog& d) {
            for (const char* box : boxes)
                d.findChild<QCheckBox*>(box)->setChecked(true);
            Click(d, "cmdOK");
        });
        main->mnuRaceOptions->trigger();
    }

    frmMain* main = nullptr;
    frmTrack* track = nullptr;
};

TEST_F(RacePromptsTest, TheStartDialogOffersThePointsOfTheRaceToWatchFrom)
{
    struct Case {
        int laps;
        QStringList entries;
        std::vector<int> skipTo;  // g_SkipToLap after Start Race, entry by entry
    };
    const Case cases[] = {
        {2, {"Race Start", "White Flag - Lap 2"}, {0, 2}},
        {3, {"Race Start", "Half Way Point - Lap 1", "White Flag - Lap 3", "Checkered Flag"}, {0, 1, 3, 4}},
        {25, {"Race Start", "Half Way Point - Lap 12", "White Flag - Lap 25", "Checkered Flag"}, {0, 12, 25, 26}},
    };
    for (const Case& c : cases) {
        g_RaceLaps = static_cast<int16_t>(c.laps);
        for (int entry = 0; entry < c.entries.size(); ++entry) {
            frmRaceStart& d = platform::Form<frmRaceStart>();
            QStringList shown;
            for (int i = 0; i < d.cmbZoomMode->count(); ++i)
                shown << d.cmbZoomMode->itemText(i);
            EXPECT_EQ(shown, c.entries) << c.laps << " laps";
            EXPECT_EQ(d.cmbZoomMode->currentIndex(), 0);
            d.cmbZoomMode->setCurrentIndex(entry);
            g_SkipToLap = -1;
            d.OKButton->click();
            EXPECT_EQ(g_SkipToLap, c.skipTo[entry]) << c.laps << " laps, entry " << entry;
            EXPECT_FALSE(platform::IsLoaded<frmRaceStart>());
        }
    }
    // One lap leaves no choice: opening it sets the lap, Cancel keeps it, Start Race sets it back.
    g_RaceLaps = 1;
    g_SkipToLap = 0;
    platform::Form<frmRaceStart>().CancelButton->click();
    EXPECT_EQ(g_SkipToLap, 1);
    frmRaceStart& one = platform::Form<frmRaceStart>();
    EXPECT_TRUE(one.Frame1->isHidden());
    one.OKButton->click();
    EXPECT_EQ(g_SkipToLap, 0);
}

// Asked for, the start dialog opens as a race of computer cars starts; from the white flag on the player
// watches: the computer runs the race to the last lap by itself, then waits for Next Turn.
TEST_F(RacePromptsTest, ARaceOfComputerCarsRunsByItselfToTheLapChosenToWatch)
{
    RacePrompts::raceStart = true;
    Script().ScriptModal("frmRaceStart", [](QDialog& d) {
        testsupport::TourShot("start race dialog", &d);
        static_cast<frmRaceStart&>(d).cmbZoomMode->setCurrentIndex(2);  // "White Flag - Lap 4"
        Click(d, "OKButton");
    });
    StartComputerRace(4, 4);
    ASSERT_TRUE(IsTrackWindowLoaded());
    EXPECT_EQ(g_SkipToLap, 0);
    EXPECT_GE(g_CarLap[1], 4);
    EXPECT_FALSE(g_RaceOver);
    EXPECT_TRUE(track->cmdNextTurn->isVisible());
    for (int car = 1; car <= 4; ++car)
        EXPECT_TRUE(track->Car[car]->isVisible()) << car;
}

// Asked for, each computer car is named before it moves, and the turn prompt comes between turns: Next Turn
// goes on, Finish Race lets every later prompt close by itself as it opens.
TEST_F(RacePromptsTest, TheCarAndTurnPromptsComeWhereAsked)
{
    StartComputerRace(3, 3);
    AskFor({"chkPromptNextAICar"});
    // Behind a prompt the cars stand where they are, though the computer draws them only now and then.
    auto carsOnTheirCells = [this](int moving) {
        for (int car = 1; car <= 3; ++car) {
            if (car == moving)
                continue;  // its picture leaves its space once the prompt is answered
            const QPoint centre = track->Car[car]->geometry().center();
            EXPECT_NEAR(centre.x(), g_SpaceX[g_CarLane[car]][g_CarSpace[car]] / 15, 1) << car;
            EXPECT_NEAR(centre.y(), g_SpaceY[g_CarLane[car]][g_CarSpace[car]] / 15, 1) << car;
        }
    };
    QStringList named;
    for (int i = 0; i < 3; ++i) {
        Script().ScriptModal("frmNextAICar", [&named, carsOnTheirCells](QDialog& d) {
            testsupport::TourShot("move next computer car prompt", &d);
            carsOnTheirCells(g_CurrentCar);
            named << d.findChild<QPushButton*>("RollButton")->text();
            Click(d, "RollButton");
        });
    }
    QTest::mouseClick(track->cmdNextTurn, Qt::LeftButton);
    named.sort();
    EXPECT_EQ(named, (QStringList{"Car 1", "Car 2", "Car 3"}));
    EXPECT_TRUE(track->cmdNextTurn->isVisible());  // one turn, then the race waits as before

    Script().ScriptModal("frmInRaceOptions", [](QDialog& d) {
        d.findChild<QCheckBox*>("chkPromptNextAICar")->setChecked(false);
        d.findChild<QCheckBox*>("chkPromptNextTurn")->setChecked(true);
        Click(d, "cmdOK");
    });
    main->mnuRaceOptions->trigger();
    Script().ScriptModal("frmNextRaceTurn", [carsOnTheirCells](QDialog& d) {
        testsupport::TourShot("next race turn prompt", &d);
        carsOnTheirCells(0);
        auto& p = static_cast<frmNextRaceTurn&>(d);
        EXPECT_TRUE(p.Command1->isEnabled());
        EXPECT_TRUE(p.Command3->isEnabled());
        EXPECT_EQ(p.cmdEndRace->text(), "End Race");
        Click(d, "RollButton");
    });
    Script().ScriptModal("frmNextRaceTurn", [](QDialog& d) { Click(d, "Command3"); });
    int finishedAtStandings = 0;
    Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
        finishedAtStandings = g_FinishedCars;
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "OK")
                b->click();
    });
    QTest::mouseClick(track->cmdNextTurn, Qt::LeftButton);
    EXPECT_TRUE(g_AutoNextTurn);
    EXPECT_EQ(Script().modalsShown.count("frmNextRaceTurn"), 2);
    EXPECT_GT(finishedAtStandings, 0);
    EXPECT_FALSE(platform::IsLoaded<frmTrack>());
}

// The turn prompt in practice and in a season: what may not be done there is not offered.
TEST_F(RacePromptsTest, TheTurnPromptFollowsTheMode)
{
    const struct {
        const char* mode;
        bool save, finish;
        const char* end;
    } cases[] = {{"Single", true, true, "End Race"}, {"Season", false, true, "End Race"},
                 {"Practice", false, false, "End Practice"}};
    for (const auto& c : cases) {
        g_RaceMode = c.mode;
        g_AutoNextTurn = false;
        frmNextRaceTurn& p = platform::Form<frmNextRaceTurn>();
        EXPECT_EQ(p.Command1->isEnabled(), c.save) << c.mode;
        EXPECT_EQ(p.Command3->isEnabled(), c.finish) << c.mode;
        EXPECT_EQ(p.cmdEndRace->text(), c.end) << c.mode;
        p.cmdEndRace->click();
        EXPECT_TRUE(g_EndRaceRequested);
        EXPECT_FALSE(platform::IsLoaded<frmNextRaceTurn>());
        g_EndRaceRequested = false;
    }
    g_CurrentCar = 7;
    EXPECT_EQ(platform::Form<frmNextAICar>().RollButton->text(), "Car 7");
    platform::Unload<frmNextAICar>();
}

}  // namespace
