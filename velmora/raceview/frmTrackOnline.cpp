// The race window in online play: the host runs the rules and hands out the turns, so this window only starts
// the race, takes its own player's speed and move, and reports them through the network window.
#include <QGroupBox>
#include <QTabWidget>

#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/frmChatMain.h"
#include "velmora/raceview/frmTrack.h"

namespace {

frmChatMain* Chat() { return platform::IsLoaded<frmChatMain>() ? &platform::Form<frmChatMain>() : nullptr; }

bool IsCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }

}  // namespace

void frmTrack::OnlineRaceStarted()
{
    // A received turn restarts the view on the state it brought; only the host's own start opens the race.
    if (g_ResumeRace || !g_OnlineHost)
        return;
    for (int car = 0; car <= vdata::kMaxCars; ++car)
        g_CarSpeedReceived[car] = false;
    g_CurrentCar = 1;
    if (frmChatMain* chat = Chat())
        chat->Send_Winsock_TIP();
    g_CurrentCar = g_OnlineLocalCar;
    frameSteering->hide();
    picDashboard->setEnabled(true);
    LoadSpeedFrame();
    if (frmChatMain* chat = Chat())
        chat->CheckSpeeds();
}

void frmTrack::OnlineSpeedChosen()
{
    SetBusyPointer(false);
    frameSpeed->hide();
    if (platform::IsLoaded<frmMain>())
        platform::Form<frmMain>().SaveSpeed();
    if (IsCar(g_OnlineLocalCar))
        g_CarSpeedReceived[g_OnlineLocalCar] = true;
    if (frmChatMain* chat = Chat())
        chat->CheckSpeeds();
}

void frmTrack::StartOnlineMove()
{
    const int16_t car = g_CurrentCar;
    if (!IsCar(car))
        return;
    g_SimulatedMove = false;
    g_MoveStartSpace = g_CarSpace[car];
    g_MoveFinished = false;
    PrepareCarAction(car);
    // A car that stands still or waits in the pit lane lets its turn pass.
    if (g_CarInPit[car] || g_CarSpeed[car] <= 0 || g_CarOutOfRace[car]) {
        OnlineMoveEnded();
        return;
    }
    SetLapBox(LapCaption());
    SSTab2->setCurrentIndex(0);
    ShowDashboardCar();
    HighlightLeaderboard(g_CurrentPosition);
    picDashboard->setEnabled(true);
    LoadSteeringFrame();
    if (m_Unloaded)
        return;
    frameSteering->show();
    ImgBlueFlag->setVisible(g_BlueFlagCurrent != 0);
    if (g_MovesLeft < 1) {
        g_MoveFinished = true;
        ContinueAfterMove();
    }
}

void frmTrack::OnlineMoveEnded()
{
    const int16_t car = g_CurrentCar;
    // Only the end of this player's own move is reported; anything else has nothing to pass on.
    if (!g_MovementPhase || !IsCar(car) || car != g_OnlineLocalCar)
        return;
    SetBusyPointer(false);
    g_CarPrevSpeed[car] = g_CarSpeed[car];
    g_MovesLeft = 0;
    frameSteering->hide();
    frmChatMain* chat = Chat();
    if (!chat)
        return;
    chat->Send_Winsock_TEP();
    if (g_OnlineHost)
        chat->SteeringSequence();
}
