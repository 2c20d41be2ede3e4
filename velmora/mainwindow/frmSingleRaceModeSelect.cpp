/*
 * Shows the single-race mode dialog and leaves the pick in g_DialogChoice; it is built and placed
 * with the helpers from the season dialog. Form_Load must run before the dialog is shown, so that
 * the default answer and the visibility of the load buttons are set.
 */
#include "velmora/mainwindow/frmSingleRaceModeSelect.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "platform/EscapeKey.h"
#include "velmora/data/Globals.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/mainwindow/frmSeasonModeSelect.h"

frmSingleRaceModeSelect::frmSingleRaceModeSelect()
{
    setObjectName("frmSingleRaceModeSelect");
    setWindowTitle("Single Race Mode");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->setSpacing(10);
    Command1 = AddChoiceButton(*this, "Command1", "New Race");
    Command2 = AddChoiceButton(*this, "Command2", "Load Saved Race");
    Command4 = AddChoiceButton(*this, "Command4", "Load Race Config");
    Command3 = AddChoiceButton(*this, "Command3", "Cancel");
    platform::SetCancelButton(*this, Command3);
    // At 236 it is taller than the 190 of the season dialog, which leaves room for the fourth
    // button.
    setFixedSize(280, 236);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

void frmSingleRaceModeSelect::Form_Load()
{
    PaintDialogGradient(this);
    // Online games offer only a new race or cancel, so both load choices are hidden.
    Command2->setVisible(!g_OnlineGame);
    Command4->setVisible(!g_OnlineGame);
    g_DialogChoice = "Cancel";
    PlaceOverModePanel(*this);
}

void frmSingleRaceModeSelect::Command1_Click()
{
    g_DialogChoice = "New Race";
    accept();
}

void frmSingleRaceModeSelect::Command2_Click()
{
    g_DialogChoice = "Load Race";
    accept();
}

void frmSingleRaceModeSelect::Command3_Click()
{
    g_DialogChoice = "Cancel";
    // Only this button sets g_SetupCancelled; a close by any other means leaves the answer
    // "Cancel" from Form_Load and does not touch the flag.
    g_SetupCancelled = true;
    reject();
}

void frmSingleRaceModeSelect::Command4_Click()
{
    g_DialogChoice = "Load Config";
    accept();
}
