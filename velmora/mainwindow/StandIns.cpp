#include "velmora/mainwindow/StandIns.h"

#include <QAction>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/common/modFileError.h"

void NotAvailableYet(const QString& what)
{
    platform::MsgBox(what + " is not available yet in this version of Velmora.",
                     platform::vbOKOnly + platform::vbInformation, kVelmoraTitle);
}

// ---- result tables and dice: owned by velmora/tables ----

void ShowChanceTable() { NotAvailableYet("The chance table"); }                   // tables: frmChanceTable
void ShowCorneringTable() { NotAvailableYet("The cornering table"); }             // tables: frmCorneringTable
void ShowTestBrakes() { NotAvailableYet("The test-brakes table"); }               // tables: frmTestBrakes
void ShowWeatherTableStart() { NotAvailableYet("The start weather table"); }      // tables: frmWeatherTableStart
void ShowWeatherTableDialog() { NotAvailableYet("The weather table"); }           // tables: frmWeatherTable
void ShowResultTableSetup() { NotAvailableYet("The result table editor"); }       // tables: frmResultTableSetup

// ---- race view: owned by velmora/raceview ----

void ShowInRaceOptions() { NotAvailableYet("In-race options"); }                  // raceview: frmInRaceOptions
void ShowQualifyingSingleLap() { NotAvailableYet("Single-lap qualifying"); }      // raceview: frmQualifyingSingleLap

// ---- setup: owned by velmora/setup ----

void ShowCarSetup() { NotAvailableYet("Car set-up"); }                            // setup: frmCarSetup

void ShowRaceSetup()                                                              // setup: frmRaceSetup
{
    // Until the set-up dialog is there, a race is set up from the default settings and cars on a chosen track.
    NotAvailableYet("Race set-up");
    ShowTrackLoad();
    g_SetupCancelled = g_SelectedTrackFile == "CANCEL.LOAD";
    if (g_SetupCancelled)
        g_DialogChoice = "Cancel";
}

void ShowWeatherSetupDialog() { NotAvailableYet("Weather set-up"); }              // setup: frmWeatherSetup

// ---- season display: owned by velmora/season ----

void ShowSeasonDisplay() { NotAvailableYet("The season display"); }               // season: frmSeasonDisplay

// ---- reports: owned by velmora/reports ----

void HtmlFontCell() {}                                                            // reports: report markup texts
void ShowPracticeResults() {}                                                     // reports: frmPracticeResults

// ---- online play: owned by velmora/online ----

void UnloadChatMain() { g_OnlineHost = false; }                                   // online: Unload frmChatMain

// ---- main window commands of other parts ----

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

// Race files (racefiles): both answer as a cancelled file dialog.
void frmMain::mnuFileLoadSavedRace_Click()
{
    NotAvailableYet("Loading a saved race");
    g_DialogChoice = "Cancel";
}

void frmMain::mnuFileLoadRace_Click()
{
    NotAvailableYet("Loading a race configuration");
    g_DialogChoice = "Cancel";
}

