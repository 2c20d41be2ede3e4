#pragma once

#include <QString>
#include <cstdint>

// The race turn loop on the engine alone. The race window's turn loop runs the same steps: it calls
// RaceTurnLoop, which lets every computer car act and returns when a person must act; after the person's
// action the window calls CarActionDone and then RaceTurnLoop again.

enum class TurnLoopResult {
    PersonToAct,  // g_CurrentCar, driven by a person and prepared (PrepareCarAction), has a speed to choose
                  // (g_SpeedPhase) or a move to steer
    RaceOver,     // g_RaceOver is set (or the player asked to end the race)
    CycleLimit,   // the cycle limit given to RaceTurnLoop was reached
    Busy,         // the loop is already running further up the stack; nothing was done
};

// Starts the turns of a race at its first speed phase, with the car at running position 1.
void BeginRaceTurns();
// What the loop does before a car acts (a person's car too): the corner limits for its tyres and, in the
// movement phase, one more turn and move counted for it.
void PrepareCarAction(int16_t car);
// A computer car's move in the movement phase: the speed check of its planned speed, then DriveAI.
void RunComputerMove(int16_t car);
// Passes the turn on after a car's action; at the end of a speed phase the computer cars' speeds are planned
// and the running order re-sorted, and after a movement phase the next speed phase begins.
void CarActionDone();
// Runs the turn loop until a person must act or the race is over; maxCycles < 0: no limit. Each car's action
// yields once to pending window events.
TurnLoopResult RaceTurnLoop(int maxCycles = -1);

// A computer-only race from what is loaded (track, cars, result tables): `cars` cars (the loaded cars
// repeated when fewer were loaded), every one computer-driven, over `laps` laps with the pit-lane rules in
// force, on a two-column grid behind the line. Returns false when no track is loaded or cars is outside 1..40.
bool PrepareComputerRace(int16_t cars, int16_t laps);
// Loads a track, a car file and a result-table file for PrepareComputerRace; an empty car or table file means the
// program folder's "Default.crs" or "Default.rst" (programFolder ends with "/"). False when one of them could not
// be read.
bool LoadComputerRaceFiles(const QString& programFolder, const QString& trackFile, const QString& carFile = {},
                           const QString& tableFile = {});
