/*
 * Reads and writes the piece plotting file and gives access to a piece's grid of spaces. PiecePlot
 * keeps its spaces in one flat vector of (kPlotMaxLanes+1) × (rowCapacity+1) entries, and Space
 * maps a lane and row onto that vector through at(), which throws for an index past the end.
 * LoadPieceFile fills a copy of the caller's record and checks every number with ReadWhole or
 * ReadPosition, each of which throws FileError on a bad value. The copy replaces the caller's
 * record only once the whole file has passed. WritePieceFile checks the counts against the record
 * before it opens the file, then writes values in the same order the loader reads them.
 */
#include "tresca/plotter/modPiecePlot.h"

#include <cmath>

#include "platform/SeqFile.h"

namespace tresca {

namespace {

using platform::FileError;
using platform::SeqReader;

// Every content error is reported as a type mismatch that carries the file's path and a reason.
// The function never returns.
[[noreturn]] void Damaged(const QString& path, const QString& why)
{
    throw FileError(platform::kErrTypeMismatch, path, why);
}

// A whole number within [low, high]; anything else marks the file as damaged.
double ReadWhole(SeqReader& in, double low, double high, const char* what)
{
    const double v = in.ReadDouble();
    // Fractions and values out of range are both refused. For an angle, 2.5 fails the floor test
    // and 9 fails the range 1..8. NaN also fails, because it never equals its own floor.
    if (v != std::floor(v) || v < low || v > high)
        Damaged(in.Path(), QString("%1 out of range: %2").arg(what).arg(v));
    return v;
}

// A position on the piece's picture, in pixels: a picture is never wider or higher than this, and a
// position far past it would put the piece's spaces off any track picture.
constexpr double kFarthestPixel = 20000;

double ReadPosition(SeqReader& in, const char* what)
{
    const double v = in.ReadDouble();
    // Either sign is accepted up to kFarthestPixel, so -150 passes and 20001 is refused.
    if (std::fabs(v) > kFarthestPixel)
        Damaged(in.Path(), QString("%1 far off the piece: %2").arg(what).arg(v));
    return v;
}

int16_t ReadWhole16(SeqReader& in, double low, double high, const char* what)
{
    // The narrowing cannot lose a value, because every caller passes a range inside int16_t and
    // ReadWhole has already required a whole number.
    return static_cast<int16_t>(ReadWhole(in, low, high, what));
}

}  // namespace

// Codes outside the eleven listed ones, such as 8 or 996, get an empty caption.
QString PieceTypeCaption(int code)
{
    switch (code) {
    case kTypeStraight: return "0 - Straight";
    case kTypeCurve45: return "1 - 45 Curve";
    case kTypeCurve90: return "2 - 90 Curve";
    case kTypeCurve135: return "3 - 135 Curve";
    case kTypeCurve180: return "4 - 180 Curve";
    case kTypeCurve225: return "5 - 225 Curve";
    case kTypeCurve270: return "6 - 270 Curve";
    case kTypeCurve315: return "7 - 315 Curve";
    case kTypeChicane: return "995 - Chicane";
    case kTypeLaneTransition: return "998 - Lane Transition";
    case kTypeStartFinish: return "999 - Start Finish";
    default: return QString();
    }
}

// The record for a 20-row piece holds 6 × 21 = 126 spaces, and the 600-row record holds 6 × 601 =
// 3606. Lane 0 and row 0 exist but are never read or written by the file code.
PiecePlot::PiecePlot(int rowCapacity)
    : m_rowCapacity(rowCapacity),
      m_spaces(static_cast<size_t>(kPlotMaxLanes + 1) * static_cast<size_t>(rowCapacity + 1))
{
}

PlotSpace& PiecePlot::Space(int lane, int row)
{
    // The vector is laid out lane-major. At capacity 20, lane 2 row 3 sits at index 2 × 21 + 3 =
    // 45.
    return m_spaces.at(static_cast<size_t>(lane) * static_cast<size_t>(m_rowCapacity + 1) +
                       static_cast<size_t>(row));
}

const PlotSpace& PiecePlot::Space(int lane, int row) const
{
    return m_spaces.at(static_cast<size_t>(lane) * static_cast<size_t>(m_rowCapacity + 1) +
                       static_cast<size_t>(row));
}

void PiecePlot::ResetSpaces()
{
    // The vector keeps its size and the row capacity stays as it is; only the contents go back to
    // their defaults.
    std::fill(m_spaces.begin(), m_spaces.end(), PlotSpace{});
    m_GroupCount = 0;
    m_GroupPairCount.fill(0);
    for (auto& group : m_GroupPair)
        for (auto& pair : group)
            pair.fill(0);
}

void LoadPieceFile(const QString& path, PiecePlot& plot)
{
    SeqReader in(path, kMaxPieceFileBytes);
    PiecePlot r = plot;  // filled aside, so a refused file leaves the caller's record untouched
    // Only the spaces and apex groups are cleared here. The header values and the lane and row
    // counts of the caller's record survive into the copy, so a file that stops after the join
    // header leaves those counts as the caller had them.
    r.ResetSpaces();

    r.m_EntryAngle = ReadWhole(in, 1, 8, "entry angle");
    r.m_ExitAngle = ReadWhole(in, 1, 8, "exit angle");
    // The piece type may be any 16-bit whole number, not only a code PieceTypeCaption knows.
    r.m_PieceType = ReadWhole(in, -32768, 32767, "piece type");
    r.m_EntryLanes = ReadWhole(in, 1, kPlotMaxLanes, "entry lanes");
    r.m_ExitLanes = ReadWhole(in, 1, kPlotMaxLanes, "exit lanes");
    r.m_EntryCenterX = ReadPosition(in, "entry centre");
    r.m_EntryCenterY = ReadPosition(in, "entry centre");
    r.m_ExitCenterX = ReadPosition(in, "exit centre");
    r.m_ExitCenterY = ReadPosition(in, "exit centre");

    // An end of file here means the file held only the join header, and every space stays reset.
    if (!in.Eof()) {
        r.m_PlotMaxLanes = ReadWhole(in, 1, kPlotMaxLanes, "max lanes");
        // The row count is bounded by this record's own capacity. A 20-row record therefore
        // refuses a file that claims 600 rows, instead of letting Space run past its vector.
        r.m_PlotMaxRows = ReadWhole(in, 1, r.RowCapacity(), "max rows");
        r.m_PlotSpeedRows = ReadWhole16(in, 0, 32767, "speed rows");
        const int lanes = static_cast<int>(r.m_PlotMaxLanes);
        const int rows = static_cast<int>(r.m_PlotMaxRows);
        // The end-of-file tests let a file stop after any whole space line. The spaces after that
        // point keep their reset values.
        for (int lane = 1; lane <= lanes && !in.Eof(); ++lane) {
            for (int row = 1; row <= rows && !in.Eof(); ++row) {
                PlotSpace& s = r.Space(lane, row);
                s.x = ReadPosition(in, "space X");
                s.y = ReadPosition(in, "space Y");
                s.apex = ReadWhole(in, -32768, 32767, "apex");
                s.maxSpeed = ReadWhole(in, -32768, 32767, "max speed");
                s.isNull = in.ReadBool();
                s.laneIndex = ReadWhole(in, -32768, 32767, "lane index");
                s.carAngle = ReadWhole16(in, -32768, 32767, "car angle");
            }
        }
        if (!in.Eof()) {
            // The apex section is optional. When it is present, its group count is limited to the
            // groups the record can hold.
            r.m_GroupCount = ReadWhole16(in, 0, kPlotMaxGroups, "apex group count");
            for (int g = 1; g <= r.m_GroupCount; ++g) {
                in.ReadDouble();  // the group's own number is not used
                r.m_GroupPairCount[g] = ReadWhole16(in, 0, kPlotMaxPairs, "apex pair count");
                for (int p = 1; p <= r.m_GroupPairCount[g]; ++p) {
                    // Each pair must name a lane and row within this piece's own counts. On a
                    // piece of 3 lanes, for example, lane 4 is refused.
                    r.m_GroupPair[g][p][1] = ReadWhole16(in, 1, lanes, "apex lane");
                    r.m_GroupPair[g][p][2] = ReadWhole16(in, 1, rows, "apex row");
                }
            }
            // Nothing may follow the last apex group.
            if (!in.Eof())
                Damaged(path, "text after the apex groups");
        }
    }
    // Only a file that passed every check gets here, and the caller's record is replaced in one
    // step.
    plot = std::move(r);
}

void WritePieceFile(const QString& path, const PiecePlot& plot)
{
    const double lanesValue = std::floor(plot.m_PlotMaxLanes);
    const double rowsValue = std::floor(plot.m_PlotMaxRows);
    // These checks run before SeqWriter is created, so a refused record leaves any existing file
    // as it was. The row bound also keeps every Space call in the loop below inside the vector.
    if (lanesValue < 0 || lanesValue > kPlotMaxLanes || rowsValue < 0 || rowsValue > plot.RowCapacity() ||
        plot.m_GroupCount < 0 || plot.m_GroupCount > kPlotMaxGroups)
        Damaged(path, "the piece does not fit the plotting record");
    // The pair counts are checked because they bound the loops that index the 21 pair slots of
    // each group.
    for (int g = 1; g <= plot.m_GroupCount; ++g)
        if (plot.m_GroupPairCount[g] < 0 || plot.m_GroupPairCount[g] > kPlotMaxPairs)
            Damaged(path, "an apex group does not fit the plotting record");

    platform::SeqWriter out(path);
    out.LimitTo(kMaxPieceFileBytes);
    // The values go out in the order LoadPieceFile takes them back.
    out.WriteItems(plot.m_EntryAngle, plot.m_ExitAngle, plot.m_PieceType, plot.m_EntryLanes, plot.m_ExitLanes);
    out.WriteItems(plot.m_EntryCenterX, plot.m_EntryCenterY);
    out.WriteItems(plot.m_ExitCenterX, plot.m_ExitCenterY);
    out.WriteItems(plot.m_PlotMaxLanes, plot.m_PlotMaxRows, plot.m_PlotSpeedRows);
    const int lanes = static_cast<int>(lanesValue);
    const int rows = static_cast<int>(rowsValue);
    for (int lane = 1; lane <= lanes; ++lane) {
        for (int row = 1; row <= rows; ++row) {
            const PlotSpace& s = plot.Space(lane, row);
            out.WriteItems(s.x, s.y, s.apex, s.maxSpeed, s.isNull, s.laneIndex, s.carAngle);
        }
    }
    // The apex section is written only when there are groups, and the loader reads its absence as
    // zero groups.
    if (plot.m_GroupCount > 0) {
        out.WriteItems(plot.m_GroupCount);
        for (int g = 1; g <= plot.m_GroupCount; ++g) {
            // The group's position number fills the value that the loader reads and discards.
            out.WriteItems(g, plot.m_GroupPairCount[g]);
            for (int p = 1; p <= plot.m_GroupPairCount[g]; ++p)
                out.WriteItems(plot.m_GroupPair[g][p][1], plot.m_GroupPair[g][p][2]);
        }
    }
    out.Close();
}

}  // namespace tresca
