#pragma once

#include <QString>
#include <cstdint>

#include "velmora/data/Globals.h"

// Least stand-ins for services the engine calls whose owners are not built yet. Each keeps the name and
// arguments its owner will have; the owner's real one replaces it.

// Applies the track's recommended set-ups to the cars (arguments: no variation, vary human cars too). Built
// by the car set-up module (velmora/setup/modOptimumSetup.cpp), which sits above the engine.
void LoadOptimumSetup(QString& trackFile, int16_t noRandomize, int16_t includeHumans);

// Race state files (defined in velmora/racefiles): writes this player's saved turn file in online play.
void SaveTIP();
// Race state files: moves single-lap qualifying on to its next slot.
void IncrementQualifyingCount();
