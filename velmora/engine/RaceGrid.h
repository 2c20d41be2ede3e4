#pragma once

#include <cstdint>

// The starting grid: where the cars stand when a race starts, and what they start it with.

// Stint laps and starting wears of a car on the grid.
void StintAndWears(int16_t car);
// The two grid lanes: pole in the lane where the lane index is lowest after the line; both 0 (single file in
// lane 2) when the lanes after the line say neither.
void GridLanes(int& odd, int& even);
// Sets the cars of running positions 1..g_CarCount down on a two-column grid behind the line, each with its
// stint laps and wears, lap and progress 0. False when the grid cannot hold them all.
bool PlaceRaceGrid();
// The set-up a car starts the race with, kept as its base (what a repair in the pit lane brings it back to),
// and given back to the car once the race is over.
void KeepBaseSetup(int16_t car);
void RestoreBaseSetup(int16_t car);
