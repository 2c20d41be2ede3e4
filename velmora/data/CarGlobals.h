/*
 * Holds each car's set-up and race state as program-wide arrays, one PerCar array per quantity, so
 * a car's values share one index across all of them. Every one is declared through VT_GLOBAL with
 * no start value, so ResetGlobals sets numbers to zero, flags to false and names to empty text.
 * Set-up values come first, then race state.
 */
#pragma once

#include "velmora/data/GlobalsCore.h"

// Per-car set-up and race state; every array is indexed by car 0..40, entry 0 standing for no car.
using vdata::PerCar;

// Set-up values.
VT_GLOBAL(PerCar<int16_t>, g_CarStartSpeed);
VT_GLOBAL(PerCar<int16_t>, g_CarAccel);
VT_GLOBAL(PerCar<int16_t>, g_CarDecel);
VT_GLOBAL(PerCar<int16_t>, g_CarTopSpeed);
VT_GLOBAL(PerCar<int16_t>, g_CarWearPerLap);
VT_GLOBAL(PerCar<int16_t>, g_CarDRM);
VT_GLOBAL(PerCar<bool>, g_CarIsComputer);
VT_GLOBAL(PerCar<int16_t>, g_CarLapProfile);
VT_GLOBAL(PerCar<int16_t>, g_CarRaceProfile);
// The six risks are percentages of a table roll; as RaceBounds.h notes, one above 100 acts as 100.
VT_GLOBAL(PerCar<int16_t>, g_RiskStartSpeed);
VT_GLOBAL(PerCar<int16_t>, g_RiskCornering);
VT_GLOBAL(PerCar<int16_t>, g_RiskDecel);
VT_GLOBAL(PerCar<int16_t>, g_RiskCollisionAvoid);
VT_GLOBAL(PerCar<int16_t>, g_RiskAccel);
VT_GLOBAL(PerCar<int16_t>, g_RiskTopSpeed);
VT_GLOBAL(PerCar<int16_t>, g_CarPitStrategy);
VT_GLOBAL(PerCar<double>, g_CarProfileA);
VT_GLOBAL(PerCar<double>, g_CarProfileB);
VT_GLOBAL(PerCar<QString>, g_DriverName);
VT_GLOBAL(PerCar<QString>, g_CarTeam);
VT_GLOBAL(PerCar<QString>, g_CarGraphic);
// A second set of the six set-up quantities above, start speed through DRM, held under their own
// names.
VT_GLOBAL(PerCar<int16_t>, g_CarBaseStart);
VT_GLOBAL(PerCar<int16_t>, g_CarBaseAccel);
VT_GLOBAL(PerCar<int16_t>, g_CarBaseDecel);
VT_GLOBAL(PerCar<int16_t>, g_CarBaseTopSpeed);
VT_GLOBAL(PerCar<int16_t>, g_CarBaseWearPerLap);
VT_GLOBAL(PerCar<int16_t>, g_CarBaseDRM);

// Race state.
VT_GLOBAL(PerCar<int16_t>, g_CarLane);
VT_GLOBAL(PerCar<int16_t>, g_CarSpace);
VT_GLOBAL(PerCar<int16_t>, g_CarLap);
VT_GLOBAL(PerCar<int16_t>, g_CarSpeed);
VT_GLOBAL(PerCar<int16_t>, g_CarPrevSpeed);
VT_GLOBAL(PerCar<int16_t>, g_CarSpeedMoved);
VT_GLOBAL(PerCar<int16_t>, g_CarStatus);  // 0 running, 1 spun, 2 out of the race, 5 stalled
VT_GLOBAL(PerCar<bool>, g_CarOutOfRace);
VT_GLOBAL(PerCar<int16_t>, g_CarWearsLeft);
VT_GLOBAL(PerCar<int16_t>, g_CarStintLaps);
VT_GLOBAL(PerCar<int16_t>, g_CarStintLapsLeft);
VT_GLOBAL(PerCar<bool>, g_CarEngineDamage);
VT_GLOBAL(PerCar<bool>, g_CarBrakeDamage);
VT_GLOBAL(PerCar<bool>, g_CarInPit);
VT_GLOBAL(PerCar<bool>, g_CarRainTyres);
VT_GLOBAL(PerCar<int16_t>, g_CarApexCurve);
VT_GLOBAL(PerCar<int16_t>, g_CarApexLimit);
VT_GLOBAL(PerCar<int16_t>, g_CarApexEntrySpeed);
VT_GLOBAL(PerCar<bool>, g_CarApexEntered);
VT_GLOBAL(PerCar<bool>, g_CarApexBonusUsed);
VT_GLOBAL(PerCar<int16_t>, g_CarCornerCheckMark);
VT_GLOBAL(PerCar<int16_t>, g_CarCornerLimitHeld);   // MPH limit held through a corner
VT_GLOBAL(PerCar<int16_t>, g_CarCornerExcessPaid);  // MPH of corner excess already charged
VT_GLOBAL(PerCar<int16_t>, g_CarSlipTarget);
VT_GLOBAL(PerCar<double>, g_CarLapTurns);
VT_GLOBAL(PerCar<double>, g_CarMoves);
// At 100 laps of 600 spaces a car can reach 60,000 spaces, past the int16_t limit of 32,767, so
// this is the file's only 32-bit counter.
VT_GLOBAL(PerCar<int32_t>, g_CarProgress);  // race distance in spaces; 100 laps x 600 spaces needs 32 bits
VT_GLOBAL(PerCar<double>, g_CarAvgSpeed);
VT_GLOBAL(PerCar<int16_t>, g_CarAvgSpeedTurns);
VT_GLOBAL(PerCar<bool>, g_CarSpeedReceived);
// A flag of its own beside g_CarIsComputer; a reset clears both to false.
VT_GLOBAL(PerCar<bool>, g_CarIsComputerAtStart);
