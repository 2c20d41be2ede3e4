#pragma once

#include <cstdint>

// The computer cars' speeds for the movement phase, chosen at the end of the speed phase by silent trial moves.

// Every car not in the pit lane gets its g_CarSpeed for the movement phase: a computer car the speed planned
// for it, a person's car the speed its player chose, a car out of the race 0. The race state is put back as
// it was (positions, laps, wears, statuses but stalled ones, the occupancy grid, the current car). Every roll
// the planning makes comes from the random side stream, so a person's later rolls are the same whatever the
// planning tried.
void PlanAISpeeds();

// The wear a computer car may spend this turn (0, 1 or 2) by its wears left, the laps they must last and its
// lap and race profiles.
float AIWearAllowance(int16_t car);

// The corrections of a planned speed v for `car`: caps for a spun or stalled car and for a car in a corner,
// the acceleration and top-speed risks, braking for the corners ahead and for the pit entrance. highIndex is
// the car's rated highest speed index, allowance its wear allowance, bonus its slipstream bonus (spaces).
// Only ever lowers v.
void CorrectAISpeed(int16_t car, int& v, int highIndex, float allowance, int bonus);
