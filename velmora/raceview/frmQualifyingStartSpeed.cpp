/*
 * Runs start-speed qualifying and lists its result. Each car's score is 100 times its start speed
 * plus a random adjustment, and the running order sorted by those scores becomes lap 0's order.
 * Form_Load decides whether Re-Qualify is offered and draws once; every Re-Qualify draws again
 * over the same globals. The scores pass through g_CarSpeed only for the sort and are set back to
 * 0 afterwards.
 */
#include "velmora/raceview/frmQualifyingStartSpeed.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/Random.h"
#include "platform/VbNum.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RaceView.h"
#include "velmora/engine/RunningOrder.h"
#include "velmora/raceview/QualifyingGrid.h"

frmQualifyingStartSpeed::frmQualifyingStartSpeed()
{
    setObjectName("frmQualifyingStartSpeed");
    setWindowTitle("Start Speed Qualifying - Results");
    setModal(true);
    fgSSQual = NewQualifyingGrid(this, 5300);
    cmdSSQual = QualifyingButton(this, "cmdSSQual", "Re-Qualify");
    Command1 = QualifyingButton(this, "Command1", "Start Race");
    Command1->setDefault(true);
    platform::SetCancelButton(*this, nullptr);
    connect(cmdSSQual, &QPushButton::clicked, this, [this] { cmdSSQual_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSSQual);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fgSSQual, 1);
    layout->addLayout(buttons);
}

void frmQualifyingStartSpeed::Form_Load()
{
    cmdSSQual->hide();
    // Re-Qualify is offered only outside season races, and only when g_AllowRequalify is set.
    if (g_RaceMode != "Season" && g_AllowRequalify)
        cmdSSQual->show();
    cmdSSQual_Click();
    resize(sizeHint().width(), 480);
    PaintDialogGradient(this);
}

void frmQualifyingStartSpeed::cmdSSQual_Click()
{
    const int cars = std::clamp<int>(g_CarCount, 0, vdata::kMaxCars);
    for (int k = 1; k <= cars; ++k) {
        m_StartAdjust[k] = platform::Int(platform::Rnd() * 50);
        // A car that plans more stops starts lighter: the more it can refill per stop, the less it gains.
        if (g_CarPitStrategy[k] == 1 && g_PitLaneOpen && g_StartAllotment != 0) {
            const double q = static_cast<double>(g_PitReplenishment) / g_StartAllotment;
            // A replenishment of 30 against an allotment of 60 gives 0.5 and a second draw of up
            // to 50. A replenishment of 45 of 60 gives 0.75 and a draw of up to 25. Above 0.75
            // nothing is added.
            if (q <= 0.5)
                m_StartAdjust[k] += platform::Int(platform::Rnd() * 50);
            else if (q <= 0.75)
                m_StartAdjust[k] += platform::Int(platform::Rnd() * 25);
        }
        m_StartAdjust[k] += g_CarProfileB[k] * 30;
        // A start speed of 120 with an adjustment of 37 scores 12037; the clamp keeps any score
        // inside int16_t so it cannot wrap.
        g_CarSpeed[k] = static_cast<int16_t>(
            std::clamp<double>(platform::Int(g_CarStartSpeed[k] * 100.0 + m_StartAdjust[k]), -32768, 32767));
    }
    // Every car stands on lap 0 at space 0, so the running order comes down to the scores.
    SortRunningOrder();
    // Lap 0's order is copied for every position up to kMaxCars, not only for the cars in the
    // race.
    for (int p = 1; p <= vdata::kMaxCars; ++p)
        g_LapOrder[0][p] = g_RunningOrder[p];
    for (int k = 1; k <= cars; ++k)
        g_CarSpeed[k] = 0;
    // The sort put the board up while the scores stood in for speeds: it shows the grid without them.
    View().RefreshLeaderBoard();
    FillStartSpeedGrid();
}

void frmQualifyingStartSpeed::Command1_Click() { platform::Unload<frmQualifyingStartSpeed>(); }

void frmQualifyingStartSpeed::FillStartSpeedGrid()
{
    // Each car's adjustment goes to the grid as text with one decimal.
    FillStartingGrid(*fgSSQual, [this](int car) { return platform::FormatFixed(m_StartAdjust[car], 1); });
}

void ShowQualifyingStartSpeed()
{
    platform::Dialogs().RunModal(platform::Form<frmQualifyingStartSpeed>());
    platform::Unload<frmQualifyingStartSpeed>();
}
