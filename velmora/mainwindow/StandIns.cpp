#include "velmora/mainwindow/StandIns.h"

#include <QAction>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/mainwindow/frmSingleRaceModeSelect.h"
#include "velmora/common/modFileError.h"

void NotAvailableYet(const QString& what)
{
    platform::MsgBox(what + " is not available yet in this version of Velmora.",
                     platform::vbOKOnly + platform::vbInformation, kVelmoraTitle);
}

// ---- race view: owned by velmora/raceview ----

void ShowWeatherHoverWindow() {}                                                 // raceview: frmWeatherHover

bool IsTrackWindowVisible() { return false; }                                     // raceview: frmTrack.Visible
void UnloadTrackWindow() {}                                                       // raceview: Unload frmTrack
void ShowTrackWindow()                                                            // raceview: frmTrack
{
    NotAvailableYet(QString("The race window for \"%1\"").arg(g_TrackName.trimmed()));
}
void ShowInRaceOptions() { NotAvailableYet("In-race options"); }                  // raceview: frmInRaceOptions
void ShowQualifyingSingleLap() { NotAvailableYet("Single-lap qualifying"); }      // raceview: frmQualifyingSingleLap
void ShowTrackPitLane() {}                                                        // raceview: frmTrack pit markers
void RefreshLapHistory() {}                                                       // raceview: frmTrack.RefreshLapHistory

// ---- setup: owned by velmora/setup ----

void ShowCarSetup() { NotAvailableYet("Car set-up"); }                            // setup: frmCarSetup

void ShowRaceSetup()                                                              // setup: frmRaceSetup
{
    NotAvailableYet("Race set-up");
    // Answers as its Cancel does.
    g_DialogChoice = "Cancel";
    g_SelectedTrackFile = "CANCEL.LOAD";
    g_SetupCancelled = true;
}

void ShowWeatherSetupDialog() { NotAvailableYet("Weather set-up"); }              // setup: frmWeatherSetup

// ---- season display: owned by velmora/season ----

void ShowSeasonDisplay() { NotAvailableYet("The season display"); }               // season: frmSeasonDisplay

// ---- main window commands of other parts ----

// Race setup dispatch (mainwindow, race setup): the mode dialog here, the set-up dialogs stood in.
void frmMain::mnuRaceSetup_Click()
{
    if (g_RaceMode == "Single") {
        platform::Dialogs().RunModal(platform::Form<frmSingleRaceModeSelect>());
        platform::Unload<frmSingleRaceModeSelect>();
        if (g_DialogChoice == "Load Race") {
            mnuFileLoadSavedRace_Click();
            return;
        }
        if (g_DialogChoice == "Load Config") {
            mnuFileLoadRace_Click();
            mnuExitMode->setEnabled(true);
            return;
        }
        if (g_DialogChoice != "New Race")
            return;
    }
    ShowRaceSetup();
    if (g_SelectedTrackFile != "CANCEL.LOAD")
        mnuTrackLoadTrack_Click();
}

// Season commands (setup, season commands).
void frmMain::mnuSeasonLoad_Click()
{
    NotAvailableYet("Loading a season");
    g_DialogChoice = "Cancel";
}

void frmMain::mnuSeasonCreate_Click()
{
    NotAvailableYet("Creating a season");
    g_DialogChoice = "Cancel";
}

void frmMain::mnuSeasonExit_Click()
{
    mnuSeasonSettings->setEnabled(false);
    if (IsTrackWindowVisible())
        UnloadTrackWindow();
    g_RaceMode = "Season";
}

void frmMain::mnuSeasonNextRace_Click() { NotAvailableYet("The next season race"); }

// Race start, end and reset (mainwindow, race commands).
void frmMain::mnuRaceStartRace_Click() { NotAvailableYet("Starting a race"); }
void frmMain::mnuRaceEndRace_Click() { NotAvailableYet("Ending a race"); }
void frmMain::mnuRaceReset_Click() { NotAvailableYet("Resetting a race"); }
