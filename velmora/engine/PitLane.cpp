#include "velmora/engine/PitLane.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/CarSteps.h"
#include "velmora/engine/LapCompletion.h"
#include "velmora/engine/RaceState.h"
#include "velmora/engine/RaceView.h"
#include "velmora/engine/TrackModel.h"

using namespace track;

namespace {

bool IsCar(int c) { return c >= 1 && c <= vdata::kMaxCars; }

int16_t Clamp16(long long v) { return static_cast<int16_t>(std::clamp<long long>(v, SHRT_MIN, SHRT_MAX)); }

bool IsWearCode(int code) { return code == 1 || code == 3 || code == 4 || code == 5 || code == 7 || code == 8; }
bool IsSplashCode(int code) { return code == 4 || code == 8; }
bool IsRepairCode(int code) { return code == 2 || code == 3 || code == 6 || code == 7; }

void ReplenishWear(int16_t car, int code)
{
    const int repl = g_PitReplenishment;
    if (IsWearCode(code)) {
        const int left = g_RaceLaps - g_CarLap[car];
        // Without replenishment there are no stints to divide the laps into.
        const int n = repl != 0 ? platform::CInt(static_cast<double>(left) / repl + 0.49) : 0;
        const int stint = (n == 0 ? left : static_cast<int>(platform::Int(static_cast<double>(left) / n))) + 1;
        g_CarStintLaps[car] = Clamp16(stint);
        g_CarStintLapsLeft[car] = g_CarStintLaps[car];
        long long wears = g_CarWearsLeft[car];
        const long long perLap = g_CarWearPerLap[car];
        if (IsSplashCode(code))
            wears = platform::CLng(static_cast<double>(wears) + perLap * repl * 0.5);
        else
            wears += perLap * repl;
        wears = std::min(wears, perLap * std::max<int>(g_StartAllotment, repl));
        g_CarWearsLeft[car] = Clamp16(wears);
    }
    // The driver's own bonus comes after the cap.
    g_CarWearsLeft[car] = Clamp16(g_CarWearsLeft[car] + platform::CLng(repl * g_CarProfileA[car]));
}

void Serve(int16_t car, int code)
{
    if (!g_PitRepairOnly)
        ReplenishWear(car, code);
    if (g_WeatherOn)
        g_CarRainTyres[car] = code >= 5;
    if (IsRepairCode(code)) {
        g_CarEngineDamage[car] = false;
        g_CarBrakeDamage[car] = false;
        g_CarAccel[car] = g_CarBaseAccel[car];
        g_CarDecel[car] = g_CarBaseDecel[car];
        g_CarTopSpeed[car] = g_CarBaseTopSpeed[car];
    }
}

// The first cell at or behind the pit exit where the car can join: a real space, free, hemming in no one.
// The search goes back at most one lap; false when no cell of the lap will do.
bool FindReleaseCell(int16_t car, int16_t& lane, int16_t& space)
{
    const int from = g_PitExitLane;
    const int to = g_PitExitFirstLane;
    const int step = from >= to ? -1 : 1;
    int s = g_PitExitSpace;
    for (int tried = 0; tried < std::max<int>(g_TrackSpaces, 1); ++tried) {
        for (int l = from;; l += step) {
            int16_t cl = static_cast<int16_t>(l);
            int16_t cs = static_cast<int16_t>(s);
            bool blocked = false;
            CheckPitReleaseBlocked(car, cl, cs, blocked);
            if (!blocked && CarOn(l, s) == 0 && LaneIndex(l, s) != 0 && !IsNull(l, s)) {
                lane = cl;
                space = cs;
                return true;
            }
            if (l == to || l < 0 || l > vdata::kMaxLanes)
                break;
        }
        s = s - 1 < 1 ? g_TrackSpaces : s - 1;
    }
    return false;
}

void Release(int r, int16_t car, int16_t lane, int16_t space)
{
    g_SpaceCar[lane][space] = car;
    g_CarLane[car] = lane;
    g_CarSpace[car] = space;
    g_CarInPit[car] = false;
    g_CarSpeed[car] = 60;
    g_CarPrevSpeed[car] = 60;
    g_MoveFromSpace = 0;
    g_MoveFromLane = 0;
    const int16_t former = g_CurrentCar;
    g_CurrentCar = car;
    DrawCurrentCar();
    View().SetCarVisible(car, true);
    g_PitTable[r][0] = 0;
    g_PitTable[r][1] = 0;
    // A pit lane that spans the line completes the lap of a car released before it.
    if (g_PitEntrySpace > g_PitExitSpace && space <= g_PitExitSpace)
        RecordLapCompletion();
    CheckMoveFinished();
    g_CurrentCar = former;
    g_PitCarCount = static_cast<int16_t>(std::max(0, g_PitCarCount - 1));
}

// Moves the rows that still hold a car up to rows 1, 2, ... in their order.
void CloseGaps()
{
    int next = 1;
    for (int r = 1; r <= vdata::kMaxCars; ++r) {
        if (g_PitTable[r][0] == 0)
            continue;
        if (r != next) {
            for (int f = 0; f <= 2; ++f) {
                g_PitTable[next][f] = g_PitTable[r][f];
                g_PitTable[r][f] = 0;
            }
        }
        ++next;
    }
}

}  // namespace

void ProcessPitLane()
{
    bool anyInPit = false;
    for (int car = 1; car <= vdata::kMaxCars; ++car) {
        if (g_CarInPit[car]) {
            g_CarApexCurve[car] = 0;
            anyInPit = true;
        }
    }
    if (!anyInPit) {
        g_PitCarCount = 0;
        return;
    }
    for (int r = 1; r <= vdata::kMaxCars; ++r) {
        auto& row = g_PitTable[r];
        const int16_t car = row[0];
        if (row[1] == 1 && IsCar(car) && g_CarStatus[car] != 2) {
            // A car with nowhere to join waits, unserved, for the next phase end.
            int16_t lane = 0;
            int16_t space = 0;
            if (FindReleaseCell(car, lane, space)) {
                Serve(car, row[2]);
                Release(r, car, lane, space);
            }
        } else if (row[1] > 1) {
            --row[1];
            CheckMoveFinished();
        }
    }
    CloseGaps();
}

void CheckPitReleaseBlocked(int16_t& car, int16_t& lane, int16_t& space, bool& blocked)
{
    (void)car;
    blocked = false;
    const auto open = [&](int l) { return LaneIndex(l, space) != 0 && CarOn(l, space) == 0; };
    const int p = space == 1 ? g_TrackSpaces : space - 1;
    for (int l = 1; l <= vdata::kMaxLanes; ++l) {
        if (CarOn(l, p) == 0)
            continue;
        // The car behind needs an open lane ahead among its neighbours, the candidate lane not counting.
        const std::initializer_list<int> outer = {2, 1};
        const std::initializer_list<int> inner = {4, 5};
        const std::initializer_list<int> middle = {l + 1, l, l - 1};
        const auto& neighbours = l == 1 ? outer : (l == 5 ? inner : middle);
        bool way = false;
        for (int n : neighbours)
            way = way || (n != lane && open(n));
        if (!way) {
            blocked = true;
            return;
        }
    }
    int openLanes = 0;
    for (int l = 1; l <= vdata::kMaxLanes; ++l)
        openLanes += open(l) ? 1 : 0;
    if (openLanes < 2)
        blocked = true;
}
