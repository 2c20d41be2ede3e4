#pragma once

// Every shared variable of the game, grouped by concern.
#include "velmora/data/CarGlobals.h"
#include "velmora/data/ProgramGlobals.h"
#include "velmora/data/RaceFileGlobals.h"
#include "velmora/data/RaceGlobals.h"
#include "velmora/data/SettingsGlobals.h"
#include "velmora/data/TableGlobals.h"
#include "velmora/data/TrackGlobals.h"
#include "velmora/data/TurnLoopGlobals.h"

namespace vdata {
// Values that are not a plain zero: run by ResetGlobals after every variable went back to its start.
void InitialiseGlobalDefaults();
}  // namespace vdata
