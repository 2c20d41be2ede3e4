/*
 * Builds the geometry and plotting data of every track piece. Catalogue lists the piece specs.
 * BuildPiece turns one spec into a Shape, whose centre, heading, lane offsets and edges are
 * functions of u from 0 at the entry to 1 at the exit, in the frame of direction 1 or 2. It
 * samples that Shape into polylines for the drawing bands and lanes, and lays out rows of spaces
 * with speed limits and car facings, an apex line and start/finish marks. It then turns everything
 * by whole quarters and shifts it onto the picture. ToPlot copies a built layout into a PiecePlot.
 */
#include "tresca/pieces/PieceGeometry.h"

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace tresca::pieces {

namespace {

constexpr double kPi = 3.14159265358979323846;
// u is sampled at 361 points, a step of 1/360; AtArc relies on a polyline holding all of them.
constexpr int kSamples = 361;
constexpr double kShoulder = 4.0;  // asphalt beyond the outer lane's edge
constexpr double kMargin = 2.0;    // transparent border around the kerbs

double Rad(double degrees) { return degrees * kPi / 180.0; }

// 0 degrees points east (+x) and 90 south (+y), so headings rise clockwise on the picture.
QPointF Heading(double deg) { return {std::cos(Rad(deg)), std::sin(Rad(deg))}; }
// Left of travel, on a picture whose y grows downwards.
QPointF LeftNormal(double deg) { return {std::sin(Rad(deg)), -std::cos(Rad(deg))}; }
QPointF RightNormal(double deg) { return -LeftNormal(deg); }

// Smoothstep: 0 at or before edge0, 1 at or after edge1, and an S-curve between. Smooth(0.1, 0.4,
// 0.25) is 0.5. The two edges must differ.
double Smooth(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double Length(const QPointF& p) { return std::hypot(p.x(), p.y()); }

bool IsCurve(PieceKind k)
{
    return k == PieceKind::Curve45 || k == PieceKind::Curve90 || k == PieceKind::Curve135 ||
           k == PieceKind::Curve180;
}

// Sweep in 45 degree eighths. It is 0 for non-curves, which leaves a piece's exit direction equal
// to its entry.
int CurveEighths(PieceKind k)
{
    switch (k) {
    case PieceKind::Curve45: return 1;
    case PieceKind::Curve90: return 2;
    case PieceKind::Curve135: return 3;
    case PieceKind::Curve180: return 4;
    default: return 0;
    }
}

// Tighter corners have a smaller radius and a lower limit.
double CurveRadius(PieceKind k)
{
    switch (k) {
    case PieceKind::Curve45: return 200;
    case PieceKind::Curve90: return 150;
    case PieceKind::Curve135: return 120;
    default: return 90;
    }
}

// Speed limit of a curve's inside lane; BuildPiece adds 20 for each lane further out.
int CurveLimit(PieceKind k)
{
    switch (k) {
    case PieceKind::Curve45: return 160;
    case PieceKind::Curve90: return 120;
    case PieceKind::Curve135: return 100;
    default: return 80;
    }
}

// A chicane has one speed limit for all its spaces, and its exit lies 44 to the side of and 180
// ahead of its entry.
constexpr int kChicaneLimit = 140;
constexpr double kChicaneShift = 44;
constexpr double kChicaneLength = 180;

// Straight lengths along an axis, and per axis on a diagonal.
double StraightAxisLength(PieceKind k)
{
    switch (k) {
    case PieceKind::StartFinish: return 240;  // two standard straights
    case PieceKind::TransitionUp:
    case PieceKind::TransitionDown: return 180;
    case PieceKind::StraightLong: return 130;
    case PieceKind::StraightLong2: return 122;
    case PieceKind::StraightShort: return 118;
    default: return 120;
    }
}

// BuildPiece multiplies this by the square root of 2. The default 85 gives about 120.2 along the
// diagonal, close to the 120 on an axis, and the exit lands 85 along each axis.
double StraightDiagonalStep(PieceKind k)
{
    switch (k) {
    case PieceKind::StartFinish: return 170;
    case PieceKind::TransitionUp:
    case PieceKind::TransitionDown: return 127;
    case PieceKind::StraightLong: return 93;
    case PieceKind::StraightLong2: return 88;
    case PieceKind::StraightShort: return 82;
    default: return 85;
    }
}

// The lateral offset (left positive) of each lane's centre from the centre line of a piece of n lanes.
double LayoutOffset(int lanes, int lane) { return (lane - (lanes + 1) / 2.0) * kLaneWidth; }

// A piece before it is put on its picture: everything is a function of u, 0 at the entry, 1 at the exit.
struct Shape {
    std::function<QPointF(double)> centre;
    std::function<double(double)> heading;  // degrees
    // Lateral offset of a lane's centre at u. Lane 1 is the rightmost lane, with the most negative
    // offset.
    std::function<double(int, double)> laneOffset;
    std::function<bool(int, double)> lanePresent;  // the lane is fully there
    // Lateral offsets of the asphalt's left and right edges, shoulder included.
    std::function<double(double)> leftEdge;
    std::function<double(double)> rightEdge;
    // Non-zero only on transitions, whose three-lane end has its centre half a lane left of the
    // centre line.
    double entryOffset = 0;  // lateral offset of the entry centre from the centre line
    double exitOffset = 0;
    // Highest lane number that appears anywhere on the piece.
    int maxLanes = 2;
};

// The defaults suit a plain piece of spec.lanes lanes: every lane is present throughout, and the
// edges lie half a lane plus the shoulder beyond the outer lanes. For 2 lanes of width w, the
// lanes lie at -w/2 and +w/2 and the edges at ±(w + 4).
Shape MakeShape(const PieceSpec& spec, double theta0)
{
    Shape s;
    const int n = spec.lanes;
    const double w = kLaneWidth;
    s.maxLanes = n;
    s.laneOffset = [n](int lane, double) { return LayoutOffset(n, lane); };
    s.lanePresent = [](int, double) { return true; };
    s.leftEdge = [n, w](double) { return LayoutOffset(n, n) + w / 2 + kShoulder; };
    s.rightEdge = [n, w](double) { return LayoutOffset(n, 1) - w / 2 - kShoulder; };

    const PieceKind k = spec.kind;
    if (IsCurve(k)) {
        const double radius = CurveRadius(k);
        // Left turns sweep negatively, which is anticlockwise on the picture.
        const double sweep = 45.0 * CurveEighths(k) * (spec.left ? -1 : 1);
        const QPointF side = spec.left ? LeftNormal(theta0) : RightNormal(theta0);
        // The centre of turn lies one radius to the turning side, and the centre line runs round
        // it, starting on the origin at u 0. Example: a right C90 from theta0 0 turns about (0,
        // 150) and ends at (150, 150) heading 90, south.
        const QPointF centreOfTurn = side * radius;
        s.heading = [theta0, sweep](double u) { return theta0 + sweep * u; };
        s.centre = [=](double u) {
            const double psi = theta0 + sweep * u;
            const QPointF n2 = spec.left ? LeftNormal(psi) : RightNormal(psi);
            return centreOfTurn - n2 * radius;
        };
        return s;
    }
    if (k == PieceKind::Chicane) {
        const double sign = spec.left ? 1 : -1;
        const double len = kChicaneLength;
        const double shift = kChicaneShift;
        const QPointF h = Heading(theta0);
        const QPointF nl = LeftNormal(theta0);
        // The sideways shift along the left normal follows (1 - cos(pi u)) / 2, from 0 at the
        // entry to the full 44 at the exit. A left chicane moves left and a right one moves right.
        s.centre = [=](double u) { return h * (u * len) + nl * (sign * shift * (1 - std::cos(kPi * u)) / 2); };
        s.heading = [=](double u) {
            // The heading follows the slope of that path. It is steepest at u 0.5, where 44 * pi /
            // 2 / 180 is about 0.38, about 21 degrees off theta0, and it returns to theta0 at both
            // ends.
            const double slope = shift * kPi * std::sin(kPi * u) / 2 / len;
            return theta0 - sign * std::atan(slope) * 180 / kPi;
        };
        return s;
    }
    // Straight pieces, the start/finish line and the lane transitions.
    const bool diagonal = std::fmod(theta0, 90.0) != 0;
    // theta0 is only 0 or 45 here, so a diagonal piece lies 45 degrees off an axis and its length
    // is the per-axis step times root 2.
    const double len = diagonal ? StraightDiagonalStep(k) * std::sqrt(2.0) : StraightAxisLength(k);
    const QPointF h = Heading(theta0);
    s.centre = [h, len](double u) { return h * (u * len); };
    s.heading = [theta0](double) { return theta0; };
    if (k == PieceKind::TransitionUp || k == PieceKind::TransitionDown) {
        // The two right lanes run on; the left one opens (or closes) over the piece.
        const bool up = k == PieceKind::TransitionUp;
        s.maxLanes = 3;
        // Lane 1 sits at -w/2 and lane 2 at +w/2, as on a two-lane piece; lane 3 sits one lane
        // further left, at +3w/2.
        s.laneOffset = [](int lane, double) { return LayoutOffset(2, 1) + (lane - 1) * kLaneWidth; };
        // The third lane counts as present from u 0.4 on an opening transition and up to u 0.6 on
        // a closing one. Meanwhile the asphalt widens smoothly between u 0.1 and 0.4, or narrows
        // between 0.6 and 0.9.
        s.lanePresent = [up](int lane, double u) { return lane < 3 || (up ? u >= 0.4 : u <= 0.6); };
        s.leftEdge = [up, w](double u) {
            const double open = up ? Smooth(0.1, 0.4, u) : 1 - Smooth(0.6, 0.9, u);
            return LayoutOffset(2, 2) + w / 2 + kShoulder + w * open;
        };
        s.rightEdge = [w](double) { return LayoutOffset(2, 1) - w / 2 - kShoulder; };
        // The two-lane end's centre is on the centre line; the three-lane end's centre is half a
        // lane left of it, on lane 2.
        s.entryOffset = up ? 0 : w / 2;
        s.exitOffset = up ? w / 2 : 0;
    }
    return s;
}

struct Sample {
    QPointF p;
    double u;
};

// Cumulative arc lengths of a polyline.
std::vector<double> ArcLengths(const std::vector<QPointF>& pts)
{
    // Cumulative: s[0] is 0 and the last entry is the polyline's total length. An empty polyline
    // gives an empty vector.
    std::vector<double> s(pts.size(), 0.0);
    for (size_t i = 1; i < pts.size(); ++i)
        s[i] = s[i - 1] + Length(pts[i] - pts[i - 1]);
    return s;
}

// The point and parameter at arc length `at` along a polyline sampled at kSamples even steps of u.
std::pair<QPointF, double> AtArc(const std::vector<QPointF>& pts, const std::vector<double>& arc, double at)
{
    // Finds the first sample at or beyond `at`. i is kept within 1 to size - 1 so the segment i-1
    // to i always exists, and a zero-length segment gives its start. Example: with arc[i] = i,
    // `at` 180 gives i 180, f 1, u = 180/360 = 0.5.
    const auto it = std::lower_bound(arc.begin(), arc.end(), at);
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - arc.begin()));
    i = std::min(i, pts.size() - 1);
    const double seg = arc[i] - arc[i - 1];
    const double f = seg > 0 ? std::clamp((at - arc[i - 1]) / seg, 0.0, 1.0) : 0.0;
    const QPointF p = pts[i - 1] + (pts[i] - pts[i - 1]) * f;
    const double u = (static_cast<double>(i - 1) + f) / (kSamples - 1);
    return {p, u};
}

// Rows of the inside lane of a curve that hold no space: spread evenly, never two together, never the
// first or the last row.
std::vector<bool> NullRows(int rows, int realSpaces)
{
    // Indexed by row from 1; entry 0 is unused.
    std::vector<bool> isNull(static_cast<size_t>(rows) + 1, false);
    const int nulls = rows - realSpaces;
    if (nulls <= 0)
        return isNull;
    // More than (rows - 1) / 2 nulls could not be kept apart.
    if (nulls > (rows - 1) / 2)
        throw std::logic_error("curve too tight for its inside lane");
    for (int j = 1; j <= nulls; ++j)
        isNull[static_cast<size_t>(std::lround(j * (rows + 1.0) / (nulls + 1)))] = true;
    return isNull;
}

}  // namespace

int PieceType(PieceKind kind)
{
    // Every straight variant shares the straight type code, and both transitions share theirs.
    switch (kind) {
    case PieceKind::StartFinish: return kTypeStartFinish;
    case PieceKind::TransitionUp:
    case PieceKind::TransitionDown: return kTypeLaneTransition;
    case PieceKind::Curve45: return kTypeCurve45;
    case PieceKind::Curve90: return kTypeCurve90;
    case PieceKind::Curve135: return kTypeCurve135;
    case PieceKind::Curve180: return kTypeCurve180;
    case PieceKind::Chicane: return kTypeChicane;
    default: return kTypeStraight;
    }
}

QString PieceName(const PieceSpec& spec)
{
    // Example: a right Curve90 of 3 lanes in direction 5 is "C90_3_5_R". Transitions carry no lane
    // count, as in "LT_23_5_L".
    const QString tail = QString("_%1_%2").arg(spec.direction).arg(spec.left ? "L" : "R");
    const QString lanes = QString::number(spec.lanes);
    switch (spec.kind) {
    case PieceKind::StartFinish: return "SF_" + lanes + tail;
    case PieceKind::Straight: return "S_" + lanes + tail;
    case PieceKind::StraightLong: return "S_L_" + lanes + tail;
    case PieceKind::StraightLong2: return "S_L3_" + lanes + tail;
    case PieceKind::StraightShort: return "S_S3_" + lanes + tail;
    case PieceKind::TransitionUp: return "LT_23" + tail;
    case PieceKind::TransitionDown: return "LT_32" + tail;
    case PieceKind::Curve45: return "C45_" + lanes + tail;
    case PieceKind::Curve90: return "C90_" + lanes + tail;
    case PieceKind::Curve135: return "C135_" + lanes + tail;
    case PieceKind::Curve180: return "C180_" + lanes + tail;
    case PieceKind::Chicane: return "CH_" + lanes + tail;
    }
    // Reached only for a kind outside the enum.
    return QString();
}

std::vector<PieceSpec> Catalogue()
{
    static const PieceKind kinds[] = {PieceKind::StartFinish, PieceKind::Straight,   PieceKind::StraightLong,
                                      PieceKind::StraightLong2, PieceKind::StraightShort, PieceKind::Curve45,
                                      PieceKind::Curve90,     PieceKind::Curve135,   PieceKind::Curve180,
                                      PieceKind::Chicane};
    // Order: directions 1 to 8, right-hand before left-hand, then kinds in array order with 2
    // lanes before 3, then the two transitions. That gives 22 specs per direction and hand, 352 in
    // all.
    std::vector<PieceSpec> all;
    for (int dir = 1; dir <= 8; ++dir) {
        for (bool left : {false, true}) {
            for (PieceKind k : kinds)
                for (int lanes : {2, 3})
                    all.push_back({k, lanes, dir, left});
            all.push_back({PieceKind::TransitionUp, 2, dir, left});
            all.push_back({PieceKind::TransitionDown, 3, dir, left});
        }
    }
    return all;
}

int FacingForHeading(double degrees)
{
    // Heading 0 is east but facing 0 is up, which is heading -90, hence the +90. Heading 0 gives
    // facing 6, 90 gives 12 and 45 gives 9. The double modulo keeps negative results within 0 to
    // 23, so -135 gives 21.
    const long code = std::lround((degrees + 90.0) / 15.0);
    return static_cast<int>(((code % 24) + 24) % 24);
}

// Directions 1 to 8 wrap round: direction 1 turned by -2 eighths gives 7, and direction 8 turned
// by 1 gives 1.
int TurnDirection(int direction, int eighths) { return ((direction - 1 + eighths) % 8 + 8) % 8 + 1; }

PieceLayout BuildPiece(const PieceSpec& spec)
{
    PieceLayout out;
    out.spec = spec;
    out.name = PieceName(spec);
    out.type = PieceType(spec.kind);

    // Built in the frame of direction 1 (east) or 2 (south-east), then turned by whole quarters.
    const bool diagonal = spec.direction % 2 == 0;
    // Each quarter turns 90 degrees clockwise. So odd directions run 1 east, 3 south, 5 west, 7
    // north, with the even ones halfway between.
    const double theta0 = diagonal ? 45.0 : 0.0;
    const int quarters = (spec.direction - 1) / 2;
    const Shape shape = MakeShape(spec, theta0);
    const PieceKind k = spec.kind;
    // Only curves change direction, and left turns count negative eighths.
    const int eighths = IsCurve(k) ? CurveEighths(k) * (spec.left ? -1 : 1) : 0;
    out.exitDirection = TurnDirection(spec.direction, eighths);
    out.maxLanes = shape.maxLanes;
    out.exitLanes = k == PieceKind::TransitionUp ? 3 : k == PieceKind::TransitionDown ? 2 : spec.lanes;

    // Entry on the origin; the exit rounded to a whole pixel by a shear spread over the piece.
    const QPointF entry0 = shape.centre(0) + LeftNormal(shape.heading(0)) * shape.entryOffset;
    // exitIdeal is measured from the entry point, which becomes the origin.
    const QPointF exitIdeal = shape.centre(1) + LeftNormal(shape.heading(1)) * shape.exitOffset - entry0;
    const QPointF exitWhole(std::round(exitIdeal.x()), std::round(exitIdeal.y()));
    // The shear grows with u, so the entry stays put and the exit lands on whole pixels. Example:
    // a right C45 ends near (141.42, 58.58), rounded to (141, 59), a shear of about (-0.42, 0.42),
    // half of which applies at u 0.5.
    const QPointF shear = exitWhole - exitIdeal;
    auto place = [&](const QPointF& p, double u) {
        QPointF q = p - entry0 + shear * u;
        // Each pass maps (x, y) to (-y, x), a quarter turn clockwise on the picture. It runs after
        // the shear, so the whole-pixel exit stays whole.
        for (int i = 0; i < quarters; ++i)
            q = QPointF(-q.y(), q.x());
        return q;
    };
    // Headings turn with the quarters; the small turn the shear adds is not included.
    auto headingAt = [&](double u) { return shape.heading(u) + 90.0 * quarters; };
    auto lateral = [&](double offset, double u) {
        return place(shape.centre(u) + LeftNormal(shape.heading(u)) * offset, u);
    };
    // Keeps the samples whose u lies within [u0, u1], with a small tolerance for rounding of i /
    // 360.
    auto polyline = [&](const std::function<double(double)>& offset, double u0, double u1) {
        std::vector<QPointF> pts;
        for (int i = 0; i < kSamples; ++i) {
            const double u = static_cast<double>(i) / (kSamples - 1);
            if (u >= u0 - 1e-9 && u <= u1 + 1e-9)
                pts.push_back(lateral(offset(u), u));
        }
        return pts;
    };

    // Drawing bands.
    out.asphalt.a = polyline(shape.leftEdge, 0, 1);
    out.asphalt.b = polyline(shape.rightEdge, 0, 1);
    // The kerbs share their inner sides with the asphalt edges and extend kKerbWidth outward. The
    // outline lies 1.2 beyond the kerbs, and the edge lines lie 2.5 inside the asphalt edges.
    out.leftKerb.a = out.asphalt.a;
    out.leftKerb.b = polyline([&](double u) { return shape.leftEdge(u) + kKerbWidth; }, 0, 1);
    out.rightKerb.a = out.asphalt.b;
    out.rightKerb.b = polyline([&](double u) { return shape.rightEdge(u) - kKerbWidth; }, 0, 1);
    out.outline.a = polyline([&](double u) { return shape.leftEdge(u) + kKerbWidth + 1.2; }, 0, 1);
    out.outline.b = polyline([&](double u) { return shape.rightEdge(u) - kKerbWidth - 1.2; }, 0, 1);
    out.edgeLines.push_back(polyline([&](double u) { return shape.leftEdge(u) - 2.5; }, 0, 1));
    out.edgeLines.push_back(polyline([&](double u) { return shape.rightEdge(u) + 2.5; }, 0, 1));
    for (int lane = 1; lane < shape.maxLanes; ++lane) {
        double u0 = 0, u1 = 1;
        // True only for the opening transition, whose spec has fewer lanes than it reaches. There
        // the line between lanes 2 and 3 starts where lane 3 appears; on the closing transition it
        // ends at 0.6.
        if (lane + 1 == 3 && shape.maxLanes == 3 && spec.lanes != 3) {
            u0 = 0.4;  // a lane that opens over the piece
        } else if (k == PieceKind::TransitionDown && lane + 1 == 3) {
            u1 = 0.6;
        }
        out.laneLines.push_back(polyline(
            [&](double u) { return (shape.laneOffset(lane, u) + shape.laneOffset(lane + 1, u)) / 2; }, u0, u1));
    }

    // Lanes and their spaces.
    std::vector<std::vector<QPointF>> lanePts(static_cast<size_t>(shape.maxLanes));
    std::vector<std::vector<double>> laneArc(static_cast<size_t>(shape.maxLanes));
    for (int lane = 1; lane <= shape.maxLanes; ++lane) {
        lanePts[lane - 1] = polyline([&](double u) { return shape.laneOffset(lane, u); }, 0, 1);
        laneArc[lane - 1] = ArcLengths(lanePts[lane - 1]);
    }
    // Lane 1 is the rightmost lane, so a left turn's inside lane is the highest numbered.
    const int insideLane = spec.left ? shape.maxLanes : 1;
    const int outsideLane = spec.left ? 1 : shape.maxLanes;
    int rows = 0;
    int insideReal = 0;
    if (IsCurve(k)) {
        // A curve takes its row count from its outside, longest lane. The inside lane fits fewer
        // spaces, and the difference becomes null rows.
        rows = static_cast<int>(std::lround(laneArc[outsideLane - 1].back() / kPitch));
        insideReal = static_cast<int>(std::lround(laneArc[insideLane - 1].back() / kPitch));
    } else {
        double longest = 0;
        for (const auto& arc : laneArc)
            longest = std::max(longest, arc.back());
        // Plain straights, the start/finish line and transitions count rows by the centre line's
        // length; the chicane uses its longest lane.
        if (k != PieceKind::Chicane)
            longest = Length(shape.centre(1) - shape.centre(0));
        rows = static_cast<int>(std::lround(longest / kPitch));
        insideReal = rows;
    }
    // Both bounds keep the rows within the fixed-size plot they are later copied into.
    if (rows < 1 || rows > kPlotPieceRows)
        throw std::logic_error("piece rows out of range");
    out.rows = rows;
    // Rows with real spaces in the inside lane; this equals rows except on curves.
    out.speedRows = insideReal;
    const std::vector<bool> nullRow = NullRows(rows, insideReal);

    out.spaces.assign(static_cast<size_t>(shape.maxLanes), std::vector<PlotSpace>(static_cast<size_t>(rows)));
    for (int lane = 1; lane <= shape.maxLanes; ++lane) {
        const auto& pts = lanePts[lane - 1];
        const auto& arc = laneArc[lane - 1];
        int realSeen = 0;
        for (int row = 1; row <= rows; ++row) {
            PlotSpace& sp = out.spaces[lane - 1][row - 1];
            const bool inside = IsCurve(k) && lane == insideLane;
            if (inside && nullRow[static_cast<size_t>(row)]) {
                sp = PlotSpace{0, 0, 0, 999, true, 1, 0};
                continue;
            }
            // Each space sits at the middle of its row's share of its own lane's length; with 10
            // rows, row 1 lies at 5% of the lane. A curve's inside lane spreads its real spaces
            // over its own length instead.
            const double fraction = inside ? (++realSeen - 0.5) / insideReal : (row - 0.5) / rows;
            const auto [p, u] = AtArc(pts, arc, fraction * arc.back());
            // u comes from the arc position, so it decides whether a transition's third lane
            // exists at this space.
            if (!shape.lanePresent(lane, u)) {
                sp = PlotSpace{0, 0, 0, 0, true, 0, 0};  // the lane does not exist here
                continue;
            }
            int lanesHere = 0;
            for (int l = 1; l <= shape.maxLanes; ++l)
                lanesHere += shape.lanePresent(l, u) ? 1 : 0;
            bool fromLeft = spec.left;
            if (k == PieceKind::Chicane && u > 0.5)
                fromLeft = !fromLeft;  // the second bend turns the other way
            // index counts lanes from the inside of the turn: from lane 1 on right-hand pieces,
            // and from the leftmost present lane on left-hand ones. A chicane switches sides
            // halfway.
            const int index = fromLeft ? lanesHere + 1 - lane : lane;
            double limit = 999;
            // Each lane further out adds 20, so a 3-lane C90 allows 120, 140 and 160 from the
            // inside out. Straights get 999.
            if (IsCurve(k))
                limit = CurveLimit(k) + 20 * (index - 1);
            else if (k == PieceKind::Chicane)
                limit = kChicaneLimit;
            // Rounded here; the whole-pixel shift added later keeps the values whole.
            sp.x = std::round(p.x());
            sp.y = std::round(p.y());
            sp.apex = 0;
            sp.maxSpeed = limit;
            sp.isNull = false;
            sp.laneIndex = index;
            // The facing code comes from the turned heading, so the car picture matches the placed
            // piece.
            sp.carAngle = static_cast<int16_t>(FacingForHeading(headingAt(u)));
        }
    }

    // The apex line: from the outside lane in to the inside lane at the middle of the turn and out again,
    // one lane a row, on real spaces only, as a car would drive it.
    if (IsCurve(k) && CurveEighths(k) >= 2) {
        // At most 15 rows, centred: with 21 rows the line covers rows 4 to 18.
        const int count = std::min(rows, 15);
        const int first = (rows - count) / 2 + 1;
        const int last = first + count - 1;
        const int lanes = shape.maxLanes;
        auto laneOfIndex = [&](int index) { return spec.left ? lanes + 1 - index : index; };
        int prevIndex = lanes;
        for (int row = first; row <= last; ++row) {
            // t rises from 0 at the window's ends to 1 at its middle. With 2 lanes and rows 1 to
            // 15, t reaches 0.5 on rows 5 to 11, which want the inside lane.
            const double t = 1 - std::abs(2.0 * (row - first) / std::max(1, last - first) - 1);
            int want = lanes == 2 ? (t >= 0.5 ? 1 : 2) : (t >= 0.65 ? 1 : t >= 0.3 ? 2 : 3);
            // Each row may change lanes by at most one from the row before, and prevIndex starts
            // at the outside lane.
            want = std::clamp(want, prevIndex - 1, prevIndex + 1);
            const bool insideNull = out.spaces[insideLane - 1][row - 1].isNull;
            if (insideNull && prevIndex == 1 && !out.apexLine.empty())
                continue;  // a step out of the inside lane passes its closed space
            if (want == 1 && insideNull)
                want = 2;  // the inside lane has no space in this row
            want = std::clamp(want, 1, lanes);
            out.apexLine.emplace_back(laneOfIndex(want), row);
            prevIndex = want;
        }
        for (size_t i = 0; i < out.apexLine.size(); ++i) {
            const auto [lane, row] = out.apexLine[i];
            // The first point is marked 1, the last 3 and those between 2; these override the 0
            // set above.
            out.spaces[lane - 1][row - 1].apex = i == 0 ? 1 : i + 1 == out.apexLine.size() ? 3 : 2;
        }
    }

    // The start/finish line lies between the last two rows; grid marks in front of the other rows.
    if (k == PieceKind::StartFinish) {
        // Row centres sit at (row - 0.5) / rows, so (rows - 1) / rows is the boundary between the
        // last two rows; with 10 rows, that is u 0.9.
        const double u = (rows - 1.0) / rows;
        out.startLine = {lateral(shape.leftEdge(u), u), lateral(shape.rightEdge(u), u)};
        out.startLineHeading = headingAt(u);
        for (int row = 1; row < rows; ++row) {
            // Each mark lies 0.45 of a row ahead of its row's centre, near the row's front edge:
            // row 1 of 10 sits at u 0.095.
            const double ug = (row - 0.5 + 0.45) / rows;
            for (int lane = 1; lane <= shape.maxLanes; ++lane)
                out.gridMarks.emplace_back(lateral(shape.laneOffset(lane, ug), ug), headingAt(ug));
        }
    }

    // Onto the picture: everything moved so that the kerbs lie inside it with a small border.
    QRectF box;
    // Only the outline points count, being the outermost band. Each point gets a tiny size so it
    // forms a non-null rectangle that united keeps.
    for (const auto* band : {&out.outline.a, &out.outline.b})
        for (const QPointF& p : *band)
            box = box.isNull() ? QRectF(p, QSizeF(0.001, 0.001)) : box.united(QRectF(p, QSizeF(0.001, 0.001)));
    // A whole-pixel shift that puts the box's left and top at least kMargin inside the picture. A
    // left of -13.3 gives floor(-15.3) = -16, a shift of 16, leaving the left at 2.7.
    const QPointF shift(std::floor(box.left() - kMargin) * -1, std::floor(box.top() - kMargin) * -1);
    auto moveAll = [&](std::vector<QPointF>& pts) {
        for (QPointF& p : pts)
            p += shift;
    };
    for (Band* band : {&out.asphalt, &out.leftKerb, &out.rightKerb, &out.outline}) {
        moveAll(band->a);
        moveAll(band->b);
    }
    for (auto& line : out.laneLines)
        moveAll(line);
    for (auto& line : out.edgeLines)
        moveAll(line);
    moveAll(out.startLine);
    for (auto& mark : out.gridMarks)
        mark.first += shift;
    out.size = QSize(static_cast<int>(std::ceil(box.right() + shift.x() + kMargin)),
                     static_cast<int>(std::ceil(box.bottom() + shift.y() + kMargin)));
    // The entry was the origin, so after the shift it equals the shift itself.
    out.entry = QPoint(static_cast<int>(shift.x()), static_cast<int>(shift.y()));
    // place at u 1 turns the rounded exit, so this value is already whole; lround only converts
    // it.
    const QPointF exitPlaced = place(entry0 + exitIdeal, 1) + shift;
    out.exit = QPoint(static_cast<int>(std::lround(exitPlaced.x())), static_cast<int>(std::lround(exitPlaced.y())));
    for (auto& lane : out.spaces) {
        for (PlotSpace& sp : lane) {
            // Null spaces keep their zero coordinates.
            if (sp.isNull)
                continue;
            sp.x += shift.x();
            sp.y += shift.y();
        }
    }
    return out;
}

PiecePlot ToPlot(const PieceLayout& piece)
{
    // Lanes, rows, groups and pairs are indexed from 1 in the plot. Group 1 and pair i + 1 hold
    // the apex line, with [1] the lane and [2] the row.
    PiecePlot plot(kPlotPieceRows);
    plot.m_EntryAngle = piece.spec.direction;
    plot.m_ExitAngle = piece.exitDirection;
    plot.m_PieceType = piece.type;
    plot.m_EntryLanes = piece.spec.lanes;
    plot.m_ExitLanes = piece.exitLanes;
    plot.m_EntryCenterX = piece.entry.x();
    plot.m_EntryCenterY = piece.entry.y();
    plot.m_ExitCenterX = piece.exit.x();
    plot.m_ExitCenterY = piece.exit.y();
    plot.m_PlotMaxLanes = piece.maxLanes;
    plot.m_PlotMaxRows = piece.rows;
    plot.m_PlotSpeedRows = static_cast<int16_t>(piece.speedRows);
    for (int lane = 1; lane <= piece.maxLanes; ++lane)
        for (int row = 1; row <= piece.rows; ++row)
            plot.Space(lane, row) = piece.spaces[lane - 1][row - 1];
    // Pieces with no apex line leave the plot's group fields as constructed.
    if (!piece.apexLine.empty()) {
        plot.m_GroupCount = 1;
        plot.m_GroupPairCount[1] = static_cast<int16_t>(piece.apexLine.size());
        for (size_t i = 0; i < piece.apexLine.size(); ++i) {
            plot.m_GroupPair[1][i + 1][1] = static_cast<int16_t>(piece.apexLine[i].first);
            plot.m_GroupPair[1][i + 1][2] = static_cast<int16_t>(piece.apexLine[i].second);
        }
    }
    return plot;
}

}  // namespace tresca::pieces
