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
#include "TwoCopyRace.h"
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

using onlinetest::CloseStandingsWhenShown;
using onlinetest::PlayOnce;
using onlinetest::RaceMoves;
using testsupport::SecondCopy;

namespace {

using FloodedRace = onlinetest::TwoCopyRace;

}  // namespace

TEST_F(FloodedRace, Driver) { JoinAndFollow("VT_FLOOD_DRIVER_PORT", "Child", "Peers/FloodedRaceWith.RunsToTheFlag"); }

TEST_F(FloodedRace, Watcher)
{
    JoinAndFollow("VT_FLOOD_WATCHER_PORT", "Watcher", "Peers/FloodedRaceWith.RunsToTheFlag");
}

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
