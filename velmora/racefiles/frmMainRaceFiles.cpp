// The main window's race-file commands: race configurations, saving and resuming a race, the undo command and
// the online turn hand-offs.
#include <QAction>
#include <QLabel>

#include "velmora/data/Globals.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include "velmora/raceview/LapHistory.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/racefiles/modRaceFiles.h"
#include "velmora/racefiles/modUndoFile.h"

void frmMain::mnuFileSaveRace_Click()
{
    CommandScope scope(this);
    const auto path = cdSaveRace.Show(true);
    if (!path)
        return;
    g_FilePath = *path;
    SaveRaceConfigFile(g_FilePath);
}

void frmMain::mnuFileLoadRace_Click()
{
    CommandScope scope(this);
    g_LoadError = false;
    g_ResumeRace = false;
    if (IsTrackWindowVisible()) {
        UnloadTrackWindow();
        Panel(2)->setText("");  // the race of that file is off the screen
    }
    const auto path = cdLoadRace.Show(false);
    if (!path) {
        g_DialogChoice = "Cancel";
        return;
    }
    g_FilePath = *path;
    if (LoadRaceConfig(g_FilePath, [this] { mnuTrackLoadTrack_Click(); }))
        Panel(2)->setText("");  // a new race, saved in no race file yet
}

void frmMain::mnuRaceSave_Click()
{
    CommandScope scope(this);
    const bool season = g_RaceMode == "Season";
    if (season) {
        g_FilePath = SeasonRaceFile(g_SeasonFile);
    } else {
        const auto path = cdSaveCurrentRace.Show(true);
        if (!path)
            return;
        g_FilePath = *path;
    }
    // A season only counts a race as paused once its state is safely on disk; the status bar names only a file
    // that holds the race.
    if (!SaveRaceInProgress(g_FilePath))
        return;
    if (season)
        g_SeasonRaceInProgress = true;
    else
        Panel(2)->setText(g_FilePath);
}

void frmMain::mnuFileLoadSavedRace_Click()
{
    CommandScope scope(this);
    g_LoadError = false;
    if (g_RaceMode == "Season") {
        g_FilePath = SeasonRaceFile(g_SeasonFile);
        g_SeasonRaceInProgress = true;
    } else {
        const auto path = cdLoadSavedRace.Show(false);
        if (!path) {
            g_DialogChoice = "Cancel";
            return;
        }
        g_FilePath = *path;
    }
    // A refused file leaves the race on the screen, and the status bar naming it. (The track load takes the path
    // global for the track's file.)
    const QString race = g_FilePath;
    if (!LoadRaceInProgress(race, [this] { mnuTrackLoadTrack_Click(); }))
        return;
    // The track command has reported a track it could not load: there is nothing to race on.
    if (g_LoadError)
        return;
    if (g_RaceMode != "Season")
        Panel(2)->setText(race);
    RefreshLapHistory();
    ForgetUndoHistory();
    g_ResumeRace = true;
    mnuRaceStartRace_Click();
    g_StartingRound = true;
    for (int car = 1; car <= vdata::kMaxCars; ++car) {
        if (g_CarLap[car] > 0)
            g_StartingRound = false;
    }
    g_MoveFromLane = 0;
    g_MoveFromSpace = 0;
}

void frmMain::mnuRaceUndo_Click()
{
    // A menu item left enabled a moment too long must not bring back a state the undo files no longer vouch for.
    if (!g_UndoDisabled && UndoAvailable())
        LoadUndoFile();
}

void frmMain::LoadUndoFile()
{
    CommandScope scope(this);
    if (!RestoreUndoFile([this] { mnuTrackLoadTrack_Click(); }))
        return;
    if (g_LoadError)
        return;
    g_ResumeRace = true;
    mnuRaceStartRace_Click();
    mnuRaceUndo->setEnabled(false);
    g_StateJustLoaded = true;
}

void frmMain::mnuSaveTIP_Click() { SaveTIP(); }

void frmMain::SaveSpeed()
{
    if (g_OnlineGame)
        Send_Winsock_SIP();
}
