#pragma once

#include <QString>
#include <cstdint>

#include "velmora/tables/TableDialogs.h"

// The board game's dice and result tables: the roller, the outcome of a roll on a car, the rules that
// charge a car for going faster than a limit, the dice tables, the weather and the pit entry.
// Every rule acts on g_CurrentCar and leaves a car that is out of the race alone.

// Dice. Throws `count` (1..3) six-sided dice into `result`, or takes the total from the player when manual
// dice are on and the current car is human-driven or `alwaysManual` is set (the weather rolls). A count
// outside 1..3 throws nothing and leaves `result` as it was.
void RollDice(int16_t count, int16_t& result, bool alwaysManual);

// A computer car's choice of the risky option: True when Rnd x 100 <= its risk percentage for
// "SS", "D", "A", "T", "C" or "CA"; a percentage of 0 never takes the risk.
void DecideAIRisk(bool& takeRisk, int16_t car, const QString& tableCode);

// The one place a rule changes a car: wear (0..3), spin, crash, damage, stall. tableCode names the table in
// the spin and crash highlights ("SS" for an engine stalled out of the race, " " when none applies).
// While the computer plans, an outcome only costs wear (5 for a spin or crash).
void ApplyTableResult(int16_t car, int16_t wear, bool spin, bool crash, bool brakeDamage, bool engineAccDamage,
                      bool engineTopDamage, bool stall, const QString& tableCode);

// Excess-speed rules: corner (g_CornerExcess), pit entry (g_CornerExcess, then the car enters the pit lane),
// collision avoidance (g_CAExcess) and braking too hard (g_CAExcess, cleared afterwards).
void ApplyCorneringTable();
void ApplyPitEntryTable();
void ApplyCollisionAvoidanceTable();
void ApplyDecelerationTable();

// Rolls the chance table `count` times (the test-brakes table once) and sets count to 0; pass
// g_WearShortfall to settle the wear a car could not pay.
void RollChanceTimes(int16_t& count);
void RollTestBrakesTimes(int16_t& count);

// The dice tables of the current car.
void RollStartSpeedTable();
void RollAccelerationTable();
void RollTestBrakesTable();
void RollChanceTable();
void RollCollisionTable();
void RollSpinDamageTable();
// The table procedure of a dice dialog.
void RollTable(DiceTable table);

// Weather: the roll before the start, a roll during the race, and the track condition and pictures that
// follow from g_WeatherValue.
void RollWeatherStart();
void RollWeatherCycle();
void ShowWeatherState();

// The text a weather value reads as: "Raining (3)", "Cloudy (5)", "Clear (9)"; empty outside 2..12.
QString WeatherText(int16_t value);

// The penalty an excess is charged as: 20, 40, 60 or 80 MPH (0 for none). An excess between the steps, as a
// wet track's lower limit can give, is charged as the next step up; `top` is the highest step the rule knows,
// and anything above it is charged as that step (collision avoidance: 60, cornering and pit entry: 80).
int ExcessBand(int excess, int top);
