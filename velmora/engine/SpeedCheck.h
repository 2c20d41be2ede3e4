#pragma once

#include <cstdint>

// Checks of a chosen speed against the car's set-up, the early end of a move, and the speed panel's
// look-ahead.

// Tests g_MoveSpeed of g_CurrentCar once per choice (until g_SpeedChecked is cleared) against its start
// speed or acceleration, top speed and deceleration, and hands each excess to its table.
void CheckSpeedChange();
// Ends the move of g_CurrentCar now: the speed not used is charged as a collision-avoidance excess, or
// simply lost by a car shown the blue flag.
void EndMoveEarly();
// ok: the car may accelerate from where it stands (off a corner, or with acceleration from the exit allowed).
void CanAccelerateHere(int16_t car, bool& ok);
// The spaces to the next corner ahead of the car (1000 when that came out negative) and the speed it
// may be taken at (0 when no corner lies within 31 spaces).
void ScanLanesAhead(int16_t& spaces, int16_t& limit, int16_t car);
