/*
 * Keeps g_RunningOrder and g_FinishOrder sorted and works out the race distances they are sorted
 * by. Each running-order sort measures every running car once into a Distances table and then
 * bubble-sorts positions 1..(cars not yet finished), so a car's distance is not measured again
 * during the passes. The finish order is sorted by g_CarMoves. Lead changes are posted while
 * sorting. The laps-down text compares two distances that count a corner's closed cells more
 * simply than RaceDistance does.
 */
#include "velmora/engine/RunningOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "velmora/data/Globals.h"
#include "velmora/engine/LapCompletion.h"
#include "velmora/engine/RaceView.h"
#include "velmora/engine/TrackModel.h"

using namespace track;

namespace {

// An empty running position never moves in front of a car, not even one still on the grid.
constexpr double kEmptyPosition = -std::numeric_limits<double>::max();

bool IsCar(int c) { return c >= 1 && c <= vdata::kMaxCars; }

// Cars still running: the field minus the finishers, held to 0..kMaxCars.
int RunningCount() { return std::clamp(g_CarCount - g_FinishedCars, 0, vdata::kMaxCars); }

double BaseDistance(int16_t car)
{
    // Lap 3, space 12 on a 200-space track gives 2 * 200 + 12 = 412; a grid car on lap 0, space
    // 190, gives -10.
    return (static_cast<double>(g_CarLap[car]) - 1.0) * g_TrackSpaces + g_CarSpace[car];
}

struct Distances {
    // Indexed by car number; slot 0 is never filled.
    std::array<double, vdata::kMaxCars + 1> of{};
    std::array<bool, vdata::kMaxCars + 1> running{};
    // A position holding no car (0) reads as kEmptyPosition.
    double operator()(int car) const { return IsCar(car) ? of[car] : kEmptyPosition; }
};

Distances MeasureRunningCars()
{
    Distances d;
    // Only the cars in positions 1..n are measured; any other car keeps distance 0 and running
    // false.
    const int n = RunningCount();
    for (int p = 1; p <= n; ++p) {
        const int car = g_RunningOrder[p];
        if (IsCar(car)) {
            d.of[car] = RaceDistance(static_cast<int16_t>(car));
            d.running[car] = true;
        }
    }
    return d;
}

// The bubble sort both running-order sorts share; `speedTie` adds the chosen-speed tie rule.
void SortPositions(const Distances& dist, bool speedTie)
{
    const int n = RunningCount();
    for (int pass = 1; pass <= n; ++pass) {
        for (int j = 1; j <= n - 1; ++j) {
            const int a = g_RunningOrder[j];
            const int b = g_RunningOrder[j + 1];
            bool swap = dist(a) < dist(b);
            // A tie is broken only between two cars on the track, neither in the pit lane, when
            // the car behind has status 0; otherwise equal distances keep their order.
            if (!swap && dist(a) == dist(b) && IsCar(a) && IsCar(b) && !g_CarInPit[a] && !g_CarInPit[b] &&
                g_CarStatus[b] == 0) {
                const int16_t la = CarCellLaneIndex(static_cast<int16_t>(a));
                const int16_t lb = CarCellLaneIndex(static_cast<int16_t>(b));
                if (speedTie)
                    swap = g_CarSpeed[a] < g_CarSpeed[b] || (g_CarSpeed[a] == g_CarSpeed[b] && la > lb);
                else
                    swap = la > lb;
            }
            if (swap)
                std::swap(g_RunningOrder[j], g_RunningOrder[j + 1]);
        }
    }
}

void SetCurrentCarFromPosition()
{
    const int p = g_CurrentPosition;
    // A position outside 0..kMaxCars makes the current car 0.
    g_CurrentCar = p >= 0 && p <= vdata::kMaxCars ? g_RunningOrder[p] : int16_t{0};
}

// Spaces covered by a car for the laps-down test: its cell plus up to two closed cells just ahead
// of it in a corner.
double LapsDownDistance(int16_t car)
{
    double d = BaseDistance(car);
    const int lane = g_CarLane[car];
    const int space = g_CarSpace[car];
    // On a corner cell each of the next two cells adds one space while it is null and still has a
    // lane index; the first open cell or cell with no lane index ends the count.
    if (MaxSpeed(lane, space) < 300) {
        for (int k = 1; k <= 2; ++k) {
            const int t = Wrap(space + k);
            if (LaneIndex(lane, t) == 0 || !IsNull(lane, t))
                break;
            d += 1;
        }
    }
    return d;
}

}  // namespace

double RaceDistance(int16_t car)
{
    if (!IsCar(car))
        return 0.0;
    double d = BaseDistance(car);
    const int lane = g_CarLane[car];
    const int space = g_CarSpace[car];
    // The own lane index is what a closed inner cell ahead must carry to count towards this car.
    if (MaxSpeed(lane, space) < 300) {
        const int16_t own = LaneIndex(lane, space);
        bool seen = false;
        for (int k = 1; k <= 15; ++k) {
            // Wrapping keeps the look-ahead on the track when the corner runs over the line.
            const int t = Wrap(space + k);
            const bool null = IsNull(lane, t);
            // An open straight cell ends the look-ahead; an open corner cell ends it only before
            // any closed cell has been counted.
            if (!null && MaxSpeed(lane, t) > 300)
                break;
            if (!null && MaxSpeed(lane, t) < 300 && !seen)
                break;
            if (null && LaneIndex(lane, t) == own) {
                // The first cell ahead counts a whole space and later ones a tenth each: closed
                // cells at 1, 2 and 3 spaces on add 1.2.
                d += k == 1 ? 1.0 : 0.1;
                seen = true;
            }
        }
    }
    if (g_CarInPit[car]) {
        for (int r = 1; r <= vdata::kMaxCars; ++r) {
            // The car's pit row adds the reciprocal of its column 1 value: 4 adds 0.25. A value of
            // 0 or less adds nothing.
            if (g_PitTable[r][0] == car) {
                if (g_PitTable[r][1] > 0)
                    d += 1.0 / g_PitTable[r][1];
                break;
            }
        }
    }
    return d;
}

void SortRunningOrder()
{
    const Distances dist = MeasureRunningCars();
    SortPositions(dist, true);
    View().RefreshPitLane();
    View().RefreshCarSetup();
    SetCurrentCarFromPosition();
    for (int car = 1; car <= vdata::kMaxCars; ++car)
        g_CarProgress[car] = dist.running[car] ? static_cast<int32_t>(std::floor(dist.of[car])) : 0;
    View().RefreshLeaderBoard();
}

void SortRunningOrderAtRoundEnd()
{
    const Distances dist = MeasureRunningCars();
    SortPositions(dist, false);
    const int16_t leader = g_RunningOrder[1];
    const int16_t old = g_RaceLeader;
    const double oldDistance = IsCar(old) && dist.running[old] ? dist.of[old] : 0.0;
    // A new leader is posted only when it is strictly further on than the old one, which counts as
    // 0 when it is no longer running; a tie for the lead posts nothing.
    if (IsCar(leader) && leader != old && dist.of[leader] > oldDistance)
        PostLeadChange(leader, old);
}

// The places sorted are the field minus the cars out.
void SortOrderByMoves() { SortFinishOrder(static_cast<int16_t>(g_CarCount - g_CarsOut)); }

void SortFinishOrder(int16_t places)
{
    const int n = std::min<int>(places, vdata::kMaxCars);
    if (n < 1)
        return;
    // An empty place (a race ended before every running car finished) sorts after every finisher.
    const auto moves = [](int c) { return IsCar(c) ? g_CarMoves[c] : std::numeric_limits<double>::max(); };
    for (int pass = 1; pass <= n; ++pass) {
        for (int j = 1; j <= n - 1; ++j) {
            const int a = g_FinishOrder[j];
            const int b = g_FinishOrder[j + 1];
            if (moves(a) > moves(b)) {
                std::swap(g_FinishOrder[j], g_FinishOrder[j + 1]);
                // Each swap that leaves a car other than g_RaceLeader in first place posts a lead
                // change.
                if (j == 1 && g_FinishOrder[1] != g_RaceLeader)
                    PostLeadChange(g_FinishOrder[1], g_RaceLeader);
            } else if (moves(a) == moves(b) && IsCar(a) && IsCar(b)) {
                // At equal race time the car with the higher last speed drops back: a at 120 and b
                // at 100 swap, so b is placed first.
                const bool slowerLast = g_CarPrevSpeed[a] > g_CarPrevSpeed[b];
                const bool sameSpeed = g_CarPrevSpeed[a] == g_CarPrevSpeed[b];
                if (slowerLast || (sameSpeed && CarCellLaneIndex(static_cast<int16_t>(a)) >
                                                    CarCellLaneIndex(static_cast<int16_t>(b))))
                    std::swap(g_FinishOrder[j], g_FinishOrder[j + 1]);
            }
        }
    }
}

void RecountFinishers()
{
    const int cars = std::clamp<int>(g_CarCount, 0, vdata::kMaxCars);
    const auto running = g_RunningOrder.begin() + 1, runningEnd = running + cars;
    g_FinishOrder.fill(0);
    g_FinishOrderCount = 0;
    const auto list = [&](int car) {
        // Skipped: numbers outside the field, cars not past the final lap, and cars the running
        // order still holds.
        if (car < 1 || car > cars || g_CarLap[car] <= g_RaceLaps || std::find(running, runningEnd, car) != runningEnd)
            return;
        const auto listed = g_FinishOrder.begin() + 1, listedEnd = listed + g_FinishOrderCount;
        // A car can be offered twice, once from the last lap's row and once by its number, so it
        // is listed only the first time.
        if (std::find(listed, listedEnd, car) == listedEnd)
            g_FinishOrder[++g_FinishOrderCount] = static_cast<int16_t>(car);
    };
    // The lap count bounds the row read from g_LapOrder.
    if (g_RaceLaps >= 1 && g_RaceLaps <= vdata::kMaxLaps)
        for (int place = 1; place <= vdata::kMaxCars; ++place)
            list(g_LapOrder[g_RaceLaps][place]);
    for (int car = 1; car <= cars; ++car)
        list(car);
    g_FinishedCars = g_FinishOrderCount;
    SortFinishOrder(g_FinishedCars);
}

void GetLapsDown(int16_t ahead, int16_t behind, bool& lapped, QString& text)
{
    lapped = false;
    text = " ";
    // The car in first place is never shown as lapped.
    if (!IsCar(ahead) || !IsCar(behind) || behind == g_RunningOrder[1])
        return;
    const double dA = LapsDownDistance(ahead);
    // A grid car on lap 0 has a negative distance; it counts as 0.
    const double dB = std::max(0.0, LapsDownDistance(behind));
    if (dA - dB < g_TrackSpaces)
        return;
    // With 200 spaces, a gap of 450 gives floor(450 / 199) = 2 laps and a gap of 200 gives 1. The
    // divisor is never below 1.
    const long long m = static_cast<long long>(std::floor((dA - dB) / std::max(1, g_TrackSpaces - 1)));
    lapped = true;
    text = m == 1 ? QString("1 Lap") : QString::number(m) + " Laps";
}
