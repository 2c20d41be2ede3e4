#pragma once

// One step of g_CurrentCar's move, and the corner rules applied after it.

// Steps to lane + 1 / lane - 1 / straight on, passing null spaces, counting a lap at the line, spending
// one space; a step onto a taken cell is refused but still spends the space. Then the corner rules and
// the end-of-move test run.
void MoveLeft();
void MoveRight();
void MoveStraight();
// Apex-line state of the car at its new cell; charges a cornering roll when it leaves a line after using
// the apex bonus.
void StepCarOneSpace();
// Compares the move's speed with the corner limit of the new cell and charges the excess once per corner.
void CheckCornerSpeed();
// g_LaneBlockedAhead: the lane the car is changing into runs out ahead in this corner.
void CheckLaneBlocked();
// Places g_CurrentCar's picture and moves its entry in the occupancy grid from the from cell to its cell.
void DrawCurrentCar();
