/*
 * Closes a car's lap as it crosses the line. RecordLapCompletion takes the unused share of the
 * crossing turn off the lap's turns to get lap speed, and on the qualifying lap the qualifying
 * speed and time. It records the gap to the leader, then carries that share into the next lap.
 * Only after g_CarLap is raised does it fill the crossing row, check the fastest lap and sort the
 * row, because SortLapOrder and PostFastLap read the completed lap as g_CarLap - 1.
 */
#include "velmora/engine/LapCompletion.h"

#include <algorithm>

#include "platform/Random.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/tables/Highlights.h"
#include "velmora/engine/RaceView.h"

namespace {

bool IsLapIndex(int lap) { return lap >= 0 && lap <= vdata::kMaxLaps; }

bool IsCar(int c) { return c >= 1 && c <= vdata::kMaxCars; }

QString TwoDecimals(double v) { return platform::FormatFixed(v, 2, false); }

void ScheduleWeatherRoll(int16_t car, int newLap)
{
    if (car != g_RunningOrder[1] || g_WeatherCycles <= 0 || g_FinishedCars != 0 || g_SilentRun)
        return;
    if (newLap <= 1 || newLap > g_RaceLaps)
        return;
    // More cycles than laps leaves no whole interval between rolls: then none falls due.
    const int k = static_cast<int>(platform::Int(static_cast<double>(g_RaceLaps) / (g_WeatherCycles + 1)));
    // With 20 laps and 3 cycles k is 5, so rolls fall due as the leader starts laps 6, 11 and 16.
    if (k <= 0 || (newLap - 1) % k != 0)
        return;
    g_WeatherRollDue = true;
    // Rnd stays below 1, so on a 100-space track the roll space lies from 5 to 94.
    g_WeatherRollSpace = static_cast<int16_t>(platform::Int(platform::Rnd() * (g_TrackSpaces - 10)) + 5);
}

}  // namespace

double LapSpeedFromTurns(double turns)
{
    if (turns <= 0)
        return 0.0;
    // Twenty turns are 90 seconds, so a 20-turn lap gives exactly g_TrackSpeedRows.
    return g_TrackSpeedRows / (turns * 4.5) * 90;
}

void RecordLapCompletion()
{
    const int16_t car = g_CurrentCar;
    if (!IsCar(car))
        return;
    const int lap = g_CarLap[car];
    const int speed = g_CarSpeed[car];
    const double planned = speed + 20.0 * g_BonusSpaces;
    // The unused share of the crossing turn: speed 100, no bonus spaces and 2 moves left give 40 /
    // 100 = 0.4 turns.
    const double rest = planned != 0 ? g_MovesLeft * 20 / planned : 0.0;

    if (!g_SpeedPhase && g_MovementPhase && IsLapIndex(lap)) {
        if (lap > 0 && !g_SilentRun) {
            double& lapTurns = g_CarLapTurns[car];
            if (speed != 0)
                lapTurns -= rest;
            g_LapSpeed[lap][car] = LapSpeedFromTurns(lapTurns);
            if (lap == 1 && g_QualifyingLapRun) {
                // A random part below one turn over the lap's turns separates equal laps.
                const double r = platform::Rnd();
                if (lapTurns > 0)
                    lapTurns += r / lapTurns;
                g_LapSpeed[lap][car] = LapSpeedFromTurns(lapTurns);
                const int slot = g_QualIndex;
                const int q = slot >= 0 && slot <= vdata::kMaxCars ? g_QualOrder[slot] : 0;
                if (IsCar(q)) {
                    g_QualSpeed[q] = g_LapSpeed[lap][car];
                    g_QualTime[q] = lapTurns * 4.5;
                }
            }
            GapToLeader(car, g_LapInterval[lap][car]);
            // The unused share starts the next lap's count, so no part of a turn is lost between
            // laps.
            if (speed != 0)
                lapTurns = rest;
        }
        if (lap == g_RaceLaps && !g_SilentRun && speed != 0) {
            // On the last lap the gap is taken instead from the difference in g_CarMoves against
            // the winner, at 4.5 seconds each.
            g_CarMoves[car] -= (g_MovesLeft - 1) * 20 / planned;
            const int16_t winner = g_FinishOrder[1];
            if (winner != 0 && winner != car)
                g_LapInterval[lap][car] = (g_CarMoves[car] - g_CarMoves[winner]) * 4.5;
        }
    }

    g_CarLap[car] = static_cast<int16_t>(lap + 1);
    const int newLap = lap + 1;
    if (!g_SilentRun && g_RaceMode == "Practice")
        g_CarWearsLeft[car] = g_CarWearPerLap[car];
    if (newLap > 1 && !g_SilentRun) {
        g_CarStintLapsLeft[car] = static_cast<int16_t>(std::max(1, g_CarStintLapsLeft[car] - 1));
        if (IsLapIndex(lap)) {
            auto& row = g_LapOrder[lap];
            // Slot 0 is unused; the car takes the first empty slot from 1, and is not recorded
            // when the row is full.
            const auto free = std::find(row.begin() + 1, row.end(), int16_t{0});
            if (free != row.end())
                *free = car;
            if (g_LapSpeed[lap][car] > g_FastestLapSpeed) {
                g_FastestLapSpeed = g_LapSpeed[lap][car];
                PostFastLap(car, g_FastestLapSpeed);
            }
            SortLapOrder();
        }
        if (g_CurrentPosition == 1 && g_AutoRunToLapEnd) {
            g_AutoRunToLapEnd = false;
            g_AutoRunContinue = false;
        }
    }
    ScheduleWeatherRoll(car, newLap);
}

void GapToLeader(int16_t car, double& interval)
{
    const int16_t ref = g_FinishedCars == 0 ? g_RunningOrder[1] : g_FinishOrder[1];
    // Counts laps down only from two laps behind: a car on lap 5 with the leader on lap 8 gives 2,
    // and a car one lap behind gives 0.
    const int lapsDown = g_CarLap[car] + 1 < g_CarLap[ref] ? g_CarLap[ref] - g_CarLap[car] - 1 : 0;
    const double x = lapsDown * g_CarLapTurns[car];
    const double s = g_CarSpeed[car] != 0 ? g_CarSpeed[car] : 20;
    const double perTurn = s / 20 + g_BonusSpaces;
    const double rest = perTurn != 0 ? g_MovesLeft / perTurn : 0.0;
    // With the leader 3 turns into its lap and a car on the same lap with 20 turns and 0.4 left
    // over: (0 + 3 - 0.4) * 4.5 = 11.7 seconds.
    if (g_FinishedCars != 0 || (car != ref && x + g_CarLapTurns[car] > g_CarLapTurns[ref]))
        interval = (x + g_CarLapTurns[ref] - rest) * 4.5;
    else
        interval = 0;
    // The part of its turn a crossing car has left can outweigh the leader's turns on its lap; that car is
    // level with the leader, never ahead of it.
    interval = std::max(0.0, interval);
}

void SortLapOrder()
{
    const int lap = g_CarLap[g_CurrentCar] - 1;
    if (!IsLapIndex(lap))
        return;
    const auto interval = g_LapInterval[lap];
    auto& row = g_LapOrder[lap];
    const int n = std::min<int>(g_CarCount, vdata::kMaxCars);
    for (int pass = 1; pass <= n; ++pass) {
        for (int j = 1; j <= n - 1; ++j) {
            const int a = row[j];
            const int b = row[j + 1];
            // Cars out of the race sink toward the end of the row, and a slot holding 0 is never
            // moved by the interval comparison.
            if (g_CarOutOfRace[a] || (a != 0 && b != 0 && interval[a] > interval[b]))
                std::swap(row[j], row[j + 1]);
        }
    }
}

void PostFastLap(int16_t car, double speed)
{
    AddHighlight(15, car, 0, "  " + TwoDecimals(speed) + " MPH");
    // The lap shown is g_CarLap - 1, so this must run after the lap count is raised.
    View().SetFastestLapCaption(g_DriverName[car] + " " + TwoDecimals(speed) + " MPH (" + "Lap " +
                                QString::number(g_CarLap[car] - 1) + ")");
}

void PostLeadChange(int16_t newLeader, int16_t oldLeader)
{
    if (!IsCar(newLeader))
        return;
    const int lap = g_CarLap[newLeader];
    // Announced only from lap 1 to the last lap, outside a silent run, and only before any car has
    // finished.
    if (lap <= 0 || lap > g_RaceLaps || g_SilentRun || g_FinishedCars != 0 || g_FinishOrderCount != 0)
        return;
    AddHighlight(1, newLeader, oldLeader, QString::number(lap));
    g_RaceLeader = newLeader;
    g_SelectedCar = newLeader;
}
