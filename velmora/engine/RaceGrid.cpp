#include "velmora/engine/RaceGrid.h"

#include <algorithm>

#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/TrackModel.h"

// Stint laps and starting wears of a car on the grid.
void StintAndWears(int16_t car)
{
    int stint = g_RaceLaps;
    if (g_PitLaneOpen) {
        stint = g_StartAllotment;
        if (g_CarPitStrategy[car] == 1 && !g_PitRepairOnly && g_PitReplenishment > 0)
            stint = platform::CInt(g_RaceLaps / ((g_RaceLaps - g_StartAllotment) / double(g_PitReplenishment) + 2));
    }
    if (stint < 1)
        stint = g_RaceLaps;
    g_CarStintLaps[car] = g_CarStintLapsLeft[car] = static_cast<int16_t>(stint);
    // The product can pass what 16 bits hold (a large wear factor): counted wide, then held to the most a
    // car can carry.
    const int64_t wears = int64_t{g_CarWearPerLap[car]} * stint * g_TrackWearFactor +
                          platform::CInt(stint * g_CarProfileA[car]);
    g_CarWearsLeft[car] = static_cast<int16_t>(std::clamp<int64_t>(wears, -32768, 32767));
}

// The grid lanes: pole in the lane where the lane index is lowest after the line.
void GridLanes(int& odd, int& even)
{
    odd = even = 0;
    const int l1 = track::LaneIndex(1, 1), l2 = track::LaneIndex(2, 1), l3 = track::LaneIndex(3, 1);
    const bool rises = (l1 != 0 && l1 < l2) || l2 < l3;
    const bool falls = (l3 != 0 && l3 < l2) || (l1 != 0 && l2 < l1);
    const int limit = g_LaneLimit;
    if (limit < 2 || limit > 4 || !(rises || falls))
        return;
    const int low = limit == 4 ? 2 : 1;
    const int high = limit;
    odd = falls ? high : low;
    even = falls ? low : high;
}

bool PlaceRaceGrid()
{
    int odd = 0, even = 0;
    GridLanes(odd, even);
    int column = 1;
    for (int p = 1; p <= g_CarCount; ++p) {
        const int16_t car = g_RunningOrder[p];
        int lane = column == 1 ? odd : even;
        int space = g_TrackSpaces;
        for (;;) {
            // A curve's closed inside lane keeps its lane index on cells that are no road: nobody stands there.
            const bool road = !track::IsNull(lane, space);
            if (track::CarOn(lane, space) == 0 && track::LaneIndex(lane, space) != 0 && road)
                break;
            const bool noSpace = track::LaneIndex(lane, space) == 0;
            // Lane 2 without a space here either: look further back, or the search would stand still.
            if ((noSpace && lane == 2) || track::CarOn(lane, space) != 0 || (!noSpace && !road))
                --space;
            if (noSpace)
                lane = 2;
            if (space < 1)
                return false;  // more cars than the grid can hold
        }
        g_SpaceCar[lane][space] = car;
        g_CarLane[car] = static_cast<int16_t>(lane);
        g_CarSpace[car] = static_cast<int16_t>(space);
        g_CarLap[car] = 0;
        g_CarProgress[car] = 0;
        g_LapWearUsed[0][car] = 0;
        StintAndWears(car);
        column = column == 1 ? 2 : 1;
    }
    return true;
}

void KeepBaseSetup(int16_t car)
{
    g_CarBaseStart[car] = g_CarStartSpeed[car];
    g_CarBaseAccel[car] = g_CarAccel[car];
    g_CarBaseDecel[car] = g_CarDecel[car];
    g_CarBaseTopSpeed[car] = g_CarTopSpeed[car];
    g_CarBaseWearPerLap[car] = g_CarWearPerLap[car];
    g_CarBaseDRM[car] = g_CarDRM[car];
}

void RestoreBaseSetup(int16_t car)
{
    g_CarStartSpeed[car] = g_CarBaseStart[car];
    g_CarAccel[car] = g_CarBaseAccel[car];
    g_CarDecel[car] = g_CarBaseDecel[car];
    g_CarTopSpeed[car] = g_CarBaseTopSpeed[car];
    g_CarWearPerLap[car] = g_CarBaseWearPerLap[car];
    g_CarDRM[car] = g_CarBaseDRM[car];
}
