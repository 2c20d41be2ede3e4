#pragma once

#include <cstdint>

// Which of the three steps (straight on, left to lane + 1, right to lane - 1) g_CurrentCar may take next.

// Sets g_CanLeft, g_CanRight, g_CanStraight, g_LeftLane and g_RightLane from the track, the occupancy grid
// and the blue-flag, lane-change-in-turn and computer lane-preference rules; shows or hides the blue flag.
void ComputeLegalMoves();
// Whether g_CurrentCar has any step at all from its cell, as ComputeLegalMoves would find; it leaves the step
// flags, the side lanes and the shift letters alone, so a look-ahead can ask for cells the car is not yet on.
bool AnyLegalStep();
// g_LaneShiftLetter / g_NextLaneShiftLetter: the side toward which the lane index falls at the car's space
// and at the next space of its lane ("R", "L", or " " off a corner).
void SetLaneChangeLetters();
// found (True = -1): a car on a lower lap stands within 16 spaces behind where the move ends.
void CheckLappedCarAtMoveEnd(int16_t& car, int16_t& spaces, int16_t& found);
