#include "velmora/engine/RaceView.h"

namespace {
NullRaceView g_nullView;
RaceView* g_view = &g_nullView;
}  // namespace

RaceView& View() { return *g_view; }

void SetRaceView(RaceView* view) { g_view = view ? view : &g_nullView; }
