#pragma once

// Passing the turn from car to car. Called by the race loop after each car's action; at the end of a phase it
// rolls the weather, serves the pit lane, re-sorts the cars, takes the finishers off the track and shows the
// podium. On return g_CurrentCar / g_CurrentPosition name the car that acts next (g_RoundDone: a phase has
// just ended), or g_RaceOver is set.
void AdvanceToNextCar();
// The start of a car's turn: the track's grip for its tyres; a spun or stalled car starts again from rest, a
// crashed one is taken off the track. False when the car cannot act (no car, or crashed).
bool BeginCarTurn(int16_t car);
// Orders the finishers by race time and shows the first three on the podium; nothing during a simulation or
// before anyone has finished.
void ShowPodium();
