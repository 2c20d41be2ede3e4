#pragma once

#include <QString>
#include <cstdint>

// Small operations on the shared race state.

// Empties the track arrays at the race end; the track must be loaded again before the next race.
void ClearTrackModel();
// The weather of a race not yet rolled: clear (12, the value the start roll begins from) on a dry track, no
// weather roll due.
void ClearRaceWeather();
// End-of-move test for g_CurrentCar after its remaining moves changed: sets g_MoveFinished.
void CheckMoveFinished();
// fits: the car cannot run into the next corner (read in lane 2) too fast even at full acceleration.
void CheckAccelFitsCorner(int16_t& lane, int16_t& space, int16_t& car, bool& fits);

// Whether a rule for the current car is put to its driver through a dialog: a person drives it and the
// race is not being simulated silently. Otherwise the rule is applied at once.
bool PersonDecides();
// A practice session is running (g_RaceMode "Practice"); asked at every step, so it compares without converting.
bool InPractice();

// The pit-lane panel's text of a service code (0..9), tyres included; empty for any other code.
QString ServiceCodeText(int16_t code);
