/*
 * Asks from which point the player wants to watch a race of computer cars, and turns the choice
 * into a lap number in g_SkipToLap, where 0 means from the start. Form_Load builds the list from
 * g_RaceLaps, and OKButton_Click maps the chosen index back to a lap. Cancel unloads without
 * touching g_SkipToLap.
 */
#include "velmora/raceview/frmRaceStart.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/Forms.h"
#include "platform/VbNum.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/data/Globals.h"

frmRaceStart::frmRaceStart()
{
    setObjectName("frmRaceStart");
    setWindowTitle("Start Race");
    setModal(true);
    Frame1 = new QGroupBox("Zoom Mode", this);
    Frame1->setObjectName("Frame1");
    cmbZoomMode = new QComboBox(Frame1);
    cmbZoomMode->setObjectName("cmbZoomMode");
    cmbZoomMode->setMinimumWidth(220);
    auto* frame = new QVBoxLayout(Frame1);
    frame->addWidget(cmbZoomMode);
    OKButton = new QPushButton("Start Race", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);
    platform::SetCancelButton(*this, CancelButton);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmRaceStart::Form_Load()
{
    cmbZoomMode->clear();
    // A g_RaceLaps of 0 or 1 leaves the list empty and the frame hidden.
    if (g_RaceLaps < 2) {
        // One lap leaves nothing to choose: the race is watched at its end.
        Frame1->hide();
        g_SkipToLap = 1;
    } else if (g_RaceLaps == 2) {
        cmbZoomMode->addItems({"Race Start", "White Flag - Lap " + QString::number(2)});
    } else {
        // With 25 laps the entries are Race Start, Half Way Point - Lap 12 (Int of 12.5), White
        // Flag - Lap 25 and Checkered Flag.
        cmbZoomMode->addItems({"Race Start",
                               "Half Way Point - Lap " + QString::number(static_cast<int>(platform::Int(g_RaceLaps / 2.0))),
                               "White Flag - Lap " + QString::number(g_RaceLaps), "Checkered Flag"});
    }
    if (g_RaceLaps >= 2)
        cmbZoomMode->setCurrentIndex(0);
    adjustSize();
    PaintDialogGradient(this);
}

void frmRaceStart::OKButton_Click()
{
    // Race Start, and any index not matched below, leave 0.
    g_SkipToLap = 0;
    const int entry = cmbZoomMode->currentIndex();
    // A two-lap race offers only two entries, so index 1 here is the white flag at lap 2.
    if (g_RaceLaps == 2) {
        if (entry == 1)
            g_SkipToLap = 2;
    } else if (g_RaceLaps > 2) {
        // For longer races, index 1 is the half-way lap and 2 the last lap. Index 3, Checkered
        // Flag, is one past the last, so watching begins only after g_RaceLaps is passed.
        if (entry == 1)
            g_SkipToLap = static_cast<int16_t>(platform::Int(g_RaceLaps / 2.0));
        else if (entry == 2)
            g_SkipToLap = g_RaceLaps;
        else if (entry == 3)
            g_SkipToLap = static_cast<int16_t>(g_RaceLaps + 1);
    }
    platform::Unload<frmRaceStart>();
}

void frmRaceStart::CancelButton_Click() { platform::Unload<frmRaceStart>(); }

void ShowRaceStart()
{
    platform::Dialogs().RunModal(platform::Form<frmRaceStart>());
    platform::Unload<frmRaceStart>();
}
