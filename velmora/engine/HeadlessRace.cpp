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

namespace {

bool IsCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }

bool PersonActs(int16_t car) { return IsCar(car) && !g_CarIsComputer[car]; }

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
