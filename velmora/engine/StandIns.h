#pragma once

#include <QString>
#include <cstdint>

#include "velmora/data/Globals.h"

// Least stand-ins for services the engine calls whose owners are not built yet. Each keeps the name and
// arguments its owner will have; the owner's real one replaces it.

// Applies the track's optimum set-ups to the computer cars (owner: the race and car set-up module).
void LoadOptimumSetup(QString& trackFile, int16_t a, int16_t b);

// Race state files (defined in velmora/racefiles): writes this player's saved turn file in online play.
void SaveTIP();
// Race state files: moves single-lap qualifying on to its next slot.
void IncrementQualifyingCount();
