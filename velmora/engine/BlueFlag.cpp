/*
 * Decides whether a car about to move must make way for a car at least a lap ahead, and how far it
 * then holds back. FindMoveEnd gives the move's end space and the null cells it skips.
 * CheckBlueFlag scans back from that end for a lapping car close enough to reach it, and records
 * that car in g_SpaceOccupantTmp. GetBlueFlagSpacesLost must run after it, because it reads that
 * record to choose where the car stops.
 */
#include "velmora/engine/BlueFlag.h"

#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/TrackModel.h"

using namespace track;

MoveEnd FindMoveEnd(int16_t car, int moves)
{
    MoveEnd end;
    const int spaces = g_TrackSpaces;
    const int own = g_CarSpace[car];
    // Example: 100 spaces, car on 98, 5 moves: target 103 becomes 3 with wrapped 1, and the null
    // count then looks at 2, 1, 100 and 99 and stops at 98.
    end.target = own + moves;
    if (end.target > spaces) {
        end.target -= spaces;
        end.wrapped = 1;
    }
    for (int i = 1; i <= moves + 2; ++i) {
        int s = end.target - i;
        if (s < 1)
            s += spaces;
        if (s == own)
            break;
        for (int lane = 1; lane <= vdata::kMaxLanes; ++lane) {
            if (LaneIndex(lane, s) == 1 && IsNull(lane, s))
                ++end.nulls;
        }
    }
    return end;
}

void CheckBlueFlag(int16_t car, int16_t moves, int16_t& flagged)
{
    flagged = 0;
    g_SpaceOccupantTmp = 0;
    int limit = 999;
    const int spaces = g_TrackSpaces;
    const MoveEnd end = FindMoveEnd(car, moves);
    int wrapped = end.wrapped;
    const int target = end.target;
    const int nulls = end.nulls;

    const int target2 = target + nulls;
    for (int i = 0; i <= 15; ++i) {
        int s = target2 - i;
        if (s < 1) {
            s += spaces;
            wrapped = 0;
        }
        // Space numbers past the end of the lap hold no car and no lane: nothing to find there.
        if (s > spaces)
            continue;
        for (int lane = 1; lane <= vdata::kMaxLanes; ++lane) {
            const int16_t cornerLimit = MaxSpeed(lane, s);
            if (LaneIndex(lane, s) == 2 && cornerLimit > 0 && cornerLimit < limit)
                limit = cornerLimit;
            const int16_t other = CarOn(lane, s);
            if (other < 1 || other > vdata::kMaxCars)
                continue;
            if (limit == 999)
                limit = g_CarSpeed[other] + 20;
            // Example: limit 120, no nulls, a lapping car found on space 50: reach is 160 / 20 +
            // 50 = 58, so a target of 55 lies within it.
            const int reach = platform::CLng((limit + 40) / 20.0 + nulls + s);
            if (g_CarLap[car] > 0 && g_CarLap[other] > g_CarLap[car] + wrapped && target2 <= reach) {
                flagged = -1;
                g_SpaceOccupantTmp = other;
                return;
            }
        }
    }
}

void GetBlueFlagSpacesLost(int16_t car, int16_t moves, int16_t& lost)
{
    lost = 0;
    if (g_SpaceOccupantTmp == 0)
        return;
    for (int m = moves; m >= 1; --m) {
        const int t = Wrap(g_CarSpace[car] + m);
        int open = 0;
        for (int lane = 1; lane <= vdata::kMaxLanes; ++lane) {
            const int16_t li = LaneIndex(lane, t);
            if (li >= 1 && li <= 4 && CarOn(lane, t) == 0 && !IsNull(lane, t))
                ++open;
        }
        // Example: 6 moves, and the first space from the far end with two free lanes is 4 ahead:
        // the car gives up 2 spaces.
        if (open >= 2) {
            lost = static_cast<int16_t>(moves - m);
            return;
        }
    }
    // Nowhere to give way: the car drives on. Standing still instead would block the lane it holds for good,
    // and the car lapping it could never pass.
}
