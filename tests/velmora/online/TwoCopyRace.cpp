/*
 * Runs a networked race through the program's own windows. SetUp opens the main window in
 * single-race mode with hooks standing in for the set-up dialogs. HostRace restores the real
 * hosting set-up and scripts each modal dialog it opens before pressing Host. JoinAndFollow, run
 * in a second copy, joins on the port passed in an environment variable and calls PlayOnce until
 * g_RaceOver, with RaceMoves as the progress text handed to the wait. CloseStandingsWhenShown must
 * be scripted before the standings can appear.
 */
#include "TwoCopyRace.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/Forms.h"
#include "platform/TcpSocket.h"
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

namespace onlinetest {

namespace {

// The set-up dialogs hosting shows, as the program has them.
const std::function<bool()> kPlayersHostSetup = frmChatMain::HostSetup();

}  // namespace

QString RaceMoves()
{
    // The turn and phase fields come first, then lane/space/lap/speed for each car, so any move
    // changes the text.
    QString moves = QString("%1 %2 %3 %4 |").arg(g_CurrentCar).arg(g_SpeedPhase).arg(g_MovementPhase).arg(g_RaceOver);
    // The clamp keeps the loop inside the car arrays even when g_CarCount is negative or above
    // kMaxCars.
    for (int car = 1; car <= std::clamp<int>(g_CarCount, 0, vdata::kMaxCars); ++car)
        moves += QString(" %1/%2/%3/%4").arg(g_CarLane[car]).arg(g_CarSpace[car]).arg(g_CarLap[car]).arg(g_CarSpeed[car]);
    return moves;
}

bool PlayOnce()
{
    if (!IsTrackWindowLoaded())
        return false;
    frmTrack& track = platform::Form<frmTrack>();
    // Nothing is pressed unless the dashboard is enabled and the turn belongs to this copy's car.
    if (!track.picDashboard->isEnabled() || g_CurrentCar != g_OnlineLocalCar)
        return false;
    if (g_SpeedPhase && !g_MovementPhase && track.frameSpeed->isVisible() && track.cmdAutoPilot->isVisible()) {
        QTest::mouseClick(track.cmdAutoPilot, Qt::LeftButton);
        return true;
    }
    if (g_MovementPhase && track.frameSteering->isVisible()) {
        // The first enabled, visible button in this order is pressed, so End Early is chosen only
        // when no steering button is available.
        for (QPushButton* b : {track.cmdStraight, track.cmdLeft, track.cmdRight, track.cmdInTurnLeft,
                               track.cmdInTurnRight, track.cmdEndEarly}) {
            if (b->isEnabled() && b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        }
    }
    // False tells the caller nothing was pressed; the wait simply looks again.
    return false;
}

void CloseStandingsWhenShown()
{
    // Registered ahead of time, the script runs when the standings dialog opens and presses any
    // button labelled OK.
    testsupport::Script().ScriptModal("frmFinalStandings", [](QDialog& d) {
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "OK")
                b->click();
    });
}

void TwoCopyRace::SetUp()
{
    vdata::ResetGlobals();
    folder.AcceptAgreement();
    // Ashcombe Park's recommended car set-up costs more design points than the default allows.
    folder.SetSettingsLine(13, "12");
    frmMain* main = StartMainWindow();
    ASSERT_NE(main, nullptr);
    main->mnuModeSingleRace_Click();
    g_CarMoveDelay = 0;
    frmChatMain::HostSetup() = [] { return true; };
    // Unlike the hosting hook, the joining one also sets g_SetupConfirmed before answering true.
    frmChatMain::JoinSetup() = [] {
        g_SetupConfirmed = true;
        return true;
    };
}

void TwoCopyRace::TearDown()
{
    frmChatMain::HostSetup() = [] { return false; };
    frmChatMain::JoinSetup() = [] { return false; };
    platform::Unload<frmChatMain>();
    platform::Unload<frmMain>();
    // Posted deletions are delivered now, so the unloaded windows are destroyed before the next
    // test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TwoCopyRace::HostRace(frmChatMain& chat, const QString& cars, const QString& laps)
{
    // kPlayersHostSetup was copied at static initialisation, before SetUp replaced the hook, so
    // the real set-up dialogs appear and the scripts below answer them.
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
        // The track chooser's script is registered inside the race set-up's, so it is waiting when
        // Load Track opens the chooser.
        testsupport::Script().ScriptModal("frmTrackLoad", [](QDialog& c) {
            auto& chooser = static_cast<frmTrackLoad&>(c);
            // Form_Activate fills File1 so the track can be found in it.
            chooser.Form_Activate();
            const auto found = chooser.File1->findItems("Ashcombe Park.trk", Qt::MatchFixedString);
            ASSERT_EQ(found.size(), 1);
            chooser.File1->scrollToItem(found.first());
            // The row is scrolled into view first, so the click at its centre lands on it and
            // selects it as a person's click would.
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

frmChatMain& TwoCopyRace::OpenChat(int port)
{
    platform::Form<frmMain>().mnuMainOpenChat->trigger();
    frmChatMain& chat = platform::Form<frmChatMain>();
    // Set after the window opens, since loading it takes the port from the settings file.
    g_ChatPort = port;
    return chat;
}

void TwoCopyRace::JoinAndFollow(const char* portVariable, const QString& name, const char* runBy)
{
    // The value is 0 when the variable is unset or not a number; only a copy started by the host's
    // test gets one.
    const int port = qEnvironmentVariableIntValue(portVariable);
    if (port == 0)
        GTEST_SKIP() << "run by " << runBy;
    g_DriverName[1] = name;
    g_CarIsComputer[1] = false;
    CloseStandingsWhenShown();
    frmChatMain& chat = OpenChat(port);
    chat.txtIP->setText("127.0.0.1");
    chat.cmdConnect_Click();
    // The host counts as there until the connection to it (index -1) is closed.
    const auto hostThere = [&chat] { return chat.ConnectionState(-1) != platform::TcpSocket::sckClosed; };
    ASSERT_TRUE(testsupport::WaitWhileMoving(
        [] {
            PlayOnce();
            return g_RaceOver;
        },
        RaceMoves, hostThere, testsupport::kCopyPatienceMs))
        << RaceMoves().toStdString();
    // After the flag this copy sends a chat line, then waits until the host closes the connection.
    chat.txtMessage->setText("Good race");
    chat.cmdSend_Click();
    ASSERT_TRUE(
        testsupport::WaitWhileMoving([&] { return !hostThere(); }, nullptr, nullptr, testsupport::kCopyPatienceMs));
}

}  // namespace onlinetest
