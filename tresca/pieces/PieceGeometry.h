#pragma once

#include <QPointF>
#include <QSize>
#include <QString>
#include <vector>

#include "tresca/plotter/modPiecePlot.h"

// The geometry of every track piece the program ships: where its lanes run on its picture, where each
// space lies and what rules it carries. Pieces of the four axis directions are exact quarter turns of
// the east-bound piece and the diagonal ones of the south-east-bound piece, and every entry and exit
// centre is a whole pixel, so a chain of pieces that turns through a full circle closes exactly.
namespace tresca::pieces {

constexpr double kLaneWidth = 20.0;  // pixels between lane centres
constexpr double kPitch = 30.0;      // pixels between neighbouring spaces of a lane
constexpr double kKerbWidth = 5.0;

enum class PieceKind {
    StartFinish,
    Straight,
    StraightLong,   // "S_L_": 10 pixels longer (8 per axis on a diagonal)
    StraightLong2,  // "S_L3_": 2 pixels longer (3 per axis on a diagonal)
    StraightShort,  // "S_S3_": 2 pixels shorter (3 per axis on a diagonal)
    TransitionUp,   // 2 lanes in, 3 out
    TransitionDown, // 3 lanes in, 2 out
    Curve45,
    Curve90,
    Curve135,
    Curve180,
    Chicane,
};

struct PieceSpec {
    PieceKind kind = PieceKind::Straight;
    int lanes = 2;      // lanes at the entry
    int direction = 1;  // entry direction code 1..8
    bool left = false;  // the inside lane (straights), the turn (curves), the first bend (chicanes) is on the left
};

// The file name without extension, e.g. "S_2_1_R", "S_L3_3_5_L", "C90_2_3_R", "LT_23_1_L", "SF_2_1_R".
QString PieceName(const PieceSpec& spec);
// Every piece of the catalogue: each kind for 2 and 3 lanes (transitions: 2 to 3 and 3 to 2), the eight
// directions and both sides.
std::vector<PieceSpec> Catalogue();
int PieceType(PieceKind kind);
// Facing code (0 up, clockwise in 15 degree steps) of a heading given in degrees clockwise from east.
int FacingForHeading(double degrees);
// Direction code (1 east, clockwise in 45 degree steps) after turning `eighths` eighths clockwise.
int TurnDirection(int direction, int eighths);

// A band of the track drawn along the piece: points on one side and the matching points on the other.
struct Band {
    std::vector<QPointF> a;
    std::vector<QPointF> b;
};

// A piece laid out on its picture (pixels, y downwards, picture top-left at 0, 0).
struct PieceLayout {
    PieceSpec spec;
    QString name;
    int type = 0;
    QSize size;
    QPoint entry;
    QPoint exit;
    int exitDirection = 1;
    int exitLanes = 2;
    int maxLanes = 2;
    int rows = 0;
    int speedRows = 0;
    // [lane - 1][row - 1]
    std::vector<std::vector<PlotSpace>> spaces;
    // The apex line: (lane, row) pairs in driving order; empty on pieces without one.
    std::vector<std::pair<int, int>> apexLine;

    // Drawing: the asphalt, the kerb strips on either side, the lines between lanes (each a polyline
    // that may cover only part of the piece), the white edge lines, and, on a start/finish piece, the
    // line across the track and the grid marks.
    Band asphalt;
    Band leftKerb;
    Band rightKerb;
    Band outline;  // a thin dark border just outside the kerbs
    std::vector<std::vector<QPointF>> laneLines;
    std::vector<std::vector<QPointF>> edgeLines;
    std::vector<QPointF> startLine;  // two points, left and right edge
    double startLineHeading = 0;     // degrees, clockwise from east
    std::vector<std::pair<QPointF, double>> gridMarks;  // centre and heading of each grid slot mark
};

PieceLayout BuildPiece(const PieceSpec& spec);
// The plotting record of a laid-out piece.
PiecePlot ToPlot(const PieceLayout& piece);

}  // namespace tresca::pieces
