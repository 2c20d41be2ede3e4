/*
 * A dialog that lays four buttons out in one row. Each of the first three hands its click to the
 * main window's matching mode command, so choosing a mode here runs the same code as that menu
 * item. The Exit button's handler does nothing.
 */
#include "velmora/mainwindow/frmModeScreen.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "platform/EscapeKey.h"
#include "platform/Forms.h"
#include "velmora/mainwindow/frmMain.h"

frmModeScreen::frmModeScreen()
{
    setObjectName("frmModeScreen");
    setWindowTitle("VLM Racing Mode");
    auto* layout = new QHBoxLayout(this);
    // Buttons go into the row in the order they are made, so it reads Practice, Season, Single
    // Race, Exit. Each one is owned by the dialog.
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        layout->addWidget(b);
        return b;
    };
    cmdPracticeMode = button("cmdPracticeMode", "Practice");
    cmdSeasonMode = button("cmdSeasonMode", "Season");
    cmdSingleRaceMode = button("cmdSingleRaceMode", "Single Race");
    cmdExitMode = button("cmdExitMode", "Exit");
    platform::SetCancelButton(*this, nullptr);
    connect(cmdPracticeMode, &QPushButton::clicked, this, [this] { cmdPracticeMode_Click(); });
    connect(cmdSeasonMode, &QPushButton::clicked, this, [this] { cmdSeasonMode_Click(); });
    connect(cmdSingleRaceMode, &QPushButton::clicked, this, [this] { cmdSingleRaceMode_Click(); });
    connect(cmdExitMode, &QPushButton::clicked, this, [this] { cmdExitMode_Click(); });
}

void frmModeScreen::cmdPracticeMode_Click() { platform::Form<frmMain>().mnuModePractice_Click(); }
void frmModeScreen::cmdSeasonMode_Click() { platform::Form<frmMain>().mnuModeSeason_Click(); }
void frmModeScreen::cmdSingleRaceMode_Click() { platform::Form<frmMain>().mnuModeSingleRace_Click(); }
void frmModeScreen::cmdExitMode_Click() {}
