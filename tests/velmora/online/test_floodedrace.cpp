// A two-car race over two laps: the host's person at car 1, a joined player (a second copy of this test program) at
// car 2, a third copy watching, and beside them peers that are no players: one floods the host with drawn lines, one
// reads nothing. Each real player's move must wait no longer than a few seconds, and the race reaches the flag.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <memory>
#include <optional>

#include "FloodPeer.h"
#include "OnlineFixture.h"
#include "platform/Forms.h"
#include "platform/Random.h"
#include "platform/TcpSocket.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/SecondCopy.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/frmChatMain.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/raceview/frmTrackLoad.h"
#include "velmora/setup/frmRaceSetup.h"

using testsupport::kCopyPatienceMs;
using testsupport::SecondCopy;

namespace {

// What changes whenever the race moves on: whose turn, the phase, and each car's place, lap and speed.
QString RaceMoves()
{
    QString moves = QString("%1 %2 %3 %4 |").arg(g_CurrentCar).arg(g_SpeedPhase).arg(g_MovementPhase).arg(g_RaceOver);
    for (int car = 1; car <= std::clamp<int>(g_CarCount, 0, vdata::kMaxCars); ++car)
        moves += QString(" %1/%2/%3/%4").arg(g_CarLane[car]).arg(g_CarSpace[car]).arg(g_CarLap[car]).arg(g_CarSpeed[car]);
    return moves;
}

// This machine's person at the race window leaves every speed and move of his car to Auto Pilot. True when he
// did something.
bool PlayOnce()
{
    if (!IsTrackWindowLoaded())
        return false;
    frmTrack& track = platform::Form<frmTrack>();
    if (!track.picDashboard->isEnabled() || g_CurrentCar != g_OnlineLocalCar)
        return false;
    if (g_SpeedPhase && !g_MovementPhase && track.frameSpeed->isVisible() && track.cmdAutoPilot->isVisible()) {
        QTest::mouseClick(track.cmdAutoPilot, Qt::LeftButton);
        return true;
    }
    if (g_MovementPhase && track.frameSteering->isVisible()) {
        for (QPushButton* b : {track.cmdStraight, track.cmdLeft, track.cmdRight, track.cmdInTurnLeft,
                               track.cmdInTurnRight, track.cmdEndEarly}) {
            if (b->isEnabled() && b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        }
    }
    return false;
}

void CloseStandingsWhenShown()
{
    testsupport::Script().ScriptModal("frmFinalStandings", [](QDialog& d) {
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "OK")
                b->click();
    });
}

// The set-up dialogs hosting shows, as the program has them.
const std::function<bool()> kPlayersHostSetup = frmChatMain::HostSetup();

class FloodedRace : public testing::Test {
protected:
    testsupport::TempProgramFolder folder{true};
    frmMain* main = nullptr;

    void SetUp() override
    {
        vdata::ResetGlobals();
        folder.AcceptAgreement();
        // Ashcombe Park's recommended car set-up costs more design points than the default allows.
        folder.SetSettingsLine(13, "12");
        main = StartMainWindow();
        ASSERT_NE(main, nullptr);
        main->mnuModeSingleRace_Click();
        g_CarMoveDelay = 0;
        frmChatMain::HostSetup() = [] { return true; };
        frmChatMain::JoinSetup() = [] {
            g_SetupConfirmed = true;
            return true;
        };
    }

    void TearDown() override
    {
        frmChatMain::HostSetup() = [] { return false; };
        frmChatMain::JoinSetup() = [] { return false; };
        platform::Unload<frmChatMain>();
        platform::Unload<frmMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Host presses Host: a new race of `cars` cars over `laps` laps on Ashcombe Park, then the host's car, each
    // confirmed with OK.
    static void HostRace(frmChatMain& chat, const QString& cars, const QString& laps)
    {
        frmChatMain::HostSetup() = kPlayersHostSetup;
        testsupport::Script().ScriptModal("frmSingleRaceModeSelect", [](QDialog& d) {
            QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        });
        testsupport::Script().ScriptModal("frmRaceSetup", [cars, laps](QDialog& d) {
            auto& setup = static_cast<frmRaceSetup&>(d);
            setup.cmbCarsRacing->setCurrentIndex(setup.cmbCarsRacing->findText(cars));
            setup.cmbTotalLaps->setCurrentIndex(setup.cmbTotalLaps->findText(laps));
            setup.cmbQualifying->setCurrentIndex(setup.cmbQualifying->findText("Start Speed"));
            if (setup.chkWeatherEnabled->isChecked())
                QTest::mouseClick(setup.chkWeatherEnabled, Qt::LeftButton);
            testsupport::Script().ScriptModal("frmTrackLoad", [](QDialog& c) {
                auto& chooser = static_cast<frmTrackLoad&>(c);
                chooser.Form_Activate();
                const auto found = chooser.File1->findItems("Ashcombe Park.trk", Qt::MatchFixedString);
                ASSERT_EQ(found.size(), 1);
                chooser.File1->scrollToItem(found.first());
                QTest::mouseClick(chooser.File1->viewport(), Qt::LeftButton, {},
                                  chooser.File1->visualItemRect(found.first()).center());
                QTest::mouseClick(chooser.cmdOK, Qt::LeftButton);
            });
            QTest::mouseClick(setup.cmdRSLoadTrack, Qt::LeftButton);
            QTest::mouseClick(setup.cmdOK, Qt::LeftButton);
        });
        testsupport::Script().ScriptModal("frmCarSetup", [](QDialog& d) {
            QTest::mouseClick(d.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        chat.cmdHost_Click();
    }

    frmChatMain& OpenChat(int port)
    {
        main->mnuMainOpenChat->trigger();
        frmChatMain& chat = platform::Form<frmChatMain>();
        g_ChatPort = port;
        return chat;
    }

    // A copy started by the host's test: it joins the host's port as `name` and follows its race to the flag,
    // playing its own car when it has one; then it says so and waits for the host to leave.
    void JoinAndFollow(const char* portVariable, const QString& name)
    {
        const int port = qEnvironmentVariableIntValue(portVariable);
        if (port == 0)
            GTEST_SKIP() << "run by Peers/FloodedRaceWith.RunsToTheFlag";
        g_DriverName[1] = name;
        g_CarIsComputer[1] = false;
        CloseStandingsWhenShown();
        frmChatMain& chat = OpenChat(port);
        chat.txtIP->setText("127.0.0.1");
        chat.cmdConnect_Click();
        const auto hostThere = [&chat] { return chat.ConnectionState(-1) != platform::TcpSocket::sckClosed; };
        ASSERT_TRUE(testsupport::WaitWhileMoving(
            [] {
                PlayOnce();
                return g_RaceOver;
            },
            RaceMoves, hostThere, kCopyPatienceMs))
            << RaceMoves().toStdString();
        chat.txtMessage->setText("Good race");
        chat.cmdSend_Click();
        ASSERT_TRUE(testsupport::WaitWhileMoving([&] { return !hostThere(); }, nullptr, nullptr, kCopyPatienceMs));
    }
};

}  // namespace

TEST_F(FloodedRace, Driver) { JoinAndFollow("VT_FLOOD_DRIVER_PORT", "Child"); }

TEST_F(FloodedRace, Watcher) { JoinAndFollow("VT_FLOOD_WATCHER_PORT", "Watcher"); }

// With peers beside it (true) or alone (false).
class FloodedRaceWith : public FloodedRace, public testing::WithParamInterface<bool> {};

TEST_P(FloodedRaceWith, RunsToTheFlag)
{
    g_DriverName[1] = "Hostess";
    platform::Randomize(61);
    frmChatMain& chat = OpenChat(onlinetest::FreeHostPort());
    HostRace(chat, "2", "2");
    ASSERT_TRUE(IsTrackWindowLoaded());
    CloseStandingsWhenShown();
    SecondCopy driver, watcher;
    QProcessEnvironment env;
    env.insert("VT_FLOOD_DRIVER_PORT", QString::number(g_ChatPort));
    env.insert("VT_FLOOD_WATCHER_PORT", QString::number(g_ChatPort));
    ASSERT_TRUE(driver.Start("FloodedRace.Driver", env));
    ASSERT_TRUE(driver.WaitFor([&] { return g_DriverName[2] == "Child" && chat.Members().size() == 2; }));
    ASSERT_TRUE(watcher.Start("FloodedRace.Watcher", env));
    ASSERT_TRUE(watcher.WaitFor([&] { return chat.Members().size() == 3; }));
    g_CarIsComputer[1] = g_CarIsComputer[2] = false;
    std::optional<onlinetest::FloodPeer> flood, sleeper;
    if (GetParam()) {
        flood.emplace(g_ChatPort, "Flood", true);
        sleeper.emplace(g_ChatPort, "Sleeper", false);
        ASSERT_TRUE(flood->Connected() && sleeper->Connected());
        ASSERT_TRUE(driver.WaitFor([&] { return chat.Members().size() == 5; }));
        flood->Flood(true);
    }

    testsupport::Script().ScriptModal("frmQualifyingStartSpeed", [](QDialog& d) {
        d.findChild<QPushButton*>("Command1")->click();
    });
    QTest::mouseClick(platform::Form<frmTrack>().cmdStartRaceButton, Qt::LeftButton);
    // Every speed and move of the host's person is made at once, so each stand of the race waits for the joined
    // player: for his speed or his move to come over the network and be taken in. The longest stand is kept.
    QElapsedTimer still;
    still.start();
    QString last = RaceMoves();
    qint64 longest = 0;
    int turns = 0;
    const auto over = driver.WaitFor(
        [&] {
            PlayOnce();
            if (const QString now = RaceMoves(); now != last) {
                longest = std::max(longest, still.restart());
                last = now;
                ++turns;
            }
            return g_RaceOver;
        },
        RaceMoves);
    printf("LONGEST %lld ms of %d turns, flood %lld bytes\n", longest, turns, flood ? flood->Written() : 0);
    fflush(stdout);
    ASSERT_TRUE(over) << RaceMoves().toStdString();
    EXPECT_GT(turns, 10);
    // Beside the peers each line to all goes to two members more, and a drawn line takes its turn between the race's
    // lines: the race stands a few seconds at most where it stood for minutes while they held up everyone. The bound
    // leaves room for a busy machine; bench_floodedrace measures the stand itself.
    EXPECT_LT(longest, 30000);
    EXPECT_TRUE(driver.WaitFor([&] { return chat.DialogText().contains("Child: Good race"); }));
    EXPECT_TRUE(watcher.WaitFor([&] { return chat.DialogText().contains("Watcher: Good race"); }));
    chat.cmdDisconnect_Click();
    EXPECT_TRUE(driver.Passed());
    EXPECT_TRUE(watcher.Passed());
}

INSTANTIATE_TEST_SUITE_P(Peers, FloodedRaceWith, testing::Bool());
