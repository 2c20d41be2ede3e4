/*
 * Tests a chosen speed against the current car's set-up and passes each excess to its table,
 * through a dialog when a person drives the car. g_SpeedChecked lets the check run once per
 * choice. g_DecelChecked and g_AccelChecked keep the deceleration and the acceleration or
 * start-speed rules from being applied twice, while top speed is tested on every run. Also ends a
 * move early, tells whether a car may accelerate where it stands, and scans ahead for the next
 * corner.
 */
#include "velmora/engine/SpeedCheck.h"

#include <algorithm>

#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RaceState.h"
#include "velmora/engine/RaceView.h"
#include "velmora/tables/modResultTables.h"
#include "velmora/engine/TrackModel.h"

using namespace track;

namespace {

void AccelerationRule()
{
    if (PersonDecides())
        View().ShowRaceDialog(RaceDialog::Acceleration);
    else
        RollAccelerationTable();
}

}  // namespace

void CheckSpeedChange()
{
    // The caller must clear g_SpeedChecked before a new choice is tested.
    if (g_SpeedChecked)
        return;
    const int16_t car = g_CurrentCar;
    if (!g_CarInPit[car] && !g_CarOutOfRace[car])
        View().SetCarVisible(car, true);
    g_TurnSpeedCap = g_CarTopSpeed[car];
    g_SpeedChecked = true;
    if (!g_CarIsComputer[car])
        View().MarkSpeedLabel(g_MoveSpeed);

    if (g_MoveSpeed < g_MinSpeedNow) {
        // Minimum 80 MPH and 60 chosen gives a collision-avoidance excess of 20.
        g_CAExcess = static_cast<int16_t>(g_MinSpeedNow - g_MoveSpeed);
        if (!g_DecelChecked) {
            if (PersonDecides())
                View().ShowRaceDialog(RaceDialog::Deceleration);
            else
                ApplyDecelerationTable();
        }
        g_DecelChecked = true;
    }

    // Both excesses start from 0 on every run, so a table sees only what this run found.
    g_AccelExcess = 0;
    g_TopSpeedExcess = 0;
    if (!g_AccelChecked) {
        const int prev = g_CarPrevSpeed[car];
        // A standing start is the starting round outside a qualifying lap, or a car on lap 0 that
        // has not moved yet.
        const bool standingStart = (g_StartingRound && !g_QualifyingLapRun) || (g_CarLap[car] == 0 && prev == 0);
        if (standingStart) {
            const int start = g_CarStartSpeed[car];
            if (g_MoveSpeed > start + prev) {
                // The excess is counted from the start speed: start 60, standing at 0, and 80
                // chosen gives 20.
                g_AccelExcess = static_cast<int16_t>(g_MoveSpeed - start);
                if (g_AccelExcess >= 1) {
                    if (PersonDecides())
                        View().ShowRaceDialog(RaceDialog::StartSpeed);
                    else
                        RollStartSpeedTable();
                }
                // Set only when the choice was over the limit; a choice within it leaves the rule
                // open for a later run.
                g_AccelChecked = true;
            }
        } else {
            const int acc = g_CarAccel[car];
            if (g_MoveSpeed > acc + prev) {
                g_AccelExcess = static_cast<int16_t>(g_MoveSpeed - acc);
                if (g_AccelExcess >= 1)
                    AccelerationRule();
                g_AccelChecked = true;
            }
        }
    }

    // Top speed is tested on every run of the check.
    if (g_MoveSpeed > g_TurnSpeedCap) {
        // Top speed 200 and 220 chosen gives 20, handled by the acceleration rule.
        g_TopSpeedExcess = static_cast<int16_t>(g_MoveSpeed - g_TurnSpeedCap);
        AccelerationRule();
        g_AccelChecked = true;
    }
}

void EndMoveEarly()
{
    const int16_t car = g_CurrentCar;
    // The blue-flag path is taken only in a real move that is not run silently.
    if (g_BlueFlagCurrent != 0 && !g_SimulatedMove && !g_SilentRun) {
        // A lapped car gives way: it loses the speed without a roll.
        const int lost = static_cast<int>(platform::Int(g_MovesLeft * 20));
        g_CarSpeed[car] = static_cast<int16_t>(std::max(0, g_CarSpeed[car] - lost));
        g_MoveSpeed = g_CarSpeed[car];
        g_CarPrevSpeed[car] = g_CarSpeed[car];
        g_CarSlipTarget[car] = 0;
    } else {
        // Rounded to a whole number: 0.75 moves left gives an excess of 15.
        g_CAExcess = platform::CInt(g_MovesLeft * 20);
        if (PersonDecides())
            View().ShowRaceDialog(RaceDialog::CollisionAvoidance);
        else
            ApplyCollisionAvoidanceTable();
        // The speed falls by the excess as it stands after the table or dialog, and never below 0.
        g_CarSpeed[car] = static_cast<int16_t>(std::max(0, g_CarSpeed[car] - g_CAExcess));
        g_CarPrevSpeed[car] = g_CarSpeed[car];
    }
    // With no moves left, CheckMoveFinished marks the move finished unless it is simulated.
    g_MovesLeft = 0;
    CheckMoveFinished();
}

void CanAccelerateHere(int16_t car, bool& ok)
{
    // A car on a corner cell (limit under 300) may not accelerate unless g_AccelFromExitSpace is
    // set.
    ok = !(MaxSpeed(g_CarLane[car], g_CarSpace[car]) < 300 && !g_AccelFromExitSpace);
}

void ScanLanesAhead(int16_t& spaces, int16_t& limit, int16_t car)
{
    const int lane = g_CarLane[car];
    int s = g_CarSpace[car];
    // Starts at -20 so that the first space scanned counts 0; a space null in both the car's lane
    // and the reference lane adds nothing. A corner found on the fourth space with no nulls gives
    // 60, so 3 spaces.
    int distance = -20;
    int ref = 0;
    limit = 0;
    bool corner = false;
    for (int i = 1; i <= 31 && !corner; ++i) {
        s = s + 1 > g_TrackSpaces ? s + 1 - g_TrackSpaces : s + 1;
        // The scan leaves g_ScanSpace on the last space it looked at.
        g_ScanSpace = static_cast<int16_t>(s);
        distance += 20;
        // The reference lane is the outermost lane whose lane index is 1 here.
        for (int l = 1; l <= vdata::kMaxLanes; ++l) {
            // When no lane has index 1 here, ref keeps the lane found at the space before, or 0.
            if (LaneIndex(l, s) == 1)
                ref = l;
        }
        if (IsNull(lane, s) && IsNull(ref, s))
            distance -= 20;
        corner = !IsNull(ref, s) && MaxSpeed(ref, s) < 300;
    }
    if (corner) {
        int hi = 0;
        int16_t best = 0;
        bool anyLimit = false;
        for (int l = 1; l <= vdata::kMaxLanes; ++l) {
            // hi is the lane with the highest lane index at the corner; on a tie the lower lane
            // number is kept.
            if (LaneIndex(l, s) > best) {
                best = LaneIndex(l, s);
                hi = l;
            }
            const int16_t v = MaxSpeed(l, s);
            anyLimit = anyLimit || (v >= 1 && v <= 299);
        }
        // When no lane has a limit of 1..299 here the corner limit is 0.
        int value = anyLimit ? MaxSpeed(hi, s) : 0;
        // A lower limit one or two spaces on, in the same lane index, is the one that counts. These spaces are
        // not wrapped at the end of the lap.
        for (int k = 1; k <= 2; ++k) {
            if (s + k <= vdata::kMaxSpaces && LaneIndex(hi, s) == LaneIndex(ref, s + k) && MaxSpeed(hi, s + k) < value)
                value = MaxSpeed(ref, s + k);
        }
        limit = static_cast<int16_t>(value);
    }
    const int n = distance / 20;
    spaces = static_cast<int16_t>(n < 0 ? 1000 : n);
}
