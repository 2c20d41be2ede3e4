#include "velmora/engine/HeadlessRace.h"

#include <algorithm>

#include "platform/Timing.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RunningOrder.h"
#include "velmora/engine/SpeedCheck.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/engine/TurnAdvance.h"
#include "velmora/engine/modAIRoutines.h"
#include "velmora/engine/modAISpeedPlan.h"
#include "velmora/setup/modCarFiles.h"
#include "velmora/tables/ResultTableFile.h"

namespace {

bool IsCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }

bool PersonActs(int16_t car) { return IsCar(car) && !g_CarIsComputer[car]; }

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
    g_CarWearsLeft[car] = static_cast<int16_t>(g_CarWearPerLap[car] * stint * g_TrackWearFactor +
                                               platform::CInt(stint * g_CarProfileA[car]));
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

}  // namespace

void BeginRaceTurns()
{
    g_SpeedPhase = true;
    g_MovementPhase = false;
    g_RoundDone = false;
    g_CurrentPosition = 1;
    g_CurrentCar = g_RunningOrder[1];
}

void PrepareCarAction(int16_t car)
{
    if (!IsCar(car))
        return;
    ApplyTrackCondition(car);
    if (g_MovementPhase) {
        g_CarLapTurns[car] += 1;
        g_CarMoves[car] += 1;
    }
}

void RunComputerMove(int16_t car)
{
    if (!IsCar(car))
        return;
    g_CurrentCar = car;
    g_MoveSpeed = g_CarSpeed[car];
    g_MovesLeft = g_MoveSpeed / 20.0;
    g_MinSpeedNow = static_cast<int16_t>(std::max(0, g_CarPrevSpeed[car] - g_CarDecel[car]));
    g_SpeedChecked = g_AccelChecked = g_DecelChecked = false;
    CheckSpeedChange();
    if (g_CarStatus[car] >= 2 || g_CarInPit[car])
        return;
    int16_t used = 0, before = 0, lowest = 0;
    DriveAI(used, before, g_CarSpeed[car], lowest);
}

void CarActionDone()
{
    AdvanceToNextCar();
    if (g_RaceOver || !g_RoundDone)
        return;
    if (g_MovementPhase) {
        g_MovementPhase = false;
        g_SpeedPhase = true;
        return;
    }
    g_MovementPhase = true;
    g_RoundDone = false;
    PlanAISpeeds();
    SortRunningOrder();
    g_SpeedPhase = false;
}

TurnLoopResult RaceTurnLoop(int maxCycles)
{
    // Clicks that arrive while the loop yields must not start it again.
    static bool running = false;
    if (running)
        return TurnLoopResult::Busy;
    running = true;
    int cycles = 0;
    TurnLoopResult result = TurnLoopResult::CycleLimit;
    for (;;) {
        if (g_EndRaceRequested)
            g_RaceOver = true;
        if (g_RaceOver) {
            result = TurnLoopResult::RaceOver;
            break;
        }
        if (maxCycles >= 0 && cycles >= maxCycles)
            break;
        const int16_t car = g_CurrentCar;
        PrepareCarAction(car);
        if (PersonActs(car)) {
            result = TurnLoopResult::PersonToAct;
            break;
        }
        if (g_MovementPhase && !g_SpeedPhase)
            RunComputerMove(car);
        const bool movementBefore = g_MovementPhase;
        CarActionDone();
        if (movementBefore && g_SpeedPhase)
            ++cycles;
        platform::DoEvents();
    }
    running = false;
    return result;
}

bool PrepareComputerRace(int16_t cars, int16_t laps)
{
    if (g_TrackSpaces < 1 || cars < 1 || cars > vdata::kMaxCars || laps < 1 || laps > vdata::kMaxLaps)
        return false;
    const int loaded = std::clamp<int>(g_CarFileCount, 1, vdata::kMaxCars);
    for (int car = loaded + 1; car <= cars; ++car)
        CarRecord::FromCar((car - 1) % loaded + 1).ToCar(car);
    if (g_RaceMode != "Practice" && g_RaceMode != "Season")
        g_RaceMode = "Single";
    g_CarCount = cars;
    g_RaceLaps = laps;
    g_StartingRound = true;
    g_FinishedCars = g_CarsOut = g_FinishOrderCount = g_PitCarCount = 0;
    g_MoveSpeed = 0;
    g_RaceOver = g_EndRaceRequested = false;
    vdata::FillAll(g_SpaceCar, int16_t{0});
    int odd = 0, even = 0;
    GridLanes(odd, even);
    int column = 1;
    for (int16_t car = 1; car <= vdata::kMaxCars; ++car) {
        ClearCarRaceState(car, true);
        g_CarIsComputer[car] = g_CarIsComputerAtStart[car] = car <= cars;
        g_CarInPit[car] = false;
        g_CarOutOfRace[car] = false;
        g_CarStatus[car] = 0;
        g_RunningOrder[car] = car <= cars ? car : int16_t{0};
        // The set-up as it starts the race: what a repair in the pit lane brings the car back to.
        g_CarBaseStart[car] = g_CarStartSpeed[car];
        g_CarBaseAccel[car] = g_CarAccel[car];
        g_CarBaseDecel[car] = g_CarDecel[car];
        g_CarBaseTopSpeed[car] = g_CarTopSpeed[car];
        g_CarBaseWearPerLap[car] = g_CarWearPerLap[car];
        g_CarBaseDRM[car] = g_CarDRM[car];
    }
    for (int16_t car = 1; car <= cars; ++car) {
        int lane = column == 1 ? odd : even;
        int space = g_TrackSpaces;
        for (;;) {
            if (track::CarOn(lane, space) == 0 && track::LaneIndex(lane, space) != 0)
                break;
            const bool noSpace = track::LaneIndex(lane, space) == 0;
            // Lane 2 without a space here either: look further back, or the search would stand still.
            if ((noSpace && lane == 2) || track::CarOn(lane, space) != 0)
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
    for (int p = 1; p <= cars; ++p)
        g_LapOrder[0][p] = g_RunningOrder[p];
    g_RaceLeader = g_RunningOrder[1];
    g_CurrentCar = 0;
    return true;
}

bool LoadComputerRaceFiles(const QString& programFolder, const QString& trackFile, const QString& carFile,
                           const QString& tableFile)
{
    g_AppFolder = programFolder;
    if (!LoadTrackModel(trackFile))
        return false;
    if (!LoadCarFile(carFile.isEmpty() ? programFolder + "Default.crs" : carFile))
        return false;
    g_FilePath = tableFile.isEmpty() ? programFolder + "Default.rst" : tableFile;
    LoadResultTableFile();
    return !g_LoadError;
}
