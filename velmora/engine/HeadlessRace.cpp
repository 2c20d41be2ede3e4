#include "velmora/engine/HeadlessRace.h"

#include <QElapsedTimer>
#include <algorithm>

#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RaceView.h"
#include "velmora/engine/RunningOrder.h"
#include "velmora/engine/SpeedCheck.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/engine/TurnAdvance.h"
#include "velmora/engine/modAIRoutines.h"
#include "velmora/engine/modAISpeedPlan.h"

namespace {

bool g_loopRunning = false;

bool IsCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }

bool PersonActs(int16_t car) { return IsCar(car) && !g_CarIsComputer[car]; }

void EnterMovementPhase()
{
    g_MovementPhase = true;
    g_RoundDone = false;
    PlanAISpeeds();
    SortRunningOrder();
    g_SpeedPhase = false;
    if (IsCar(g_CurrentCar))
        ApplyTrackCondition(g_CurrentCar);
}

// What every move begins with, a person's or the computer's: the start space that the average speed is measured
// from, the corner limits for the car's tyres, and one more turn and move for its lap time and race time.
void BeginCarMove(int16_t car)
{
    g_SimulatedMove = false;
    g_MoveStartSpace = g_CarSpace[car];
    ApplyTrackCondition(car);
    g_CarLapTurns[car] += 1;
    g_CarMoves[car] += 1;
}

// The current car's part of the phase. True when a person must act now.
bool ActCurrentCar()
{
    const int16_t car = g_CurrentCar;
    if (!IsCar(car))
        return false;
    if (g_SkipToLap != 0)
        g_CarIsComputer[car] = true;
    if (!g_MovementPhase) {
        PrepareCarAction(car);
        return PersonActs(car);
    }
    if (g_CarIsComputer[car]) {
        MoveComputerCar(car);
        return false;
    }
    BeginCarMove(car);
    // A person's car that stands still this turn, or waits in the pit lane, lets the turn pass.
    return !g_CarInPit[car] && g_CarSpeed[car] > 0;
}

struct RunningFlag {
    RunningFlag() { g_loopRunning = true; }
    ~RunningFlag() { g_loopRunning = false; }
};

// The window's yield between turns. A computer car's turn takes a few microseconds, and running the window's
// events after every one of them cost a race more than its cars did: while no one watches the cars step by step,
// the window gets its pass every 20 ms, on the first pass of a run of turns and when the loop returns.
class TurnYield {
public:
    void Pass()
    {
        if (g_CarMoveDelay > 0 || !clock_.isValid() || clock_.elapsed() >= kIntervalMs) {
            Now();
        } else {
            skipped_ = true;
        }
    }
    // Brings the window up to date with the turns it has not seen.
    ~TurnYield()
    {
        if (skipped_)
            Now();
    }

private:
    static constexpr qint64 kIntervalMs = 20;
    void Now()
    {
        View().TurnLoopPass();
        skipped_ = false;
        clock_.start();
    }
    QElapsedTimer clock_;
    bool skipped_ = false;
};

TurnLoopResult RunLoop(bool passTurnFirst, int maxCycles)
{
    if (g_loopRunning)
        return TurnLoopResult::Busy;
    const RunningFlag running;
    if (maxCycles == 0)
        return TurnLoopResult::CycleLimit;
    int cycles = 0;
    bool passTurn = passTurnFirst;
    TurnYield yield;
    for (;;) {
        if (passTurn) {
            yield.Pass();
            AdvanceToNextCar();
            if (g_RoundDone && g_PauseRequested) {
                g_PauseRequested = g_AutoRunToLapEnd = g_AutoRunContinue = g_AutoRun = false;
                return TurnLoopResult::Paused;
            }
            if (g_RaceOver)
                return TurnLoopResult::RaceOver;
            if (g_RoundDone && g_AutoRun) {
                const bool movementEnded = g_MovementPhase;
                View().PhaseEnded(movementEnded);
                if (movementEnded) {
                    if (g_FirstHumanCar == 0) {
                        if (!g_AutoRunContinue)
                            g_AutoRun = false;
                        if (g_EndRaceRequested) {
                            g_RaceOver = true;
                            return TurnLoopResult::RaceOver;
                        }
                    }
                    g_MovementPhase = false;
                    g_SpeedPhase = true;
                    if (maxCycles > 0 && ++cycles >= maxCycles)
                        return TurnLoopResult::CycleLimit;
                } else {
                    EnterMovementPhase();
                }
            }
        }
        passTurn = true;
        if (g_RaceOver)
            return TurnLoopResult::RaceOver;
        if (ActCurrentCar())
            return TurnLoopResult::PersonToAct;
        // A race of computer cars that is not told to go on waits between its cycles.
        if (g_FirstHumanCar == 0 && !g_AutoRun && g_SpeedPhase)
            return TurnLoopResult::Waiting;
    }
}

}  // namespace

void BeginRaceTurns()
{
    g_EndRaceRequested = false;
    g_SpeedPhase = true;
    g_MovementPhase = false;
    g_RoundDone = false;
    g_CurrentPosition = 1;
    g_CurrentCar = g_RunningOrder[1];
    g_AutoRun = true;
    g_WeatherRollDue = false;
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
    g_TurnSpeedCap = g_CarTopSpeed[car];
    if (g_CarPrevSpeed[car] != 0 && !g_StartingRound)
        g_MaxSpeedNow = static_cast<int16_t>(std::min<int>(g_CarPrevSpeed[car] + g_CarAccel[car], g_CarTopSpeed[car]));
    else
        g_MaxSpeedNow = g_CarStartSpeed[car];
    g_MinSpeedNow = static_cast<int16_t>(std::max(0, g_CarPrevSpeed[car] - g_CarDecel[car]));
    g_SpeedChecked = g_AccelChecked = g_DecelChecked = false;
    CheckSpeedChange();
    if (g_CarStatus[car] >= 2 || g_CarInPit[car])
        return;
    int16_t used = 0, before = 0, lowest = 0;
    const ApexLookupScope apexLookups;
    DriveAI(used, before, g_CarSpeed[car], lowest);
}

void MoveComputerCar(int16_t car)
{
    if (!IsCar(car))
        return;
    BeginCarMove(car);
    RunComputerMove(car);
    CalcAvgSpeed();
}

void CalcAvgSpeed()
{
    const int16_t car = g_CurrentCar;
    if (g_StartingRound || !IsCar(car))
        return;
    g_MoveEndSpace = g_CarSpace[car];
    int moved = g_MoveEndSpace - g_MoveStartSpace;
    if (moved < 0)
        moved += g_TrackSpaces;
    g_SpacesMoved = static_cast<int16_t>(moved);
    const int n = g_CarAvgSpeedTurns[car] + 1;
    g_CarAvgSpeedTurns[car] = static_cast<int16_t>(n);
    g_CarAvgSpeed[car] = ((n - 1) * g_CarAvgSpeed[car] + 20.0 * moved) / n;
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
    EnterMovementPhase();
}

TurnLoopResult RaceTurnLoop(int maxCycles) { return RunLoop(false, maxCycles); }

TurnLoopResult ContinueRaceTurns(int maxCycles) { return RunLoop(true, maxCycles); }

bool RaceTurnLoopRunning() { return g_loopRunning; }
