#pragma once

#include <cstdint>

// The time gap between two cars, from how fast the leader has covered ground lately: 0 when there is
// no gap to show, seconds below 100000, or 100000 + whole laps when the cars are more than a lap apart.
void IntervalBetweenCars(int16_t ahead, int16_t behind, double& seconds);
// Puts the grid in order of qualifying speed, fastest first; equal speeds keep their order.
void SortGridByQualifyingSpeed();
