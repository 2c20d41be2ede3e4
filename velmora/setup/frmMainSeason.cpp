// The main window's season commands: creating and loading a season, running it race by race, looking at it
// and leaving it.
#include <QAction>
#include <QLabel>

#include "velmora/data/Globals.h"
#include "velmora/engine/RaceState.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include "velmora/seasondisplay/frmSeasonDisplay.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/setup/SetupDialogs.h"
#include "velmora/setup/modSeasonFile.h"

namespace {

void Enable(std::initializer_list<QAction*> items, bool on)
{
    for (QAction* a : items)
        a->setEnabled(on);
}

}  // namespace

bool frmMain::ReadSeasonFile()
{
    if (!::ReadSeasonFile())
        return false;
    Panel(1)->setText("Season Mode: " + g_SeasonName);
    return true;
}

void frmMain::SetSeasonInPlayMenus()
{
    Enable({mnuSeasonLoad, mnuSeasonCreate, mnuRaceSetup}, false);
    Enable({mnuSeasonStandings, mnuSeasonSettings, mnuSeasonExit, mnuSeasonExitCurrent}, true);
    mnuSeasonNextRace->setEnabled(g_SeasonRaceNo <= g_SeasonRaces);
    mnuCarLevel->setEnabled(!g_LockCars);
}

void frmMain::ShowSeasonAndRunNextRace()
{
    g_NextRaceRequested = false;
    ShowSeasonDisplay();
    if (g_NextRaceRequested) {
        mnuSeasonStandings->setEnabled(false);
        mnuSeasonNextRace_Click();
    }
}

void frmMain::mnuSeasonCreate_Click()
{
    CommandScope scope(this);
    ShowSeasonSetup();
    Enable({mnuSeasonLoad, mnuSeasonCreate, mnuSeasonExit, mnuSeasonExitCurrent}, true);
    Enable({mnuSeasonNextRace, mnuSeasonStandings}, false);
    if (g_DialogChoice != "Start Season")
        return;
    // The dialog offers to start only the season it has just saved, under the path it saved it to.
    if (!ReadSeasonFile())
        return;
    SetSeasonInPlayMenus();
    ShowSeasonAndRunNextRace();
}

void frmMain::mnuSeasonLoad_Click()
{
    CommandScope scope(this);
    const auto path = cdLoadSeason.Show(false);
    if (!path) {
        g_DialogChoice = "Cancel";
        return;
    }
    g_FilePath = *path;
    g_SeasonFolder = SeasonFolderOf(g_FilePath);
    g_SeasonFileChosen = g_FilePath;
    g_SeasonTitle = SeasonTitleOf(g_FilePath);
    g_SeasonFile = g_FilePath;
    if (!ReadSeasonFile())
        return;
    SetSeasonInPlayMenus();
    ShowSeasonAndRunNextRace();
}

void frmMain::mnuSeasonNextRace_Click()
{
    CommandScope scope(this);
    if (!ReadSeasonFile())
        return;
    // A season that has run its course has no next race.
    if (g_SeasonRaceNo < 1 || g_SeasonRaceNo > g_SeasonRaces) {
        mnuSeasonNextRace->setEnabled(false);
        return;
    }
    const bool loadingBefore = g_LoadingRace;
    const bool settingsBefore = mnuGameSettings->isEnabled();
    Enable({mnuSeasonCreate, mnuSeasonNextRace, mnuSeasonStandings, mnuRaceLevel}, false);
    Enable({mnuSeasonSettings, mnuRaceStartRace}, true);
    if (g_SeasonRaceInProgress) {
        mnuFileLoadSavedRace_Click();
    } else {
        // A new race of the season, loaded as races are (the flag keeps the season's own settings): it starts with
        // none of the weather the race before it ended in, as a single race does.
        ClearRaceWeather();
        g_TrackFileName = g_SeasonTrackFile;
        g_LoadingRace = true;
        mnuTrackLoadTrack_Click();
    }
    g_ShowSeasonDisplay = false;
    if (g_LoadError) {
        // The load was refused and told: with nothing to race on, the season is back between its races, so the
        // player can look at it, mend the file and ask again. The track loader's own way back is the start
        // screen's, which a season in play does not show.
        g_LoadingRace = loadingBefore;
        SetSeasonInPlayMenus();
        mnuRaceStartRace->setEnabled(false);
        mnuGameSettings->setEnabled(settingsBefore);
        PicMainBackground->setVisible(false);
    }
}

void frmMain::mnuSeasonSettings_Click()
{
    CommandScope scope(this);
    ShowSeasonDisplay();
}

void frmMain::mnuSeasonStandings_Click()
{
    CommandScope scope(this);
    g_ShowSeasonDisplay = true;
    ShowSeasonAndRunNextRace();
    // Shown already: the window's next activation need not show it again.
    g_ShowSeasonDisplay = false;
}

void frmMain::mnuSeasonExitCurrent_Click()
{
    CommandScope scope(this);
    mnuModeSeason->setChecked(true);
    mnuModeSingleRace->setChecked(false);
    mnuModePractice->setChecked(false);
    Enable({mnuSeasonLoad, mnuSeasonCreate, mnuSeasonNextRace, mnuSeasonStandings, mnuSeasonSettings, mnuSeasonExit,
            mnuSeasonExitCurrent},
           false);
    Panel(1)->setText("Season Mode: No Season Loaded");
    g_RaceMode = "Season";
    SetModeMenus(g_RaceMode);
}

void frmMain::mnuSeasonExit_Click()
{
    mnuSeasonSettings->setEnabled(false);
    if (IsTrackWindowVisible())
        UnloadTrackWindow();
    g_RaceMode = "Season";
}
