#pragma once

#include <cstdint>

// The blue flag: a car about to be lapped lets the faster car through.

// Where a move of `moves` spaces from the car's space ends (brought into the lap; wrapped = 1 when it crosses
// the line), and how many null cells of lane index 1 it passes without using them.
struct MoveEnd {
    int target = 0;
    int wrapped = 0;
    int nulls = 0;
};
MoveEnd FindMoveEnd(int16_t car, int moves);

// flagged: a car at least a lap ahead is close enough behind the target space of this move to reach it;
// g_SpaceOccupantTmp names that car (0 when none).
void CheckBlueFlag(int16_t car, int16_t moves, int16_t& flagged);
// The spaces the flagged car gives up: it stops at the furthest space of its move where two lanes are
// free for the faster car; the whole move when there is none.
void GetBlueFlagSpacesLost(int16_t car, int16_t moves, int16_t& lost);
