/*
 * Drives the engine's race for tests. Run alternates two phases. In the speed phase each car takes
 * its speed from the script. In the movement phase Move steps each car until its moves run out.
 * AdvanceToNextCar passes the turn and sets g_RoundDone at the end of a round. Run then swaps
 * phases, sorting the running order before movement, and counts one cycle after each movement
 * phase.
 */
#include "ScriptedRace.h"

#include <algorithm>

#include "velmora/data/Globals.h"
#include "velmora/engine/CarSteps.h"
#include "velmora/engine/LegalMoves.h"
#include "velmora/engine/RunningOrder.h"
#include "velmora/engine/SpeedCheck.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/engine/TurnAdvance.h"

namespace enginetest {

void ScriptedRace::Move(int16_t car) const
{
    g_CarLapTurns[car] += 1;
    g_CarMoves[car] += 1;
    g_MoveSpeed = g_CarSpeed[car];
    // Steps come from speed in units of 20. For example, 80 MPH gives 4.0 steps, while 19 gives
    // 0.95, so the loop below makes no step.
    g_MovesLeft = g_MoveSpeed / 20.0;
    g_BonusSpaces = 0;
    // The lowest speed is the previous speed minus deceleration, floored at 0. For example, 60 and
    // 40 give 20, and 30 and 40 give 0.
    g_MinSpeedNow = static_cast<int16_t>(std::max(0, g_CarPrevSpeed[car] - g_CarDecel[car]));
    g_SpeedChecked = g_AccelChecked = g_DecelChecked = false;
    CheckSpeedChange();
    // The loop also stops when the car's status reaches 2 or the car enters the pit.
    while (g_MovesLeft >= 1 && g_CarStatus[car] < 2 && !g_CarInPit[car]) {
        ComputeLegalMoves();
        const char want = steer(car);
        // The preferred step is taken if allowed. Otherwise the order is straight, then left, then
        // right, and the move ends early if none is allowed.
        if (want == 'L' && g_CanLeft)
            MoveLeft();
        else if (want == 'R' && g_CanRight)
            MoveRight();
        else if (g_CanStraight)
            MoveStraight();
        else if (g_CanLeft)
            MoveLeft();
        else if (g_CanRight)
            MoveRight();
        else
            EndMoveEarly();
    }
}

int ScriptedRace::Run()
{
    g_SpeedPhase = true;
    g_MovementPhase = false;
    g_RoundDone = false;
    g_CurrentPosition = 1;
    g_CurrentCar = g_RunningOrder[1];
    int cycles = 0;
    while (!g_RaceOver && cycles < maxCycles) {
        const int16_t car = g_CurrentCar;
        ApplyTrackCondition(car);
        if (g_SpeedPhase)
            g_CarSpeed[car] = speed(car);
        else
            Move(car);
        if (afterAction)
            afterAction(car);
        AdvanceToNextCar();
        if (g_RaceOver || !g_RoundDone)
            continue;
        if (g_MovementPhase) {
            g_MovementPhase = false;
            g_SpeedPhase = true;
            ++cycles;
        } else {
            g_MovementPhase = true;
            g_RoundDone = false;
            // Sorting happens after all speeds are chosen, so movement runs in the new order.
            SortRunningOrder();
            g_SpeedPhase = false;
        }
    }
    // A race that ends during a movement phase does not count that last cycle.
    return cycles;
}

}  // namespace enginetest
