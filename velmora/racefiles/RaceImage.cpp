/*
 * Moves race state between the game's globals and a RaceImage staging copy, and fills in what a
 * read copy needs. Capture and Apply copy every field named in VT_RACE_IMAGE_FIELDS, so that list
 * alone decides what is staged. The members share the globals' names, so inside the member
 * functions each g_ name is the image's own copy. The free functions at the end work on the
 * globals.
 */
#include "velmora/racefiles/RaceImage.h"

#include <algorithm>

#include "platform/FileError.h"
#include "platform/VbNum.h"

namespace {

constexpr int kCars = vdata::kMaxCars;
constexpr int kGridLanes = 6;  // the occupancy grid's lanes 1..6

bool Within(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

RaceImage RaceImage::Capture()
{
    RaceImage s;
// The :: prefix names the global, since the bare name would be the member.
#define VT_IMAGE_CAPTURE(g) s.g = ::g;
    VT_RACE_IMAGE_FIELDS(VT_IMAGE_CAPTURE)
#undef VT_IMAGE_CAPTURE
    return s;
}

void RaceImage::Apply() const
{
#define VT_IMAGE_APPLY(g) ::g = g;
    VT_RACE_IMAGE_FIELDS(VT_IMAGE_APPLY)
#undef VT_IMAGE_APPLY
}

void RaceImage::FindOccupiedCells()
{
    occupiedLane.fill(0);
    occupiedSpace.fill(0);
    for (int lane = 1; lane <= kGridLanes; ++lane) {
        const auto& row = g_SpaceCar[lane];
        // The scan is lane by lane, so a car found at lane 2 space 10 and again at lane 5 space 4
        // ends with 5 and 4.
        for (int space = 1; space <= vdata::kMaxSpaces; ++space) {
            const int car = row[space];
            // 0, an empty cell, and any other number outside 1..kCars is not a car.
            if (car >= 1 && car <= kCars) {
                occupiedLane[car] = static_cast<int16_t>(lane);
                occupiedSpace[car] = static_cast<int16_t>(space);
            }
        }
    }
}

void RaceImage::RebuildOccupancy()
{
    // Each lane is emptied from index 1, so index 0 keeps its value.
    for (int lane = 1; lane <= kGridLanes; ++lane)
        std::fill(g_SpaceCar[lane].begin() + 1, g_SpaceCar[lane].end(), int16_t{0});
    for (int car = 1; car <= kCars; ++car)
        g_SpaceCar[occupiedLane[car]][occupiedSpace[car]] = static_cast<int16_t>(car);
}

void RaceImage::DeriveCounts()
{
    g_CarsOut = 0;
    g_FinishedCars = 0;
    g_PitCarCount = 0;
    std::fill(g_FinishOrder.begin(), g_FinishOrder.end(), int16_t{0});
    for (int car = 1; car <= kCars; ++car) {
        if (g_CarOutOfRace[car])
            ++g_CarsOut;
        if (g_CarInPit[car])
            ++g_PitCarCount;
        // A car past g_RaceLaps has taken the flag: with 10 laps, a car on lap 11 is finished.
        // Cars beyond g_CarCount never count.
        if (car <= g_CarCount && g_CarLap[car] > g_RaceLaps)
            g_FinishOrder[++g_FinishedCars] = static_cast<int16_t>(car);
    }
    // Finishers in the order they took the flag: fewest turns first, as the podium orders them.
    std::stable_sort(g_FinishOrder.begin() + 1, g_FinishOrder.begin() + 1 + g_FinishedCars,
                     [this](int16_t a, int16_t b) { return g_CarMoves[a] < g_CarMoves[b]; });
    g_FinishOrderCount = g_FinishedCars;
    g_FastestLapSpeed = 0;
    for (int car = 1; car <= kCars; ++car) {
        g_CarIsComputerAtStart[car] = g_CarIsComputer[car];
        // A car on lap 3 contributes only its completed laps 1 and 2.
        for (int lap = 1; lap < g_CarLap[car] && lap <= vdata::kMaxLaps; ++lap)
            g_FastestLapSpeed = std::max(g_FastestLapSpeed, g_LapSpeed[lap][car]);
    }
    // Computed from the image's own laps and pit values.
    g_MinPitStops = MinimumPitStops(g_RaceLaps, g_StartAllotment, g_PitReplenishment);
}

void RaceImage::CheckRanges(const QString& path) const
{
    const auto bad = [&path](const char* what) {
        throw platform::FileError(platform::kErrOverflow, path, QString("%1 out of range").arg(what));
    };
    if (!Within(g_RaceLaps, 0, vdata::kMaxLaps))
        bad("laps");
    if (!Within(g_CarCount, 0, kCars))
        bad("car count");
    if (!Within(g_RaceLeader, 0, kCars))
        bad("race leader");
    if (!Within(g_LeaderHistoryCount, 0, vdata::kMaxLaps))
        bad("leader history");
    // The race set-up derives both from the laps; the minimum pit stops are computed from them in 16 bits.
    if (!Within(g_StartAllotment, 0, vdata::kMaxLaps) || !Within(g_PitReplenishment, 0, vdata::kMaxLaps))
        bad("pit laps");
    // Index 0 is checked as well, since the records and tables include it.
    for (int car = 0; car <= kCars; ++car) {
        if (!Within(occupiedLane[car], 0, kGridLanes) || !Within(occupiedSpace[car], 0, vdata::kMaxSpaces))
            bad("occupied cell");
        if (!Within(g_CarLane[car], 0, kGridLanes) || !Within(g_CarSpace[car], 0, vdata::kMaxSpaces))
            bad("car position");
        // One past kMaxLaps is allowed, because a finished car stands one lap past the race.
        if (!Within(g_CarLap[car], 0, vdata::kMaxLaps + 1))
            bad("car lap");
        if (!Within(g_RunningOrder[car], 0, kCars) || !Within(g_CarSlipTarget[car], 0, kCars))
            bad("car number");
        if (!Within(g_CarApexCurve[car], 0, vdata::kMaxApexCurves))
            bad("apex curve");
        if (!Within(g_PitTable[car][0], 0, kCars))
            bad("pit table car");
        for (int lap = 0; lap <= vdata::kMaxLaps; ++lap) {
            if (!Within(g_LapOrder[lap][car], 0, kCars))
                bad("lap order");
        }
    }
}

// Unlike DeriveCounts, this counts the globals.
void RecountCarsOut()
{
    g_CarsOut = 0;
    for (int car = 1; car <= kCars; ++car) {
        if (g_CarOutOfRace[car])
            ++g_CarsOut;
    }
}

int16_t MinimumPitStops(int16_t laps, int16_t allotment, int16_t replenishment)
{
    // This guards the division below against zero.
    if (replenishment == 0)
        return 0;
    // The double division keeps the fraction: 50 laps, allotment 20, replenishment 12 gives 30 /
    // 12 = 2.5, plus 0.5 is 3.0, so 3 stops.
    return static_cast<int16_t>(platform::Int((laps - allotment) / static_cast<double>(replenishment) + 0.5));
}
