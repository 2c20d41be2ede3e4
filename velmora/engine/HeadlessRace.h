#pragma once

#include <QString>
#include <cstdint>

// The race turn loop: one sequencing of a race for the race window, the tests and the benchmarks. It runs
// until a person must act and returns; the person's action is made outside it, and ContinueRaceTurns goes
// on from there. It is never entered twice: a call made while it yields to window events does nothing.

enum class TurnLoopResult {
    PersonToAct,  // g_CurrentCar is driven by a person: a speed to choose (g_SpeedPhase), or a move to steer
                  // (g_MovementPhase; its speed is above 0 and it is not in the pit lane)
    RaceOver,     // g_RaceOver is set
    CycleLimit,   // the cycle limit given was reached at the end of a movement phase
    Busy,         // the loop is already running further up the stack; nothing was done
    Paused,       // a pause took effect at the end of a phase; the next start is BeginRaceTurns
    Waiting,      // a race of computer cars ran its cycle and waits for g_AutoRun (g_AutoRunContinue was off)
};

// Starts the turns of a race at its first speed phase, with the car at running position 1; a weather roll
// pending now is dropped and the end-of-race request cleared.
void BeginRaceTurns();
// What the loop does before a car acts (a person's car too): the corner limits for its tyres and, in the
// movement phase, one more turn and move counted for it.
void PrepareCarAction(int16_t car);
// A computer car's move in the movement phase: the speed check of its planned speed, then DriveAI.
void RunComputerMove(int16_t car);
// The whole of a computer car's move, offline in the turn loop and online on the host alike: the start space
// recorded, the turn and move counted, RunComputerMove, then CalcAvgSpeed.
void MoveComputerCar(int16_t car);
// The running average speed of g_CurrentCar after its move (20 MPH a space from g_MoveStartSpace).
void CalcAvgSpeed();
// Passes the turn on after a car's action, changing the phase at once when one ends: at the end of a speed
// phase the computer cars' speeds are planned and the running order re-sorted, and after a movement phase
// the next speed phase begins. (The step-by-step form of the loop, for tests that look after every action.)
void CarActionDone();
// Runs the turn loop from the current car's action until a person must act, the race is over, it pauses or
// waits, or maxCycles movement phases have ended (maxCycles < 0: no limit). Each pass yields once to pending
// window events through the race view.
TurnLoopResult RaceTurnLoop(int maxCycles = -1);
// The person's action is done: passes the turn on and runs the loop as RaceTurnLoop does.
TurnLoopResult ContinueRaceTurns(int maxCycles = -1);
// True while the loop runs (a click that arrives then is ignored).
bool RaceTurnLoopRunning();
