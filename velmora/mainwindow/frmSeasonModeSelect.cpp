/*
 * Shows a three-button dialog for season mode and records the player's pick as a string in
 * g_DialogChoice, which the caller reads after the dialog closes. The two free helpers build and
 * place the dialog and are shared with the single-race dialog. Form_Load must run before the
 * dialog is shown, since it sets both the default answer and the position over the main window.
 */
#include "velmora/mainwindow/frmSeasonModeSelect.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/EscapeKey.h"
#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/mainwindow/frmMain.h"

void PlaceOverModePanel(QDialog& dialog)
{
    // Without a loaded main window there is no panel to measure, so the dialog keeps its own
    // position.
    if (!platform::IsLoaded<frmMain>())
        return;
    frmMain& main = platform::Form<frmMain>();
    const QPoint panel = main.frameModeControl->mapTo(&main, QPoint(0, 0));
    const int left = panel.x() + main.frameModeControl->width() / 2 - dialog.width() / 2;
    // Example: a panel at y 100 that is 200 high, with this 190-high dialog, gives a top of 100 +
    // 100 - 47 = 153.
    const int top = panel.y() + main.frameModeControl->height() / 2 - dialog.height() / 4;
    dialog.move(left, top);
}

QPushButton* AddChoiceButton(QDialog& dialog, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, &dialog);
    b->setObjectName(name);
    b->setMinimumHeight(34);
    // The dialog must already have a layout, because layout() returns null when it has none.
    dialog.layout()->addWidget(b);
    return b;
}

frmSeasonModeSelect::frmSeasonModeSelect()
{
    setObjectName("frmSeasonModeSelect");
    setWindowTitle("Season Mode");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->setSpacing(10);
    Command1 = AddChoiceButton(*this, "Command1", "Create New Season");
    Command2 = AddChoiceButton(*this, "Command2", "Load Existing Season");
    Command3 = AddChoiceButton(*this, "Command3", "Cancel");
    platform::SetCancelButton(*this, Command3);
    setFixedSize(280, 190);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void frmSeasonModeSelect::Form_Load()
{
    PaintDialogGradient(this);
    // Closing the dialog without pressing any of the three buttons leaves this answer in place.
    g_DialogChoice = "Cancel";
    PlaceOverModePanel(*this);
}

void frmSeasonModeSelect::Command1_Click()
{
    g_DialogChoice = "New Season";
    accept();
}

void frmSeasonModeSelect::Command2_Click()
{
    g_DialogChoice = "Load Season";
    accept();
}

void frmSeasonModeSelect::Command3_Click()
{
    g_DialogChoice = "Cancel";
    reject();
}
