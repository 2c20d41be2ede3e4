#include "velmora/engine/RaceView.h"

#include "platform/Timing.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RunningOrder.h"
#include "velmora/tables/modResultTables.h"

namespace {
NullRaceView g_nullView;
RaceView* g_view = &g_nullView;
}  // namespace

RaceView& View() { return *g_view; }

void SetRaceView(RaceView* view)
{
    // g_view never holds nullptr, so View() can always be dereferenced.
    g_view = view ? view : &g_nullView;
    // The highlight log is handed the same pointer, nullptr included.
    SetHighlightLog(view);
}

void PlayRaceDialog(RaceDialog dialog)
{
    switch (dialog) {
    case RaceDialog::Cornering:
        ApplyCorneringTable();
        break;
    case RaceDialog::CollisionAvoidance:
        ApplyCollisionAvoidanceTable();
        break;
    case RaceDialog::Deceleration:
        ApplyDecelerationTable();
        break;
    case RaceDialog::StartSpeed:
        RollStartSpeedTable();
        break;
    case RaceDialog::Acceleration:
        RollAccelerationTable();
        break;
    case RaceDialog::WeatherCycle:
        RollWeatherCycle();
        // Of all the dialogs, only the weather roll also clears a flag here, its due flag.
        g_WeatherRollDue = false;
        break;
    case RaceDialog::PitEntry:
        ApplyPitEntryTable();
        break;
    }
}

void RaceView::ShowRaceDialog(RaceDialog dialog) { PlayRaceDialog(dialog); }

// Without a dialog of its own, the final standings only put the finishers in order.
void RaceView::ShowFinalStandings() { SortOrderByMoves(); }

void RaceView::TurnLoopPass() { platform::DoEvents(); }

void RaceView::NextQualifyingSlot() { ++g_QualIndex; }
