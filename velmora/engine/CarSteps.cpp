/*
 * Moves g_CurrentCar one cell of its move and applies the corner and apex-line rules to the cell
 * it reaches. MoveLeft, MoveRight and MoveStraight choose the target cell and pass it to
 * FinishStep. FinishStep places the car, counts a lap at the line and spends one space, then runs
 * the drawing, the apex rules, the corner check and the end-of-move test. g_MoveFromLane and
 * g_MoveFromSpace tell the later checks where the car came from. g_CornerRolledThisStep keeps a
 * roll charged by the apex rules from being charged again by the same step's corner check.
 */
#include "velmora/engine/CarSteps.h"

#include <algorithm>

#include "velmora/data/Globals.h"
#include "velmora/engine/LapCompletion.h"
#include "velmora/engine/Letters.h"
#include "velmora/engine/LegalMoves.h"
#include "velmora/engine/RaceState.h"
#include "velmora/engine/RaceView.h"
#include "velmora/tables/modResultTables.h"
#include "velmora/engine/TrackModel.h"

using namespace track;

namespace {

// A limit of exactly 300 counts as neither corner nor straight.
bool IsCorner(int lane, int space) { return MaxSpeed(lane, space) < 300; }
bool IsStraight(int lane, int space) { return MaxSpeed(lane, space) > 300; }

// Cells outside the table read as apex mark 0.
int16_t Apex(int lane, int space) { return InTable(lane, space) ? g_SpaceApex[lane][space] : int16_t{0}; }

void CorneringRoll(int excess)
{
    g_CornerExcess = static_cast<int16_t>(excess);
    if (PersonDecides())
        View().ShowRaceDialog(RaceDialog::Cornering);
    else
        ApplyCorneringTable();
}

// A roll made by the apex rules: the corner check of the same step then makes none of its own.
void ApexRoll(int excess)
{
    CorneringRoll(excess);
    g_CornerRolledThisStep = true;
}

void ClearApexLine(int16_t car)
{
    g_CarApexCurve[car] = 0;
    g_CarApexLimit[car] = 0;
    g_CarApexEntrySpeed[car] = 0;
    g_CarApexEntered[car] = false;
}

// Leaving the line of a corner after using its bonus costs a roll of 20 MPH, once.
void LeaveApexLineFromCorner(int16_t car, int lane, int space)
{
    if (IsStraight(lane, space) && g_CarApexEntered[car] && g_CarApexBonusUsed[car]) {
        ApexRoll(20);
        g_CarCornerExcessPaid[car] = 0;
        g_CarApexBonusUsed[car] = false;
    }
    if (IsCorner(lane, space) && g_CarApexBonusUsed[car]) {
        ApexRoll(20);
        g_CarApexBonusUsed[car] = false;
    }
    ClearApexLine(car);
}

// The rest of a step once its target cell is known: refusal, lap, spending, drawing, corner rules.
void FinishStep(int16_t car, int lane, int space, bool crossed)
{
    // A taken cell refuses the step: the space is spent, but the car's cell, its lap and the
    // occupancy grid stay as they were.
    if (CarOn(lane, space) > 0) {
        g_MovesLeft -= 1;
        return;
    }
    g_CarLane[car] = static_cast<int16_t>(lane);
    g_CarSpace[car] = static_cast<int16_t>(space);
    if (crossed)
        RecordLapCompletion();
    g_MovesLeft -= 1;
    if (!g_SilentRun && !g_SimulatedMove) {
        View().SetCarVisible(car, true);
        if (g_CarInPit[car])
            View().SetCarVisible(car, false);
    }
    // DrawCurrentCar clears the from cell in the grid, and StepCarOneSpace resets
    // g_CornerRolledThisStep and settles the apex line, which CheckCornerSpeed then reads.
    DrawCurrentCar();
    StepCarOneSpace();
    CheckCornerSpeed();
    CheckMoveFinished();
}

// dir +1 for a step to the left, -1 to the right.
void MoveSideways(int dir)
{
    SetLaneChangeLetters();
    const int16_t car = g_CurrentCar;
    const int fromLane = g_CarLane[car];
    const int fromSpace = g_CarSpace[car];
    g_MoveFromLane = static_cast<int16_t>(fromLane);
    g_MoveFromSpace = static_cast<int16_t>(fromSpace);
    // In the outermost lane for this direction the step does nothing and spends no space.
    if (fromLane == (dir > 0 ? g_TrackLastLane : 1))
        return;
    const int lane = fromLane + dir;
    int space = fromSpace + 1;
    // Outside corners a sideways step always lands one space ahead, with no null cells skipped.
    if (IsCorner(fromLane, fromSpace)) {
        // The lane-blocked look-ahead reads the car at its new cell, as yet unwrapped.
        g_CarLane[car] = static_cast<int16_t>(lane);
        g_CarSpace[car] = static_cast<int16_t>(space);
        CheckLaneBlocked();
        g_CarLane[car] = static_cast<int16_t>(fromLane);
        g_CarSpace[car] = static_cast<int16_t>(fromSpace);
        if (letters::Of(g_LaneShiftLetter) == (dir > 0 ? 'L' : 'R') && g_LaneBlockedAhead) {
            // The new lane runs out ahead: the car moves across without advancing, where the old lane goes on.
            if (LaneIndex(fromLane, space) > 0) {
                space = fromSpace;
                if (IsNull(lane, fromSpace))
                    ++space;
                if (IsNull(lane, fromSpace + 1))
                    ++space;
            }
        } else {
            // Up to two null cells of the old lane are passed, so the step may land three spaces
            // ahead.
            if (IsNull(fromLane, space))
                ++space;
            if (IsNull(fromLane, space))
                ++space;
        }
    }
    bool crossed = false;
    // Any space past the lap end, even one reached by skipping nulls, becomes space 1 and counts
    // the line.
    if (space > g_TrackSpaces) {
        space = 1;
        crossed = true;
    }
    FinishStep(car, lane, space, crossed);
}

}  // namespace

void MoveLeft() { MoveSideways(+1); }

void MoveRight() { MoveSideways(-1); }

void MoveStraight()
{
    SetLaneChangeLetters();
    const int16_t car = g_CurrentCar;
    const int lane = g_CarLane[car];
    int space = g_CarSpace[car];
    g_MoveFromLane = static_cast<int16_t>(lane);
    g_MoveFromSpace = static_cast<int16_t>(space);
    bool crossed = false;
    const auto advance = [&] {
        ++space;
        if (space > g_TrackSpaces) {
            space -= g_TrackSpaces;
            crossed = true;
        }
    };
    // Example: car on space 99 of 100, with null cells at 100 and 1: the step lands on 2 and
    // counts the line.
    advance();
    if (IsNull(lane, space))
        advance();
    if (IsNull(lane, space))
        advance();
    FinishStep(car, lane, space, crossed);
}

// Needs g_CarLane and g_CarSpace to hold the new cell and g_MoveFromLane the old lane. Over 16
// spaces, a non-null straight cell in the lane that goes on ends the scan unblocked. The lanes
// disagreeing on null marks blocked: the new lane null where the old lane has a cell here, or the
// reverse where it has none.
void CheckLaneBlocked()
{
    g_LaneBlockedAhead = false;
    const int16_t car = g_CurrentCar;
    const int newLane = g_CarLane[car];
    const int oldLane = g_MoveFromLane;
    const int p = g_CarSpace[car];
    const bool oldHasSpace = LaneIndex(oldLane, p) != 0;
    for (int i = 0; i <= 15; ++i) {
        const int t = p + i > g_TrackSpaces ? p + i - g_TrackSpaces : p + i;
        if (oldHasSpace) {
            if (IsStraight(newLane, t) && !IsNull(newLane, t))
                return;
            if (IsNull(newLane, t) && !IsNull(oldLane, t)) {
                g_LaneBlockedAhead = true;
                return;
            }
        } else {
            if (IsStraight(oldLane, t) && !IsNull(oldLane, t))
                return;
            if (!IsNull(newLane, t) && IsNull(oldLane, t)) {
                g_LaneBlockedAhead = true;
                return;
            }
        }
    }
}

void StepCarOneSpace()
{
    const int16_t car = g_CurrentCar;
    // Cars still on lap 0 outside practice keep no apex line.
    if (!InPractice() && g_CarLap[car] == 0)
        return;
    g_CornerRolledThisStep = false;
    const int lane = g_CarLane[car];
    const int space = g_CarSpace[car];
    const int fromLane = g_MoveFromLane;
    const int fromSpace = g_MoveFromSpace;
    const int16_t a = Apex(lane, space);

    // Mark 1 starts a line: a car already on one that used its bonus pays 20 MPH first, then takes
    // the curve found here, entered at once on a corner cell.
    if (a == 1) {
        if (g_CarApexEntered[car] && g_CarApexCurve[car] != 0 && g_CarApexBonusUsed[car]) {
            ApexRoll(20);
            g_CarCornerExcessPaid[car] = 0;
            g_CarApexBonusUsed[car] = false;
            ClearApexLine(car);
        } else {
            g_CarApexEntered[car] = false;
        }
        if (IsCorner(lane, space))
            g_CarApexEntered[car] = true;
        int16_t curve = 0;
        FindApexEntry(static_cast<int16_t>(lane), static_cast<int16_t>(space), curve, g_SpaceKind);
        g_CarApexCurve[car] = curve;
        return;
    }

    FindApexEntry(static_cast<int16_t>(lane), static_cast<int16_t>(space), g_FoundApexCurve, g_SpaceKind);
    // With no line held, marks 2, 3 and 0 change nothing.
    if (g_CarApexCurve[car] == 0)
        return;

    // Mark 2 on the car's own curve at a corner cell enters the line, keeping the limit and the
    // entry speed. On another curve the car leaves its line, and a roll is possible only after a
    // step from a corner.
    if (a == 2) {
        if (g_FoundApexCurve != g_CarApexCurve[car]) {
            if (IsCorner(fromLane, fromSpace)) {
                LeaveApexLineFromCorner(car, lane, space);
            } else {
                g_CarApexCurve[car] = 0;
                g_CarApexLimit[car] = 0;
                g_CarApexEntered[car] = false;
            }
        }
        if (g_FoundApexCurve == g_CarApexCurve[car] && IsCorner(lane, space)) {
            g_CarApexEntered[car] = true;
            g_CarApexLimit[car] = MaxSpeed(lane, space);
            g_CarApexEntrySpeed[car] = g_MoveSpeed;
        }
    } else if (a == 3) {
        // Mark 3 on the car's own curve ends the line without a roll, keeping the entered and
        // bonus flags.
        if (g_FoundApexCurve == g_CarApexCurve[car]) {
            g_CarApexCurve[car] = 0;
            g_CarApexLimit[car] = 0;
        } else {
            LeaveApexLineFromCorner(car, lane, space);
        }
    } else if (a == 0) {
        // The car has left its line sideways.
        const bool bonusInCorner = g_CarApexEntered[car] && g_CarApexBonusUsed[car];
        if (IsStraight(lane, space) && bonusInCorner) {
            ApexRoll(20);
            g_CarApexBonusUsed[car] = false;
        }
        if (IsCorner(lane, space) && g_CarApexEntered[car] && g_CarApexBonusUsed[car]) {
            // Example: speed 160, limit 120, 10 MPH already paid: excess 30, so the roll is 30; an
            // excess under 20 still rolls 20.
            const int excess = g_CarSpeed[car] - MaxSpeed(lane, space) - g_CarCornerExcessPaid[car];
            ApexRoll(std::max(20, excess));
            g_CarApexBonusUsed[car] = false;
        }
        // Reached with the bonus still used only by a car not marked entered that moves to a lower
        // lane index in a corner.
        if (LaneIndex(fromLane, fromSpace) > LaneIndex(lane, space) && IsCorner(lane, space) &&
            g_CarApexBonusUsed[car]) {
            ApexRoll(20);
            g_CarApexBonusUsed[car] = false;
        }
        ClearApexLine(car);
    }
}

void CheckCornerSpeed()
{
    const int16_t car = g_CurrentCar;
    if (g_CarLap[car] > g_RaceLaps || (!InPractice() && g_CarLap[car] == 0))
        return;
    const int lane = g_CarLane[car];
    const int space = g_CarSpace[car];
    const int limit = MaxSpeed(lane, space);
    const int fromLimit = MaxSpeed(g_MoveFromLane, g_MoveFromSpace);
    const int bonus = g_CarApexCurve[car] != 0 ? 20 : 0;
    // A line adds 20 MPH to the limit, and reaching that full margin marks the bonus as used,
    // which the apex rules later charge for.
    if (g_MoveSpeed >= limit + bonus && bonus == 20)
        g_CarApexBonusUsed[car] = true;
    if (!g_CornerRolledThisStep) {
        if (limit > 300)
            g_CarCornerCheckMark[car] = 0;
        // Going deeper into a corner whose limit holds or rises is free.
        g_SameCornerStep = fromLimit < 300 && limit < 300 && limit >= fromLimit;
        if (g_SameCornerStep)
            g_CarCornerLimitHeld[car] = static_cast<int16_t>(limit);
        // Example: limit 140, line bonus 20, nothing paid, speed 180: excess 20 and a roll of 20.
        if (g_MoveSpeed > limit + bonus && !g_SameCornerStep) {
            const int excess = g_MoveSpeed - (limit + bonus + g_CarCornerExcessPaid[car]);
            g_CornerExcess = static_cast<int16_t>(excess);
            const int16_t laneIndex = LaneIndex(lane, space);
            const int16_t mark = g_CarCornerCheckMark[car];
            // An excess of 0 or less draws no roll, but it still moves the check mark when the car
            // has none or reaches a lower lane index.
            if (mark == 0 || mark > laneIndex || excess > 0) {
                g_CarCornerCheckMark[car] = laneIndex;
                if (excess > 0)
                    CorneringRoll(excess);
            }
        }
    }
    g_CornerRolledThisStep = false;
    // A straight cell closes the corner: the paid excess is forgotten, and so is the bonus flag
    // when no line is held.
    if (limit > 300) {
        g_CarCornerExcessPaid[car] = 0;
        if (g_CarApexCurve[car] == 0)
            g_CarApexBonusUsed[car] = false;
    }
}

void DrawCurrentCar()
{
    const int16_t car = g_CurrentCar;
    if (car < 1 || car > vdata::kMaxCars)
        return;
    // Cars in the pit lane, with status 2 or in a simulated move, leave the occupancy grid as it
    // is.
    if (g_CarInPit[car]) {
        View().SetCarVisible(car, false);
        return;
    }
    if (g_CarStatus[car] == 2 || g_SimulatedMove)
        return;
    // Skipping to a lap only stops the drawing: the grid must still follow the car, or the cars behind would
    // drive through it.
    const bool skipping = g_SkipToLap != 0 && !g_StartingRound;
    if (!g_SilentRun && !skipping && track::InTable(g_CarLane[car], g_CarSpace[car]) &&
        g_SpaceCarAngle[g_CarLane[car]][g_CarSpace[car]] > QStringLiteral(" "))
        View().DrawCarAtCell(car);
    const int fromLane = g_MoveFromLane;
    const int fromSpace = g_MoveFromSpace;
    // The from cell is cleared only while it holds this car, so another car's entry there stays.
    if (CarOn(fromLane, fromSpace) == car)
        g_SpaceCar[fromLane][fromSpace] = 0;
    const int lane = g_CarLane[car];
    const int space = g_CarSpace[car];
    if (lane >= 1 && lane <= 6 && space >= 1 && space <= vdata::kMaxSpaces)
        g_SpaceCar[lane][space] = car;
}
