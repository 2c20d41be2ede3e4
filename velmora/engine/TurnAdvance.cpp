/*
 * Moves the race on from one car to the next within a phase, and closes each phase once every
 * running position has acted. AdvanceToNextCar steps g_CurrentPosition through g_RunningOrder and
 * lets BeginCarTurn accept or pass over each car. Past the last running position, EndPhase does
 * the end-of-round work: the pit lane, re-sorting the order and the leader history in a movement
 * phase, then taking finishers off and closing the gaps. When no car is left to act, EndRace marks
 * the race over. All state is shared through the globals.
 */
#include "velmora/engine/TurnAdvance.h"

#include <algorithm>

#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/PitLane.h"
#include "velmora/engine/RaceView.h"
#include "velmora/engine/RunningOrder.h"
#include "velmora/tables/modResultTables.h"
#include "velmora/engine/TrackModel.h"

namespace {

bool IsCar(int c) { return c >= 1 && c <= vdata::kMaxCars; }

// Clamped so the loops below never index past the running-order table.
int Positions() { return std::clamp<int>(g_CarCount, 0, vdata::kMaxCars); }

// Takes the car's entry off the occupancy grid. A car that no longer stands on its cell (out of the race,
// its cell cleared when it crashed) leaves alone whoever has driven onto that cell since.
void ClearCellOf(int16_t car)
{
    const int lane = g_CarLane[car];
    const int space = g_CarSpace[car];
    if (track::CarOn(lane, space) == car)
        g_SpaceCar[lane][space] = 0;
}

void RollDueWeather()
{
    // A roll is made only once the leader is past g_WeatherRollSpace. With any human among the
    // running cars, the roll is left to a dialog and g_WeatherRollDue stays set.
    if (!(g_CarSpace[g_RunningOrder[1]] > g_WeatherRollSpace && g_WeatherRollDue && g_WeatherOn))
        return;
    // Finishers have already been compacted out, so with 10 cars and 3 finished, positions 1..7
    // are checked.
    const int n = std::clamp<int>(g_CarCount - g_FinishedCars, 0, vdata::kMaxCars);
    bool allComputer = true;
    for (int p = 1; p <= n; ++p)
        allComputer = allComputer && g_CarIsComputer[g_RunningOrder[p]];
    if (allComputer) {
        RollWeatherCycle();
        View().ShowWeatherPicture(g_WeatherValue);
        g_WeatherRollDue = false;
    } else {
        View().ShowRaceDialog(RaceDialog::WeatherCycle);
    }
}

void RecordLeaderHistory()
{
    const int16_t leader = g_RunningOrder[1];
    if (!(g_CarLap[leader] > 0 && g_FinishedCars == 0))
        return;
    // Holds at most kMaxLaps entries. Once full, entries from index 2 on shift down one, dropping
    // the oldest. The new value, the leader's previous speed over 20 truncated, goes last: a speed
    // of 95 stores 4.
    ++g_LeaderHistoryCount;
    if (g_LeaderHistoryCount > vdata::kMaxLaps) {
        g_LeaderHistoryCount = vdata::kMaxLaps;
        std::copy(g_LeaderSpaceHistory.begin() + 2, g_LeaderSpaceHistory.end(), g_LeaderSpaceHistory.begin() + 1);
    }
    g_LeaderSpaceHistory[g_LeaderHistoryCount] =
        static_cast<int16_t>(platform::Int(g_CarPrevSpeed[leader] / 20.0));
}

void TakeFinishersOff()
{
    const int n = Positions();
    for (int i = 1; i <= n; ++i) {
        const int16_t car = g_RunningOrder[i];
        // A car finishes once its lap count exceeds g_RaceLaps. Its running-order slot is zeroed
        // here and removed by CompactRunningOrder.
        if (!IsCar(car) || g_CarLap[car] <= g_RaceLaps)
            continue;
        if (g_FinishOrderCount < vdata::kMaxCars)
            ++g_FinishOrderCount;
        g_FinishOrder[g_FinishOrderCount] = car;
        ClearCellOf(car);
        g_CarLane[car] = 0;
        g_CarSpace[car] = 0;
        View().SetCarVisible(car, false);
        g_RunningOrder[i] = 0;
        ++g_FinishedCars;
    }
}

// Writes back only the nonzero entries, in order, so 4,0,7,0,2 becomes 4,7,2,0,0.
void CompactRunningOrder()
{
    const int n = Positions();
    std::fill(g_RunningOrderCopy.begin() + 1, g_RunningOrderCopy.end(), int16_t{0});
    for (int p = 1; p <= n; ++p) {
        g_RunningOrderCopy[p] = g_RunningOrder[p];
        g_RunningOrder[p] = 0;
    }
    int next = 1;
    for (int p = 1; p <= n; ++p) {
        if (g_RunningOrderCopy[p] != 0)
            g_RunningOrder[next++] = g_RunningOrderCopy[p];
    }
}

void FindFirstHumanCar()
{
    g_FirstHumanCar = 0;
    const int n = Positions();
    for (int p = 1; p <= n; ++p) {
        const int16_t car = g_RunningOrder[p];
        if (IsCar(car) && !g_CarOutOfRace[car] && !g_CarIsComputer[car]) {
            g_FirstHumanCar = car;
            return;
        }
    }
}

// During a simulated move, this stops after the leader marker and the lap-turn count. The order,
// the finishers and g_RoundDone are left untouched.
void EndPhase()
{
    const bool movement = g_MovementPhase;
    int16_t leader = g_RunningOrder[1];
    View().SetLapHistoryTabEnabled(g_CarLap[leader] >= 2);
    RollDueWeather();

    g_CurrentPosition = 1;
    View().HideTrackMarkers();
    if (g_HighlightLeaderBlue && movement)
        View().ShowLeaderCircle(g_CarLane[leader], g_CarSpace[leader]);

    if (g_FinishedCars > 0)
        g_CarLapTurns[g_FinishOrder[1]] += 1;
    if (g_SimulatedMove)
        return;

    if (movement) {
        ProcessPitLane();
        g_StartingRound = false;
        SortRunningOrderAtRoundEnd();
        RecordLeaderHistory();
    }

    TakeFinishersOff();
    if (g_FinishedCars > 0)
        ShowPodium();
    if (movement) {
        // Puts back each car's starting computer flag at the end of a movement phase.
        for (int car = 1; car <= vdata::kMaxCars; ++car)
            g_CarIsComputer[car] = g_CarIsComputerAtStart[car];
    }
    CompactRunningOrder();
    FindFirstHumanCar();
    if (movement) {
        View().RefreshLeaderBoard();
        View().RefreshLapHistory();
    }
    View().RefreshPitLane();
    View().RefreshCarSetup();
    ShowPodium();
    g_RoundDone = true;
    // Read again after compacting, since the old leader may have finished and been taken off.
    leader = g_RunningOrder[1];
    g_LeaderPrevSpeed = g_CarPrevSpeed[leader];
    for (int car = 1; car <= Positions(); ++car)
        g_CarSpeedReceived[car] = false;
}

void EndRace()
{
    g_RaceOver = true;
    View().ShowFinalStandings();
    if (g_QualifyingLapRun) {
        View().NextQualifyingSlot();
        g_ShowQualifyingLap = true;
    } else {
        View().SetLapCaptions("Final Results");
        g_ShowSeasonDisplay = true;
    }
}

}  // namespace

// Track condition is applied for every car first. Status 2 hides the car, clears its cell and
// refuses the turn. Status 1 also clears and hides it, but resets its speeds and status to 0 and
// lets it act. Status 5 only resets the speeds and status.
bool BeginCarTurn(int16_t car)
{
    if (!IsCar(car))
        return false;
    ApplyTrackCondition(car);
    if (g_CarStatus[car] == 2) {
        ClearCellOf(car);
        View().SetCarVisible(car, false);
        View().ShowCarPicture(car);
        return false;
    }
    if (g_CarStatus[car] == 1) {
        ClearCellOf(car);
        View().SetCarVisible(car, false);
        g_CarPrevSpeed[car] = 0;
        g_CarSpeed[car] = 0;
        g_CarStatus[car] = 0;
    } else if (g_CarStatus[car] == 5) {
        g_CarPrevSpeed[car] = 0;
        g_CarSpeed[car] = 0;
        g_CarStatus[car] = 0;
    }
    return true;
}

// Loops until BeginCarTurn accepts a car. In a movement phase, the car that just acted has its
// speed kept as g_CarPrevSpeed first.
void AdvanceToNextCar()
{
    g_RoundDone = false;
    int phaseEnds = 0;
    for (;;) {
        const int16_t acted = g_CurrentCar;
        if (g_MovementPhase && IsCar(acted))
            g_CarPrevSpeed[acted] = g_CarSpeed[acted];
        ++g_CurrentPosition;
        g_BlueFlagCurrent = 0;
        // EndPhase sets g_CurrentPosition back to 1, so the same pass goes on with the first
        // position.
        if (g_CurrentPosition > g_CarCount - g_FinishedCars) {
            EndPhase();
            ++phaseEnds;
        }

        // A second phase end in one call means no position holds a car that can act.
        if (g_CarCount - g_CarsOut - g_FinishedCars < 1 || phaseEnds > 1) {
            EndRace();
            return;
        }

        const int p = g_CurrentPosition;
        // A position out of range reads as car 0, which BeginCarTurn refuses.
        g_CurrentCar = p >= 0 && p <= vdata::kMaxCars ? g_RunningOrder[p] : int16_t{0};
        const int16_t car = g_CurrentCar;
        if (!BeginCarTurn(car))
            continue;  // an empty position, or a crashed car, is passed over
        if (g_OnlineGame && g_MovementPhase && !g_SilentRun)
            View().SaveTurnFile();
        return;
    }
}

// Does nothing during a simulated move or before any car has finished.
void ShowPodium()
{
    if (g_SimulatedMove || g_FinishedCars <= 0)
        return;
    SortFinishOrder(g_FinishedCars);
    View().ShowPodiumFinishers();
}
