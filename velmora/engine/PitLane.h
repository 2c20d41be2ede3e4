#pragma once

#include <cstdint>

// The pit lane, worked at the end of every movement phase: rows count down; a car whose wait is over is
// served (wear, stint plan, tyres, repairs) and put back on the track at or behind the pit exit at 60 MPH.
void ProcessPitLane();
// blocked: a car leaving the pit on (lane, space) would hem in a car on the space behind, or leave fewer than
// two open lanes there. The car is not used.
void CheckPitReleaseBlocked(int16_t& car, int16_t& lane, int16_t& space, bool& blocked);
