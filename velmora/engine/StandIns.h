#pragma once

#include <QString>
#include <cstdint>

#include "velmora/data/GlobalsCore.h"

// Least stand-ins for services the engine calls whose owners are not built yet. Each keeps the name and
// arguments its owner will have; the owner's real one replaces it.

// Option "-- AI Load Optimum Setup --" of the settings file (owner: the settings module of the main window).
VT_GLOBAL(bool, g_LoadOptimumSetup, false);

// Applies the track's optimum set-ups to the computer cars (owner: the race and car set-up module).
void LoadOptimumSetup(QString& trackFile, int16_t a, int16_t b);

// main window: rule "Allow Acceleration from curve exit".
VT_GLOBAL(bool, g_AccelFromExitSpace, false);
// main window: rule "Prevent Lane Change In Turn".
VT_GLOBAL(bool, g_NoLaneChangeInCurves, false);
// main window: the next activation shows the single-lap qualifying dialog / the season display.
VT_GLOBAL(bool, g_ShowQualifyingLap, false);
VT_GLOBAL(bool, g_ShowSeasonDisplay, false);

// result tables: MPH over a corner or pit-entry limit, handed to the cornering rule.
VT_GLOBAL(int16_t, g_CornerExcess, 0);
// result tables: deceleration or collision-avoidance excess, MPH.
VT_GLOBAL(int16_t, g_CAExcess, 0);
// result tables: start-speed or acceleration excess (only whether it is above 0 matters).
VT_GLOBAL(int16_t, g_AccelExcess, 0);
// result tables: MPH over the turn's top speed.
VT_GLOBAL(int16_t, g_TopSpeedExcess, 0);

// result tables: cornering rule; only records the excess as paid.
void ApplyCorneringTable();
// result tables: collision-avoidance rule; rolls nothing and leaves g_CAExcess as it is.
void ApplyCollisionAvoidanceTable();
// result tables: deceleration rule; rolls nothing and ends with g_CAExcess = 0.
void ApplyDecelerationTable();
// result tables: acceleration / top-speed roll; rolls nothing and ends with both excesses = 0.
void RollAccelerationTable();
// result tables: start-speed roll; rolls nothing and ends with both excesses = 0.
void RollStartSpeedTable();
// result tables: weather roll during the race; rolls nothing.
void RollWeatherCycle();

// race state files: hands the turn to the online players (a method of the main window).
void SaveTIP();
// race state files: moves single-lap qualifying on to its next slot.
void IncrementQualifyingCount();
