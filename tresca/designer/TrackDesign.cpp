#include "tresca/designer/TrackDesign.h"

#include <QDate>
#include <QFile>
#include <QPainter>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/Twips.h"
#include "platform/VbNum.h"
#include "tresca/designer/PiecePlacement.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/plotter/modPiecePlot.h"
#include "tresca/trackfiles/modFileError.h"

namespace tresca {

namespace {

constexpr double kTwips = platform::kTwipsPerPixel;

// The podium as the designer shows it: three steps, the winner's in the middle.
QImage PodiumPicture()
{
    QImage img(82, 97, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QPen(QColor(40, 40, 40), 1));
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
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(250, 250, 244));
    QPainter p(&img);
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.drawRect(QRect(QPoint(1, 1), size - QSize(2, 2)));
    QFont font = p.font();
    font.setPixelSize(std::max(8, size.height() / 8));
    font.setBold(true);
    p.setFont(font);
    const int line = size.height() / 6;
    p.drawText(QRect(8, 4, size.width() - 16, line), Qt::AlignLeft | Qt::AlignVCenter, d.m_TrackName);
    font.setBold(false);
    p.setFont(font);
    const QStringList lines = {d.m_TrackCity, d.m_TrackCountry, d.TrackDistanceText(), TrackDesign::CreatedText()};
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(8, 4 + line * (i + 1), size.width() - 16, line), Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    font.setPixelSize(std::max(7, size.height() / 11));
    font.setItalic(true);
    p.setFont(font);
    p.drawText(QRect(8, size.height() - line, size.width() - 16, line - 4), Qt::AlignRight | Qt::AlignVCenter,
               "Built with Tresca");
    p.end();
    return img;
}

QString StartsWithFolder(const QString& path, const QString& folder)
{
    return path.startsWith(folder) ? path.mid(folder.size()) : QString();
}

}  // namespace

TrackDesign::TrackDesign()
    : m_PieceName(kMaxPieces + 1),
      m_PieceFile(kMaxPieces + 1),
      m_PiecePos(kMaxPieces + 1),
      m_PieceExit1(kMaxPieces + 1),
      m_PieceExit2(kMaxPieces + 1),
      m_PieceExitLanes(kMaxPieces + 1),
      m_PieceExitAngle(kMaxPieces + 1),
      m_PlacedPieceType(kMaxPieces + 1),
      m_PieceImage(kMaxShownPieces + 2)
{
    m_Podium.rect = QRectF(2400, 2880, 1230, 1455);
    m_Podium.picture = PodiumPicture();
    m_TrackInfo.rect = QRectF(0, 0, 5505, 1935);
    m_TrackInfoPanel.rect = m_TrackInfo.rect;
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
    m_StatusPanel[1] = m_StatusPanel[2] = m_StatusPanel[4] = " ";
    m_Podium.visible = false;
    m_PodiumPlaced = false;
    for (int i = 1; i <= kMaxPieces; ++i) {
        m_PieceFile[i] = " ";
        m_PieceName[i] = " ";
        m_PlacedPieceType[i] = 1000;
        m_PiecePos[i] = {0, 0, 0};
        m_PieceExit1[i] = {0, 0, 0};
        m_PieceExit2[i] = {0, 0, 0};
    }
    for (SurfaceImage& image : m_PieceImage)
        image = SurfaceImage{};
    g_CursorX1 = platform::Int(m_TrackAreaWidth / 2);
    g_CursorY1 = platform::Int(m_TrackAreaHeight / 2.0);
    g_CursorX2 = platform::Int(m_TrackAreaWidth / 4);
    g_CursorY2 = platform::Int(m_TrackAreaHeight / 4.0);
    g_StartX = g_CursorX1;
    g_StartY = platform::CLng(g_CursorY1);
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
}

bool TrackDesign::InsertPiece()
{
    // Only the extension changes: "gif" elsewhere in the path is part of a folder or a name.
    const QString plotFile =
        platform::FindCaseInsensitive(platform::ChangeExtension(g_SelectedPieceFile, ".tpi"), g_AppFolder);
    PiecePlot plot(kPlotTrackRows);
    LoadPieceFile(plotFile, plot);
    if (plot.m_PlotMaxRows < 1)
        throw platform::FileError(platform::kErrInputPastEnd, plotFile, "the piece has no rows");
    if (m_PreviewPicture.isNull())
        throw platform::FileError(platform::kErrFileNotFound, g_SelectedPieceFile, "no picture for the piece");

    const int rows = static_cast<int>(plot.m_PlotMaxRows);
    const int lanes = static_cast<int>(plot.m_PlotMaxLanes);
    const int64_t newTotal = int64_t{m_TotalRows} + rows;
    const int64_t newLanes = std::max<int64_t>(m_MaxLanes, lanes);
    QString refusal;
    if (m_PieceCount >= kMaxShownPieces || newTotal > kMaxTrackRows)
        refusal = kTrackLengthMessage;
    else if (newLanes * newTotal > kMaxSpaceEntries)
        refusal = kSpaceTableMessage;
    if (!refusal.isEmpty()) {
        platform::MsgBox(refusal, platform::vbOKOnly + platform::vbCritical, kTrescaTitle);
        return false;
    }

    m_CursorDirection = static_cast<int16_t>(plot.m_ExitAngle);
    m_LastPieceType = static_cast<int16_t>(plot.m_PieceType);
    m_CursorLanes = static_cast<int16_t>(plot.m_ExitLanes);
    ++m_PieceCount;
    m_PieceImage2Index = static_cast<int16_t>(m_PieceCount + kMaxShownPieces);
    m_LastEntryLanes = m_CursorLanes;
    m_TotalRows += rows;
    m_SpeedRows += plot.m_PlotSpeedRows;
    m_MaxLanes = std::max(m_MaxLanes, lanes);
    m_LastEntryAngle = static_cast<int16_t>(plot.m_EntryAngle);

    const QPointF entry(kTwips * plot.m_EntryCenterX, kTwips * plot.m_EntryCenterY);
    const QPointF exit(kTwips * plot.m_ExitCenterX, kTwips * plot.m_ExitCenterY);
    const PiecePlacement at1 = PlaceAtCursor({g_CursorX1, g_CursorY1}, entry, exit);
    const PiecePlacement at2 = PlaceAtCursor({g_CursorX2, g_CursorY2}, entry / 2, exit / 2);
    const int n = m_PieceCount;
    SurfaceImage& image = m_PieceImage[static_cast<size_t>(n)];
    image.rect = QRectF(at1.topLeft, QSizeF(m_PieceWidth, m_PieceHeight));
    image.picture = m_PreviewPicture;
    image.visible = true;
    m_PiecePos[n] = {0, at1.topLeft.x(), at1.topLeft.y()};
    g_CursorX1 = at1.cursor.x();
    g_CursorY1 = at1.cursor.y();
    g_CursorX2 = at2.cursor.x();
    g_CursorY2 = at2.cursor.y();

    m_PieceExit1[n] = {0, g_CursorX1, g_CursorY1};
    m_PieceExit2[n] = {0, g_CursorX2, g_CursorY2};
    m_PieceExitLanes[n] = m_CursorLanes;
    m_PieceExitAngle[n] = m_CursorDirection;
    m_PieceFile[n] = plotFile;
    QString name = StartsWithFolder(plotFile, PieceFolder(0));
    if (name.isEmpty())
        name = StartsWithFolder(plotFile, PieceFolder(1));
    m_PieceName[n] = name.isEmpty() ? plotFile : name;
    m_PlacedPieceType[n] = m_LastPieceType;
    if (g_StartPieceChosen)
        g_StartFinishPlaced = true;
    ShowLengthReadouts();
    return true;
}

bool TrackDesign::InsertPieceFile(const QString& plotFile)
{
    g_SelectedPieceFile = platform::FindCaseInsensitive(platform::ChangeExtension(plotFile, ".gif"), g_AppFolder);
    const QImage picture(g_SelectedPieceFile);
    if (picture.isNull())
        throw platform::FileError(QFile::exists(g_SelectedPieceFile) ? platform::kErrPathFileAccess
                                                                     : platform::kErrFileNotFound,
                                  g_SelectedPieceFile, "the piece picture cannot be read");
    m_PreviewPicture = picture;
    m_PieceWidth = platform::CInt(picture.width() * kTwips);
    m_PieceHeight = platform::CInt(picture.height() * kTwips);
    g_StartPieceChosen = true;
    return InsertPiece();
}

void TrackDesign::DeleteLast()
{
    const int n = m_PieceCount;
    if (n < 1)
        return;
    PiecePlot plot(kPlotTrackRows);
    LoadPieceFile(m_PieceFile[n], plot);

    m_PieceImage[static_cast<size_t>(n)] = SurfaceImage{};
    m_PieceFile[n] = " ";
    m_PieceName[n] = " ";
    m_PieceCount = static_cast<int16_t>(n - 1);
    m_PieceImage2Index = static_cast<int16_t>(m_PieceImage2Index - 1);
    if (m_PieceCount == 0) {
        // Back where the first piece began, as after Clear Track.
        g_StartFinishPlaced = false;
        PutCursorOnStart();
        m_CursorLanes = 2;
        m_CursorDirection = 1;
    } else {
        g_CursorX1 = m_PieceExit1[m_PieceCount][1];
        g_CursorY1 = m_PieceExit1[m_PieceCount][2];
        g_CursorX2 = m_PieceExit2[m_PieceCount][1];
        g_CursorY2 = m_PieceExit2[m_PieceCount][2];
        m_CursorLanes = m_PieceExitLanes[m_PieceCount];
        m_CursorDirection = m_PieceExitAngle[m_PieceCount];
    }
    m_TotalRows -= static_cast<int32_t>(plot.m_PlotMaxRows);
    m_SpeedRows -= plot.m_PlotSpeedRows;
    ShowLengthReadouts();
    m_StatusPanel[4] = "  " + m_PieceName[m_PieceCount] + "  ";
}

void TrackDesign::PutCursorOnStart()
{
    g_CursorX1 = g_StartX;
    g_CursorY1 = g_StartY;
    g_CursorX2 = g_StartX / 2;
    g_CursorY2 = g_StartY / 2.0;
}

bool TrackDesign::RebuildTrack()
{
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
    ShowLengthReadouts();
    return complete;
}

void TrackDesign::SetKerbColor(int index)
{
    g_KerbColor = static_cast<int16_t>(index);
    const QString from = PieceFolder(index == 1 ? 0 : 1);
    const QString to = PieceFolder(index == 1 ? 1 : 0);
    for (int i = 1; i <= kMaxPieces; ++i)
        if (m_PieceFile[i].startsWith(from))
            m_PieceFile[i] = to + m_PieceFile[i].mid(from.size());
    RebuildTrack();
}

void TrackDesign::SetTrackArea(int index)
{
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
}

void TrackDesign::MeasureArea()
{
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
    measure(m_Podium.rect);
    measure(m_TrackInfo.rect);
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
    QImage img(platform::TwipsToPixels(m_DrawingWidth), platform::TwipsToPixels(m_DrawingHeight),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    auto at = [](const QRectF& r) { return QPoint(platform::TwipsToPixels(r.left()), platform::TwipsToPixels(r.top())); };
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
        p.drawImage(at(panel->rect), InfoPanelPicture(*this, size));
    }
    p.end();
    return img;
}

QString TrackDesign::TrackDistanceText() const { return platform::FormatFixed(m_SpeedRows / 40.0, 2) + " miles"; }

QString TrackDesign::CreatedText()
{
    return "Created: " + platform::UsLocale().toString(QDate::currentDate(), "MMM d, yyyy");
}

bool TrackDesign::DescriptionComplete() const
{
    for (const QString* text : {&m_TrackName, &m_TrackCity, &m_TrackCountry, &m_TrackShortName})
        if (text->isEmpty() || *text == " ")
            return false;
    return true;
}

void TrackDesign::ShowLengthReadouts()
{
    m_StatusPanel[2] = "  Track Length = " + QString::number(m_TotalRows) + " spaces, " + TrackDistanceText() + "  ";
}

}  // namespace tresca
