#include "velmora/engine/modAISpeedPlan.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RaceState.h"
#include "velmora/engine/SpeedCheck.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/engine/modAIRoutines.h"
#include "velmora/tables/modResultTables.h"

namespace {

bool IsCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }

// The wears a trial move reports when it cannot be driven to its end.
constexpr int16_t kMoveNotCompleted = 999;

// A speed as a speed index: whole spaces, halves to even.
int Index(int mph) { return platform::CInt(mph / 20.0); }

// The values of one car that the planning moves and puts back.
struct CarSnapshot {
    int16_t lane, space, start, accel, decel, top, wearsLeft, prevSpeed, apexCurve, apexLimit, apexEntrySpeed,
        cornerCheckMark;
    bool apexEntered;
    int16_t cornerLimitHeld;
    int32_t progress;
    int16_t lap;
    bool outOfRace;
    int16_t status, avgSpeedTurns;
    double avgSpeed;
    int16_t speed;
    bool engineDamage, brakeDamage;
    int16_t cornerExcessPaid;
    bool apexBonusUsed;
    int16_t slipTarget, speedMoved;
};

CarSnapshot Take(int car)
{
    return {g_CarLane[car],          g_CarSpace[car],           g_CarStartSpeed[car],      g_CarAccel[car],
            g_CarDecel[car],         g_CarTopSpeed[car],        g_CarWearsLeft[car],       g_CarPrevSpeed[car],
            g_CarApexCurve[car],     g_CarApexLimit[car],       g_CarApexEntrySpeed[car],  g_CarCornerCheckMark[car],
            g_CarApexEntered[car],   g_CarCornerLimitHeld[car], g_CarProgress[car],        g_CarLap[car],
            g_CarOutOfRace[car],     g_CarStatus[car],          g_CarAvgSpeedTurns[car],   g_CarAvgSpeed[car],
            g_CarSpeed[car],         g_CarEngineDamage[car],    g_CarBrakeDamage[car],     g_CarCornerExcessPaid[car],
            g_CarApexBonusUsed[car], g_CarSlipTarget[car],      g_CarSpeedMoved[car]};
}

void Put(int car, const CarSnapshot& s, bool withSpeed)
{
    g_CarLane[car] = s.lane;
    g_CarSpace[car] = s.space;
    g_CarStartSpeed[car] = s.start;
    g_CarAccel[car] = s.accel;
    g_CarDecel[car] = s.decel;
    g_CarTopSpeed[car] = s.top;
    g_CarWearsLeft[car] = s.wearsLeft;
    g_CarPrevSpeed[car] = s.prevSpeed;
    g_CarApexCurve[car] = s.apexCurve;
    g_CarApexLimit[car] = s.apexLimit;
    g_CarApexEntrySpeed[car] = s.apexEntrySpeed;
    g_CarCornerCheckMark[car] = s.cornerCheckMark;
    g_CarApexEntered[car] = s.apexEntered;
    g_CarCornerLimitHeld[car] = s.cornerLimitHeld;
    g_CarProgress[car] = s.progress;
    g_CarLap[car] = s.lap;
    g_CarOutOfRace[car] = s.outOfRace;
    g_CarStatus[car] = s.status;
    g_CarAvgSpeedTurns[car] = s.avgSpeedTurns;
    g_CarAvgSpeed[car] = s.avgSpeed;
    if (withSpeed)
        g_CarSpeed[car] = s.speed;
    g_CarEngineDamage[car] = s.engineDamage;
    g_CarBrakeDamage[car] = s.brakeDamage;
    g_CarCornerExcessPaid[car] = s.cornerExcessPaid;
    g_CarApexBonusUsed[car] = s.apexBonusUsed;
    g_CarSlipTarget[car] = s.slipTarget;
    g_CarSpeedMoved[car] = s.speedMoved;
}

// The speed check's starting point for a move of the car.
void PrepareSpeedCheck(int car)
{
    const int prev = g_CarPrevSpeed[car];
    g_MinSpeedNow = static_cast<int16_t>(std::max(0, prev - g_CarDecel[car]));
    g_SpeedChecked = false;
    g_DecelChecked = false;
    g_AccelChecked = prev == 0 || g_StartingRound;
}

bool TyresUnsuited(int car)
{
    return (g_TrackCondition == "Dry" && g_CarRainTyres[car]) || (g_TrackCondition == "Wet" && !g_CarRainTyres[car]);
}

// The move that counts for the cars planned after this one: silent, but not simulated.
void CommittedMove(int16_t car, int v, int bonus)
{
    g_CurrentCar = car;
    g_SimulatedMove = false;
    g_SpeedChecked = false;
    g_MoveSpeed = static_cast<int16_t>(v);
    g_MovesLeft = v / 20 + bonus;
    g_CarSpeed[car] = static_cast<int16_t>(v);
    PrepareSpeedCheck(car);
    CheckSpeedChange();
    g_CarSpeed[car] = g_MoveSpeed;
    int16_t used = 0, before = 0, speed = g_MoveSpeed, lowest = 0;
    DriveAI(used, before, speed, lowest);
}

struct PlanResult {
    int v = 0;
    int bonus = 0;
};

// Steps 3 to 8 for one computer car: the speed window, the allowance, the trials, the choice, the corrections.
PlanResult PlanCar(int16_t car, CarSnapshot own, int16_t carsOutOwn, CarSnapshot& planned)
{
    const int P = g_CarPrevSpeed[car];
    const int start = g_CarStartSpeed[car];
    const int acc = g_CarAccel[car];
    const int dec = g_CarDecel[car];
    const int top = g_CarTopSpeed[car];
    const int L = Index(P - dec);
    int H = std::min(Index(P + acc), top / 20);
    int T = std::min(Index(P + acc) + 1, top / 20 + 1);
    if (P == 0) {
        H = T = g_StartingRound || g_CarLap[car] <= 0 ? Index(start) : Index(acc);
        DecideAIRisk(g_PlanRiskFlag, car, QStringLiteral("SS"));
        if (g_StartingRound && g_PlanRiskFlag)
            H = T = Index(start) + 1;
    }
    bool ok = true;
    CanAccelerateHere(car, ok);
    const int here = track::MaxSpeed(g_CarLane[car], g_CarSpace[car]);
    if (here < 300 && !ok) {
        T = std::min(T, Index(here));
        if (g_CarApexCurve[car] != 0)
            T = std::max(T, Index(here + 20));
        T = std::max(T, Index(P));
    }
    if (InPractice())
        g_CarLap[car] = g_RaceLaps;

    const float A = AIWearAllowance(car);
    int B = 0;
    const int16_t target = g_CarSlipTarget[car];
    if (IsCar(target))
        B = g_CarSpeed[target] < 120 ? 0 : (g_CarSpeed[target] < 180 ? 1 : 2);

    const auto putBack = [&] {
        Put(car, own, true);
        g_CarsOut = carsOutOwn;
    };
    const auto dropTarget = [&] {
        B = 0;
        g_CarSlipTarget[car] = 0;
        own.slipTarget = 0;
        planned.slipTarget = 0;
    };

    int16_t used = 0;
    int16_t lowest = 999;
    // One trial move at k spaces from the car's state at the start of its planning; `used` and `lowest` take
    // what the move cost and the lowest corner limit it met. True when the move ran into cars: no step was left.
    const auto trial = [&](int k) {
        putBack();
        g_MoveSpeed = static_cast<int16_t>(20 * k);
        g_MovesLeft = k;
        g_CarSpeed[car] = static_cast<int16_t>(20 * k);
        g_CurrentCar = car;
        PrepareSpeedCheck(car);
        CheckSpeedChange();
        g_SimulatedMove = true;
        int16_t before = own.wearsLeft;
        int16_t speed = g_MoveSpeed;
        DriveAI(used, before, speed, lowest);
        return used == kMoveNotCompleted && !(g_CanLeft || g_CanRight || g_CanStraight);
    };

    int v = 0;
    int failed = 0;
    bool anyFailed = false;
    bool ranIntoCars = false;
    for (int k = L; k <= T; ++k) {
        v = 0;
        g_MovesLeft = 0;
        g_MoveSpeed = 0;
        if (k <= 0)
            continue;
        ranIntoCars = trial(k);
        v = 20 * k;
        // Corner-exit discount: a car leaving a corner onto a straight that can take the next corner at full
        // acceleration pays one wear less for a two-wear move.
        g_CornerExitFits = false;
        GetNextSpace(car, g_NextSpaceStraight, g_ScanSpace, g_ScanLane, g_CurrentSpaceKind);
        if (track::MaxSpeed(g_CarLane[car], g_CarSpace[car]) < 300 && g_NextSpaceStraight) {
            int16_t lane = g_CarLane[car], space = g_CarSpace[car], self = car;
            CheckAccelFitsCorner(lane, space, self, g_CornerExitFits);
            if (g_CornerExitFits && used == 2 && own.wearsLeft > 1)
                used = 1;
        }
        if (used > A) {
            failed = k;
            anyFailed = true;
            break;
        }
    }

    // The first candidate that was tried, and whether its move could be driven to its end at all.
    const int first = std::max(L, 1);
    const bool firstBlocked = anyFailed && failed == first && ranIntoCars;
    const bool firstOverAllowance = anyFailed && failed == first && used != kMoveNotCompleted;
    if (!anyFailed) {
        v = T > 0 ? 20 * T : 0;
    } else if (failed == L && own.wearsLeft <= 0) {
        v = 20 * L;
    } else {
        v = failed == L ? 20 * L : 20 * (failed - 1);
        if (B > 0 && v <= lowest - 20 * B && P + acc >= v + 20 * B &&
            g_CarSpace[car] + v / 20 < g_PitEntrySpace && g_CarLap[car] < g_RaceLaps - 1 && g_CarWearsLeft[car] < 3) {
            v += 20 * B;
            dropTarget();
        }
        // The target as the failed trial left it: a trial that refused the bonus has dropped it, and no car's
        // speed is then there to keep up with.
        const int16_t kept = g_CarSlipTarget[car];
        if (g_CarSpeed[car] > (IsCar(kept) ? g_CarSpeed[kept] : 0))
            dropTarget();
        if (g_MoveSpeed == 20 * L && used > own.wearsLeft && g_MoveSpeed > 20)
            v = g_MoveSpeed - 20;
    }
    if (firstBlocked && L >= 1) {
        // Even the slowest allowed speed runs into the cars ahead, and giving up the speed not driven is rolled
        // as collision avoidance, a certain crash from 60 MPH up. Braking harder costs wear and may test the
        // brakes, but the car races on: take the fastest speed down to 80 MPH below the lowest allowed whose
        // move can be driven to its end.
        for (int k = L - 1; k >= std::max(0, L - 4); --k) {
            if (k == 0) {
                v = 0;
                break;
            }
            trial(k);
            if (used != kMoveNotCompleted) {
                v = 20 * k;
                break;
            }
        }
    } else if (firstOverAllowance && P == 0 && first == 1 && v == 0) {
        // A standing car always has a way to move on: otherwise the same cost would hold it at 0 MPH turn after
        // turn, since a car that does not move never settles what its first space would cost.
        v = 20;
    }
    putBack();

    CorrectAISpeed(car, v, H, A, B);
    return {v, B};
}

// Braking its deceleration every turn from speed v, the car is down to `limit` before a move takes it past
// `distance` MPH (the space before the corner).
bool BrakesInTime(int v, int dec, int distance, int limit)
{
    int travelled = 0;
    for (int speed = v; speed > limit; speed -= dec) {
        travelled += speed;
        if (travelled > distance || dec <= 0)
            return false;
    }
    return true;
}

// The first row within 15 spaces that cars fill from side to side, as lapped cars running two abreast do: the
// MPH to the last free row before it, and the least the slowest of those cars moves on before the car's next
// move (its speed less its deceleration).
struct Wall {
    int distance = 1000;
    int advance = 0;
};

Wall WallAhead(int16_t car)
{
    const int from = g_CarSpace[car];
    for (int k = 1; k <= 15; ++k) {
        const int row = track::Wrap(from + k);
        int cells = 0;
        int taken = 0;
        int advance = 1000;
        for (int lane = 1; lane <= std::min<int>(g_TrackLastLane, vdata::kMaxLanes); ++lane) {
            if (track::IsNull(lane, row) || track::LaneIndex(lane, row) <= 0)
                continue;
            ++cells;
            const int16_t other = track::CarOn(lane, row);
            if (!IsCar(other) || other == car)
                continue;
            ++taken;
            advance = std::min(advance, std::max(0, g_CarSpeed[other] - g_CarDecel[other]));
        }
        if (cells > 0 && taken == cells)
            return {20 * (k - 1), advance};
    }
    return {};
}

}  // namespace

float AIWearAllowance(int16_t car)
{
    const bool practice = InPractice();
    const double Q = g_CarWearPerLap[car] + g_CarProfileA[car];
    const int space = std::clamp<int>(g_CarSpace[car], 0, vdata::kMaxSpaces);
    const double c = g_SpaceMark[space];
    const double N = g_SpaceMark[std::clamp<int>(g_TrackSpaces, 0, vdata::kMaxSpaces)];
    // A track without corners has no lap fraction and nothing left to reserve for the rest of the lap.
    const double f = N > 0 ? c / N : 0.0;
    const double restOfLap = N > 0 ? (N - c) / N : 0.0;
    const double S = g_CarStintLaps[car];
    const double R = g_CarStintLapsLeft[car];
    const double lap = g_CarLap[car];
    const double laps = g_RaceLaps;
    const int wears = g_CarWearsLeft[car];
    const int raceProfile = g_CarRaceProfile[car];

    double W = 1;
    if (!practice && g_PitLaneOpen) {
        const double done = S - R;
        const double late = done + f > S / 2 ? R : done + 1;
        if (raceProfile == 1)
            W = -late;
        else if (raceProfile == 3)
            W = late;
        if (R <= 1)
            W = 0;
    } else {
        const double late = (lap - 1) + f > laps / 2 ? laps - lap + 1 : lap;
        if (raceProfile == 1)
            W = -late;
        else if (raceProfile == 3)
            W = late;
        if (lap == laps)
            W = 0;
    }

    float E = static_cast<float>(wears);
    if (!practice) {
        if (g_PitLaneOpen && lap >= S) {
            // A one-lap stint has no laps to spread the replenishment over: nothing is reserved for it.
            const double perLap = S - 1 > 0 ? g_PitReplenishment / (S - 1) : 0.0;
            E = static_cast<float>(wears - perLap * Q * (R - 1));
        } else {
            E = static_cast<float>(wears - Q * (R - 1));
        }
    }
    double F = 1;
    if (N / 2 > c) {
        if (g_CarLapProfile[car] == 1)
            F = 0.3;
        else if (g_CarLapProfile[car] == 3)
            F = 1.7;
    }
    const double budget = E - F * restOfLap * Q + 1 - W;
    float A = static_cast<float>(std::floor(budget + 0.67));
    if (budget < 0)
        A = 0;
    if (budget > 2)
        A = 2;
    if (wears <= 0)
        A = 0;
    if (lap == laps && wears == 1 && c < N - 1)
        A = 0;
    return std::min(A, static_cast<float>(std::max(wears, 0)));
}

void CorrectAISpeed(int16_t car, int& v, int highIndex, float allowance, int bonus)
{
    const int P = g_CarPrevSpeed[car];
    const int acc = g_CarAccel[car];
    const int dec = g_CarDecel[car];
    const int top = g_CarTopSpeed[car];
    const int b = 20 * bonus;
    const int lane = g_CarLane[car];
    const int space = g_CarSpace[car];

    // Caps.
    if (v > g_CarStartSpeed[car] && (g_CarStatus[car] == 1 || g_CarStatus[car] == 5))
        v = g_CarStartSpeed[car];
    GetNextSpace(car, g_NextSpaceStraight, g_ScanSpace, g_ScanLane, g_CurrentSpaceKind);
    if (track::MaxSpeed(lane, space) < 300 && P > 0 && !g_NextSpaceStraight) {
        const int C = g_CurrentSpaceKind + (g_CarApexCurve[car] != 0 ? 20 : 0);
        if (v > C && v > P)
            v = C < P ? P : C;
    }
    if (v > 20 * highIndex) {
        if (v > P + acc) {
            DecideAIRisk(g_PlanRiskFlag, car, QStringLiteral("A"));
            if (!g_PlanRiskFlag)
                v = P + acc;
        }
        if (v > top) {
            DecideAIRisk(g_PlanRiskFlag, car, QStringLiteral("T"));
            if (!g_PlanRiskFlag)
                v = top;
        }
    }

    // Braking look-ahead for the corners ahead.
    const int lap = g_CarLap[car];
    while (v > 0) {
        int16_t l1 = 0, d1 = 0, l2 = 0, d2 = 0;
        bool distinct = false;
        ScanCornersAhead(l1, d1, l2, d2, car, static_cast<int16_t>(v), distinct);
        const int M = allowance >= 1 && g_CarWearsLeft[car] > 2 ? 20 : 0;
        const bool ruleA = v - dec > l1 + M && d1 <= v + b;
        const bool ruleB = !ruleA && v - 2 * dec >= l1 + M && d1 > v + b;
        const bool ruleC = !ruleA && !ruleB && d1 - (v + b) < v - dec && d1 > v && v - dec > l1 + 20 * allowance;
        const bool ruleD = !ruleA && !ruleB && !ruleC && distinct && v - dec > l2 + M && d2 <= 2 * v + b - dec;
        if (!(ruleA || ruleB || ruleC || ruleD))
            break;
        // On the last lap a corner beyond the finish line does not count.
        if ((ruleA || ruleB || ruleD) && lap == g_RaceLaps && space + d1 / 20 > g_TrackSpaces)
            break;
        v -= 20;
    }
    if (v <= 0)
        return;

    // Braking in time, while a slower speed within the car's deceleration is left: it never takes a speed that
    // it cannot bring down to the next corners' limits by braking turn after turn, nor one that leaves it no
    // way to stop behind cars filling the road ahead at its next move (there its only way out would be the
    // deceleration table or the collision-avoidance roll).
    {
        int16_t l1 = 0, d1 = 0, l2 = 0, d2 = 0;
        bool distinct = false;
        ScanCornersAhead(l1, d1, l2, d2, car, static_cast<int16_t>(v), distinct);
        const int M = allowance >= 1 && g_CarWearsLeft[car] > 2 ? 20 : 0;
        // On the last lap a corner beyond the finish line does not count.
        const auto counts = [&](int distance) {
            return !(lap == g_RaceLaps && space + distance / 20 > g_TrackSpaces);
        };
        const bool corner1 = counts(d1);
        const bool corner2 = counts(d2);
        const Wall wall = WallAhead(car);
        const int slowest = std::max(P - dec, 20);
        const auto unsafe = [&](int speed) {
            return (corner1 && !BrakesInTime(speed, dec, d1, l1 + M)) ||
                   (corner2 && !BrakesInTime(speed, dec, d2, l2 + M)) ||
                   speed + std::max(0, speed - dec) > wall.distance + wall.advance;
        };
        while (v - 20 >= slowest && unsafe(v))
            v -= 20;
    }

    // Braking toward the pit entrance when the car wants to pit.
    const bool wantsPit = (g_WeatherOn && TyresUnsuited(car)) || (lap < g_RaceLaps - 1 && g_CarWearsLeft[car] < 3);
    if (InPractice() || !g_PitLaneOpen || !wantsPit)
        return;
    const int d = 20 * (g_PitEntrySpace - space);
    if (d > 0 && v < d && d < 3 * v - 3 * dec && v - 3 * dec > 60)
        v -= dec;
    if (d > 0 && v < d && d < 2 * v - dec && v - 2 * dec > 60)
        v -= dec;
    if (d > 0 && d < v && v - dec > 60)
        v -= dec;
}

void PlanAISpeeds()
{
    // The planning's rolls come from a stream of their own: a person's dice never depend on what it tried.
    platform::ScopedSideStream sideStream;
    const ApexLookupScope apexLookups;
    const int16_t remembered = g_CurrentCar;
    g_SilentRun = true;
    ResetAITurnState();
    g_SpaceCarSnapshot = g_SpaceCar;
    vdata::PerCar<CarSnapshot> planned{};
    for (int car = 1; car <= vdata::kMaxCars; ++car) {
        if (g_CarStatus[car] == 5)
            g_CarStatus[car] = 0;
        g_CarIsComputerSaved[car] = g_CarIsComputer[car];
        g_CarIsComputer[car] = true;
        planned[car] = Take(car);
    }
    const int16_t carsOut = g_CarsOut;

    const int positions = std::clamp<int>(g_CarCount, 0, vdata::kMaxCars);
    for (int p = 1; p <= positions; ++p) {
        const int16_t car = g_RunningOrder[p];
        if (!IsCar(car))
            continue;
        ApplyTrackCondition(car);
        if (g_CarInPit[car])
            continue;
        PlanResult plan;
        if (!g_CarOutOfRace[car]) {
            const CarSnapshot own = Take(car);
            const int16_t carsOutOwn = g_CarsOut;
            if (!g_CarIsComputerSaved[car]) {
                plan.v = g_CarSpeed[car];
            } else {
                g_SimulatedMove = true;
                plan = PlanCar(car, own, carsOutOwn, planned[car]);
            }
        }
        CommittedMove(car, plan.v, plan.bonus);
    }

    g_SimulatedMove = false;
    g_SpeedChecked = false;
    for (int car = 1; car <= vdata::kMaxCars; ++car) {
        g_CarIsComputer[car] = g_CarIsComputerSaved[car];
        Put(car, planned[car], false);
    }
    g_CarsOut = carsOut;
    g_SpaceCar = g_SpaceCarSnapshot;
    g_SilentRun = false;
    g_CurrentCar = remembered;
}
