#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <algorithm>

#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RaceView.h"
#include "velmora/engine/RunningOrder.h"
#include "velmora/engine/TurnAdvance.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/frmChatMain.h"
#include "velmora/raceview/frmTrack.h"

// The main window's online commands, the services of the network window it calls, and the hand-over of a
// received turn to the race view.

void UnloadChatMain() { platform::Unload<frmChatMain>(); }

void Send_Winsock_SIP()
{
    if (platform::IsLoaded<frmChatMain>())
        platform::Form<frmChatMain>().Send_Winsock_SIP();
}

void frmMain::mnuOnlineRacingHost_Click()
{
    g_AutoHost = true;
    g_AutoConnect = false;
    platform::Form<frmChatMain>().show();
    if (g_SetupCancelled)
        platform::Unload<frmChatMain>();
}

void frmMain::mnuOnlineRacingJoin_Click()
{
    g_AutoHost = false;
    g_AutoConnect = true;
    platform::Form<frmChatMain>().show();
}

void frmMain::mnuMainOpenChat_Click() { platform::Form<frmChatMain>().show(); }

void frmMain::mnuOnlineMode_Click()
{
    // The mark is kept in the item's data: a click has already toggled Qt's own check state.
    const bool mark = !mnuOnlineMode->data().toBool();
    mnuOnlineMode->setData(mark);
    mnuOnlineMode->setChecked(mark);
    g_OnlineGame = mark;
}

void frmMain::mnuOnlineTestSelectCC_Click() {}

void frmMain::mnuLoadTIP_Click() { LoadTIP(); }

namespace {

bool IsCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }

// This player has a car in the host's race: he is no late joiner without a car, and his car is not outside the
// host's field.
bool InTheField() { return IsCar(g_OnlineLocalCar) && g_OnlineLocalCar <= g_CarCount; }

// Restarts the race view on a received turn's state, then takes the turn's header into the race (during the
// restart the phases and the position are still this machine's own). The race window, or nullptr.
frmTrack* RestartOnReceivedTurn(frmMain& main)
{
    g_ResumeRace = true;
    g_CurrentCar = g_OnlineTurnCar;
    main.mnuRaceStartRace_Click();
    main.mnuRaceUndo->setEnabled(false);
    // The race is the host's to start: with the start command locked, the start panel gives way.
    if (IsTrackWindowLoaded())
        platform::Form<frmTrack>().Form_Activate();
    g_CurrentPosition = g_OnlineRcvPosition;
    g_StateJustLoaded = true;
    g_CurrentCar = g_OnlineTurnCar;
    g_MovementPhase = g_OnlineRcvNewRound;
    g_SpeedPhase = g_OnlineRcvLocalTurn;
    if (!IsTrackWindowLoaded())
        return nullptr;
    frmTrack& track = platform::Form<frmTrack>();
    // The restart has shown the turn of the car it names. A player without a car in the race only watches:
    // nothing is asked of him, and no place in it is his.
    if (!InTheField()) {
        track.frameSpeed->hide();
        track.picDashboard->setEnabled(false);
        track.txtRacePosition->clear();
    }
    return &track;
}

bool PastTheFlag(int car) { return IsCar(car) && car <= g_CarCount && g_CarLap[car] > g_RaceLaps; }

// The host's last snapshot of a race that is over: every car is past the flag or out. The host has written its
// finishing order into the order at the end of the last lap, ties on race time as its own standings break them: the
// finishers take that order here. A finisher it does not list is put in its place by race time, as on the host.
void EndReceivedRace(frmTrack& track)
{
    const int cars = std::min<int>(g_CarCount, vdata::kMaxCars);
    for (int car = 1; car <= cars; ++car)
        if (!PastTheFlag(car) && !g_CarOutOfRace[car])
            return;
    RecountFinishers();
    g_RaceOver = true;
    SortOrderByMoves();
    // The board was drawn from the snapshot, before the finishers were ordered: it lists them now.
    View().RefreshLeaderBoard();
    track.OnlineRaceEnded();
    ShowPodium();
    View().ShowFinalStandings();
}

}  // namespace

void frmMain::LoadTIP()
{
    g_LoadError = false;
    if (g_OnlineRcvNewRound) {
        for (int car = 1; car <= vdata::kMaxCars; ++car)
            g_CarPrevSpeed[car] = g_CarSpeed[car];
    }
    frmTrack* view = RestartOnReceivedTurn(*this);
    if (!view)
        return;
    frmTrack& track = *view;
    if (g_SpeedPhase) {
        g_CurrentCar = g_OnlineLocalCar;
        if (InTheField()) {
            track.LoadOwnSpeedFrame();
            // This player's speed is wanted now, unless his car has no more racing to do.
            track.picDashboard->setEnabled(!g_CarOutOfRace[g_CurrentCar] && g_CarLap[g_CurrentCar] <= g_RaceLaps);
        }
    }
    if (!g_MovementPhase) {
        if (!g_SpeedPhase)
            EndReceivedRace(track);
        return;
    }
    g_OnlineWaitTurn = !(g_OnlineTurnCar == g_OnlineLocalCar || g_OnlineHost);
    g_CurrentCar = g_OnlineTurnCar;
    if (g_OnlineTurnCar == g_OnlineLocalCar) {
        track.StartOnlineMove();
        return;
    }
    track.picDashboard->setEnabled(true);
    track.frameSteering->setVisible(true);
    track.LoadSteeringFrame();
    // The panel names the place of the car that moves; a player without a car in the race only watches.
    if (!InTheField())
        track.txtRacePosition->clear();
    track.frameSteering->setVisible(!g_OnlineWaitTurn);
    track.picDashboard->setEnabled(!g_OnlineWaitTurn);
}

void frmMain::LoadTEP()
{
    g_LoadError = false;
    frmTrack* view = RestartOnReceivedTurn(*this);
    if (!view)
        return;
    frmTrack& track = *view;
    track.frameSteering->hide();
    if (g_SpeedPhase) {
        g_CurrentCar = g_OnlineLocalCar;
        if (InTheField())
            track.LoadOwnSpeedFrame();
    }
}
