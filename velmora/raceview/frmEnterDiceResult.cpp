/*
 * Lets the player enter a manual dice roll by clicking its number. Thirteen buttons, 0 to 12, are
 * built once. Form_Load shows only the ones the current dice count can give. A click stores the
 * number in g_ManualDiceResult and unloads the dialog.
 */
#include "velmora/raceview/frmEnterDiceResult.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/EscapeKey.h"
#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/common/PaintGradient.h"

frmEnterDiceResult::frmEnterDiceResult()
{
    setObjectName("frmEnterDiceResult");
    setWindowTitle("Manual Dice Roll Entry");
    setModal(true);
    platform::SetCancelButton(*this, nullptr);

    Label1 = new QLabel("Enter Manual Dice Roll (without Die Roll Modifier)", this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout;
    // Button 0 is made but hidden and never laid out; buttons 1 to 12 sit in two rows of six, e.g.
    // 8 at row 1, column 1.
    for (int i = 0; i <= 12; ++i) {
        auto* b = new QPushButton(QString::number(i), this);
        b->setObjectName(QString("cmdManDr(%1)").arg(i));
        b->setAutoDefault(false);
        b->setFixedSize(44, 44);
        QFont f = b->font();
        f.setBold(true);
        f.setPointSizeF(12);
        b->setFont(f);
        cmdManDr[i] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdManDr_Click(i); });
        if (i == 0)
            b->hide();
        else
            grid->addWidget(b, (i - 1) / 6, (i - 1) % 6);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(grid);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmEnterDiceResult::Form_Load()
{
    const bool oneDie = g_ManualDiceCount == 1;
    // One die shows 1 to 6, two dice 2 to 12.
    for (int i = 1; i <= 12; ++i)
        cmdManDr[i]->setVisible(oneDie ? i <= 6 : i >= 2);
    // Shrinks the dialog to the buttons now shown.
    adjustSize();
    PaintTableGradient(this);
}

void frmEnterDiceResult::cmdManDr_Click(int index)
{
    g_ManualDiceResult = static_cast<int16_t>(index);
    platform::Unload<frmEnterDiceResult>();
}

// The window cannot be closed; a number must be chosen.
void frmEnterDiceResult::closeEvent(QCloseEvent* event) { event->ignore(); }
