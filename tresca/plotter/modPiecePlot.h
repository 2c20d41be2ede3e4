#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/SeqFile.h"

// The piece plotting file (".tpi"): how a track piece joins the track, where each space of each lane
// lies on the piece's picture, the rules attached to each space and the piece's apex groups.
// One record type serves both plotter windows; they differ only in how many rows a lane may hold.
namespace tresca {

constexpr int kPlotMaxLanes = 5;
constexpr int kPlotTrackRows = 600;  // "Track Plotter"
constexpr int kPlotPieceRows = 20;   // "Track Piece Plotter"
constexpr int kPlotMaxGroups = 5;
constexpr int kPlotMaxPairs = 20;

// The largest plotting file the plotters write: the five join values and the two centres, the lane, row and
// speed-row counts, a line of seven values for each space of the most lanes of the most rows, and the most apex
// groups of the most pairs (some 550 KB). A larger file is damaged, and is refused before it is read.
inline constexpr qsizetype kMaxPieceFileBytes =
    platform::ValueItemsBytes(5 + 4 + 3) + qsizetype(kPlotMaxLanes) * kPlotTrackRows * platform::ValueItemsBytes(7) +
    platform::ValueItemsBytes(1) + kPlotMaxGroups * platform::ValueItemsBytes(2 + 2 * kPlotMaxPairs);

// Piece type codes of line 1.
enum PieceTypeCode : int {
    kTypeStraight = 0,
    kTypeCurve45 = 1,
    kTypeCurve90 = 2,
    kTypeCurve135 = 3,
    kTypeCurve180 = 4,
    kTypeCurve225 = 5,
    kTypeCurve270 = 6,
    kTypeCurve315 = 7,
    kTypeChicane = 995,
    kTypeLaneTransition = 998,
    kTypeStartFinish = 999,
};

// The caption the plotter's type list shows for a code ("2 - 90 Curve"); empty for an unknown code.
QString PieceTypeCaption(int code);

// One space line.
struct PlotSpace {
    double x = 0;         // pixels from the picture's left edge to the car's centre
    double y = 0;         // pixels from the top edge
    double apex = 0;      // 0 none, 1 start, 2 on, 3 end of an apex line
    double maxSpeed = 0;  // corner limit in MPH, 999 on an ordinary straight space
    bool isNull = false;  // no drivable space here
    double laneIndex = 0; // lane position counted from the inside, 1..
    int16_t carAngle = 0; // facing code 0..23 of the car drawn here

    bool operator==(const PlotSpace&) const = default;
};

// The piece plot record. Space arrays are indexed [lane 0..5][row 0..rowCapacity]; lanes and rows
// from 1 are used, as in the file.
class PiecePlot {
public:
    explicit PiecePlot(int rowCapacity = kPlotTrackRows);

    double m_EntryAngle = 0;
    double m_ExitAngle = 0;
    double m_PieceType = 0;
    double m_EntryLanes = 0;
    double m_ExitLanes = 0;
    double m_EntryCenterX = 0;
    double m_EntryCenterY = 0;
    double m_ExitCenterX = 0;
    double m_ExitCenterY = 0;
    double m_PlotMaxLanes = 0;
    double m_PlotMaxRows = 0;
    int16_t m_PlotSpeedRows = 0;

    int16_t m_GroupCount = 0;
    std::array<int16_t, kPlotMaxGroups + 1> m_GroupPairCount{};
    // [group][pair][part]: part 1 the lane, part 2 the row.
    std::array<std::array<std::array<int16_t, 3>, kPlotMaxPairs + 1>, kPlotMaxGroups + 1> m_GroupPair{};

    int RowCapacity() const { return m_rowCapacity; }
    PlotSpace& Space(int lane, int row);
    const PlotSpace& Space(int lane, int row) const;
    // Every space, pair and count back to zero (the header stays).
    void ResetSpaces();

private:
    int m_rowCapacity;
    std::vector<PlotSpace> m_spaces;
};

// Reads a plotting file into `plot`. A file may end after line 3, after any whole space line or
// before the apex section; what is missing stays reset (the lane and row counts then keep the values
// `plot` held). Anything else that does not fit the format or the record (a number where none
// belongs, a count beyond the record, an apex pair outside the piece, text after the last line, a
// file that ends inside a line) throws platform::FileError, and `plot` is left as it was.
void LoadPieceFile(const QString& path, PiecePlot& plot);

// Writes the record, replacing the file only when the whole file was written. A record whose counts
// do not fit it is refused (platform::FileError) before anything is written.
void WritePieceFile(const QString& path, const PiecePlot& plot);

}  // namespace tresca
