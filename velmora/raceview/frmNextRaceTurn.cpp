/*
 * Modal prompt between the turns of a race. Form_Load enables the commands by race mode and places
 * the dialog near the main window's lower right, inside the screen. It then either dismisses
 * itself when g_SkipToLap is set or has the track window reposition on the leader. Finish Race
 * sets g_AutoNextTurn, after which the prompt answers itself as soon as Next Turn gets focus. The
 * Save buttons call the main window's menu handlers, and End Race sets g_EndRaceRequested and
 * re-enables those menu items.
 */
#include "velmora/raceview/frmNextRaceTurn.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/frmTrack.h"

namespace {

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Returns null when the main window is not loaded, so each caller skips its main-window step
// instead of loading the window.
frmMain* Main() { return platform::IsLoaded<frmMain>() ? &platform::Form<frmMain>() : nullptr; }

}  // namespace

frmNextRaceTurn::frmNextRaceTurn()
{
    setObjectName("frmNextRaceTurn");
    setWindowTitle("Next Race Turn");
    setModal(true);
    RollButton = NamedButton(this, "RollButton", "Next Turn");
    RollButton->setDefault(true);
    RollButton->setFixedSize(110, 110);
    Command3 = NamedButton(this, "Command3", "Finish Race");
    Command1 = NamedButton(this, "Command1", "Save Race");
    Command2 = NamedButton(this, "Command2", "Save Snapshot");
    cmdEndRace = NamedButton(this, "cmdEndRace", "End Race");
    platform::SetCancelButton(*this, nullptr);
    // Focus arriving on Next Turn reaches RollButton_GotFocus through eventFilter.
    RollButton->installEventFilter(this);
    connect(RollButton, &QPushButton::clicked, this, [this] { RollButton_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(cmdEndRace, &QPushButton::clicked, this, [this] { cmdEndRace_Click(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(RollButton, 0, 0, 4, 1);
    grid->addWidget(Command3, 0, 1);
    grid->addWidget(Command1, 1, 1);
    grid->addWidget(Command2, 2, 1);
    grid->addWidget(cmdEndRace, 3, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void frmNextRaceTurn::Form_Load()
{
    // Save Race is off in Season and Practice; Finish Race is off in Practice, where End Race also
    // reads "End Practice".
    Command1->setEnabled(g_RaceMode != "Season" && g_RaceMode != "Practice");
    const bool practice = g_RaceMode == "Practice";
    Command3->setEnabled(!practice);
    cmdEndRace->setText(practice ? "End Practice" : "End Race");
    adjustSize();
    if (frmMain* m = Main()) {
        // Near the main window's lower right corner, out of the way of the track, and whole on the screen.
        QPoint at = m->mapToGlobal(QPoint(m->width() - platform::TwipsToPixels(3300),
                                          m->height() - platform::TwipsToPixels(2500)));
        if (const QScreen* screen = m->screen()) {
            const QRect room = screen->availableGeometry();
            // std::max keeps each upper bound at or above the lower one, as std::clamp needs, when
            // the dialog is wider or taller than the screen's free area. For example, with
            // room.right() at 1919 and a width of 200, x is at most 1703.
            at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width() - 16)));
            at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height() - 40)));
        }
        move(at);
    }
    PaintDialogGradient(this);
    // A skip to a later lap answers the prompt at once, before the track is moved.
    if (g_SkipToLap != 0) {
        RollButton_Click();
        return;
    }
    if (IsTrackWindowLoaded()) {
        // RepositionPicture runs with the leader as g_CurrentCar, and the previous current car is
        // put back afterwards.
        const int16_t current = g_CurrentCar;
        g_CurrentCar = g_RunningOrder[1];
        platform::Form<frmTrack>().RepositionPicture();
        g_CurrentCar = current;
    }
}

void frmNextRaceTurn::RollButton_Click() { platform::Unload<frmNextRaceTurn>(); }

void frmNextRaceTurn::RollButton_GotFocus()
{
    // With automatic turns on, focus alone answers the prompt.
    if (g_AutoNextTurn)
        RollButton_Click();
}

bool frmNextRaceTurn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == RollButton && event->type() == QEvent::FocusIn)
        RollButton_GotFocus();
    return QDialog::eventFilter(watched, event);
}

void frmNextRaceTurn::Command3_Click()
{
    g_AutoNextTurn = true;
    platform::Unload<frmNextRaceTurn>();
}

void frmNextRaceTurn::Command1_Click()
{
    // Saving leaves the prompt open; without a main window, the button does nothing.
    if (frmMain* m = Main())
        m->mnuRaceSave_Click();
}

void frmNextRaceTurn::Command2_Click()
{
    if (frmMain* m = Main())
        m->mnuRaceSaveSnapshot_Click();
}

void frmNextRaceTurn::cmdEndRace_Click()
{
    // The end request is stored before the form unloads, and the race setup, start, qualifying and
    // track-load menu items are turned back on.
    g_EndRaceRequested = true;
    if (frmMain* m = Main()) {
        for (QAction* a : {m->mnuRaceSetup, m->mnuCarSetup, m->mnuRaceStartRace, m->mnuRaceQualifying,
                           m->mnuTrackLoadTrackNew})
            a->setEnabled(true);
    }
    platform::Unload<frmNextRaceTurn>();
}

void ShowNextRaceTurn()
{
    frmNextRaceTurn& prompt = platform::Form<frmNextRaceTurn>();
    // Its Next Turn button has the focus as it opens.
    if (platform::IsLoaded<frmNextRaceTurn>())
        prompt.RollButton_GotFocus();
    // Form_Load may already have unloaded the form for a lap skip, and the focus call may have
    // unloaded it under automatic turns; the modal run happens only if the form is still loaded.
    if (platform::IsLoaded<frmNextRaceTurn>())
        platform::Dialogs().RunModal(prompt);
    platform::Unload<frmNextRaceTurn>();
}
