/*
 * Modal dialog for setting the starting grid by hand. The grid lists the cars of g_RunningOrder.
 * The up and down buttons swap the selected car with its neighbour in g_RunningOrder, redraw the
 * grid and keep the moved car selected, so repeated presses walk one car along. Start Race only
 * unloads the form, and the order stays as edited.
 */
#include "velmora/raceview/frmQualifyingManual.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/QualifyingGrid.h"

frmQualifyingManual::frmQualifyingManual()
{
    setObjectName("frmQualifyingManual");
    setWindowTitle("Starting Grid - Manual Setup");
    setModal(true);
    fgSSQual = NewQualifyingGrid(this, 5300);
    cmdMoveCarUp = new QPushButton(this);
    cmdMoveCarUp->setObjectName("cmdMoveCarUp");
    cmdMoveCarUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdMoveCarDown = new QPushButton(this);
    cmdMoveCarDown->setObjectName("cmdMoveCarDown");
    cmdMoveCarDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    for (QPushButton* b : {cmdMoveCarUp, cmdMoveCarDown}) {
        b->setAutoDefault(false);
        b->setFixedSize(40, 40);
        b->setIconSize(QSize(24, 24));
    }
    cmdSSQual = QualifyingButton(this, "cmdSSQual", "Re-Qualify");
    Command1 = QualifyingButton(this, "Command1", "Start Race");
    platform::SetCancelButton(*this, nullptr);
    connect(cmdMoveCarUp, &QPushButton::clicked, this, [this] { cmdMoveCarUp_Click(); });
    connect(cmdMoveCarDown, &QPushButton::clicked, this, [this] { cmdMoveCarDown_Click(); });
    connect(cmdSSQual, &QPushButton::clicked, this, [this] { cmdSSQual_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(cmdMoveCarUp);
    arrows->addWidget(cmdMoveCarDown);
    arrows->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(fgSSQual, 1);
    body->addLayout(arrows);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSSQual);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
}

void frmQualifyingManual::Form_Load()
{
    // The grid is set by hand; drawing it again is all the button would do, so it stays hidden.
    cmdSSQual->hide();
    // Called directly, even though the button is hidden, so the grid is filled on load.
    cmdSSQual_Click();
    // The width comes from the layout; the height is fixed at 480 pixels.
    resize(sizeHint().width(), 480);
    PaintDialogGradient(this);
}

void frmQualifyingManual::cmdSSQual_Click() { FillManualGrid(); }

void frmQualifyingManual::FillManualGrid() { FillStartingGrid(*fgSSQual, {}); }

void frmQualifyingManual::cmdMoveCarUp_Click()
{
    // Grid row r is running-order position r. Moving up needs r from 2 to g_CarCount, so the top
    // car and any rows past the field do nothing.
    const int r = fgSSQual->Row();
    if (r >= 2 && r <= g_CarCount)
        MoveCar(r, -1);
}

void frmQualifyingManual::cmdMoveCarDown_Click()
{
    // Moving down needs r below g_CarCount; with 10 cars, the tenth row cannot move down.
    const int r = fgSSQual->Row();
    if (r >= 1 && r < g_CarCount)
        MoveCar(r, 1);
}

void frmQualifyingManual::MoveCar(int row, int step)
{
    // Position 0 serves as the scratch slot and is reset to 0 afterwards; for example, row 3 with
    // step -1 swaps the cars at positions 3 and 2.
    g_RunningOrder[0] = g_RunningOrder[row];
    g_RunningOrder[row] = g_RunningOrder[row + step];
    g_RunningOrder[row + step] = g_RunningOrder[0];
    g_RunningOrder[0] = 0;
    FillManualGrid();
    // Selecting columns 0 to 3 of the car's new row means the next press moves the same car again.
    fgSSQual->SetRow(row + step);
    fgSSQual->SetCol(0);
    fgSSQual->SetColSel(3);
    fgSSQual->selectRow(row + step);
}

void frmQualifyingManual::Command1_Click() { platform::Unload<frmQualifyingManual>(); }

void ShowQualifyingManual()
{
    platform::Dialogs().RunModal(platform::Form<frmQualifyingManual>());
    platform::Unload<frmQualifyingManual>();
}
