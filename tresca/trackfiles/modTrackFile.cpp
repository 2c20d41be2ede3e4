/*
 * Turns a design into the game's track file and saves the track with its picture files and its
 * design file. BuildTrackTable loads each piece's plotting file and lays the spaces end to end
 * into one lane-by-space table of drawing positions, renumbering apex pairs to track spaces.
 * CheckTrackTable and CheckSpacesOnPicture then test that table against the game's limits and
 * against the measured picture. SaveTrack runs these checks in turn, switches the design to its
 * saving layout and writes the design, bitmap, GIF and track files, stopping at the first failure.
 * It then puts the designer's layout back whether or not the save worked.
 */
#include "tresca/trackfiles/modTrackFile.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/GifWriter.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "platform/SeqFile.h"
#include "platform/Twips.h"
#include "platform/VbNum.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/plotter/modPiecePlot.h"
#include "tresca/trackfiles/modFileError.h"
#include "tresca/trackfiles/modTrackDesignFile.h"

namespace tresca {

namespace {

// Multiplying a plotting-file pixel by this gives drawing twips.
constexpr double kTwips = platform::kTwipsPerPixel;

}  // namespace

TrackTable BuildTrackTable(const TrackDesign& d)
{
    // All plots are loaded before any space is placed, because the table's size depends on every
    // piece's lane and row counts.
    std::vector<PiecePlot> plots;
    plots.reserve(static_cast<size_t>(d.m_PieceCount));
    TrackTable t;
    for (int i = 1; i <= d.m_PieceCount; ++i) {
        PiecePlot plot(kPlotTrackRows);
        LoadPieceFile(d.m_PieceFile[i], plot);
        // The lane count is the widest piece, while rows and speed rows are summed over all
        // pieces.
        t.lanes = std::max(t.lanes, static_cast<int>(plot.m_PlotMaxLanes));
        t.rows += static_cast<int>(plot.m_PlotMaxRows);
        t.speedRows += plot.m_PlotSpeedRows;
        plots.push_back(std::move(plot));
    }
    // The design's lane count stands even when the widest piece was deleted again: the lanes a piece
    // lacks go out as null spaces.
    t.lanes = std::max(t.lanes, static_cast<int>(d.m_MaxLanes));
    // The table holds lanes × rows entries, so 3 lanes of 250 spaces give 750.
    t.spaces.assign(static_cast<size_t>(t.lanes) * static_cast<size_t>(t.rows), TrackSpace{});

    const int total = t.rows;
    int offset = 0;
    for (int i = 1; i <= d.m_PieceCount; ++i) {
        const PiecePlot& plot = plots[static_cast<size_t>(i - 1)];
        const int rows = static_cast<int>(plot.m_PlotMaxRows);
        const int lanes = static_cast<int>(plot.m_PlotMaxLanes);
        // The start/finish piece's last row is space 1, its other rows close the lap.
        auto spaceOf = [&](int row) {
            // Take pieces of 20, 30 and 40 rows, so total is 90. On the first piece, row 20
            // becomes space 1 and rows 1..19 become 72..90. The second piece, at offset 1, takes
            // spaces 2..31. The third, at offset 31, takes 32..71.
            if (i > 1)
                return offset + row;
            return row == rows ? 1 : total - rows + 1 + row;
        };
        for (int lane = 1; lane <= lanes; ++lane) {
            for (int row = 1; row <= rows; ++row) {
                const PlotSpace& s = plot.Space(lane, row);
                TrackSpace& out = t.At(lane, spaceOf(row));
                out.apex = s.apex;
                out.maxSpeed = s.maxSpeed;
                out.isNull = s.isNull;
                out.laneIndex = s.laneIndex;
                out.carAngle = s.carAngle;
                // The piece's drawing position is added to the space's pixel offset converted to
                // twips. A null space gets 0.
                out.x = s.isNull ? 0 : d.m_PiecePos[i][1] + kTwips * s.x;
                // The plotting file's Y is a whole pixel count.
                out.y = s.isNull ? 0 : kTwips * platform::CLng(s.y) + d.m_PiecePos[i][2];
            }
        }
        // Each piece's apex groups become separate track groups. Lanes are kept as they are and
        // rows are renumbered through spaceOf.
        for (int g = 1; g <= plot.m_GroupCount; ++g) {
            std::vector<std::pair<int, int>> pairs;
            for (int p = 1; p <= plot.m_GroupPairCount[g]; ++p)
                pairs.emplace_back(plot.m_GroupPair[g][p][1], spaceOf(plot.m_GroupPair[g][p][2]));
            t.groups.push_back(std::move(pairs));
        }
        // The first piece uses only space 1 at the start of the lap, so the next piece starts
        // after offset 1.
        offset = i == 1 ? 1 : offset + rows;
    }
    return t;
}

QString CheckTrackTable(const TrackTable& t)
{
    // The tests run in order and the first failure's reason is returned. An empty string means the
    // table fits every limit.
    if (t.rows < 1)
        return "The track has no pieces.";
    if (t.lanes > kMaxTrackLanes)
        return QString("The track has %1 lanes; the game reads at most %2.").arg(t.lanes).arg(kMaxTrackLanes);
    if (t.rows > kMaxTrackRows)
        return QString("The track has %1 spaces per lane; the game reads at most %2.").arg(t.rows).arg(kMaxTrackRows);
    // Each piece's racing line is within the game's 16-bit count, but a track of many pieces adds them up past it.
    if (t.speedRows > std::numeric_limits<int16_t>::max())
        return QString("The track's racing line has %1 spaces; the game reads at most %2.")
            .arg(t.speedRows)
            .arg(std::numeric_limits<int16_t>::max());
    if (t.lanes * t.rows > kMaxSpaceEntries)
        return QString("The track has %1 spaces over all lanes; a track file holds at most %2.")
            .arg(t.lanes * t.rows)
            .arg(kMaxSpaceEntries);
    if (t.groups.size() > kGameMaxApexGroups)
        return QString("The track has %1 apex groups; the game reads at most %2.")
            .arg(t.groups.size())
            .arg(kGameMaxApexGroups);
    for (size_t g = 0; g < t.groups.size(); ++g)
        if (t.groups[g].size() > kGameMaxApexPairs)
            return QString("Apex group %1 has %2 pairs; the game reads at most %3.")
                .arg(g + 1)
                .arg(t.groups[g].size())
                .arg(kGameMaxApexPairs);
    return QString();
}

void WriteTrackFile(const QString& path, const TrackDesign& d, const TrackTable& t)
{
    // Every position is written relative to the area's minimum corner, which MeasureArea set
    // before this call.
    const double minX = d.m_AreaMinX;
    const double minY = d.m_AreaMinY;
    platform::SeqWriter out(path);
    out.LimitTo(kMaxTrackFileBytes);
    // Speed rows are divided by 40, formatted to two decimal places and read back as a number, so
    // 1234 speed rows give 30.85.
    const double miles = platform::Val(platform::FormatFixed(t.speedRows / 40.0, 2, false));
    out.WriteItems(miles, d.m_TrackName, d.m_TrackCity, d.m_TrackCountry,
                   d.m_TrackShortName);
    out.WriteItems(d.m_DefStart, d.m_DefAcc, d.m_DefDec, d.m_DefTop, d.m_DefWear);
    out.WriteItems(t.lanes);
    out.WriteItems(t.speedRows);
    out.WriteItems(t.rows);
    for (int lane = 1; lane <= t.lanes; ++lane) {
        for (int space = 1; space <= t.rows; ++space) {
            const TrackSpace& s = t.At(lane, space);
            // A null space is written at 0, 0. The Y of any other space is rounded to a whole
            // number.
            const double x = s.isNull ? 0 : s.x - minX;
            const int32_t y = s.isNull ? 0 : platform::CLng(s.y - minY);
            out.WriteItems(x, y, s.apex, s.maxSpeed, s.isNull, s.laneIndex, s.carAngle);
        }
    }
    // The group count is always written, even when it is 0.
    out.WriteItems(static_cast<int>(t.groups.size()));
    for (size_t g = 0; g < t.groups.size(); ++g) {
        out.WriteItems(static_cast<int>(g + 1), static_cast<int>(t.groups[g].size()));
        for (const auto& [lane, space] : t.groups[g])
            out.WriteItems(lane, space);
    }
    // The podium position is written relative to the area's corner, with its Y rounded.
    out.WriteItems(d.m_Podium.rect.left() - minX, platform::CLng(d.m_Podium.rect.top() - minY));
    out.WriteItems(t.rows - 4, 1);
    out.Close();
}

QString CheckSpacesOnPicture(const TrackDesign& design, const TrackTable& table)
{
    // Measured as the save will measure it, on a copy: the save moves the pieces only once it writes.
    // The picture is the measured box, which may not outgrow the track area the design was laid out on.
    TrackDesign d = design;
    // The panel takes its handle's rectangle before measuring, as SaveTrack does, so the measured
    // box includes the panel where the save will put it.
    d.m_TrackInfoPanel.rect = d.m_TrackInfo.rect;
    d.MeasureArea();
    // Both measured dimensions must stay within the drawing the design was laid out on.
    if (!(d.m_TrackAreaWidth <= design.m_DrawingWidth && d.m_TrackAreaHeight <= design.m_DrawingHeight))
        return "The track, its podium and its information panel do not fit the track area; something lies "
               "off the track picture.";
    const double width = d.m_DrawingWidth;
    const double height = d.m_DrawingHeight;
    auto on = [&](double x, double y) {
        // Positions must be finite and lie in [0, width) × [0, height), so a space exactly at x ==
        // width counts as off the picture.
        return std::isfinite(x) && std::isfinite(y) && x >= 0 && y >= 0 && x < width && y < height;
    };
    for (int lane = 1; lane <= table.lanes; ++lane)
        for (int space = 1; space <= table.rows; ++space) {
            const TrackSpace& s = table.At(lane, space);
            // Null spaces have no position and are skipped.
            if (!s.isNull && !on(s.x - d.m_AreaMinX, s.y - d.m_AreaMinY))
                return QString("Space %1 of lane %2 lies off the track picture.").arg(space).arg(lane);
        }
    if (!on(d.m_Podium.rect.left() - d.m_AreaMinX, d.m_Podium.rect.top() - d.m_AreaMinY))
        return "The podium lies off the track picture.";
    return QString();
}

TrackFileNames TrackFileNamesFor(const QString& chosen)
{
    QString track = chosen;
    const QString ext = QFileInfo(chosen).suffix().toLower();
    // The extension is appended rather than replaced, so the track file never shares its name with
    // one of the other three. For example, "oval.gif" becomes "oval.gif.trk".
    if (ext == "tdf" || ext == "bmp" || ext == "gif")
        track += ".trk";
    return {track, platform::ChangeExtension(track, ".tdf"), platform::ChangeExtension(track, ".bmp"),
            platform::ChangeExtension(track, ".gif")};
}

bool SaveTrack(TrackDesign& d, const QString& chosen)
{
    // The description is checked before any piece is loaded or any file is written.
    if (!d.DescriptionComplete()) {
        platform::MsgBox(kIncompleteDescriptionMessage, platform::vbOKOnly + platform::vbCritical, kTrescaTitle);
        return false;
    }
    const TrackFileNames names = TrackFileNamesFor(chosen);
    platform::WaitCursor wait;

    TrackTable table;
    try {
        table = BuildTrackTable(d);
    } catch (const platform::FileError& e) {
        // A failed piece is reported with the path the error carries.
        ReportFileError(static_cast<int16_t>(e.Number()), e.Path());
        return false;
    }
    const QString why = CheckTrackTable(table);
    if (!why.isEmpty()) {
        platform::MsgBox("The track cannot be saved.  " + why, platform::vbOKOnly + platform::vbCritical, kTrescaTitle);
        return false;
    }

    // This runs on the unchanged design, so a refusal here leaves nothing to put back.
    const QString offPicture = CheckSpacesOnPicture(d, table);
    if (!offPicture.isEmpty()) {
        platform::MsgBox("The track cannot be saved.  " + offPicture, platform::vbOKOnly + platform::vbCritical,
                         kTrescaTitle);
        return false;
    }

    // The panel goes into the picture where its handle lies; the podium stays out of it.
    const double areaWidth = d.m_TrackAreaWidth;
    // The area and drawing sizes are kept here, before MeasureArea changes them, so they can be
    // restored after the save.
    const int32_t areaHeight = d.m_TrackAreaHeight;
    const int32_t drawingWidth = d.m_DrawingWidth;
    const int32_t drawingHeight = d.m_DrawingHeight;
    d.m_TrackInfoPanel.rect = d.m_TrackInfo.rect;
    d.m_TrackInfoPanel.visible = true;
    d.m_TrackInfo.visible = false;
    // This measures the real design, which sets the area's minimum corner that WriteTrackFile
    // subtracts.
    d.MeasureArea();
    d.m_Podium.visible = false;

    // The first file that cannot be written ends the save: the rest would most likely fail on the same
    // disk, and one message says it.
    const QString panelBefore = d.m_StatusPanel[1];
    // The flag makes cmdSaveTDF_Click write names.design without a dialog. It is cleared straight
    // after, so a later design save asks for a path again.
    g_SavingTrack = true;
    g_TrackDesignPath = names.design;
    bool saved = cmdSaveTDF_Click(d);  // says so itself when it fails
    g_SavingTrack = false;
    if (saved) {
        // One rendering feeds both picture files, and it is made while the panel is shown and the
        // podium hidden.
        const QImage picture = d.RenderTrackPicture();
        QString failed;
        // The files are written in the order bitmap, GIF, track, and the first one that fails
        // leaves the rest unwritten.
        if (!platform::SaveBitmap(picture, names.bitmap))
            failed = names.bitmap;
        else if (!platform::WriteGif(picture, names.gif))
            failed = names.gif;
        else {
            try {
                WriteTrackFile(names.track, d, table);
            } catch (const platform::FileError&) {
                failed = names.track;
            }
        }
        if (!failed.isEmpty()) {
            ReportSaveError(failed);
            saved = false;
        }
    }

    // Back as before the save: every piece image at its chain position, the area's own size, the box
    // the whole drawing, the panel's handle shown and the podium down at its place.
    for (int i = 1; i <= d.m_PieceCount; ++i)
        d.m_PieceImage[static_cast<size_t>(i)].rect.moveTo(d.m_PiecePos[i][1], d.m_PiecePos[i][2]);
    // This restore runs on both success and failure.
    d.m_TrackInfoPanel.visible = false;
    d.m_TrackInfo.visible = true;
    d.m_TrackAreaWidth = areaWidth;
    d.m_TrackAreaHeight = areaHeight;
    d.m_DrawingWidth = drawingWidth;
    d.m_DrawingHeight = drawingHeight;
    // The area is reset to span the whole drawing, with its corner at 0, 0.
    d.m_AreaMinX = 0;
    d.m_AreaMinY = 0;
    d.m_AreaMaxX = static_cast<float>(d.m_DrawingWidth);
    d.m_AreaMaxY = d.m_DrawingHeight;
    d.m_Podium.visible = true;
    d.m_PodiumPlaced = true;
    // On failure the status panel gets back the text it had before, which also undoes
    // cmdSaveTDF_Click's design-saved message.
    d.m_StatusPanel[1] = saved ? "  Last Track File Saved: " + names.track + "  " : panelBefore;
    return saved;
}

bool cmdSaveTrk_Click(TrackDesign& design)
{
    // The description is checked before the dialog opens, so no name is asked for a track that
    // cannot be saved. SaveTrack checks it again.
    if (!design.DescriptionComplete()) {
        platform::MsgBox(kIncompleteDescriptionMessage, platform::vbOKOnly + platform::vbCritical, kTrescaTitle);
        return false;
    }
    platform::FileDialogRequest request;
    request.save = true;
    request.title = "Save VLM Track";
    request.filter = "VLM Track (*.trk)|*.trk";
    request.defaultExt = "trk";
    request.initDir = g_AppFolder + "Tracks";
    const std::optional<QString> chosen = platform::Dialogs().FileDialog(request);
    if (!chosen)
        return false;
    // The dialog's choice passes through ApplyDefaultExtension with "trk" before the file names
    // are derived from it.
    return SaveTrack(design, platform::ApplyDefaultExtension(*chosen, "trk"));
}

}  // namespace tresca
