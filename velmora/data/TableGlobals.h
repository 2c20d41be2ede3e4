#pragma once

#include "velmora/data/GlobalsCore.h"

// Result rows: each row is (dice for the first row of a table, lowest roll, highest roll). The nineteen
// rows come in a fixed order: start speed 2, acceleration/top speed 2, test brakes 2, chance 3,
// collision 3, spin damage 4, weather 3.
inline constexpr int kResultRowCount = 19;
using ResultRow = std::array<int16_t, 3>;
using ResultRows = std::array<ResultRow, kResultRowCount>;
VT_GLOBAL(ResultRows, g_ResultRow);

// Each row by its own name; element 0 of a table's first row is the table's dice count.
inline ResultRow& g_ResultRowStartSafe = g_ResultRow[0];
inline ResultRow& g_ResultRowStartStall = g_ResultRow[1];
inline ResultRow& g_ResultRowAccelSafe = g_ResultRow[2];
inline ResultRow& g_ResultRowAccelEngineDamage = g_ResultRow[3];
inline ResultRow& g_ResultRowBrakesSafe = g_ResultRow[4];
inline ResultRow& g_ResultRowBrakesFail = g_ResultRow[5];
inline ResultRow& g_ResultRowChanceSafe = g_ResultRow[6];
inline ResultRow& g_ResultRowChanceSpin = g_ResultRow[7];
inline ResultRow& g_ResultRowChanceCrash = g_ResultRow[8];
inline ResultRow& g_ResultRowCollisionSafe = g_ResultRow[9];
inline ResultRow& g_ResultRowCollisionSpin = g_ResultRow[10];
inline ResultRow& g_ResultRowCollisionCrash = g_ResultRow[11];
inline ResultRow& g_ResultRowSpinNoDamage = g_ResultRow[12];
inline ResultRow& g_ResultRowSpinEngineAccel = g_ResultRow[13];
inline ResultRow& g_ResultRowSpinBrake = g_ResultRow[14];
inline ResultRow& g_ResultRowSpinEngineTop = g_ResultRow[15];
inline ResultRow& g_ResultRowWeatherRain = g_ResultRow[16];
inline ResultRow& g_ResultRowWeatherCloudy = g_ResultRow[17];
inline ResultRow& g_ResultRowWeatherClear = g_ResultRow[18];

// The last roll: the dice total of a car or weather table, the die of the spin-damage table, and the
// modified, clamped roll matched against the rows.
VT_GLOBAL(int16_t, g_DiceTotal, 0);
VT_GLOBAL(int16_t, g_Die1, 0);
VT_GLOBAL(int16_t, g_TableRoll, 0);

// Dice entered by hand (the option g_ManualDiceEntry is a setting): the dice count the entry window
// offers, and the total entered.
VT_GLOBAL(int16_t, g_ManualDiceCount, 0);
VT_GLOBAL(int16_t, g_ManualDiceResult, 0);

// The computer driver's answer to the last risk offered.
VT_GLOBAL(bool, g_AIRiskFlag, false);

// Wear the last table outcome could not charge; the excess rules roll the chance table this many times.
VT_GLOBAL(int16_t, g_WearShortfall, 0);

// MPH over a limit, set by the engine just before the rule that charges it.
VT_GLOBAL(int16_t, g_CornerExcess, 0);    // corner or pit-entry limit
VT_GLOBAL(int16_t, g_CAExcess, 0);        // collision avoidance, or braking below the lowest speed
VT_GLOBAL(int16_t, g_AccelExcess, 0);     // start speed or acceleration allowance
VT_GLOBAL(int16_t, g_TopSpeedExcess, 0);  // the turn's speed ceiling

// Weather value before the last change (2 rain .. 12 clear).
VT_GLOBAL(int16_t, g_WeatherValuePrev, 0);

// Pit service chosen for the car entering the pit lane.
VT_GLOBAL(bool, g_PitChoiceWear, false);
VT_GLOBAL(bool, g_PitChoiceRepair, false);
VT_GLOBAL(bool, g_PitChoiceWearRepair, false);
VT_GLOBAL(bool, g_PitChoiceSplashGo, false);
VT_GLOBAL(bool, g_PitDryTyres, true);

