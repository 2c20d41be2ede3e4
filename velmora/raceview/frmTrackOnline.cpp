// The race window in online play: the host runs the rules and hands out the turns, so this window only starts
// the race, takes its own player's speed and move, and reports them through the network window.
#include <QGroupBox>
#include <QTabWidget>
#include <algorithm>
#include <utility>

#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/engine/modAISpeedPlan.h"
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
    if (frmChatMain* chat = Chat()) {
        chat->RaceStarted();
        chat->Send_Winsock_TIP();
    }
    g_CurrentCar = g_OnlineLocalCar;
    frameSteering->hide();
    picDashboard->setEnabled(true);
    LoadOwnSpeedFrame();
    if (frmChatMain* chat = Chat())
        chat->CheckSpeeds();
}

namespace {

// The place of a car: in the running order while it races, in the finishing order once past the flag; 0 for none.
int PlaceOf(int car)
{
    for (int k = 1; k <= std::min<int>(g_FinishOrderCount, vdata::kMaxCars); ++k)
        if (g_FinishOrder[k] == car)
            return k;
    const int racing = std::clamp<int>(g_CarCount - g_FinishedCars, 0, vdata::kMaxCars);
    for (int p = 1; p <= racing; ++p)
        if (g_RunningOrder[p] == car)
            return g_FinishedCars + p;
    return 0;
}

}  // namespace

void frmTrack::LoadOwnSpeedFrame()
{
    // The speed frame names the place of the position whose turn it is; online that is this player's car,
    // wherever the host's walk through the running order stands.
    const int place = IsCar(g_CurrentCar) ? PlaceOf(g_CurrentCar) : 0;
    const int16_t position = g_CurrentPosition;
    if (place > 0)
        g_CurrentPosition = int16_t(place - g_FinishedCars);
    LoadSpeedFrame();
    g_CurrentPosition = position;
}

void frmTrack::OnlineRaceEnded()
{
    frameSpeed->hide();
    frameSteering->hide();
    ImgBlueFlag->hide();
    picDashboard->setEnabled(false);
    g_OnlineAutoPilot = false;
    const int place = IsCar(g_OnlineLocalCar) ? PlaceOf(g_OnlineLocalCar) : 0;
    if (place > 0) {
        const int16_t position = g_CurrentPosition, car = g_CurrentCar;
        // The position box is filled by the speed frame; it is hidden again at once.
        g_CurrentCar = g_OnlineLocalCar;
        g_CurrentPosition = int16_t(place - g_FinishedCars);
        LoadSpeedFrame();
        frameSpeed->hide();
        g_CurrentPosition = position;
        g_CurrentCar = car;
    }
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

void frmTrack::OnlineAutoPilot()
{
    const int16_t car = g_CurrentCar;
    if (!IsCar(car) || car != g_OnlineLocalCar || g_MovementPhase)
        return;
    // The computer plans this car's speed as it plans its own cars'. What it would plan for the other cars is
    // not this machine's to decide: their speeds stay as they were.
    const auto speeds = g_CarSpeed;
    const bool computer = g_CarIsComputer[car];
    g_CarIsComputer[car] = true;
    PlanAISpeeds();
    const int16_t planned = g_CarSpeed[car];
    g_CarSpeed = speeds;
    g_CarSpeed[car] = planned;
    g_CarIsComputer[car] = computer;
    g_CurrentCar = car;
    g_OnlineAutoPilot = true;
    OnlineSpeedChosen();
}

void frmTrack::StartOnlineMove()
{
    const int16_t car = g_CurrentCar;
    if (!IsCar(car))
        return;
    // Auto Pilot lasts for the one move it was given for; the next speed is the player's again.
    const bool autoPilot = std::exchange(g_OnlineAutoPilot, false);
    if (autoPilot && !g_CarInPit[car] && g_CarSpeed[car] > 0 && !g_CarOutOfRace[car]) {
        frameSteering->hide();
        HideDashboardCar();
        const bool computer = g_CarIsComputer[car];
        g_CarIsComputer[car] = true;
        MoveComputerCar(car);
        g_CarIsComputer[car] = computer;
        if (m_Unloaded)
            return;
        FlushPendingDrawing();
        g_CurrentCar = car;
        OnlineMoveEnded();
        return;
    }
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
