/*
 * Keeps a track design as a numbered chain of pieces held in parallel per-slot arrays (slots 1 to
 * m_PieceCount). Each piece is placed with its entry centre on a shared global cursor, and the
 * cursor then moves on to the piece's exit. InsertPieceFile loads a picture and hands over to
 * InsertPiece, which reads the piece header, checks the length limits, records the piece's
 * position, exit and header, and advances both cursors: X1/Y1 at full scale and X2/Y2 at half
 * scale. Edits inside the chain (stretch insert or delete, connecting the ends, kerb colour)
 * rewrite the file and name lists and call RebuildFromList. That method replays every insert from
 * the start point and restores a saved copy of the design, and the globals, if any step fails.
 * MeasureArea shrinks the drawing to the bounding box of what is placed, and RenderTrackPicture
 * paints it.
 */
#include "tresca/designer/TrackDesign.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <QPainter>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "platform/SeqFile.h"
#include "platform/Twips.h"
#include "platform/VbNum.h"
#include "tresca/designer/PiecePlacement.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/plotter/modPiecePlot.h"
#include "tresca/trackfiles/modFileError.h"

namespace tresca {

namespace {

// Converts pixel measures from piece headers and pictures into the twip coordinates used by every
// rectangle and cursor here.
constexpr double kTwips = platform::kTwipsPerPixel;

// The podium as the designer shows it: three steps, the winner's in the middle.
QImage PodiumPicture()
{
    // The step boxes below fit inside 82 by 97: they start at x 1, 28 and 55, are 26 wide, and all
    // end at y 96 (45+51, 25+71, 60+36).
    QImage img(82, 97, QImage::Format_ARGB32_Premultiplied);
    // A transparent fill means only the steps cover whatever lies beneath the podium on the
    // surface.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    // Each step has a box, a fill colour and its place number, which is drawn centred at the top
    // of the box.
    const struct {
        QRect box;
        QColor colour;
        const char* place;
    } steps[] = {{QRect(1, 45, 26, 51), QColor(192, 192, 200), "2"},
                 {QRect(28, 25, 26, 71), QColor(226, 186, 40), "1"},
                 {QRect(55, 60, 26, 36), QColor(196, 128, 64), "3"}};
    for (const auto& s : steps) {
        p.setBrush(s.colour);
        p.drawRect(s.box);
        p.drawText(s.box, Qt::AlignHCenter | Qt::AlignTop, s.place);
    }
    p.end();
    return img;
}

// The track-information panel: name, city, country, distance, creation date and a credit line.
QImage InfoPanelPicture(const TrackDesign& d, QSize size)
{
    // Unlike the podium, the panel is opaque, with a light fill behind the text.
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(250, 250, 244));
    QPainter p(&img);
    p.setPen(QPen(QColor(30, 30, 30), 2));
    // The border is inset by one pixel so the 2-pixel pen stays inside the image.
    p.drawRect(QRect(QPoint(1, 1), size - QSize(2, 2)));
    QFont font = p.font();
    // The font follows the panel height, with a floor of 8 pixels. For example, a height of 129
    // gives 16-pixel text.
    font.setPixelSize(std::max(8, size.height() / 8));
    font.setBold(true);
    p.setFont(font);
    // The panel is split into six equal rows: title, four detail lines, and credit. With a height
    // of 129, rows are 21 high, the title sits at y 4, the details at 25, 46, 67 and 88, and the
    // credit box at 108.
    const int line = size.height() / 6;
    p.drawText(QRect(8, 4, size.width() - 16, line), Qt::AlignLeft | Qt::AlignVCenter, d.m_TrackName);
    font.setBold(false);
    p.setFont(font);
    // The detail lines are, in order: city, country, distance and creation date.
    const QStringList lines = {d.m_TrackCity, d.m_TrackCountry, d.TrackDistanceText(), TrackDesign::CreatedText()};
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(8, 4 + line * (i + 1), size.width() - 16, line), Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    // The credit line uses smaller italic text, with a floor of 7 pixels.
    font.setPixelSize(std::max(7, size.height() / 11));
    font.setItalic(true);
    p.setFont(font);
    p.drawText(QRect(8, size.height() - line, size.width() - 16, line - 4), Qt::AlignRight | Qt::AlignVCenter,
               "Built with Tresca");
    p.end();
    return img;
}

// Returns the path with the folder prefix removed. An empty result means the path is not under
// that folder (or equals it), and callers test for exactly that. The match is case-sensitive.
QString StartsWithFolder(const QString& path, const QString& folder)
{
    return path.startsWith(folder) ? path.mid(folder.size()) : QString();
}

// Piece pictures are read once per file and version: a rebuild places the same few pictures many times.
QImage PiecePicture(const QString& path)
{
    // One cache entry: the file's modification time at read time, together with the decoded
    // picture.
    struct Cached {
        QDateTime modified;
        QImage picture;
    };
    // Function-static, so it is shared by every design for the life of the program. It is keyed by
    // the path exactly as passed, so different spellings of a path make separate entries.
    static QHash<QString, Cached> cache;
    const QFileInfo info(path);
    // A picture is reused only while its file still exists and its modification time is unchanged;
    // otherwise it is read again.
    const QDateTime modified = info.lastModified();
    auto it = cache.find(path);
    if (it != cache.end() && it->modified == modified && info.exists())
        return it->picture;
    // If the read fails, the stale entry is dropped, so the next call tries the file again instead
    // of showing an old picture.
    QImage picture = platform::ReadPicture(path);
    if (picture.isNull()) {
        cache.remove(path);
        return picture;
    }
    // The insert replaces any older entry for the same path.
    cache.insert(path, {modified, picture});
    return picture;
}

// The unit step of a direction code (1 east .. 8 north-east, clockwise, Y downwards).
QPoint DirectionStep(int code)
{
    // Index 0 is a filler so that codes index the tables directly: code 2 gives (1,1), south-east
    // with Y downwards, and code 8 gives (1,-1). Any code outside 1 to 8 gives (0,0), which
    // callers treat as no direction.
    static constexpr int dx[] = {0, 1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr int dy[] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
    return code >= 1 && code <= 8 ? QPoint(dx[code], dy[code]) : QPoint();
}

// True when the gap, seen along the step, is at least `size` on every axis the step uses.
bool GapAlong(QPoint step, double dX, double dY, double size)
{
    // A step of no direction never counts as having a gap.
    if (step.isNull())
        return false;
    // Each used axis must satisfy step times gap >= size, so a negative step needs a negative gap.
    // For example, step (-1,0) with dX -200 and size 150 gives 200 >= 150, which is true. An axis
    // the step does not use is ignored, whatever its gap.
    return (step.x() == 0 || step.x() * dX >= size) && (step.y() == 0 || step.y() * dY >= size);
}

// A standard straight not yet exchanged for a variant.
bool IsCandidateStraight(const QString& name)
{
    // Only names starting with "S_" whose third character is neither L nor S qualify. The minimum
    // length of five guards ConnectEnds' read of the direction digit at index 4.
    return name.startsWith("S_") && name.size() >= 5 && name[2] != 'L' && name[2] != 'S';
}

// What the design's global state was, so a failed edit can be undone.
struct GlobalSnapshot {
    // The members copy the globals when the snapshot is constructed, so a local snapshot records
    // the state at that point, and Restore writes it back. g_StartX, g_StartY and
    // g_StretchPieceIndex are not included.
    double cursor[4] = {g_CursorX1, g_CursorY1, g_CursorX2, g_CursorY2};
    bool startChosen = g_StartPieceChosen;
    bool startPlaced = g_StartFinishPlaced;
    int16_t kerb = g_KerbColor;
    double firstX = g_FirstEntryX;
    int32_t firstY = g_FirstEntryY;
    int16_t firstAngle = g_FirstEntryAngle;
    QString selected = g_SelectedPieceFile;

    void Restore() const
    {
        g_CursorX1 = cursor[0];
        g_CursorY1 = cursor[1];
        g_CursorX2 = cursor[2];
        g_CursorY2 = cursor[3];
        g_StartPieceChosen = startChosen;
        g_StartFinishPlaced = startPlaced;
        g_KerbColor = kerb;
        g_FirstEntryX = firstX;
        g_FirstEntryY = firstY;
        g_FirstEntryAngle = firstAngle;
        g_SelectedPieceFile = selected;
    }
};

}  // namespace

// Reads only the header, in a fixed order of ints and doubles. The reader is capped at
// kMaxPieceFileBytes, and the rest of the file is left unread. Some callers catch
// platform::FileError around this call.
PieceHeader ReadPieceHeader(const QString& plotFile)
{
    platform::SeqReader in(plotFile, kMaxPieceFileBytes);
    PieceHeader h;
    h.entryAngle = in.ReadInt();
    h.exitAngle = in.ReadInt();
    h.type = in.ReadInt();
    h.entryLanes = in.ReadInt();
    h.exitLanes = in.ReadInt();
    h.entryX = in.ReadDouble();
    h.entryY = in.ReadDouble();
    h.exitX = in.ReadDouble();
    h.exitY = in.ReadDouble();
    h.maxLanes = in.ReadInt();
    h.maxRows = in.ReadDouble();
    h.speedRows = in.ReadDouble();
    return h;
}

// Swaps the picture's extension for the plot file's and finds the result case-insensitively under
// g_AppFolder. PictureOf is the reverse mapping.
QString PlotFileOf(const QString& picture)
{
    return platform::FindCaseInsensitive(platform::ChangeExtension(picture, ".tpi"), g_AppFolder);
}

QString PictureOf(const QString& plotFile)
{
    return platform::FindCaseInsensitive(platform::ChangeExtension(plotFile, ".gif"), g_AppFolder);
}

// Index 0 of each per-piece array is unused, so slots 1 to kMaxPieces are the pieces. The image
// array also has room for the preview slot that follows the last shown piece.
TrackDesign::TrackDesign()
    : m_PieceName(kMaxPieces + 1),
      m_PieceFile(kMaxPieces + 1),
      m_PiecePos(kMaxPieces + 1),
      m_PieceExit1(kMaxPieces + 1),
      m_PieceExit2(kMaxPieces + 1),
      m_PieceExitLanes(kMaxPieces + 1),
      m_PieceExitAngle(kMaxPieces + 1),
      m_PlacedPieceType(kMaxPieces + 1),
      m_PieceHeader(kMaxPieces + 1),
      m_PieceImage(kMaxShownPieces + 2)
{
    // The podium and info rectangles are in twips, the same units as the piece rectangles.
    m_Podium.rect = QRectF(2400, 2880, 1230, 1455);
    m_Podium.picture = PodiumPicture();
    m_TrackInfo.rect = QRectF(0, 0, 5505, 1935);
    m_TrackInfoPanel.rect = m_TrackInfo.rect;
    // SetTrackArea must run before ClearTrack, because ClearTrack centres the cursors using the
    // track area size.
    SetTrackArea(1);
    ClearTrack();
}

QString TrackDesign::PieceFolder(int kerbColor) const
{
    return g_AppFolder + (kerbColor == 1 ? "Blue Track Pieces/" : "Track Pieces/");
}

void TrackDesign::ClearTrack()
{
    m_TotalRows = 0;
    m_MaxLanes = 0;
    m_SpeedRows = 0;
    // A single space marks empty text throughout; DescriptionComplete also treats " " as empty.
    m_StatusPanel[1] = m_StatusPanel[2] = m_StatusPanel[4] = " ";
    m_Podium.visible = false;
    m_PodiumPlaced = false;
    // One shared blank: a new string for each of the thousands of slots shows in the designer's start.
    static const QString blank = QStringLiteral(" ");
    for (int i = 1; i <= kMaxPieces; ++i) {
        m_PieceFile[i] = blank;
        m_PieceName[i] = blank;
        m_PlacedPieceType[i] = 1000;
        m_PiecePos[i] = {0, 0, 0};
        m_PieceExit1[i] = {0, 0, 0};
        m_PieceExit2[i] = {0, 0, 0};
    }
    for (SurfaceImage& image : m_PieceImage)
        image = SurfaceImage{};
    HideEditMarks();
    m_AlignEndsVisible = false;
    // The full-scale cursor goes to the centre of the area, and the half-scale cursor to the
    // quarter point, which is the same spot at half scale. For example, a 9000 by 6000 area gives
    // (4500,3000) and (2250,1500). The start point is stored so PutCursorOnStart can return to it.
    g_CursorX1 = platform::Int(m_TrackAreaWidth / 2);
    g_CursorY1 = platform::Int(m_TrackAreaHeight / 2.0);
    g_CursorX2 = platform::Int(m_TrackAreaWidth / 4);
    g_CursorY2 = platform::Int(m_TrackAreaHeight / 4.0);
    g_StartX = g_CursorX1;
    g_StartY = platform::CLng(g_CursorY1);
    // The area bounds cover the whole drawing until MeasureArea tightens them.
    m_AreaMinX = 0;
    m_AreaMinY = 0;
    m_AreaMaxX = static_cast<float>(m_DrawingWidth);
    m_AreaMaxY = m_DrawingHeight;
    m_CursorLanes = 2;
    m_CursorDirection = 1;
    m_PieceCount = 0;
    m_PieceImage2Index = 0;
    g_StartFinishPlaced = false;
    g_StartPieceChosen = false;
    g_SavingTrack = false;
    g_ReloadDesign = false;
    g_FullTrackViewOpen = false;
}

// Preconditions: g_SelectedPieceFile, m_PreviewPicture, m_PieceWidth and m_PieceHeight must
// already be set, as InsertPieceFile does. It throws FileError for a bad header or a missing
// picture, and returns false after a message when a limit would be exceeded.
bool TrackDesign::InsertPiece()
{
    // Only the extension changes: "gif" elsewhere in the path is part of a folder or a name.
    const QString plotFile = PlotFileOf(g_SelectedPieceFile);
    // The header is all an insert needs; the space lines are read when the track is saved.
    const PieceHeader header = ReadPieceHeader(plotFile);
    // Rows must be a whole number of at least 1, and speed rows a whole number of at least 0. For
    // example, maxRows 2.5 or maxLanes 0 is rejected.
    if (header.maxRows < 1 || header.maxRows != std::floor(header.maxRows) || header.maxLanes < 1 ||
        header.maxLanes > kPlotMaxLanes || header.speedRows < 0 || header.speedRows != std::floor(header.speedRows))
        throw platform::FileError(platform::kErrTypeMismatch, plotFile, "the piece's size is out of range");
    if (m_PreviewPicture.isNull())
        throw platform::FileError(platform::kErrFileNotFound, g_SelectedPieceFile, "no picture for the piece");

    const int rows = static_cast<int>(header.maxRows);
    const int lanes = header.maxLanes;
    // 64-bit arithmetic keeps the lanes-times-rows product below from overflowing.
    const int64_t newTotal = int64_t{m_TotalRows} + rows;
    const int64_t newLanes = std::max<int64_t>(m_MaxLanes, lanes);
    QString refusal;
    // The length check comes first, so when both limits are exceeded the track-length message is
    // the one shown.
    if (m_PieceCount >= kMaxShownPieces || newTotal > kMaxTrackRows)
        refusal = kTrackLengthMessage;
    else if (newLanes * newTotal > kMaxSpaceEntries)
        refusal = kSpaceTableMessage;
    if (!refusal.isEmpty()) {
        platform::MsgBox(refusal, platform::vbOKOnly + platform::vbCritical, kTrescaTitle);
        return false;
    }

    // State changes only after every check has passed, so a refused or throwing insert leaves the
    // design untouched.
    m_CursorDirection = header.exitAngle;
    m_LastPieceType = header.type;
    m_CursorLanes = header.exitLanes;
    ++m_PieceCount;
    m_PieceImage2Index = static_cast<int16_t>(m_PieceCount + kMaxShownPieces);
    m_LastEntryLanes = m_CursorLanes;
    m_TotalRows += rows;
    m_SpeedRows += static_cast<int32_t>(header.speedRows);
    m_MaxLanes = std::max(m_MaxLanes, lanes);
    m_LastEntryAngle = header.entryAngle;

    // Header points are picture pixels, converted to twips here. The half-scale cursor moves by
    // halved offsets. For example, cursor (4500,3000) with entry (0,300) and exit (900,300) gives
    // top-left (4500,2700) and a new cursor at (5400,3000).
    const QPointF entry(kTwips * header.entryX, kTwips * header.entryY);
    const QPointF exit(kTwips * header.exitX, kTwips * header.exitY);
    const PiecePlacement at1 = PlaceAtCursor({g_CursorX1, g_CursorY1}, entry, exit);
    const PiecePlacement at2 = PlaceAtCursor({g_CursorX2, g_CursorY2}, entry / 2, exit / 2);
    const int n = m_PieceCount;
    SurfaceImage& image = m_PieceImage[static_cast<size_t>(n)];
    image.rect = QRectF(at1.topLeft, QSizeF(m_PieceWidth, m_PieceHeight));
    image.picture = m_PreviewPicture;
    image.visible = true;
    HideEditMarks();
    m_PiecePos[n] = {0, at1.topLeft.x(), at1.topLeft.y()};
    g_CursorX1 = at1.cursor.x();
    g_CursorY1 = at1.cursor.y();
    g_CursorX2 = at2.cursor.x();
    g_CursorY2 = at2.cursor.y();

    // Each slot stores its exit cursors, lanes and angle, so DeleteLast can step back to the
    // previous piece's exit without recomputing anything. Element 0 of each exit triple is unused.
    m_PieceExit1[n] = {0, g_CursorX1, g_CursorY1};
    m_PieceExit2[n] = {0, g_CursorX2, g_CursorY2};
    m_PieceExitLanes[n] = m_CursorLanes;
    m_PieceExitAngle[n] = m_CursorDirection;
    m_PieceFile[n] = plotFile;
    // The name is the path relative to whichever piece folder holds it, checking the normal folder
    // before the blue one. If neither holds it, the full path is used.
    QString name = StartsWithFolder(plotFile, PieceFolder(0));
    if (name.isEmpty())
        name = StartsWithFolder(plotFile, PieceFolder(1));
    m_PieceName[n] = name.isEmpty() ? plotFile : name;
    m_PlacedPieceType[n] = m_LastPieceType;
    m_PieceHeader[n] = header;
    // Once a start piece has been chosen, any insert marks the start-finish as placed.
    if (g_StartPieceChosen)
        g_StartFinishPlaced = true;
    // Every insert re-checks whether the chain's end has come close to the first piece's entry.
    AlignEndsHelper();
    ShowLengthReadouts();
    return true;
}

bool TrackDesign::InsertPieceFile(const QString& plotFile)
{
    // InsertPiece reads this global to find the plot file, so it is set before the picture is
    // loaded.
    g_SelectedPieceFile = PictureOf(plotFile);
    const QImage picture = PiecePicture(g_SelectedPieceFile);
    // The error code depends on the file: a file that exists but cannot be decoded reports an
    // access error, and an absent file reports not found.
    if (picture.isNull())
        throw platform::FileError(QFile::exists(g_SelectedPieceFile) ? platform::kErrPathFileAccess
                                                                     : platform::kErrFileNotFound,
                                  g_SelectedPieceFile, "the piece picture cannot be read");
    m_PreviewPicture = picture;
    // The piece rectangle is the picture size converted from pixels to twips and rounded by CInt.
    m_PieceWidth = platform::CInt(picture.width() * kTwips);
    m_PieceHeight = platform::CInt(picture.height() * kTwips);
    g_StartPieceChosen = true;
    return InsertPiece();
}

void TrackDesign::PreviewPiece()
{
    // Only the entry point is used here, and unlike InsertPiece the header is not range-checked.
    const PieceHeader h = ReadPieceHeader(PlotFileOf(g_SelectedPieceFile));
    if (m_PreviewPicture.isNull())
        throw platform::FileError(platform::kErrFileNotFound, g_SelectedPieceFile, "no picture for the piece");
    // The preview occupies the next free slot, the same one InsertPiece fills, so a following
    // insert overwrites it.
    const int slot = m_PieceCount + 1;
    if (slot > kMaxShownPieces)
        return;  // the chain is full: nothing can be shown where nothing can be inserted
    SurfaceImage& image = m_PieceImage[static_cast<size_t>(slot)];
    image.rect = QRectF(g_CursorX1 - kTwips * h.entryX, g_CursorY1 - kTwips * h.entryY, m_PieceWidth, m_PieceHeight);
    image.picture = m_PreviewPicture;
    image.visible = true;
    m_OutlineVisible = true;
}

void TrackDesign::HidePreview()
{
    // Clears the slot only when it is in range, matching PreviewPiece.
    const int slot = m_PieceCount + 1;
    if (slot <= kMaxShownPieces)
        m_PieceImage[static_cast<size_t>(slot)] = SurfaceImage{};
    m_OutlineVisible = false;
}

void TrackDesign::HideEditMarks()
{
    m_OutlineVisible = false;
    m_StretchOutline.visible = false;
    m_StretchMarkerVisible = false;
}

void TrackDesign::DeleteLast()
{
    const int n = m_PieceCount;
    if (n < 1)
        return;
    HidePreview();
    HideEditMarks();
    m_AlignEndsVisible = false;
    // This reference stays valid, because slot n's header is not overwritten before it is read
    // below. The slot's other arrays keep stale values until the next insert into that slot.
    const PieceHeader& removed = m_PieceHeader[n];
    m_PieceImage[static_cast<size_t>(n)] = SurfaceImage{};
    m_PieceFile[n] = " ";
    m_PieceName[n] = " ";
    m_PieceCount = static_cast<int16_t>(n - 1);
    m_PieceImage2Index = static_cast<int16_t>(m_PieceImage2Index - 1);
    // With no pieces left, the cursor returns to the stored start point.
    if (m_PieceCount == 0) {
        // Back where the first piece began, as after Clear Track.
        g_StartFinishPlaced = false;
        PutCursorOnStart();
        m_CursorLanes = 2;
        m_CursorDirection = 1;
    } else {
        // Otherwise the cursor, lanes and direction come from the exit recorded for the new last
        // piece.
        g_CursorX1 = m_PieceExit1[m_PieceCount][1];
        g_CursorY1 = m_PieceExit1[m_PieceCount][2];
        g_CursorX2 = m_PieceExit2[m_PieceCount][1];
        g_CursorY2 = m_PieceExit2[m_PieceCount][2];
        m_CursorLanes = m_PieceExitLanes[m_PieceCount];
        m_CursorDirection = m_PieceExitAngle[m_PieceCount];
    }
    // Both row totals are reduced by the removed piece's header values, reversing what InsertPiece
    // added.
    m_TotalRows -= static_cast<int32_t>(removed.maxRows);
    m_SpeedRows -= static_cast<int32_t>(removed.speedRows);
    ShowLengthReadouts();
    m_StatusPanel[4] = "  " + m_PieceName[m_PieceCount] + "  ";
}

// Sizes a tolerance window around the first entry from the chain's straights. An axial straight
// adds 8 on its axis, and a diagonal adds 3 on both axes; each point is 30 twips. For example,
// four east straights and two diagonals give h 38 and v 6, a window of 1140 by 180 twips.
void TrackDesign::AlignEndsHelper()
{
    m_AlignEndsVisible = false;
    int h = 0;
    int v = 0;
    for (int i = 1; i <= m_PieceCount; ++i) {
        // Straights whose third and fourth characters are "L_" are left out of the count.
        if (m_PlacedPieceType[i] != kTypeStraight || m_PieceName[i].mid(2, 2) == "L_")
            continue;
        const QPoint step = DirectionStep(m_PieceExitAngle[i]);
        if (step.x() == 0 && step.y() == 0)
            continue;
        if (step.x() != 0 && step.y() != 0) {
            h += 3;
            v += 3;
        } else if (step.x() != 0) {
            h += 8;
        } else {
            v += 8;
        }
    }
    // With no pieces, the loop above does nothing and the marker stays hidden.
    if (m_PieceCount < 1)
        return;
    const PieceHeader& first = m_PieceHeader[1];
    const double width = 30.0 * h;
    const double height = 30.0 * v;
    // The first entry is piece 1's stored top-left plus its entry offset. It is published in
    // globals for ConnectEnds.
    const double ex = m_PiecePos[1][1] + kTwips * first.entryX;
    const double ey = m_PiecePos[1][2] + kTwips * first.entryY;
    m_AlignWindow = QRectF(ex - width / 2, ey - height / 2, width, height);
    g_FirstEntryX = ex;
    g_FirstEntryY = platform::CLng(ey);
    g_FirstEntryAngle = first.entryAngle;
    const QRectF& w = m_AlignWindow;
    // Edges are strict, so a cursor exactly on the window's border does not count. The first
    // piece's entry angle must also equal the last piece's entry angle.
    m_AlignEndsVisible = w.top() < g_CursorY1 && g_CursorY1 < w.top() + w.height() && w.left() < g_CursorX1 &&
                         g_CursorX1 < w.left() + w.width() && g_FirstEntryAngle == m_LastEntryAngle;
}

// Plans the exchanges on a copy of the names, and only touches the design once every variant file
// is known to exist. The rebuild then restores everything if a replay fails.
bool TrackDesign::ConnectEnds(QStringList* exchanged)
{
    double dX = g_FirstEntryX - g_CursorX1;
    // The vertical gap is rounded by CLng, because g_FirstEntryY is an integer.
    double dY = platform::CLng(g_FirstEntryY - g_CursorY1);
    std::vector<QString> names(m_PieceName.begin(), m_PieceName.end());
    std::vector<std::pair<int, QString>> changes;  // piece, the variant's prefix
    auto exchange = [&](int i, const QString& prefix) {
        names[static_cast<size_t>(i)] = prefix + names[static_cast<size_t>(i)].mid(2);
        changes.emplace_back(i, prefix);
    };
    // Coarse pass: 10 pixels along an axis, 8 per axis on a diagonal.
    for (int i = 1; i <= m_PieceCount; ++i) {
        // The coarse pass stops once both gaps are within 150. A straight pointing into the gap
        // becomes a long variant, taking 150 off its axis, or 120 off each axis on a diagonal. For
        // example, dX 400 with two east straights goes to 250, then 100, and the pass stops.
        if (std::abs(dX) <= 150 && std::abs(dY) <= 150)
            break;
        const QString& name = names[static_cast<size_t>(i)];
        if (!IsCandidateStraight(name))
            continue;
        // The straight's direction comes from the digit at index 4 of its name.
        const QPoint step = DirectionStep(name[4].digitValue());
        const double by = step.x() != 0 && step.y() != 0 ? 120 : 150;
        if (GapAlong(step, dX, dY, 150)) {
            dX -= by * step.x();
            dY -= by * step.y();
            exchange(i, kLongStraight);
        }
    }
    // Fine pass: 2 pixels along an axis, 3 per axis on a diagonal, longer or shorter.
    for (int i = 1; i <= m_PieceCount; ++i) {
        // In the fine pass, a gap ahead lengthens the straight and a gap behind shortens it. For
        // example, dX -70 with east straights goes to -40 and then -10, with both exchanged for
        // the short variant.
        if (std::abs(dX) <= 30 && std::abs(dY) <= 30)
            break;
        const QString& name = names[static_cast<size_t>(i)];
        if (!IsCandidateStraight(name))
            continue;
        const QPoint step = DirectionStep(name[4].digitValue());
        const double by = step.x() != 0 && step.y() != 0 ? 45 : 30;
        if (GapAlong(step, dX, dY, by)) {
            dX -= by * step.x();
            dY -= by * step.y();
            exchange(i, kLong2Straight);
        } else if (GapAlong(-step, dX, dY, by)) {
            dX += by * step.x();
            dY += by * step.y();
            exchange(i, kShortStraight);
        }
    }

    // Every variant must be there before any piece is exchanged.
    std::vector<QString> variants;
    // The variant path is the current file's folder plus the prefix plus the base name without its
    // first two characters, mapped to the plot file. Both the plot file and its picture must
    // exist; the first missing one is reported and nothing changes.
    for (const auto& [i, prefix] : changes) {
        const QString& file = m_PieceFile[i];
        const QString base = platform::BaseName(file);
        const QString variant = PlotFileOf(file.left(file.size() - base.size()) + prefix + base.mid(2));
        for (const QString& path : {variant, PictureOf(variant)}) {
            if (!QFile::exists(path)) {
                ReportFileError(platform::kErrFileNotFound, path);
                return false;
            }
        }
        variants.push_back(variant);
    }

    // The copy is taken before the lists change, so RebuildFromList can roll back to it.
    const TrackDesign before = *this;
    for (size_t k = 0; k < changes.size(); ++k) {
        const int i = changes[k].first;
        m_PieceName[i] = changes[k].second + m_PieceName[i].mid(2);
        m_PieceFile[i] = variants[k];
        if (exchanged)
            *exchanged << QString("%1:%2").arg(i).arg(m_PieceName[i]);
    }
    return RebuildFromList(before);
}

// A positive step opens a gap at `from` by copying from..count up one slot, working top-down so
// nothing is overwritten before it is copied. A negative step closes the gap, working bottom-up.
// For example, count 5, from 3, +1 copies 5→6, 4→5, 3→4. The count and the images are left for the
// caller and the rebuild.
void TrackDesign::ShiftPieces(int from, int step)
{
    auto move = [this](int to, int src) {
        m_PieceName[to] = m_PieceName[src];
        m_PieceFile[to] = m_PieceFile[src];
        m_PiecePos[to] = m_PiecePos[src];
        m_PieceExit1[to] = m_PieceExit1[src];
        m_PieceExit2[to] = m_PieceExit2[src];
        m_PieceExitLanes[to] = m_PieceExitLanes[src];
        m_PieceExitAngle[to] = m_PieceExitAngle[src];
        m_PlacedPieceType[to] = m_PlacedPieceType[src];
        m_PieceHeader[to] = m_PieceHeader[src];
    };
    if (step > 0) {
        for (int k = m_PieceCount + 1; k >= from + 1; --k)
            move(k, k - 1);
    } else {
        for (int k = from; k <= m_PieceCount - 1; ++k)
            move(k, k + 1);
    }
}

bool TrackDesign::InsertStretchStraight(const QString& prefix, const QString& suffix)
{
    const int i = g_StretchPieceIndex;
    if (i < 1 || i > m_PieceCount)
        return false;
    g_WorkFilePath = m_PieceFile[i];
    const PieceHeader& chosen = m_PieceHeader[i];
    // The name is built from the prefix, the selected piece's entry lanes and entry angle, and the
    // suffix. The file is always looked up in the normal piece folder.
    const QString name = prefix + QString::number(chosen.entryLanes) + "_" + QString::number(chosen.entryAngle) + suffix;
    const QString stretchFile = PlotFileOf(g_AppFolder + "Track Pieces/" + name);
    PieceHeader straight;
    // A missing picture is turned into a FileError, so one handler reports both a failed header
    // read and a missing picture.
    try {
        straight = ReadPieceHeader(stretchFile);
        if (!QFile::exists(PictureOf(stretchFile)))
            throw platform::FileError(platform::kErrFileNotFound, PictureOf(stretchFile));
    } catch (const platform::FileError& e) {
        ReportFileError(static_cast<int16_t>(e.Number()), e.Path());
        return false;
    }
    // The rebuild would cut the track's end at the limit: refuse before the list changes.
    const int64_t total = int64_t{m_TotalRows} + static_cast<int64_t>(straight.maxRows);
    const int64_t lanes = std::max<int64_t>(m_MaxLanes, straight.maxLanes);
    if (m_PieceCount >= kMaxShownPieces || total > kMaxTrackRows || lanes * total > kMaxSpaceEntries) {
        platform::MsgBox(total > kMaxTrackRows || m_PieceCount >= kMaxShownPieces ? kTrackLengthMessage
                                                                                    : kSpaceTableMessage,
                         platform::vbOKOnly + platform::vbCritical, kTrescaTitle);
        return false;
    }

    platform::WaitCursor wait;
    const TrackDesign before = *this;
    // The straight goes into slot i, ahead of the selected piece, which moves up one slot.
    ShiftPieces(i, +1);
    m_PieceFile[i] = stretchFile;
    m_PieceName[i] = StartsWithFolder(stretchFile, PieceFolder(0));
    HideEditMarks();
    // The count rises only after the shift, so the rebuild replays the new straight as well.
    ++m_PieceCount;
    m_PieceImage2Index = static_cast<int16_t>(m_PieceCount + kMaxShownPieces);
    return RebuildFromList(before);
}

bool TrackDesign::DeleteStretchPiece()
{
    const int i = g_StretchPieceIndex;
    if (i < 1 || i > m_PieceCount)
        return false;
    platform::WaitCursor wait;
    const TrackDesign before = *this;
    ShiftPieces(i, -1);
    // After the shift, the old last slot holds a duplicate and is blanked.
    m_PieceFile[m_PieceCount] = " ";
    m_PieceName[m_PieceCount] = " ";
    HideEditMarks();
    --m_PieceCount;
    m_PieceImage2Index = static_cast<int16_t>(m_PieceCount + kMaxShownPieces);
    const bool rebuilt = RebuildFromList(before);
    // A successful rebuild has already put the cursor on the start point; only lanes and direction
    // need resetting, as DeleteLast does for an empty chain.
    if (rebuilt && m_PieceCount == 0) {
        g_StartFinishPlaced = false;
        m_CursorLanes = 2;
        m_CursorDirection = 1;
    }
    return rebuilt;
}

void TrackDesign::DropFirstPiece(const QPointF& topLeft)
{
    // Applies only when exactly one piece is placed. That piece moves, and its entry becomes the
    // new start point.
    if (m_PieceCount != 1)
        return;
    const PieceHeader& h = m_PieceHeader[1];
    m_CursorDirection = h.exitAngle;
    m_LastPieceType = h.type;
    m_LastEntryLanes = h.entryLanes;
    m_CursorLanes = h.exitLanes;
    // With top-left (3000,2000) and entry offset (0,300) twips, the start becomes (3000,2300), and
    // the half-scale cursor becomes (1500,1150).
    g_CursorX1 = topLeft.x() + kTwips * h.entryX;
    g_CursorY1 = topLeft.y() + kTwips * h.entryY;
    g_CursorX2 = topLeft.x() / 2 + kTwips * h.entryX / 2;
    g_CursorY2 = topLeft.y() / 2 + kTwips * h.entryY / 2;
    g_StartX = g_CursorX1;
    g_StartY = platform::CLng(g_CursorY1);
    m_PiecePos[1] = {0, topLeft.x(), topLeft.y()};
    m_PieceImage[1].rect.moveTo(topLeft);
    // The cursor then advances by the entry-to-exit offset, as PlaceAtCursor does.
    g_CursorX1 += kTwips * (h.exitX - h.entryX);
    g_CursorY1 += kTwips * (h.exitY - h.entryY);
    g_CursorX2 += kTwips * (h.exitX - h.entryX) / 2;
    g_CursorY2 += kTwips * (h.exitY - h.entryY) / 2;
    m_PieceExit1[1] = {0, g_CursorX1, g_CursorY1};
    m_PieceExit2[1] = {0, g_CursorX2, g_CursorY2};
    m_PieceExitLanes[1] = h.exitLanes;
    m_PieceExitAngle[1] = h.exitAngle;
}

void TrackDesign::SelectPiece(int index)
{
    // An out-of-range index is ignored and leaves the previous selection in place.
    if (index < 1 || index > m_PieceCount)
        return;
    const PieceHeader& h = m_PieceHeader[index];
    m_StretchOutline.rect = m_PieceImage[static_cast<size_t>(index)].rect;
    m_StretchOutline.visible = true;
    // The marker sits on the selected piece's entry point, where InsertStretchStraight places a
    // new straight.
    m_StretchMarker = QPointF(m_PiecePos[index][1] + kTwips * h.entryX, m_PiecePos[index][2] + kTwips * h.entryY);
    m_StretchMarkerVisible = true;
    g_StretchPieceIndex = static_cast<int16_t>(index);
    // Delete is offered only for straights.
    m_StretchDeleteVisible = m_PlacedPieceType[index] == kTypeStraight;
}

void TrackDesign::PlacePodium(const QPointF& topLeft)
{
    m_Podium.rect.moveTo(topLeft);
    m_Podium.visible = true;
    m_PodiumPlaced = true;
}

void TrackDesign::RemovePodium()
{
    m_PodiumPlaced = false;
    m_Podium.visible = false;
}

bool TrackDesign::LoadBackground(const QString& path)
{
    // The background is replaced only when the read succeeds. The path is kept so SetTrackArea can
    // reload the picture.
    const QImage picture = platform::ReadPlayersPicture(path);
    if (picture.isNull())
        return false;
    g_BackgroundImagePath = path;
    m_Background.picture = picture;
    // The rectangle spans the whole drawing, so the picture is stretched to fill it.
    m_Background.rect = QRectF(0, 0, m_DrawingWidth, m_DrawingHeight);
    m_Background.visible = true;
    return true;
}

void TrackDesign::ClearBackground()
{
    m_Background.picture = QImage();
    m_Background.visible = false;
}

bool TrackDesign::DragRule(QRectF& image, const QPointF& pointer, const QSizeF& surface)
{
    // Centres the image on the pointer. The move is refused, leaving the image unchanged, if any
    // edge would leave the surface. For example, a 100 by 60 image with the pointer at (40,200)
    // gives a left of -10, so the move is refused.
    const double newTop = pointer.y() - image.height() / 2;
    const double newLeft = pointer.x() - image.width() / 2;
    if (newTop < 0 || newLeft < 0)
        return false;
    if (newLeft + image.width() > surface.width() || newTop + image.height() > surface.height())
        return false;
    image.moveTo(newLeft, newTop);
    return true;
}

void TrackDesign::PutCursorOnStart()
{
    g_CursorX1 = g_StartX;
    g_CursorY1 = g_StartY;
    // The half-scale cursor takes half the start coordinates.
    g_CursorX2 = g_StartX / 2;
    g_CursorY2 = g_StartY / 2.0;
}

bool TrackDesign::RebuildTrack()
{
    // Rebuilds from the current lists, with the current state as the rollback point.
    const TrackDesign before = *this;
    return RebuildFromList(before);
}

// `before` is the state restored on failure, and callers take that copy before editing the lists.
// The method clears images and counters, puts the cursor on start, and replays InsertPieceFile for
// each stored file, stopping at the first refusal or FileError.
bool TrackDesign::RebuildFromList(const TrackDesign& before)
{
    // The globals are captured first, so a failure also undoes cursor, flag and selection changes
    // made by the replays.
    const GlobalSnapshot globals;
    HideEditMarks();
    for (SurfaceImage& image : m_PieceImage)
        image = SurfaceImage{};
    const int n = m_PieceCount;
    m_PieceCount = 0;
    m_PieceImage2Index = 0;
    m_TotalRows = 0;
    m_SpeedRows = 0;
    PutCursorOnStart();
    bool complete = true;
    for (int i = 1; i <= n && complete; ++i) {
        try {
            complete = InsertPieceFile(m_PieceFile[i]);
        } catch (const platform::FileError& e) {
            ReportFileError(static_cast<int16_t>(e.Number()), m_PieceFile[i]);
            complete = false;
        }
    }
    if (!complete) {
        *this = before;
        globals.Restore();
        return false;
    }
    // Clears any preview slot past the rebuilt chain.
    HidePreview();
    ShowLengthReadouts();
    return true;
}

bool TrackDesign::SetKerbColor(int index)
{
    // This outer snapshot is needed because g_KerbColor changes before RebuildFromList takes its
    // own snapshot.
    const GlobalSnapshot globals;
    const TrackDesign before = *this;
    g_KerbColor = static_cast<int16_t>(index);
    // Index 1 moves every path into the blue folder, and any other index moves paths into the
    // normal folder. Blank slots do not match and are left alone.
    const QString from = PieceFolder(index == 1 ? 0 : 1);
    const QString to = PieceFolder(index == 1 ? 1 : 0);
    for (int i = 1; i <= kMaxPieces; ++i)
        if (m_PieceFile[i].startsWith(from))
            m_PieceFile[i] = to + m_PieceFile[i].mid(from.size());
    if (RebuildFromList(before))
        return true;
    globals.Restore();
    return false;
}

void TrackDesign::SetTrackArea(int index)
{
    // An out-of-range index keeps the current dimensions but is still stored in g_TrackArea, and
    // the drawing size is recomputed.
    if (index >= 0 && index < static_cast<int>(kTrackAreas.size())) {
        m_TrackAreaWidth = kTrackAreas[static_cast<size_t>(index)].width;
        m_TrackAreaHeight = kTrackAreas[static_cast<size_t>(index)].height;
    }
    m_DrawingWidth = platform::CLng(m_TrackAreaWidth);
    m_DrawingHeight = m_TrackAreaHeight;
    m_AreaMinX = 0;
    m_AreaMinY = 0;
    m_AreaMaxX = static_cast<float>(m_DrawingWidth);
    m_AreaMaxY = m_DrawingHeight;
    g_TrackArea = static_cast<int16_t>(index);
    if (m_Background.visible) {
        m_Background.rect = QRectF(0, 0, m_DrawingWidth, m_DrawingHeight);
        // If the reload fails, the old background picture is kept.
        const QImage picture = platform::ReadPlayersPicture(g_BackgroundImagePath);
        if (!picture.isNull())
            m_Background.picture = picture;
    }
}

void TrackDesign::MeasureArea()
{
    // The bounds start inverted, so the first rectangle measured sets all four.
    m_AreaMaxX = 0;
    m_AreaMaxY = 0;
    m_AreaMinX = static_cast<float>(m_DrawingWidth);
    m_AreaMinY = static_cast<float>(m_DrawingHeight);
    auto measure = [this](const QRectF& r) {
        const int32_t bottom = platform::CLng(r.top() + r.height());
        const float right = static_cast<float>(r.left() + r.width());
        if (bottom > m_AreaMaxY)
            m_AreaMaxY = bottom;
        if (right > m_AreaMaxX)
            m_AreaMaxX = right;
        if (r.top() < m_AreaMinY)
            m_AreaMinY = static_cast<float>(r.top());
        if (r.left() < m_AreaMinX)
            m_AreaMinX = static_cast<float>(r.left());
    };
    for (int i = 1; i <= m_PieceCount; ++i)
        measure(m_PieceImage[static_cast<size_t>(i)].rect);
    // The podium and the info rectangle are measured whether or not they are visible.
    measure(m_Podium.rect);
    measure(m_TrackInfo.rect);
    // Only piece rectangles and m_TrackInfoPanel are shifted so the box's top-left becomes the
    // origin. For example, with a minimum of (600,900), a piece at (600,900) moves to (0,0).
    for (int i = 1; i <= m_PieceCount; ++i)
        m_PieceImage[static_cast<size_t>(i)].rect.translate(-m_AreaMinX, -m_AreaMinY);
    m_TrackInfoPanel.rect.translate(-m_AreaMinX, -m_AreaMinY);
    m_TrackAreaHeight = platform::CLng(static_cast<double>(m_AreaMaxY) - m_AreaMinY);
    m_TrackAreaWidth = static_cast<double>(m_AreaMaxX) - m_AreaMinX;
    // The box becomes the drawing: the track picture is the track, not the whole area it was laid out on.
    m_DrawingWidth = platform::CLng(m_TrackAreaWidth);
    m_DrawingHeight = m_TrackAreaHeight;
}

QImage TrackDesign::RenderTrackPicture() const
{
    // The image is the drawing converted from twips to pixels, on a white base.
    QImage img(platform::TwipsToPixels(m_DrawingWidth), platform::TwipsToPixels(m_DrawingHeight),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Only top-left corners are converted; each picture is drawn at its own pixel size, not its
    // rectangle's size.
    auto at = [](const QRectF& r) { return QPoint(platform::TwipsToPixels(r.left()), platform::TwipsToPixels(r.top())); };
    if (m_Background.visible)
        p.drawImage(QRect(QPoint(0, 0), img.size()), m_Background.picture);
    // Pieces are drawn in chain order, so later pieces paint over earlier ones.
    for (int i = 1; i <= m_PieceCount; ++i) {
        const SurfaceImage& image = m_PieceImage[static_cast<size_t>(i)];
        if (image.visible)
            p.drawImage(at(image.rect), image.picture);
    }
    if (m_Podium.visible)
        p.drawImage(at(m_Podium.rect), m_Podium.picture);
    for (const SurfaceImage* panel : {&m_TrackInfo, &m_TrackInfoPanel}) {
        if (!panel->visible)
            continue;
        const QSize size(platform::TwipsToPixels(panel->rect.width()), platform::TwipsToPixels(panel->rect.height()));
        // Info panels are rendered again at their rectangle's pixel size.
        p.drawImage(at(panel->rect), InfoPanelPicture(*this, size));
    }
    p.end();
    return img;
}

QImage TrackDesign::InfoPanel(QSize pixels) const
{
    // Drawn once per text and distance: every repaint of a surface shows it.
    static QString key;
    static QImage picture;
    const QString now = QStringList{m_TrackName, m_TrackCity, m_TrackCountry, TrackDistanceText(), CreatedText(),
                                    QString::number(pixels.width()), QString::number(pixels.height())}
                            .join('\n');
    if (now != key || picture.isNull()) {
        picture = InfoPanelPicture(*this, pixels);
        key = now;
    }
    return picture;
}

// Speed rows are divided by 40 and shown to two decimals. For example, 130 gives "3.25 miles".
QString TrackDesign::TrackDistanceText() const { return platform::FormatFixed(m_SpeedRows / 40.0, 2) + " miles"; }

QString TrackDesign::CreatedText()
{
    // Always uses today's date in US format: abbreviated month, day and four-digit year.
    return "Created: " + platform::UsLocale().toString(QDate::currentDate(), "MMM d, yyyy");
}

bool TrackDesign::DescriptionComplete() const
{
    // Name, city, country and short name are all required; a single space counts as empty.
    for (const QString* text : {&m_TrackName, &m_TrackCity, &m_TrackCountry, &m_TrackShortName})
        if (text->isEmpty() || *text == " ")
            return false;
    return true;
}

void TrackDesign::ShowLengthReadouts()
{
    // For example, 130 total rows and 130 speed rows give "  Track Length = 130 spaces, 3.25 miles
    // ".
    m_StatusPanel[2] = "  Track Length = " + QString::number(m_TotalRows) + " spaces, " + TrackDistanceText() + "  ";
}

}  // namespace tresca
