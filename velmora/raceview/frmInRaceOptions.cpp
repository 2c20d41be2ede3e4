/*
 * Modal dialog for the computer's move delay, the blue leader circle and the three race prompts.
 * Form_Load copies the globals into the controls, and OK writes the delay and the prompt flags
 * back. The highlight box instead writes g_HighlightLeaderBlue and updates the track window's
 * circle the moment it toggles, so Cancel does not undo it. Both buttons unload the form, and
 * ShowInRaceOptions unloads it again after the modal run.
 */
#include "velmora/raceview/frmInRaceOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/Forms.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/frmTrack.h"

namespace {

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

frmInRaceOptions::frmInRaceOptions()
{
    setObjectName("frmInRaceOptions");
    setWindowTitle("In Race Options");
    setModal(true);

    Label4 = NamedLabel(this, "Label4", "Highlight Leader");
    chkHighlightLeader = new QCheckBox("Circle leader in Blue", this);
    chkHighlightLeader->setObjectName("chkHighlightLeader");
    lblPrompts = NamedLabel(this, "lblPrompts", "Race Prompts");
    chkPromptRaceStart = new QCheckBox("Ask from which lap to watch a race of computer cars", this);
    chkPromptRaceStart->setObjectName("chkPromptRaceStart");
    chkPromptNextTurn = new QCheckBox("Ask before each race turn", this);
    chkPromptNextTurn->setObjectName("chkPromptNextTurn");
    chkPromptNextAICar = new QCheckBox("Ask before each computer car moves", this);
    chkPromptNextAICar->setObjectName("chkPromptNextAICar");
    Label3 = NamedLabel(this, "Label3", "AI Movement Speed");
    Label1 = NamedLabel(this, "Label1", "Fast");
    Label2 = NamedLabel(this, "Label2", "Slow");
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName("HScroll1");
    // The slider value is the delay stored in g_CarMoveDelay, with the "Fast" label at the low end
    // and "Slow" at the high end; 400 fits the int16_t it is stored in.
    HScroll1->setRange(10, 400);
    HScroll1->setSingleStep(10);
    HScroll1->setPageStep(20);
    HScroll1->setMinimumWidth(240);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    Command1 = new QPushButton("Cancel", this);
    Command1->setObjectName("Command1");
    Command1->setAutoDefault(false);
    platform::SetCancelButton(*this, Command1);
    // Any change of the box counts, so opening the dialog with the option on places the circle again.
    connect(chkHighlightLeader, &QCheckBox::toggled, this, [this] { chkHighlightLeader_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(Label4, 0, 0, 1, 3);
    grid->addWidget(chkHighlightLeader, 1, 0, 1, 3);
    grid->addWidget(Label3, 2, 0, 1, 3);
    grid->addWidget(Label1, 3, 0);
    grid->addWidget(HScroll1, 3, 1);
    grid->addWidget(Label2, 3, 2);
    grid->addWidget(lblPrompts, 4, 0, 1, 3);
    grid->addWidget(chkPromptRaceStart, 5, 0, 1, 3);
    grid->addWidget(chkPromptNextTurn, 6, 0, 1, 3);
    grid->addWidget(chkPromptNextAICar, 7, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(Command1);
    grid->addLayout(buttons, 8, 0, 1, 3);
    // The dialog takes its layout's size hint and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

// For example, a stored delay of 5 shows at 10 and one of 1000 at 400; only OK writes the slider's
// value back.
void frmInRaceOptions::Form_Load()
{
    // A delay the slider cannot show (an edited settings file) is shown at the nearer end; Cancel keeps it.
    HScroll1->setValue(std::clamp<int>(g_CarMoveDelay, HScroll1->minimum(), HScroll1->maximum()));
    chkHighlightLeader->setChecked(g_HighlightLeaderBlue);
    chkPromptRaceStart->setChecked(RacePrompts::raceStart);
    chkPromptNextTurn->setChecked(RacePrompts::nextTurn);
    chkPromptNextAICar->setChecked(RacePrompts::nextAICar);
    adjustSize();
    PaintDialogGradient(this);
}

void frmInRaceOptions::chkHighlightLeader_Click()
{
    g_HighlightLeaderBlue = chkHighlightLeader->isChecked();
    // Without a loaded track window, only the flag changes.
    if (!IsTrackWindowLoaded())
        return;
    frmTrack& track = platform::Form<frmTrack>();
    if (!g_HighlightLeaderBlue) {
        track.shapeLeaderCircle->hide();
        return;
    }
    // Turning the option on circles the car at running-order position 1, at its lane and space,
    // but only if that slot holds a car number in range.
    const int16_t leader = g_RunningOrder[1];
    if (leader >= 1 && leader <= vdata::kMaxCars)
        track.ShowLeaderCircle(g_CarLane[leader], g_CarSpace[leader]);
}

void frmInRaceOptions::cmdOK_Click()
{
    // The highlight flag is not written here; it was already stored when the box toggled.
    g_CarMoveDelay = static_cast<int16_t>(HScroll1->value());
    RacePrompts::raceStart = chkPromptRaceStart->isChecked();
    RacePrompts::nextTurn = chkPromptNextTurn->isChecked();
    RacePrompts::nextAICar = chkPromptNextAICar->isChecked();
    platform::Unload<frmInRaceOptions>();
}

// Cancel writes nothing, but a highlight change already made stays.
void frmInRaceOptions::Command1_Click() { platform::Unload<frmInRaceOptions>(); }

void ShowInRaceOptions()
{
    platform::Dialogs().RunModal(platform::Form<frmInRaceOptions>());
    // The form is unloaded after the modal run as well, so it is gone however the dialog was
    // closed, including by its title bar.
    platform::Unload<frmInRaceOptions>();
}
