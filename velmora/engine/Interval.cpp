/*
 * Turns track positions into time gaps and orders the grid by qualifying speed. Each car's
 * distance is its lap and space, plus the null spaces of its own lane just ahead when it is in a
 * corner. The gap in spaces becomes seconds by replaying the leader's recent spaces per turn, at
 * 4.5 seconds a turn.
 */
#include "velmora/engine/Interval.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "velmora/data/Globals.h"
#include "velmora/engine/RaceView.h"
#include "velmora/engine/TrackModel.h"

using namespace track;

namespace {

// Spaces covered, counting each closed cell of the car's own lane just ahead of it in a corner.
double IntervalDistance(int16_t car)
{
    // Lap 3 at space 12 on a 100-space track gives 212.
    double d = (static_cast<double>(g_CarLap[car]) - 1.0) * g_TrackSpaces + g_CarSpace[car];
    const int lane = g_CarLane[car];
    const int space = g_CarSpace[car];
    // A space with a limit of 300 or more is not a corner, so nothing is added.
    if (MaxSpeed(lane, space) >= 300)
        return d;
    const int16_t own = LaneIndex(lane, space);
    bool found = false;
    // The scan stops at the first open straight space, or at an open corner space once a null
    // space has been counted.
    for (int k = 1; k <= 15; ++k) {
        const int t = Wrap(space + k);
        const bool null = IsNull(lane, t);
        if (!null && MaxSpeed(lane, t) > 300)
            break;
        if (!null && MaxSpeed(lane, t) < 300 && found)
            break;
        if (null && LaneIndex(lane, t) == own) {
            d += 1;
            found = true;
        }
    }
    return d;
}

bool IsCar(int c) { return c >= 1 && c <= vdata::kMaxCars; }

}  // namespace

void IntervalBetweenCars(int16_t ahead, int16_t behind, double& seconds)
{
    seconds = 0;
    if (ahead == behind || !IsCar(ahead) || !IsCar(behind))
        return;
    const double da = IntervalDistance(ahead);
    const double db = std::max(0.0, IntervalDistance(behind));
    const double diff = da - db;
    if (diff < 0 || g_LeaderHistoryCount == 0)
        return;
    if (diff > g_TrackSpaces) {
        // On a 100-space track, a difference of 250 gives 100002.
        seconds = std::floor(diff / g_TrackSpaces) + 100000;
        return;
    }
    if (diff == 0)
        return;
    double sum = 0;
    double turns = 0;
    double remaining = diff;
    // Walks back from the newest entry, one turn per entry, until the spaces reach the difference;
    // if they never do, seconds stays 0. A difference of 10 with entries 6 then 8 leaves 4 after
    // the first, giving (4 / 8 + 1) * 4.5 = 6.75.
    for (int i = std::min<int>(g_LeaderHistoryCount, vdata::kMaxLaps); i >= 0; --i) {
        const int h = g_LeaderSpaceHistory[i];
        sum += h;
        if (sum >= diff) {
            seconds = (remaining / h + turns) * 4.5;
            return;
        }
        turns += 1;
        remaining -= h;
    }
}

void SortGridByQualifyingSpeed()
{
    const int n = std::min<int>(g_CarCount, vdata::kMaxCars);
    // The comparison is strict, so equal speeds are never swapped.
    for (int pass = 1; pass <= n; ++pass) {
        for (int i = 1; i <= n - 1; ++i) {
            if (g_QualSpeed[g_RunningOrder[i]] < g_QualSpeed[g_RunningOrder[i + 1]])
                std::swap(g_RunningOrder[i], g_RunningOrder[i + 1]);
        }
    }
    View().RefreshPitLane();
    View().RefreshCarSetup();
    const int p = g_CurrentPosition;
    // Read again after sorting because the car at this position may have changed; an out-of-range
    // position leaves no current car.
    g_CurrentCar = p >= 0 && p <= vdata::kMaxCars ? g_RunningOrder[p] : int16_t{0};
    for (int car = 1; car <= vdata::kMaxCars; ++car)
        g_CarProgress[car] = 0;
    View().RefreshLeaderBoard();
}
