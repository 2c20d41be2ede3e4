#include "velmora/engine/LegalMoves.h"

#include "velmora/data/Globals.h"
#include "velmora/engine/BlueFlag.h"
#include "velmora/engine/Letters.h"
#include "velmora/engine/RaceView.h"
#include "velmora/engine/TrackModel.h"

using namespace track;

namespace {

bool IsCorner(int lane, int space) { return MaxSpeed(lane, space) < 300; }

int NextSpace(int space) { return space + 1 > g_TrackSpaces ? space + 1 - g_TrackSpaces : space + 1; }

// The space reached from `space` in `lane`, passing at most two null spaces; in a side lane a null space is
// passed only where the lane has a space at that row.
int AheadPassingNulls(int lane, int space, bool sideLane)
{
    const auto passes = [&](int s) { return IsNull(lane, s) && (!sideLane || LaneIndex(lane, s) > 0); };
    int s = NextSpace(space);
    for (int passed = 0; passed < 2 && passes(s); ++passed)
        s = NextSpace(s);
    return s;
}

// 'L' when the lane index rises from the first pair of neighbouring lanes that both have a space at the row,
// 'R' when it falls, 'S' when no such pair exists.
char LetterAt(int space)
{
    for (int i = 1; i <= 4; ++i) {
        const int16_t a = LaneIndex(i, space);
        const int16_t b = LaneIndex(i + 1, space);
        if (a != 0 && b != 0)
            return a < b ? 'L' : 'R';
    }
    return 'S';
}

// The shift letter at one row (' ' when none): the four comparisons with the side lanes, each overwriting the
// last.
char ShiftLetterAt(int lane, int space, int leftLane, int rightLane)
{
    const int16_t own = LaneIndex(lane, space);
    const int16_t left = LaneIndex(leftLane, space);
    const int16_t right = LaneIndex(rightLane, space);
    char letter = ' ';
    if (own < left && left != 0)
        letter = 'R';
    if (own > left && left != 0)
        letter = 'L';
    if (own < right && right != 0)
        letter = 'L';
    if (own > right && right != 0)
        letter = 'R';
    return letter;
}

int AllowedCount() { return int(g_CanLeft) + int(g_CanRight) + int(g_CanStraight); }

void AllowOnly(bool left, bool straight, bool right)
{
    g_CanLeft = left;
    g_CanStraight = straight;
    g_CanRight = right;
}

// A lapped car keeps one step only, toward the side the faster car is not coming.
void YieldToLappingCar(int space)
{
    const int n = AllowedCount();
    const char letter = LetterAt(space);
    g_MoveLetters = letters::Text(letter);
    if (n < 2)
        return;
    if (letter == 'R') {
        if (g_CanRight)
            AllowOnly(false, false, true);
        else if (g_CanStraight)
            AllowOnly(false, true, false);
        else
            AllowOnly(true, false, false);
    } else if (letter == 'L') {
        if (g_CanLeft)
            AllowOnly(true, false, false);
        else if (g_CanStraight)
            AllowOnly(false, true, false);
        else
            AllowOnly(false, false, true);
    } else if (n == 3) {
        AllowOnly(false, true, false);
    } else if (g_CanStraight) {
        g_CanStraight = false;
    } else {
        g_CanRight = false;
    }
}

// The steps of the car at its cell, before the blue-flag and lane-preference rules: the side lanes, and in a
// corner the null space ahead and the shift letters the corner cells are judged by.
struct Steps {
    bool left = true, right = true, straight = true;
    int16_t leftLane = 0, rightLane = 0;
    bool corner = false;
    bool nullAhead = false;
    char shift = ' ', nextShift = ' ';
};

// Occupancy in a corner: which cells the three steps land on depends on the side the lanes shift to.
void CheckCornerCells(Steps& m, int lane, int space, int s1, int s2, int l1, int l2, int r1, int r2)
{
    const char letter = m.shift;
    if (letter != 'R' && letter != 'L')
        return;
    if (letter == 'R' && m.nullAhead)
        m.right = false;
    if (letter == 'L' && m.nullAhead)
        m.left = false;

    const bool right = letter == 'R';
    const int L = m.leftLane;
    const int R = m.rightLane;
    int straightAt = s1, leftAt = l1, rightAt = r1;
    bool leftOnSpace = false, rightOnSpace = false;  // the side step lands level with the car
    if (IsNull(lane, s1) && LaneIndex(lane, s1) > 0) {
        straightAt = s2;
        leftAt = l2;
        rightAt = r2;
    } else if (IsNull(lane, s1)) {
        straightAt = s2;
        leftAt = right ? l2 : l1;
        rightAt = right ? r1 : r2;
    } else if (m.nextShift != m.shift || !IsCorner(lane, s1)) {
        // The own lane's null flag at the side lane's first space decides, not the side lane's.
        leftAt = right && IsNull(lane, l1) ? l2 : l1;
        rightAt = !right && IsNull(lane, r1) ? r2 : r1;
    } else {
        rightOnSpace = right && MaxSpeed(lane, space) != MaxSpeed(R, space);
        leftOnSpace = !right && MaxSpeed(lane, space) != MaxSpeed(L, space);
    }
    if (CarOn(lane, straightAt) != 0)
        m.straight = false;
    if (CarOn(L, leftOnSpace ? space : leftAt) != 0)
        m.left = false;
    if (CarOn(R, rightOnSpace ? space : rightAt) != 0)
        m.right = false;
}

bool InCornerLimit(int lane, int space)
{
    const int16_t v = MaxSpeed(lane, space);
    return v >= 1 && v <= 299;
}

// The shift letters at the car's space and at the next space of its lane.
void ShiftLetters(int lane, int space, int leftLane, int rightLane, char& shift, char& nextShift)
{
    const int ahead = space + 1 > g_TrackSpaces ? 1 : space + 1;
    shift = IsCorner(lane, space) ? ShiftLetterAt(lane, space, leftLane, rightLane) : ' ';
    nextShift = IsCorner(lane, ahead) ? ShiftLetterAt(lane, ahead, leftLane, rightLane) : ' ';
}

// The track's and the occupancy grid's part of the legal moves of g_CurrentCar at its cell.
Steps StepsFromCell()
{
    const int16_t car = g_CurrentCar;
    const int lane = g_CarLane[car];
    const int space = g_CarSpace[car];
    Steps m;

    const int s1 = AheadPassingNulls(lane, space, false);
    const int s2 = AheadPassingNulls(lane, s1, false);
    int l1 = 0, l2 = 0, r1 = 0, r2 = 0;
    if (lane + 1 <= g_LaneLimit) {
        m.leftLane = static_cast<int16_t>(lane + 1);
        l1 = AheadPassingNulls(m.leftLane, space, true);
        l2 = AheadPassingNulls(m.leftLane, l1, true);
    } else {
        m.left = false;
        m.leftLane = g_LaneLimit;
    }
    if (lane - 1 >= 1) {
        m.rightLane = static_cast<int16_t>(lane - 1);
        r1 = AheadPassingNulls(m.rightLane, space, true);
        r2 = AheadPassingNulls(m.rightLane, r1, true);
    } else {
        m.right = false;
        m.rightLane = 0;
    }

    m.corner = IsCorner(lane, space);
    if (m.corner) {
        CheckNullSpaceAhead();
        m.nullAhead = g_NullSpaceAhead;
    }

    if (LaneIndex(m.rightLane, r1) < 1)
        m.right = false;
    if (LaneIndex(m.leftLane, l1) < 1)
        m.left = false;
    if (LaneIndex(lane, s1) < 1)
        m.straight = false;

    if (!m.corner) {
        if (CarOn(lane, s1) != 0)
            m.straight = false;
        if (CarOn(m.leftLane, l1) != 0)
            m.left = false;
        if (CarOn(m.rightLane, r1) != 0)
            m.right = false;
    } else {
        ShiftLetters(lane, space, m.leftLane, m.rightLane, m.shift, m.nextShift);
        CheckCornerCells(m, lane, space, s1, s2, l1, l2, r1, r2);
    }

    // A car on an apex line keeps its lane changes in a corner.
    if (g_NoLaneChangeInCurves && InCornerLimit(lane, s1) && InCornerLimit(lane, space) && g_CarApexCurve[car] == 0)
        m.left = m.right = false;
    return m;
}

}  // namespace

bool AnyLegalStep()
{
    // The blue-flag and lane-preference rules only ever narrow two or three steps down to one.
    const Steps m = StepsFromCell();
    return m.left || m.right || m.straight;
}

void SetLaneChangeLetters()
{
    const int16_t car = g_CurrentCar;
    char shift = ' ', nextShift = ' ';
    ShiftLetters(g_CarLane[car], g_CarSpace[car], g_LeftLane, g_RightLane, shift, nextShift);
    g_LaneShiftLetter = letters::Text(shift);
    g_NextLaneShiftLetter = letters::Text(nextShift);
}

void ComputeLegalMoves()
{
    const int16_t car = g_CurrentCar;
    const int lane = g_CarLane[car];
    const int space = g_CarSpace[car];
    const Steps m = StepsFromCell();
    g_CanLeft = m.left;
    g_CanRight = m.right;
    g_CanStraight = m.straight;
    g_LeftLane = m.leftLane;
    g_RightLane = m.rightLane;
    if (m.corner) {
        g_LaneShiftLetter = letters::Text(m.shift);
        g_NextLaneShiftLetter = letters::Text(m.nextShift);
    }

    if (g_BlueFlagCurrent != 0 && !g_BlueFlag)
        g_BlueFlagCurrent = 0;
    else if (g_BlueFlagCurrent != 0)
        YieldToLappingCar(space);

    if (!g_BlueFlag)
        g_BlueFlagCurrent = 0;
    View().SetBlueFlagVisible(g_BlueFlagCurrent != 0);

    // Computer lane preference near a lapped car on an open straight.
    const int ahead = space + 1 > g_TrackSpaces ? 1 : space + 1;
    if (MaxSpeed(lane, ahead) != 999 || g_AIAheadFlag == 0 || g_CarApexCurve[car] != 0 || AllowedCount() < 2)
        return;
    const char letter = LetterAt(space);
    g_MoveLetters = letters::Text(letter);
    if (!g_CarIsComputer[car])
        return;
    const bool hasLeftLane = lane + 1 <= vdata::kMaxLanes;
    if (!g_BlueFlag) {
        // Toward the side named, when that lane is one of the two innermost there.
        if (letter == 'L' && hasLeftLane && LaneIndex(lane + 1, space) < 3 && g_CanLeft)
            g_CanRight = g_CanStraight = false;
        if (letter == 'R' && LaneIndex(lane - 1, space) < 3 && g_CanRight)
            g_CanLeft = g_CanStraight = false;
        if (letter == 'S' && LaneIndex(lane, space) < 3)
            g_CanStraight = false;
    } else {
        if (letter == 'L' && hasLeftLane && LaneIndex(lane + 1, space) >= 3)
            g_CanLeft = false;
        if (letter == 'R' && LaneIndex(lane - 1, space) >= 3)
            g_CanRight = false;
        if (letter == 'S' && LaneIndex(lane, space) >= 3)
            g_CanStraight = false;
    }
}

void CheckLappedCarAtMoveEnd(int16_t& car, int16_t& spaces, int16_t& found)
{
    found = 0;
    const int n = g_TrackSpaces;
    const MoveEnd moveEnd = FindMoveEnd(car, spaces);
    int wrapped = moveEnd.wrapped;
    const int end = moveEnd.target + moveEnd.nulls;
    for (int k = 0; k <= 15; ++k) {
        int t = end - k;
        if (t < 1) {
            t += n;
            wrapped = 0;
        }
        if (t > n)
            continue;  // beyond the lap: no car stands there
        for (int lane = 1; lane <= vdata::kMaxLanes; ++lane) {
            const int16_t o = CarOn(lane, t);
            if (o != 0 && g_CarLap[o] < g_CarLap[car] + wrapped && g_CarLap[car] >= 1 &&
                t < g_CarSpace[g_CurrentCar]) {
                found = -1;
                return;
            }
        }
    }
}
