// Escape in every dialog of the game: a dialog with a cancel button (or a Close or OK that only closes, or an OK
// that is its only button) has it pressed; a dialog without one stays open with nothing done.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/Forms.h"
#include "platform/RichTextBox.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmAbout.h"
#include "velmora/mainwindow/frmEULA.h"
#include "velmora/mainwindow/frmModeScreen.h"
#include "velmora/mainwindow/frmRaceOptions.h"
#include "velmora/mainwindow/frmSeasonModeSelect.h"
#include "velmora/mainwindow/frmSingleRaceModeSelect.h"
#include "velmora/mainwindow/frmSplash.h"
#include "velmora/online/frmChatMain.h"
#include "velmora/raceview/DiceDialogs.h"
#include "velmora/raceview/RaceTableDialogs.h"
#include "velmora/raceview/RuleDialogs.h"
#include "velmora/raceview/WeatherDialogs.h"
#include "velmora/raceview/frmEnterDiceResult.h"
#include "velmora/raceview/frmHover.h"
#include "velmora/raceview/frmInRaceOptions.h"
#include "velmora/raceview/frmNextAICar.h"
#include "velmora/raceview/frmNextRaceTurn.h"
#include "velmora/raceview/frmQualifyingManual.h"
#include "velmora/raceview/frmQualifyingSingleLap.h"
#include "velmora/raceview/frmQualifyingStartSpeed.h"
#include "velmora/raceview/frmRaceStart.h"
#include "velmora/raceview/frmResultTableSetup.h"
#include "velmora/raceview/frmTrackLoad.h"
#include "velmora/raceview/frmWeatherHover.h"
#include "velmora/reports/BoxScoreWindow.h"
#include "velmora/seasondisplay/frmSeasonDisplay.h"
#include "velmora/setup/frmCarSetup.h"
#include "velmora/setup/frmRaceSetup.h"
#include "velmora/setup/frmSeasonSetup.h"
#include "velmora/setup/frmWeatherSetup.h"
#include "velmora/tables/ResultTableFile.h"

using testsupport::Script;

namespace {

// A window as the program opens it, and its verdict: the object name of the button Escape presses, or none.
struct EscapeCase {
    std::function<QDialog*()> open;
    std::function<void(QDialog*)> close;
    const char* cancel;
};

template <class T>
EscapeCase Form(const char* cancel = nullptr)
{
    return {[] { return static_cast<QDialog*>(&platform::Form<T>()); }, [](QDialog*) { platform::Unload<T>(); },
            cancel};
}

// A window the program makes for one showing rather than as its single instance.
EscapeCase Owned(std::function<QDialog*()> make, const char* cancel = nullptr)
{
    return {std::move(make), [](QDialog* d) { delete d; }, cancel};
}

frmBoxScore* BoxScore(frmBoxScore::Kind kind)
{
    return new frmBoxScore(kind, [](const BoxScoreOptions&, platform::RichTextBox&) { return false; });
}

std::vector<EscapeCase> Windows()
{
    return {
        // The dice, rule and choice dialogs: their buttons roll, continue or choose.
        Form<frmStartTable>(), Form<frmAccelerationTable>(), Form<frmTestBrakes>(), Form<frmChanceTable>(),
        Form<frmCollisionTable>(), Form<frmSpinDamageTable>(), Form<frmCollision>(), Form<frmCorneringTable>(),
        Form<frmDecelerationTable>(), Form<frmCollisionAvoidanceTable>(), Form<frmPitEntry>(),
        Form<frmWeatherTableStart>(), Form<frmWeatherTable>(), Form<frmEnterDiceResult>(), Form<frmNextAICar>(),
        Form<frmNextRaceTurn>(), Form<frmQualifyingManual>(), Form<frmQualifyingStartSpeed>(),
        // Pop-ups a click closes; the agreement and the start screens wait for a choice.
        Form<frmHover>(), Form<frmWeatherHover>(), Form<frmEULA>(), Form<frmSplash>(), Form<frmModeScreen>(),
        // A cancel button, a button that closes having applied nothing, or a lone OK.
        Form<frmAbout>("cmdOK"), Form<frmWeatherSetup>("Command1"),
        Owned([] { return BoxScore(frmBoxScore::Kind::FinalStandings); }, "cmdOK"),
        Owned([] { return BoxScore(frmBoxScore::Kind::Practice); }, "cmdOK"), Form<frmSeasonModeSelect>("Command3"), Form<frmSingleRaceModeSelect>("Command3"),
        Form<frmRaceOptions>("Command1"), Form<frmInRaceOptions>("Command1"),
        Form<frmQualifyingSingleLap>("cmdCancelRace"), Form<frmRaceStart>("CancelButton"),
        Form<frmResultTableSetup>("cmdCancel"), Form<frmTrackLoad>("Command4"), Form<frmCarSetup>("Command4"),
        Form<frmRaceSetup>("cmdCancel"), Form<frmSeasonSetup>("Command4"),
        Owned([] { return new frmSeasonDisplay; }, "Command4"),
        Owned([] { return BoxScore(frmBoxScore::Kind::Archive); }, "cmdOK"),
        Owned([] { auto* d = new frmChatPorts; d->Form_Load(); return d; }, "cmdCancel"),
    };
}

// Where the focus goes when the window opens: the first control the Tab key reaches.
QWidget* FirstControl(QDialog& d)
{
    for (QWidget* w = d.nextInFocusChain(); w && w != &d; w = w->nextInFocusChain())
        if (d.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&d) && w->isEnabled())
            return w;
    return &d;
}

// The words the window shows: a roll, a choice or a result would change them.
QStringList Shown(QDialog& d)
{
    QStringList words;
    for (QLabel* l : d.findChildren<QLabel*>())
        words << l->text();
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
        words << b->text();
    return words;
}

void Escape(QWidget* target)
{
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
}

class EscapeTest : public testing::Test {
protected:
    void SetUp() override
    {
        vdata::ResetGlobals();
        g_AppFolder = folder.Path();
        g_CarsFolder = g_CarFileFolder = folder.File("Cars/");
        g_TracksFolder = folder.File("Tracks/");
        g_DefaultTeamFile = folder.File("Teams.tms");
        g_RaceLaps = 25;
        g_RaceMode = "Single";
        g_FilePath = folder.File("Default.rst");
        LoadResultTableFile();
        ASSERT_TRUE(LoadCarFile(folder.File("Default.crs")));
        g_CarCount = g_CarFileCount;
        // A person drives the car whose turn it is, so the dice dialogs wait for him.
        g_CurrentCar = 1;
        g_CarIsComputer[1] = false;
        // The rules show their rolls in the open dialog, as in a race.
        SetTableDialogs(&dialogs);
    }
    void TearDown() override { SetTableDialogs(nullptr); }

    RaceTableDialogs dialogs;

    testsupport::TempProgramFolder folder{true};
};

}  // namespace

TEST_F(EscapeTest, PressesTheCancelButtonOrNothing)
{
    for (const EscapeCase& c : Windows()) {
        SetUp();
        QDialog* d = c.open();
        ASSERT_NE(d, nullptr);
        const std::string name = d->objectName().toStdString();
        d->show();
        std::vector<std::pair<QAbstractButton*, std::unique_ptr<QSignalSpy>>> clicks;
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            clicks.emplace_back(b, std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked));
        const size_t shown = Script().messages.size();
        const QStringList words = Shown(*d);
        // The single-lap qualifying's cancel asks before it red-flags the race.
        if (c.cancel && name == "frmQualifyingSingleLap")
            Script().AnswerMsgBox(platform::vbYes, "RED FLAG");

        Escape(FirstControl(*d));
        if (d->isVisible())
            Escape(d);

        for (const auto& [button, spy] : clicks) {
            const bool isCancel = c.cancel && button->objectName() == c.cancel;
            EXPECT_EQ(spy->count(), isCancel ? 1 : 0) << name << " " << button->objectName().toStdString();
        }
        EXPECT_EQ(d->isVisible(), c.cancel == nullptr) << name;
        if (!c.cancel) {
            EXPECT_EQ(Script().messages.size(), shown) << name;
            EXPECT_EQ(Shown(*d), words) << name;
        }
        c.close(d);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// What the cancel buttons undo, Escape undoes: the result-table editor's rows come back, and the single-race
// choice is a cancelled set-up, not only a closed window.
TEST_F(EscapeTest, UndoesWhatTheCancelButtonUndoes)
{
    const ResultRows opened = g_ResultRow;
    frmResultTableSetup& editor = platform::Form<frmResultTableSetup>();
    editor.show();
    editor.Combo_Click(6, 4);
    ASSERT_NE(g_ResultRow, opened);
    Escape(editor.highCombo[6]);
    EXPECT_EQ(g_ResultRow, opened);
    EXPECT_FALSE(platform::IsLoaded<frmResultTableSetup>());

    frmSingleRaceModeSelect& choice = platform::Form<frmSingleRaceModeSelect>();
    choice.show();
    Escape(&choice);
    EXPECT_EQ(g_DialogChoice, "Cancel");
    EXPECT_TRUE(g_SetupCancelled);
    platform::Unload<frmSingleRaceModeSelect>();

    // Asked whether to red-flag the race, No keeps the qualifying open and the race on.
    frmQualifyingSingleLap& qualifying = platform::Form<frmQualifyingSingleLap>();
    qualifying.show();
    Script().AnswerMsgBox(platform::vbNo, "RED FLAG");
    Escape(&qualifying);
    EXPECT_TRUE(qualifying.isVisible());
    EXPECT_FALSE(g_StartCancelled);
    platform::Unload<frmQualifyingSingleLap>();
}

// In a window whose only button is OK, Escape is that OK, as in a message box: after a race the cars' own values
// come back, the weather cycles are set, and the window closes accepted, as a click leaves it.
TEST_F(EscapeTest, ALoneOKIsPressedWithAllItDoes)
{
    const std::vector<EscapeCase> windows = {
        Owned([] { return BoxScore(frmBoxScore::Kind::FinalStandings); }, "cmdOK"),
        Owned([] { return BoxScore(frmBoxScore::Kind::Practice); }, "cmdOK"),
        Owned([] { return BoxScore(frmBoxScore::Kind::Archive); }, "cmdOK"),
        Form<frmAbout>("cmdOK"),
        Form<frmWeatherSetup>("Command1"),
    };
    // The state OK may change, and how the window was left.
    const auto outcome = [](QDialog& d) {
        QStringList state;
        for (int car = 1; car <= 3; ++car)
            state << QString("car %1: %2 %3 %4 %5 %6 %7")
                         .arg(car)
                         .arg(g_CarDRM[car])
                         .arg(g_CarStartSpeed[car])
                         .arg(g_CarAccel[car])
                         .arg(g_CarDecel[car])
                         .arg(g_CarWearPerLap[car])
                         .arg(g_CarTopSpeed[car]);
        state << QString("weather cycles %1").arg(g_WeatherCycles)
              << QString("shown %1, result %2").arg(d.isVisible()).arg(d.result());
        return state.join("; ").toStdString();
    };
    for (const EscapeCase& c : windows) {
        std::string ends[2];
        std::string name;
        for (const bool byEscape : {false, true}) {
            SetUp();
            // A race has worn the cars down from the values they started with.
            for (int car = 1; car <= 3; ++car) {
                g_CarBaseDRM[car] = 2, g_CarDRM[car] = -1;
                g_CarBaseStart[car] = 140, g_CarStartSpeed[car] = 120;
                g_CarBaseAccel[car] = 60, g_CarAccel[car] = 40;
                g_CarBaseDecel[car] = 80, g_CarDecel[car] = 60;
                g_CarBaseWearPerLap[car] = 4, g_CarWearPerLap[car] = 3;
                g_CarBaseTopSpeed[car] = 200, g_CarTopSpeed[car] = 180;
            }
            g_WeatherCycles = 0;
            QDialog* d = c.open();
            name = d->objectName().toStdString();
            d->show();
            if (byEscape)
                Escape(FirstControl(*d));
            else
                d->findChild<QAbstractButton*>(c.cancel)->click();
            ends[byEscape] = outcome(*d);
            c.close(d);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(ends[true], ends[false]) << name;
        EXPECT_NE(ends[true].find("shown 0, result 1"), std::string::npos) << name;
    }
}
