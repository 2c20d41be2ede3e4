#include "velmora/engine/modAIRoutines.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Timing.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/BlueFlag.h"
#include "velmora/engine/CellMemo.h"
#include "velmora/engine/CarSteps.h"
#include "velmora/tables/Highlights.h"
#include "velmora/engine/LegalMoves.h"
#include "velmora/engine/Letters.h"
#include "velmora/engine/RaceState.h"
#include "velmora/engine/RaceView.h"
#include "velmora/engine/SpeedCheck.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/tables/modResultTables.h"

using namespace track;

namespace {

constexpr int kApexEntries = 15;

bool IsCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }
bool IsCorner(int lane, int space) { return MaxSpeed(lane, space) < 300; }
int16_t Apex(int lane, int space) { return InTable(lane, space) ? g_SpaceApex[lane][space] : int16_t{0}; }

// Apex entry j of curve c; an entry past the table's last one reads as empty.
int EntryLane(int c, int j)
{
    return c >= 1 && c <= vdata::kMaxApexCurves && j >= 1 && j <= kApexEntries ? g_ApexTable[c][16 + j] : 0;
}
int EntrySpace(int c, int j)
{
    return c >= 1 && c <= vdata::kMaxApexCurves && j >= 1 && j <= kApexEntries ? g_ApexTable[c][32 + j] : 0;
}
bool EntryEmpty(int c, int j) { return EntryLane(c, j) == 0 && EntrySpace(c, j) == 0; }

// From space s, passes at most three null spaces of the lane, wrapping into the next lap.
int SkipNulls(int lane, int s)
{
    for (int i = 0; i < 3 && IsNull(lane, s); ++i)
        s = s + 1 > g_TrackSpaces ? 1 : s + 1;
    return s;
}

int NextSpaceNumber(int space) { return space + 1 > g_TrackSpaces ? 1 : space + 1; }

bool AnyLegal() { return g_CanLeft || g_CanRight || g_CanStraight; }

// The slipstream bonus a target's speed gives: none below 120 MPH, one space below 180, two above.
int SlipBonus(int targetSpeed) { return targetSpeed < 120 ? 0 : (targetSpeed < 180 ? 1 : 2); }

// One step: 'S', 'L' or 'R'.
void Step(char move)
{
    if (move == 'L')
        MoveLeft();
    else if (move == 'R')
        MoveRight();
    else
        MoveStraight();
}

bool Legal(char move) { return move == 'L' ? g_CanLeft : (move == 'R' ? g_CanRight : g_CanStraight); }
bool Open(char move) { return move == 'L' ? g_AILeftOpen : (move == 'R' ? g_AIRightOpen : g_AIStraightOpen); }

// Acts on a direction letter: its own move when it leaves a way on, else the others in a fixed order.
void ActOnLetter(char letter)
{
    const char own = letter == 'L' ? 'L' : (letter == 'R' ? 'R' : 'S');
    // The two other moves in the order they are tried.
    const char second = own == 'S' ? 'R' : 'S';
    const char third = own == 'L' ? 'R' : 'L';
    if (Legal(own)) {
        char move = own;
        if (!Open(own))
            move = Open(second) ? second : (Open(third) ? third : own);
        Step(move);
        if (letter != ' ')
            g_AIDirection = letters::Text(' ');
        return;
    }
    if (Legal(second))
        Step(second);
    else if (Legal(third))
        Step(third);
}

// The trial position of one step for ComputeAIMoveOptions: any legal step from there?
bool OpenAfter(int lane, int space)
{
    const int16_t car = g_CurrentCar;
    g_CarLane[car] = static_cast<int16_t>(lane);
    g_CarSpace[car] = static_cast<int16_t>(SkipNulls(lane, NextSpaceNumber(space)));
    return AnyLegalStep();
}

// The speed that stops short of the first corner row within 15 spaces; 0 when none.
int16_t SpeedToCornerAhead(int space)
{
    for (int k = 1; k <= 15; ++k) {
        const int s = Wrap(space + k);
        for (int lane = 1; lane <= vdata::kMaxLanes; ++lane) {
            if (LaneIndex(lane, s) != 0 && IsCorner(lane, s))
                return static_cast<int16_t>((k - 1) * 20);
        }
    }
    return 0;
}

CellMemo<int16_t> slipCornerMemo;

// Slipstream of step 2: the bonus spaces behind the car's target, or none (and the target dropped).
int SlipstreamBonus(int16_t car)
{
    const int16_t target = g_CarSlipTarget[car];
    if (!IsCar(target))
        return 0;
    const int space = g_CarSpace[car];
    g_SlipCornerSpeed = slipCornerMemo.Get(0, space, [&] { return SpeedToCornerAhead(space); });
    const int own = g_CarSpeed[car];
    int bonus = SlipBonus(g_CarSpeed[target]);
    if (own > g_CarSpeed[target])
        bonus = 0;
    // A bonus that would carry the car into the corner is refused (0: no corner to carry it into).
    if (g_SlipCornerSpeed > 0 && own + 20 * bonus > g_SlipCornerSpeed && own <= g_SlipCornerSpeed &&
        !g_NoSlipstreamCurveEntry)
        bonus = 0;
    if (bonus == 0)
        g_CarSlipTarget[car] = 0;
    return bonus;
}

bool TyresUnsuited(int16_t car)
{
    return (g_TrackCondition == "Dry" && g_CarRainTyres[car]) || (g_TrackCondition == "Wet" && !g_CarRainTyres[car]);
}

enum class PitOutcome { None, Entered, TooFast };

// Step 6: the pit entrance. Entering does nothing while the computer plans.
PitOutcome PitEntrance(int16_t car, int speed)
{
    if (InPractice() || !g_PitLaneOpen || g_CarSpace[car] != g_PitEntrySpace || g_CarInPit[car])
        return PitOutcome::None;
    const bool wear = g_CarLap[car] < g_RaceLaps - 1 && g_CarWearsLeft[car] < 3;
    const bool tyres = g_WeatherOn && g_CarLap[car] > 1 && TyresUnsuited(car) &&
                       g_CarStintLapsLeft[car] > g_MinPitDuration;
    if (!wear && !tyres)
        return PitOutcome::None;
    // Both reasons share one speed test, so a second reason can only repeat the first one's answer.
    if (speed > g_CarDecel[car] + 60 + 20 * g_CarWearsLeft[car])
        return PitOutcome::TooFast;
    DecideAIPitStop();
    return PitOutcome::Entered;
}

// Step 7: one step along the apex line; false when the car takes the direction choice instead.
bool FollowApexLine(int16_t car, bool& blocked)
{
    if (g_CarIsComputer[car] && g_AIAheadFlag != 0 && !g_BlueFlag)
        g_CarApexCurve[car] = 0;
    if (g_CarApexCurve[car] == 0)
        return false;
    g_AIDirection = letters::Text(' ');
    const int16_t lane = g_CarLane[car];
    const int16_t space = g_CarSpace[car];
    int16_t c = 0, e = 0;
    FindApexEntry(lane, space, c, e);
    if (c == 0)
        return false;
    blocked = false;
    CheckApexPathBlocked(c, e, lane, space, blocked, g_MovesLeft);
    if (blocked)
        return false;
    const int skip = IsNull(EntryLane(c, e), EntrySpace(c, e)) ? 2 : 1;
    const int next = EntryLane(c, e + skip);
    const int here = EntryLane(c, e);
    if (next == here && g_CanStraight && g_AIStraightOpen)
        MoveStraight();
    else if (next > here && g_CanLeft)
        MoveLeft();
    else if (next < here && g_CanRight)
        MoveRight();
    else
        return false;
    return true;
}

// Step 8: the direction choice and the step it gives.
void ChooseAndStep(int16_t car, bool blocked)
{
    const int16_t lane = g_CarLane[car];
    const int16_t space = g_CarSpace[car];
    bool found = false;
    bool shorter = false;
    CheckApexBeside(car, found, lane, space);
    CheckInsideLineShorter(car, shorter, lane, space);
    ChooseAIDirection(g_AIDirection, g_AIAltDirection, blocked, found, shorter);
    bool straight = false;
    int16_t nextSpace = 0, nextLane = 0, limit = 0;
    GetNextSpace(car, straight, nextSpace, nextLane, limit);
    if (IsCorner(lane, space) && !straight) {
        // Inside a corner the car keeps to its lane while the lane goes on at the same index.
        const int s = SkipNulls(lane, NextSpaceNumber(space));
        if (LaneIndex(lane, s) == LaneIndex(lane, space) && g_CanStraight)
            MoveStraight();
        else
            ActOnLetter(letters::Of(g_AIDirection));
        return;
    }
    if (!(g_CarIsComputer[car] && g_AIAheadFlag != 0 && !g_BlueFlag))
        g_AIDirection = g_AIAltDirection;
    ActOnLetter(letters::Of(g_AIDirection));
}

// The car that stands on (lane, space) when it is not a lap or more behind `car`; lanes off the track hold none.
bool LineUpBehind(int16_t car, int lane, int space)
{
    if (lane < 1 || lane > g_TrackLastLane)
        return false;
    const int16_t other = CarOn(lane, space);
    return IsCar(other) && g_CarLap[other] >= g_CarLap[car];
}

bool LaneFree(int lane, int space) { return lane < 1 || lane > g_TrackLastLane || CarOn(lane, space) == 0; }

// Steps 10 and 11 of the choice: at `ahead` spaces on, with side lanes `reach` lanes away, the alternate letter
// lines the car up behind another car. Returns the space it looked at.
int LineUp(int16_t car, int lane, int space, int ahead, int reach, char primary, char& alternate, bool& positioned)
{
    const int s = Wrap(space + ahead);
    const int own = alternate == 'L' ? lane + reach : (alternate == 'R' ? lane - reach : lane);
    if (!LaneFree(own, s))
        return s;
    const int left = lane + reach;
    const int right = lane - reach;
    const auto trySide = [&](int sideLane, char letter) {
        if (LineUpBehind(car, sideLane, s)) {
            alternate = letter;
            positioned = true;
        }
    };
    if (primary == 'L') {
        trySide(left, 'L');
    } else if (primary == 'R') {
        trySide(right, 'R');
    } else {
        const int li = LaneIndex(left, s);
        const int ri = LaneIndex(right, s);
        if (li > ri) {
            trySide(left, 'L');
            trySide(right, 'R');
        } else if (ri > li) {
            trySide(right, 'R');
            trySide(left, 'L');
        }
    }
    return s;
}

// What a lane holds within 15 spaces ahead: the first corner limit (0 when none) and whether an apex space
// lies on the way.
struct LaneAhead {
    int16_t limit = 0;
    bool apexSeen = false;
};

LaneAhead ScanLaneAhead(int lane, int space)
{
    LaneAhead found;
    for (int k = 1; k <= 15; ++k) {
        int s = Wrap(space + k);
        if (IsNull(lane, s))
            s = std::max(1, s - 1);
        if (LaneIndex(lane, s) == 0)
            return found;
        if (Apex(lane, s) == 1)
            found.apexSeen = true;
        if (IsCorner(lane, s)) {
            found.limit = MaxSpeed(lane, s);
            return found;
        }
    }
    return found;
}

CellMemo<LaneAhead> neighbourLaneMemo;

// Step 2 of the choice: the first corner limit of a neighbour lane within 15 spaces, and whether an apex
// space lies on the way.
void ScanNeighbourLane(int lane, int space, int16_t& limit, bool& apexSeen)
{
    const LaneAhead found = neighbourLaneMemo.Get(lane, space, [&] { return ScanLaneAhead(lane, space); });
    if (found.apexSeen)
        apexSeen = true;
    if (found.limit != 0)
        limit = found.limit;
}

// The lane 1..5 with the highest lane index at s (the lower lane on equal indexes); 0 when none has one.
int OuterLane(int s)
{
    int outer = 0;
    int best = 0;
    for (int l = 1; l <= vdata::kMaxLanes; ++l) {
        if (LaneIndex(l, s) > best) {
            best = LaneIndex(l, s);
            outer = l;
        }
    }
    return outer;
}

}  // namespace

void DriveAI(int16_t& wearUsed, int16_t& wearsBefore, int16_t& speed, int16_t& minLimit)
{
    const int16_t car = g_CurrentCar;
    g_AIAheadFlag = 0;
    minLimit = 999;
    if (!IsCar(car) || g_RaceOver) {
        wearUsed = static_cast<int16_t>(wearsBefore - (IsCar(car) ? g_CarWearsLeft[car] : 0));
        return;
    }
    minLimit = std::min<int16_t>(minLimit, MaxSpeed(g_CarLane[car], g_CarSpace[car]));
    const bool silent = g_SilentRun || g_SimulatedMove;

    int bonus = SlipstreamBonus(car);
    g_BonusSpaces = static_cast<int16_t>(bonus);

    if (!silent) {
        g_BlueFlagCurrent = 0;
        int16_t n = static_cast<int16_t>(platform::Int(speed / 20.0) + bonus);
        int16_t self = car;
        // Giving way is the blue-flag rule's: without it a lapped car keeps its speed.
        if (g_BlueFlag)
            CheckBlueFlag(car, n, g_BlueFlagCurrent);
        CheckLappedCarAtMoveEnd(self, n, g_AIAheadFlag);
        if (g_BlueFlagCurrent != 0) {
            int16_t lost = 0;
            GetBlueFlagSpacesLost(car, n, lost);
            if (lost > 0) {
                bonus = 0;
                speed = static_cast<int16_t>((n - lost) * 20);
                g_CarSpeed[car] = speed;
                g_CarPrevSpeed[car] = speed;
                g_CarSlipTarget[car] = 0;
            }
        }
    }
    if (!g_SimulatedMove)
        g_CarSpeedMoved[car] = static_cast<int16_t>(speed + 20 * bonus);

    const int total = static_cast<int>(platform::Int(speed / 20.0)) + bonus;
    bool blocked = false;
    for (int step = 1; step <= total; ++step) {
        // A car that spun, went out or turned into the pit lane has ended its move.
        if (g_CarStatus[car] == 1 || g_CarStatus[car] == 2 || g_CarInPit[car])
            break;
        g_MovesLeft = total - step + 1;
        ComputeLegalMoves();
        ComputeAIMoveOptions();
        if (!AnyLegal()) {
            wearUsed = 999;
            if (!g_SilentRun)
                EndMoveEarly();
            return;
        }
        const PitOutcome pit = PitEntrance(car, speed);
        if (pit == PitOutcome::TooFast) {
            wearUsed = 999;
            if (g_SilentRun)
                return;
            ChooseAndStep(car, blocked);
        } else if (pit == PitOutcome::Entered && !silent) {
            // The car has left the track (or spun at the entrance): the rest of its move is not driven. Driving
            // it on unseen would move a car that is in the pit lane and could count its lap twice.
            break;
        } else if (!FollowApexLine(car, blocked)) {
            ChooseAndStep(car, blocked);
        }
        minLimit = std::min<int16_t>(minLimit, MaxSpeed(g_CarLane[car], g_CarSpace[car]));
        if (!silent)
            platform::Sleep(g_CarMoveDelay);
    }
    wearUsed = static_cast<int16_t>(wearsBefore - g_CarWearsLeft[car]);
}

void ComputeAIMoveOptions()
{
    g_AIStraightOpen = g_AILeftOpen = g_AIRightOpen = true;
    if (g_MovesLeft <= 1)
        return;
    const int16_t car = g_CurrentCar;
    const int16_t lane = g_CarLane[car];
    const int16_t space = g_CarSpace[car];
    const bool canLeft = g_CanLeft, canRight = g_CanRight, canStraight = g_CanStraight;
    // The trials move the side lanes too, and the step that follows names its lane-change side from them: left
    // at the trial lanes, a corner step would read the lanes beside a cell the car is not on.
    const int16_t leftLane = g_LeftLane, rightLane = g_RightLane;

    g_AIStraightOpen = canStraight && OpenAfter(lane, space);
    g_AILeftOpen = canLeft && OpenAfter(lane + 1, space);
    g_AIRightOpen = canRight && OpenAfter(lane - 1, space);

    g_CarLane[car] = lane;
    g_CarSpace[car] = space;
    g_CanLeft = canLeft;
    g_CanRight = canRight;
    g_CanStraight = canStraight;
    g_LeftLane = leftLane;
    g_RightLane = rightLane;
}

void ResetAITurnState()
{
    for (int16_t car = 1; car <= vdata::kMaxCars; ++car) {
        if (!g_CarIsComputer[car])
            continue;
        g_CarSlipTarget[car] = 0;
        const int lane = g_CarLane[car];
        const int space = g_CarSpace[car];
        int s = Wrap(space + 1);
        for (int i = 0; i < 2 && IsNull(lane, s); ++i)
            s = Wrap(s + 1);
        const int16_t ahead = CarOn(lane, s);
        if (ahead == car || !InTable(lane, space) || lane < 1)
            continue;
        if (MaxSpeed(lane, space) == 999 && !g_StartingRound && MaxSpeed(lane, s) == 999 && ahead != 0)
            g_CarSlipTarget[car] = ahead;
        if (g_SlipstreamInCurves && ahead != 0)
            g_CarSlipTarget[car] = ahead;
        if (g_CarInPit[car])
            g_CarSlipTarget[car] = 0;
    }
}

void CheckApexBeside(int16_t car, bool& found, int16_t lane, int16_t space)
{
    found = false;
    if (g_CarApexCurve[car] != 0 || MaxSpeed(lane, space) != 999 || Apex(lane, space) != 0)
        return;
    for (int l = 1; l <= vdata::kMaxLanes; ++l)
        found = found || (Apex(l, space) == 1 && !IsNull(l, space));
}

namespace {

// The outer line of the first row ahead (within 3) that has a lane index 1 takes more corner spaces than the
// inner line, by more than the lanes between them.
bool InsideLineShorter(int space)
{
    // Space numbers are brought into the lap, so the look-ahead works the same across the line.
    int d = 0;
    int s = 0;
    for (int k = 1; k <= 3 && d == 0; ++k) {
        for (int l = 1; l <= vdata::kMaxLanes; ++l) {
            if (LaneIndex(l, Wrap(space + k)) == 1) {
                d = k;
                s = Wrap(space + k);
                break;
            }
        }
    }
    if (d == 0)
        return false;
    int n = 0;
    for (int l = 1; l <= vdata::kMaxLanes; ++l)
        n += !IsNull(l, s) && LaneIndex(l, s) > 0 ? 1 : 0;
    int inner = 0, outer = 0;
    for (int l = 1; l <= vdata::kMaxLanes; ++l) {
        if (IsNull(l, s))
            continue;
        if (LaneIndex(l, s) == 1)
            inner = l;
        if (LaneIndex(l, s) == n)
            outer = l;
    }
    // Without both lines there is nothing to compare.
    if (inner == 0 || outer == 0)
        return false;
    int cOuter = 0, cInner = 0;
    for (int i = 0; i <= 20; ++i) {
        const int t = Wrap(s + i);
        if (MaxSpeed(outer, t) == 999 && !IsNull(outer, t))
            break;
        cOuter += IsCorner(outer, t) ? 1 : 0;
        cInner += IsCorner(inner, t) ? 1 : 0;
    }
    return cOuter - cInner > std::abs(outer - inner);
}

CellMemo<bool> insideLineMemo;

}  // namespace

void CheckInsideLineShorter(int16_t car, bool& shorter, int16_t lane, int16_t space)
{
    (void)car;
    (void)lane;
    shorter = insideLineMemo.Get(0, space, [&] { return InsideLineShorter(space); });
}

namespace {

void FindCornerLane(int L, int S, char& letter, int16_t& distance, int16_t& apexLane, bool& apexFound,
                    int16_t& bestLane, bool& cornerFound);

// The car's own lane within 15 spaces ahead: the first corner limit, the straight spaces before it, and
// whether an apex space lies on the way.
struct OwnLaneAhead {
    int16_t limit = 0;
    int16_t gap = 0;
    bool apexSeen = false;
};

OwnLaneAhead ScanOwnLane(int L, int S)
{
    OwnLaneAhead found;
    for (int k = 1; k <= 15; ++k) {
        const int s = Wrap(S + k);
        if (LaneIndex(L, s) == 0)
            break;
        if (Apex(L, s) == 1)
            found.apexSeen = true;
        if (IsCorner(L, s)) {
            found.limit = MaxSpeed(L, s);
            found.gap = static_cast<int16_t>(k - 1);
            break;
        }
    }
    return found;
}

// What the track alone decides of the direction choice from a cell: the scans of steps 1 and 2, the primary
// letter of steps 3 to 5 (and of step 7 ahead of a corner), letter I, and step 7's look at the corner ahead.
struct DirectionCells {
    int16_t C0 = 0, G0 = 0, CL1 = 0, CR1 = 0;
    bool A0 = false, AL = false, AR = false;
    char primary = 'S', I = 'S';
    int16_t s1 = 0;
    // Step 7: the next space is a straight one; what FindCornerLane found there.
    bool straightNext = false;
    int16_t scanSpace = 0;
    bool cornerNear = false;  // a corner ahead, nearer than the lanes between the car and its best lane
    bool apexFound = false;
    bool apexInReach = false;
};

DirectionCells DirectionOfCell(int L, int S)
{
    DirectionCells d;
    // 1. Own lane.
    const OwnLaneAhead own = ScanOwnLane(L, S);
    const int16_t C0 = own.limit;
    d.C0 = C0;
    d.G0 = own.gap;
    d.A0 = own.apexSeen;
    // 2. Neighbour lanes.
    int16_t CL1 = 0, CL2 = 0, CR1 = 0, CR2 = 0;
    bool AL = false, AR = false;
    if (L != g_TrackLastLane)
        ScanNeighbourLane(L + 1, S, CL1, AL);
    if (L < g_TrackLastLane - 1)
        ScanNeighbourLane(L + 2, S, CL2, AL);
    if (L != 1)
        ScanNeighbourLane(L - 1, S, CR1, AR);
    if (L > 2)
        ScanNeighbourLane(L - 2, S, CR2, AR);
    d.CL1 = CL1;
    d.CR1 = CR1;
    d.AL = AL;
    d.AR = AR;

    // 3. Primary by corner limits: the own lane wins ties, then lanes to the right.
    char primary = 'S';
    char I = 'S';
    int B = C0;
    const auto better = [&](int limit, char letter) {
        if (limit > B) {
            B = limit;
            primary = letter;
        }
    };
    better(CR2, 'R');
    better(CR1, 'R');
    better(CL2, 'L');
    better(CL1, 'L');

    // 4. Letter I: toward the lane of lane index 1 at the next space.
    const int s1 = SkipNulls(L, NextSpaceNumber(S));
    if (LaneIndex(L, s1) > 1) {
        for (int k = 0; k <= vdata::kMaxLanes; ++k) {
            if (LaneIndex(k, s1) == 1)
                I = k < L ? 'R' : (k > L ? 'L' : I);
        }
    }

    // 5. Apex beside.
    if ((CL1 != 0 && CL1 == B) || (CR1 != 0 && CR1 == B)) {
        if (AR) {
            primary = 'R';
            B = CR1;
        }
        if (AL) {
            primary = 'L';
            B = CL1;
        }
    }
    better(CL1, 'L');
    better(CL2, 'L');
    better(CR1, 'R');
    better(CR2, 'R');
    d.s1 = static_cast<int16_t>(s1);
    d.I = I;

    // 7. Straight ahead: the corner and the apex ahead.
    if (MaxSpeed(L, s1) > 300) {
        d.straightNext = true;
        int16_t distance = 0, apexLane = 0, bestLane = 0;
        bool apexFound = false, cornerFound = false;
        FindCornerLane(L, S, primary, distance, apexLane, apexFound, bestLane, cornerFound);
        d.scanSpace = g_ScanSpace;
        const bool lateral = cornerFound && own.gap > std::abs(L - bestLane);
        d.cornerNear = cornerFound && !lateral;
        d.apexFound = apexFound;
        d.apexInReach = distance > std::abs(L - apexLane) && distance >= apexLane;
    }
    d.primary = primary;
    return d;
}

CellMemo<DirectionCells> directionMemo;

void ChooseDirection(char& primary, char& alternate, bool blocked, bool found, bool shorter)
{
    const int16_t car = g_CurrentCar;
    const int L = g_CarLane[car];
    const int S = g_CarSpace[car];
    const int V = g_CarSpeed[car];
    const int W = g_CarWearsLeft[car];
    const bool blue = g_BlueFlagCurrent != 0;

    // 1 to 5: the scans ahead and the primary letter.
    const DirectionCells& d = directionMemo.Get(L, S, [&] { return DirectionOfCell(L, S); });
    const int16_t C0 = d.C0;
    const int G0 = d.G0;
    const bool A0 = d.A0;
    const int16_t CL1 = d.CL1, CR1 = d.CR1;
    const bool AL = d.AL, AR = d.AR;
    const char I = d.I;
    primary = d.primary;

    // 6.
    alternate = primary;
    int lastSpace = d.s1;

    // 7. Straight ahead.
    if (d.straightNext) {
        g_ScanSpace = d.scanSpace;
        lastSpace = g_ScanSpace;
        const bool takeI = d.cornerNear ? blue : !blue;
        alternate = takeI ? I : primary;
        if (!blocked && d.apexFound)
            alternate = d.apexInReach != blue ? I : primary;
    }

    // 8. Finished car.
    if (g_CarLap[car] > g_RaceLaps) {
        alternate = I;
        return;
    }

    // 9. Apex space ahead.
    bool goToLastSpace = true;
    if (g_CarApexCurve[car] == 0) {
        const int s2 = Wrap(S + 1);
        lastSpace = s2;
        int candidates = 0;
        int target = 0;
        int passing = 0;
        int passingIndex = 0;
        for (int l = 1; l <= vdata::kMaxLanes; ++l) {
            if (CarOn(l, s2) != 0 || Apex(l, s2) != 1)
                continue;
            ++candidates;
            target = l;  // the highest-numbered candidate unless one passes the speed test
            const int allow = MaxSpeed(l, Wrap(s2 + 1)) + 20 * std::min(W, 2);
            if (V <= allow && (passing == 0 || LaneIndex(l, s2) < passingIndex)) {
                passing = l;
                passingIndex = LaneIndex(l, s2);
            }
        }
        if (candidates >= 2 && passing != 0)
            target = passing;
        if (std::abs(target - L) > 1)
            target = 0;
        if (blue)
            return;
        if (target != 0) {
            if (target == L) {
                alternate = 'S';
                goToLastSpace = false;
            } else if (LaneIndex(target, s2) != LaneIndex(L, s2)) {
                alternate = target == L + 1 ? 'L' : 'R';
                goToLastSpace = false;
            }
        }
        if (!goToLastSpace) {
            int16_t apexSpeed = 0;
            bool flat = false;
            GetApexSpeed(static_cast<int16_t>(target), static_cast<int16_t>(s2), apexSpeed, flat);
            if (apexSpeed > V && flat && G0 < g_MovesLeft)
                alternate = target == L ? I : 'S';
            return;
        }
    }

    // 10 and 11. Lining up behind a car at the end of the move.
    bool P = false;
    if (g_MovesLeft == 1 && alternate == I)
        lastSpace = LineUp(car, L, S, 2, 1, primary, alternate, P);
    else if (g_MovesLeft == 2 && alternate == I)
        lastSpace = LineUp(car, L, S, 3, 2, primary, alternate, P);

    // 12. Corner speed.
    if (!A0 && !AL && !AR) {
        if (V <= C0 && !P)
            alternate = I;
    } else if (((alternate == 'R' && V < CR1) || (alternate == 'L' && V < CL1) || (alternate == 'S' && V < C0)) &&
               !P) {
        alternate = I;
    }

    // 13. Last adjustments.
    if (W > 1 && ((found && V <= MaxSpeed(L, lastSpace) + 40) || blocked || shorter))
        alternate = I;
}

// The first corner row within 15 spaces (its lane of the highest limit, the later lane on a tie) and, before it,
// the first row holding an apex space (its lane of the highest lane index).
struct CornerAhead {
    bool cornerFound = false;
    int16_t rows = 0;
    int16_t bestLane = 0;
    bool apexFound = false;
    int16_t apexDistance = 0;
    int16_t apexLane = 0;
};

CornerAhead ScanCornerAhead(int S)
{
    CornerAhead found;
    int bestLimit = -1;
    for (int k = 1; k <= 15 && !found.cornerFound; ++k) {
        const int s = Wrap(S + k);
        for (int l = 0; l <= vdata::kMaxLanes; ++l) {
            if (IsCorner(l, s) && LaneIndex(l, s) != 0) {
                found.cornerFound = true;
                if (MaxSpeed(l, s) >= bestLimit) {
                    bestLimit = MaxSpeed(l, s);
                    found.bestLane = static_cast<int16_t>(l);
                }
            }
        }
        if (found.cornerFound)
            found.rows = static_cast<int16_t>(k);
    }
    if (!found.cornerFound)
        return found;
    int bestIndex = 0;
    for (int j = 0; j <= found.rows - 1 && !found.apexFound; ++j) {
        const int s = Wrap(S + j);
        for (int l = vdata::kMaxLanes; l >= 0; --l) {
            if (Apex(l, s) == 1 && LaneIndex(l, s) > bestIndex) {
                bestIndex = LaneIndex(l, s);
                found.apexFound = true;
                found.apexDistance = static_cast<int16_t>(j);
                found.apexLane = static_cast<int16_t>(l);
            }
        }
    }
    return found;
}

CellMemo<CornerAhead> cornerAheadMemo;

void FindCornerLane(int L, int S, char& letter, int16_t& distance, int16_t& apexLane, bool& apexFound,
                    int16_t& bestLane, bool& cornerFound)
{
    const CornerAhead found = cornerAheadMemo.Get(0, S, [&] { return ScanCornerAhead(S); });
    cornerFound = found.cornerFound;
    apexFound = found.apexFound;
    bestLane = found.cornerFound ? found.bestLane : static_cast<int16_t>(L);
    apexLane = found.apexFound ? found.apexLane : static_cast<int16_t>(L);
    distance = found.apexFound ? found.apexDistance : int16_t{20};
    const int K = found.rows;
    if (distance < 20) {
        const int s = Wrap(S + distance);
        const bool differ = LaneIndex(L, s) != LaneIndex(apexLane, s);
        if (L == apexLane)
            letter = 'S';
        else if (L < apexLane && differ)
            letter = 'L';
        else if (L > apexLane && differ)
            letter = 'R';
    }
    g_ScanSpace = static_cast<int16_t>(Wrap(apexFound ? S + distance : (cornerFound ? S + K - 1 : S + 15)));
}

}  // namespace

void ChooseAIDirection(QString& primary, QString& alternate, bool blocked, bool found, bool shorter)
{
    char p = ' ', a = ' ';
    ChooseDirection(p, a, blocked, found, shorter);
    letters::Set(primary, p);
    letters::Set(alternate, a);
}

void FindBestCornerLane(QString& letter, int16_t& distance, int16_t& apexLane, bool& apexFound, int16_t& bestLane,
                        bool& cornerFound)
{
    const char given = letters::Of(letter);
    char c = given;
    const int16_t car = g_CurrentCar;
    FindCornerLane(g_CarLane[car], g_CarSpace[car], c, distance, apexLane, apexFound, bestLane, cornerFound);
    if (c != given)
        letter = letters::Text(c);
}

void GetApexSpeed(int16_t lane, int16_t space, int16_t& apexSpeed, bool& flat)
{
    apexSpeed = 0;
    flat = false;
    if (lane < 1 || space < 1)
        return;
    int16_t c = 0, e = 0;
    FindApexEntry(lane, space, c, e);
    if (c == 0)
        return;
    for (int i = 1; i <= 5; ++i) {
        // An empty entry ends the line: no apex speed from it.
        if (EntryEmpty(c, i))
            return;
        const int li = EntryLane(c, i);
        const int si = EntrySpace(c, i);
        const int16_t limit = MaxSpeed(li, si);
        if (limit >= 300)
            continue;
        apexSpeed = static_cast<int16_t>(limit + 20);
        if (!EntryEmpty(c, i + 1)) {
            const int16_t next = MaxSpeed(EntryLane(c, i + 1), EntrySpace(c, i + 1));
            if (next > 0 && next < 999 && next < apexSpeed)
                apexSpeed = static_cast<int16_t>(next + 20);
        }
        flat = limit == MaxSpeed(li, Wrap(si + 1)) || limit == MaxSpeed(li, Wrap(si - 1));
        return;
    }
}

void CheckApexPathBlocked(int16_t curve, int16_t entry, int16_t lane, int16_t space, bool& blocked, double movesLeft)
{
    (void)lane;
    (void)space;
    blocked = false;
    const int n = platform::CInt(movesLeft);
    for (int i = 1; i <= n; ++i) {
        const int j = entry + i;
        if (EntryEmpty(curve, j))
            return;
        if (CarOn(EntryLane(curve, j), EntrySpace(curve, j)) != 0)
            blocked = true;
    }
}

namespace {

// The next two corners along the line of lane index 1, from space `from`: limits and distances in MPH.
struct CornersAhead {
    int16_t limit1 = 0, distance1 = 0, limit2 = 0, distance2 = 0;
};

CellMemo<CornersAhead> cornersAheadMemo;

CornersAhead ScanTwoCorners(int from)
{
    constexpr int kLookAhead = 20;
    int line = 0;
    int examined = 0;
    int s = from;
    // Examines the next space (the car's own first), moving the line lane to the outermost lane of index 1.
    const auto examine = [&] {
        s = examined == 0 ? s : Wrap(s + 1);
        ++examined;
        for (int l = 1; l <= vdata::kMaxLanes; ++l) {
            if (LaneIndex(l, s) == 1)
                line = l;
        }
    };
    const auto realStraight = [&] { return line != 0 && MaxSpeed(line, s) > 300 && !IsNull(line, s); };
    const auto realCorner = [&] { return line != 0 && IsCorner(line, s) && !IsNull(line, s); };
    // The first real corner after a real straight, within the spaces left; 0 when none.
    const auto findCorner = [&] {
        bool straightSeen = false;
        while (examined < kLookAhead) {
            examine();
            if (realStraight())
                straightSeen = true;
            else if (straightSeen && realCorner())
                return s;
        }
        return 0;
    };

    int l1 = 0, l2 = 0;
    int k1 = kLookAhead;
    const int c1 = findCorner();
    if (c1 != 0) {
        k1 = examined;
        const int outer = OuterLane(c1);
        const int lineAtC1 = line;
        l1 = MaxSpeed(outer, c1);
        for (int t = c1 + 1; t <= c1 + 2; ++t) {
            const int w = Wrap(t);
            if (LaneIndex(outer, c1) == LaneIndex(lineAtC1, w) && MaxSpeed(outer, w) < l1)
                l1 = MaxSpeed(lineAtC1, w);
        }
        // Out of corner 1.
        while (examined < kLookAhead) {
            examine();
            if (MaxSpeed(line, s) == 999 && !IsNull(line, s))
                break;
        }
        line = 0;
        const int c2 = findCorner();
        if (c2 != 0) {
            const int hi = OuterLane(c2);
            l2 = MaxSpeed(hi, c2);
            for (int t = c2 + 1; t <= c2 + 2; ++t) {
                const int w = Wrap(t);
                if (LaneIndex(hi, w) == LaneIndex(hi, c2) && MaxSpeed(hi, w) < l1)
                    l2 = MaxSpeed(hi, w);
            }
        }
    }
    int d1 = 20 * (k1 - 2);
    int d2 = c1 != 0 ? 20 * (examined - 2) : d1;
    CornersAhead found;
    found.limit1 = static_cast<int16_t>(l1 < 20 ? 999 : l1);
    found.limit2 = static_cast<int16_t>(l2 < 20 ? 999 : l2);
    found.distance1 = static_cast<int16_t>(d1 < 0 ? 1000 : d1);
    found.distance2 = static_cast<int16_t>(d2 < 0 ? 1000 : d2);
    return found;
}

}  // namespace

void ScanCornersAhead(int16_t& limit1, int16_t& distance1, int16_t& limit2, int16_t& distance2, int16_t car,
                      int16_t speed, bool& distinct)
{
    const int from = g_CarSpace[car];
    const CornersAhead found = cornersAheadMemo.Get(0, from, [&] { return ScanTwoCorners(from); });
    limit1 = found.limit1;
    distance1 = found.distance1;
    limit2 = found.limit2;
    distance2 = found.distance2;
    distinct = !(distance2 == speed - distance1 && limit1 == limit2);
}

QString PitServiceText(int16_t code, int16_t car, int extra)
{
    QString text;
    const auto damagePart = [&] {
        const bool engine = IsCar(car) && g_CarEngineDamage[car];
        const bool brake = IsCar(car) && g_CarBrakeDamage[car];
        const QString turns = QString::number(extra) + " additional race turns)";
        if (engine && brake)
            return " - Engine Damage, Brake Damage (" + turns;
        if (engine)
            return " - Engine Damage (" + turns;
        if (brake)
            return " - Brake Damage (" + turns;
        return QString();
    };
    switch (code) {
    case 0:
    case 9:
        text = "Change Tires Only";
        break;
    case 1:
    case 5:
        text = "Wear Replenishment - Full Stop";
        break;
    case 2:
    case 6:
        text = "Damage Repair" + damagePart();
        break;
    case 3:
    case 7:
        text = "Wear Replenishment and Damage Repair" + damagePart();
        break;
    case 4:
    case 8:
        text = "Wear Replenishment - Splash and Go";
        break;
    default:
        break;
    }
    if (g_WeatherOn && code >= 0 && code <= 9)
        text += code <= 4 ? ", Dry Tires" : ", Rain Tires";
    return text;
}

void DecideAIPitStop()
{
    if (g_SilentRun || g_SimulatedMove)
        return;
    const int16_t car = g_CurrentCar;
    // A car already in the pit lane keeps its one row: a second would keep it listed after its release.
    if (!IsCar(car) || g_CarInPit[car])
        return;
    const int lane = g_CarLane[car];
    const int space = g_CarSpace[car];
    g_MoveFromLane = static_cast<int16_t>(lane);
    g_MoveFromSpace = static_cast<int16_t>(space);
    if (CarOn(lane, space) == car)
        g_SpaceCar[lane][space] = 0;
    g_CornerExcess = static_cast<int16_t>(std::max(0, g_CarSpeed[car] - (g_CarDecel[car] + 60)));
    const int rowsBefore = g_PitCarCount;
    if (g_CarIsComputer[car])
        ApplyPitEntryTable();
    else
        View().ShowRaceDialog(RaceDialog::PitEntry);

    // A car that spun or crashed at the entrance got no row: it is not in the pit lane, and no other car's
    // row may be described or marked for it. A spun car stays on its cell.
    if (!g_CarInPit[car] || g_PitCarCount <= rowsBefore || g_PitTable[g_PitCarCount][0] != car) {
        if (g_CarStatus[car] != 2 && CarOn(lane, space) == 0)
            g_SpaceCar[lane][space] = car;
        g_MovesLeft = 0;
        CheckMoveFinished();
        return;
    }
    auto& row = g_PitTable[g_PitCarCount];
    AddHighlight(17, car, 0, PitServiceText(row[2], car, row[1] - g_MinPitDuration));
    View().SetCarVisible(car, false);
    row[3] = static_cast<int16_t>(std::max<int>(0, platform::CInt(g_MovesLeft)));
    g_MovesLeft = 0;
    g_CarPrevSpeed[car] = 0;
    g_CarSpeed[car] = 0;
    CheckMoveFinished();
}
