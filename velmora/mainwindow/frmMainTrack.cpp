// The main window's track commands: the chooser and the loader around the engine's track model.
#include <QAction>
#include <QWidget>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RaceState.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/raceview/frmTrackLoad.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include "velmora/mainwindow/frmMain.h"

void ShowTrackLoad()
{
    platform::Dialogs().RunModal(platform::Form<frmTrackLoad>());
    platform::Unload<frmTrackLoad>();
}

void frmMain::mnuTrackLoadTrack_Click()
{
    PicMainBackground->setVisible(false);
    mnuGameSettings->setEnabled(false);
    g_LoadError = false;
    g_AutoNextTurn = false;
    g_FilePath = g_LoadingRace ? g_TrackFileName : g_SelectedTrackFile;
    g_OptSetupTrackFile = g_FilePath;
    // A new race shows no weather before its start roll, whatever a race before it (or none) left; a loaded race
    // brings its own.
    if (!g_LoadingRace)
        ClearRaceWeather();
    UnloadTrackWindow();
    if (!LoadTrackModel(g_FilePath)) {
        // Nothing to race on: bring the start screen back rather than leave an empty frame.
        PicMainBackground->setVisible(true);
        mnuGameSettings->setEnabled(true);
        return;
    }
    ShowTrackWindow();
    if (!IsTrackWindowLoaded()) {
        // The track picture could not be read: nothing to race on.
        PicMainBackground->setVisible(true);
        mnuGameSettings->setEnabled(true);
        return;
    }
    for (QAction* a : {mnuFileSaveRace, mnuRaceStartRace, mnuRaceLevel, mnuRaceSetup})
        a->setEnabled(true);
    if (g_RaceMode == "Season") {
        mnuRaceSetup->setEnabled(false);
        mnuFileSaveRace->setEnabled(false);
    }
    platform::Form<frmTrack>().Form_Activate();
}
