#include "velmora/mainwindow/StandIns.h"

#include <QAction>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/common/modFileError.h"
#include "velmora/setup/SetupDialogs.h"

void NotAvailableYet(const QString& what)
{
    platform::MsgBox(what + " is not available yet in this version of Velmora.",
                     platform::vbOKOnly + platform::vbInformation, kVelmoraTitle);
}

// ---- race view: owned by velmora/raceview ----


// ---- season display: owned by velmora/season ----

void ShowSeasonDisplay() { NotAvailableYet("The season display"); }               // season: frmSeasonDisplay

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

