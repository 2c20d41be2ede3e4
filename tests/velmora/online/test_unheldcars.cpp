// A race of four cars in two processes over 127.0.0.1: the host's person at car 1 and a joined player (a second copy
// of this test program) at car 2, both on Auto Pilot; car 3 is the set-up of a connection that never named itself,
// and car 4 a human car of the host's car file that no player holds. The computer takes both from the start.
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include "OnlineFixture.h"
#include "TwoCopyRace.h"
#include "platform/Forms.h"
#include "platform/Random.h"
#include "support/ScriptedDialogs.h"
#include "support/SecondCopy.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include "velmora/online/ChatProtocol.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/frmChatMain.h"
#include "velmora/raceview/frmTrack.h"

using namespace onlinetest;
using testsupport::SecondCopy;

namespace {

using UnheldCars = TwoCopyRace;

}  // namespace

// The joined player of TheComputerDrivesEveryHumanCarNoPlayerHolds, at car 2.
TEST_F(UnheldCars, JoinedPlayer)
{
    JoinAndFollow("VT_UNHELD_PORT", "Child", "UnheldCars.TheComputerDrivesEveryHumanCarNoPlayerHolds");
    // The host's snapshots gave both cars to the computer here too.
    EXPECT_TRUE(IsSkipped() || (g_CarIsComputer[3] && g_CarIsComputer[4]));
}

// Nobody sends the speed of a human car no player holds: without the computer at its wheel the race would wait for
// it at the start for ever.
TEST_F(UnheldCars, TheComputerDrivesEveryHumanCarNoPlayerHolds)
{
    g_DriverName[1] = "Hostess";
    platform::Randomize(65);
    frmChatMain& chat = OpenChat(FreeHostPort());
    HostRace(chat, "4", "1");
    ASSERT_TRUE(IsTrackWindowLoaded());
    ASSERT_EQ(g_CarCount, 4);
    CloseStandingsWhenShown();
    SecondCopy child;
    QProcessEnvironment env;
    env.insert("VT_UNHELD_PORT", QString::number(g_ChatPort));
    ASSERT_TRUE(child.Start("UnheldCars.JoinedPlayer", env));
    ASSERT_TRUE(child.WaitFor([&] { return g_DriverName[2] == "Child" && chat.Members().size() == 2; }));
    // A set-up from a connection that gives no name takes car 3, and makes it no player's.
    g_DriverName[9] = "Nobody";
    g_CarIsComputer[9] = false;
    RawPeer unnamed(g_ChatPort);
    unnamed.SendLines({"[CRS]" + online::CarSetupValues(9).join(',')});
    ASSERT_TRUE(child.WaitFor([&] { return g_DriverName[3] == "Nobody" && !g_CarIsComputer[3]; }));
    g_CarIsComputer[1] = g_CarIsComputer[2] = g_CarIsComputer[4] = false;
    const QString carFour = g_DriverName[4];

    testsupport::Script().ScriptModal("frmQualifyingStartSpeed", [](QDialog& d) {
        d.findChild<QPushButton*>("Command1")->click();
    });
    QTest::mouseClick(platform::Form<frmTrack>().cmdStartRaceButton, Qt::LeftButton);
    EXPECT_TRUE(chat.StatusText().endsWith("Car 3 (Nobody) is driven by the computer.\nCar 4 (" + carFour +
                                           ") is driven by the computer."))
        << chat.StatusText().toStdString();
    // VT_SHOT_DIR keeps a picture of the host's network window as the race starts.
    if (!qEnvironmentVariableIsEmpty("VT_SHOT_DIR")) {
        QCoreApplication::processEvents();  // the boxes show their new lines
        chat.grab().save(qEnvironmentVariable("VT_SHOT_DIR") + "/unheld_cars_at_the_start.png");
    }
    // For the whole race, not its first cycle only: each cycle's end gives the cars back as they started.
    EXPECT_TRUE(g_CarIsComputerAtStart[3] && g_CarIsComputerAtStart[4]);
    // The cars move from the start, and the race reaches the flag with both cars still the computer's.
    QString last = RaceMoves();
    int moves = 0;
    ASSERT_TRUE(child.WaitFor(
        [&] {
            PlayOnce();
            if (const QString now = RaceMoves(); now != last) {
                last = now;
                ++moves;
            }
            return g_RaceOver;
        },
        RaceMoves))
        << "the race stood at " << RaceMoves().toStdString();
    EXPECT_GT(moves, 10);
    EXPECT_TRUE(g_CarIsComputer[3] && g_CarIsComputer[4]);
    for (int car = 1; car <= 4; ++car)
        EXPECT_TRUE(g_CarLap[car] > g_RaceLaps || g_CarOutOfRace[car]) << "car " << car;
    EXPECT_TRUE(child.WaitFor([&] { return chat.DialogText().contains("Child: Good race"); }));
    chat.cmdDisconnect_Click();
    EXPECT_TRUE(child.Passed());
}
