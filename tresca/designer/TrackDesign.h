#pragma once

#include <QImage>
#include <QPointF>
#include <QStringList>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The design the designer window edits, kept apart from the window: the chain of placed pieces, the
// insertion cursor, the totals, the track description and set-up, the podium and information panel,
// the track area and the kerb colour. The window shows it and drives it through these operations;
// tests and the build's track export drive it without a window. Positions are twips of the full-scale
// drawing (surface 1); the half-scale surface 2 is every value divided by 2.
namespace tresca {

constexpr int kMaxPieces = 1000;         // the chain's tables
constexpr int kMaxShownPieces = 600;     // piece images of one surface
constexpr int kMaxTrackRows = 600;       // spaces per lane the game reads
constexpr int kMaxSpaceEntries = 2400;   // lanes x spaces per lane of the track file
constexpr int kMaxTrackLanes = 5;

inline const QString kTrackLengthMessage = QStringLiteral("Track length exceeds maximum length of 600 spaces.  ");
inline const QString kSpaceTableMessage =
    QStringLiteral("Track length exceeds maximum of 2400 spaces over all lanes.  ");
inline const QString kIncompleteDescriptionMessage = QStringLiteral("Track Description information is incomplete.");

// The recommended set-up choices: the value of each list item, in list order.
constexpr std::array<int, 3> kStartChoices = {40, 60, 80};
constexpr std::array<int, 4> kAccChoices = {20, 40, 60, 80};
constexpr std::array<int, 4> kDecChoices = {20, 40, 60, 80};
constexpr std::array<int, 6> kTopChoices = {140, 160, 180, 200, 220, 240};
constexpr std::array<int, 5> kWearChoices = {3, 4, 5, 6, 7};

// The first four lines of a plotting file: how the piece joins the track and its size in rows.
struct PieceHeader {
    int16_t entryAngle = 0, exitAngle = 0, type = 0, entryLanes = 0, exitLanes = 0;
    double entryX = 0, entryY = 0, exitX = 0, exitY = 0;  // pixels of the piece picture
    int16_t maxLanes = 0;
    double maxRows = 0, speedRows = 0;
};
// Throws platform::FileError when the file cannot be read.
PieceHeader ReadPieceHeader(const QString& plotFile);
// The plotting file beside a piece picture: only the extension changes.
QString PlotFileOf(const QString& picture);
// The picture beside a plotting file.
QString PictureOf(const QString& plotFile);

// Straight variants, by the prefix that replaces the leading "S_" of a standard straight's name.
inline const QString kLongStraight = QStringLiteral("S_L_");     // 10 pixels longer
inline const QString kLong2Straight = QStringLiteral("S_L3_");   // 2 pixels longer
inline const QString kShortStraight = QStringLiteral("S_S3_");   // 2 pixels shorter

// The sizes of the track areas, in twips: index 0 "Small" .. 3 "Extra Large".
struct TrackAreaSize {
    int32_t width;
    int32_t height;
};
constexpr std::array<TrackAreaSize, 4> kTrackAreas = {{{36000, 27000}, {40000, 30000}, {48000, 36000}, {75000, 52500}}};

// A picture on surface 1: its rectangle in twips and whether it is shown.
struct SurfaceImage {
    QRectF rect;
    QImage picture;
    bool visible = false;
};

class TrackDesign {
public:
    // A new design as the window starts it: "Medium" area, red kerbs, the stored set-up defaults,
    // the podium and panel at their starting places and an empty chain (the program folder is g_AppFolder).
    TrackDesign();

    // --- the chain, indexed 1 .. m_PieceCount ---
    int16_t m_PieceCount = 0;
    int16_t m_PieceImage2Index = 0;
    std::vector<QString> m_PieceName;  // relative to the piece folder, ".tpi" included
    std::vector<QString> m_PieceFile;  // full path of the plotting file
    std::vector<std::array<double, 3>> m_PiecePos;    // [i][1] left, [i][2] top on surface 1
    std::vector<std::array<double, 3>> m_PieceExit1;  // the cursor after piece i, surface 1
    std::vector<std::array<double, 3>> m_PieceExit2;  // the same on surface 2
    std::vector<int16_t> m_PieceExitLanes;
    std::vector<int16_t> m_PieceExitAngle;
    std::vector<int16_t> m_PlacedPieceType;
    // The header of the piece's plotting file as it was when the piece was placed; Delete Last,
    // Connect Ends and the mouse commands use it, so a file changed since cannot unbalance the totals.
    std::vector<PieceHeader> m_PieceHeader;
    // imgTP(1 .. 600) of surface 1; each surface-2 image is the same rectangle halved.
    std::vector<SurfaceImage> m_PieceImage;

    // Totals and the cursor's lanes and direction; header fields of the last piece read.
    int32_t m_TotalRows = 0;
    int32_t m_SpeedRows = 0;
    int32_t m_MaxLanes = 0;
    int16_t m_CursorLanes = 2;
    int16_t m_CursorDirection = 1;
    int16_t m_LastPieceType = 0;
    int16_t m_LastEntryLanes = 0;
    int16_t m_LastEntryAngle = 0;

    // Input of an insert: the size in twips of the picture loaded for it (picPreview).
    int16_t m_PieceWidth = 0;
    int16_t m_PieceHeight = 0;
    QImage m_PreviewPicture;

    // Track description and recommended car set-up.
    QString m_TrackName = QStringLiteral("Track Name");
    QString m_TrackCity = QStringLiteral("Track City");
    QString m_TrackCountry = QStringLiteral("Track Country");
    QString m_TrackShortName = QStringLiteral("ShrtNm");
    double m_DefStart = 40;
    double m_DefAcc = 40;
    double m_DefDec = 40;
    double m_DefTop = 180;
    int16_t m_DefWear = 6;
    int16_t m_SpanSF = 0;  // chkSpanSF

    // The podium (imgPodium), the information panel's handle (imgTrackInfo2) and the panel itself
    // (picTrackInfo2), which is shown only while the track picture is drawn.
    SurfaceImage m_Podium;
    bool m_PodiumPlaced = false;
    SurfaceImage m_TrackInfo;
    SurfaceImage m_TrackInfoPanel;

    // The drawing (Picture2) and the track area; the measured box.
    int32_t m_DrawingWidth = 40000;
    int32_t m_DrawingHeight = 30000;
    double m_TrackAreaWidth = 40000;
    int32_t m_TrackAreaHeight = 30000;
    float m_AreaMinX = 0;
    float m_AreaMinY = 0;
    float m_AreaMaxX = 0;
    int32_t m_AreaMaxY = 0;

    // Status bar panels 1 .. 4.
    std::array<QString, 5> m_StatusPanel;

    // The marks of the editing commands on surface 1: the frame around the Temp Display preview (which
    // lies in image slot m_PieceCount + 1), the alignment window around the first piece's entry, and
    // the outline and entry marker of the piece chosen for the stretch commands.
    bool m_OutlineVisible = false;
    QRectF m_AlignWindow;
    bool m_AlignEndsVisible = false;  // cmdAlignEnds
    SurfaceImage m_StretchOutline;
    QPointF m_StretchMarker;           // centre of imgX2
    bool m_StretchMarkerVisible = false;
    bool m_StretchDeleteVisible = false;  // mnuStretchDelete
    // The tracing background, stretched over the whole drawing.
    SurfaceImage m_Background;

    // Empties the design (cmdClearTrack_Click): no pieces, cursor and start point in the middle of the
    // track area, podium off; the description, set-up, options and the panel's place stay.
    void ClearTrack();
    // Appends the piece whose picture is g_SelectedPieceFile, sized m_PieceWidth x m_PieceHeight and
    // held in m_PreviewPicture (cmdInsert_Click). False, with the length message shown and nothing
    // changed, when the piece would take the lap past 600 spaces, the track file's space table past 2400
    // entries or the chain past its 600 shown pieces. A plotting file or picture that cannot be read
    // throws platform::FileError before anything changes.
    bool InsertPiece();
    // Loads the picture beside a plotting file into the preview and inserts that piece as a replayed
    // design does. Throws platform::FileError when the picture cannot be read.
    bool InsertPieceFile(const QString& plotFile);
    // Shows the piece whose picture is g_SelectedPieceFile where an insert would put it, in the next
    // image slot, framed (cmdInsertPreview_Click). Changes no chain member, total or cursor. Throws
    // platform::FileError when the plotting file cannot be read.
    void PreviewPiece();
    // Hides the preview slot and its frame.
    void HidePreview();
    // Hides the alignment window, the preview frame and the stretch outline and marker.
    void HideEditMarks();
    // Removes the last piece and puts the cursor back where it started (cmdDeleteLast_Click); the
    // totals lose the rows the piece brought when it was placed.
    void DeleteLast();
    // Lays the alignment window around the first piece's entry and decides whether Connect Ends is
    // offered (run at the end of every insert).
    void AlignEndsHelper();
    // Connect Ends: exchanges standard straights for their longer or shorter variants to close the
    // gap between the cursor and the first piece's entry, then rebuilds. When a variant's files are
    // missing it is reported and the design stays as it was (false). `exchanged`, when given,
    // receives "index:new name" for every exchange.
    bool ConnectEnds(QStringList* exchanged = nullptr);
    // The stretch commands on piece g_StretchPieceIndex: put a straight of the given prefix ("S_S3_",
    // "S_", "S_L3_", "S_L_") and inside lane ("_L.tpi", "_R.tpi") in front of it, or remove it; both
    // rebuild the track. An insert that would take the track past its limits is refused with the
    // length message before anything changes; a missing straight is reported the same way.
    bool InsertStretchStraight(const QString& prefix, const QString& suffix);
    bool DeleteStretchPiece();
    // The single piece was dropped with its surface-1 picture at `topLeft`: the start point becomes
    // its entry and the cursor its exit. Throws platform::FileError before anything changes.
    void DropFirstPiece(const QPointF& topLeft);
    // Chooses placed piece `index` for the stretch commands: outline, entry marker, Delete Piece
    // offered for a straight. Throws platform::FileError before anything changes.
    void SelectPiece(int index);
    // The podium put down with its top-left corner at `topLeft` (surface 1), and taken away.
    void PlacePodium(const QPointF& topLeft);
    void RemovePodium();
    // The tracing background: false, with nothing changed, when the file is not a picture.
    bool LoadBackground(const QString& path);
    void ClearBackground();
    // The insertion cursor on the start point, on both surfaces.
    void PutCursorOnStart();
    // Places every listed piece again from the start point. When a piece cannot be read (reported
    // naming its file) or the length check refuses it, the design is put back as it was before the
    // rebuild and false is returned: no piece is ever dropped silently.
    bool RebuildTrack();
    // Kerb colour 0 red, 1 blue: moves every placed piece into that colour's folder and rebuilds;
    // when that colour lacks a piece the design keeps its pieces and colour.
    bool SetKerbColor(int index);
    // Track area 0 .. 3: sizes the drawing and resets the measured box.
    void SetTrackArea(int index);
    // Measures the box of every piece image, the podium and the panel handle, moves the piece
    // images and the panel by minus its corner and makes the box the drawing's size
    // (mnuDesignMeasureArea_Click).
    void MeasureArea();
    // The whole surface-1 drawing as displayed: white, the piece images, the podium, the panel's handle
    // and the panel when shown; one pixel per 15 twips.
    QImage RenderTrackPicture() const;
    // The information panel's picture: name, city, country, distance and creation date.
    QImage InfoPanel(QSize pixels = QSize(365, 134)) const;

    // "2.45 miles".
    QString TrackDistanceText() const;
    // "Created: Dec 13, 2026".
    static QString CreatedText();
    // False when a description text is empty or a single blank.
    bool DescriptionComplete() const;

    QString PieceFolder(int kerbColor) const;

    // The drag rule shared by pieces, podium and panel: the image's centre goes to `pointer` unless an
    // edge would leave the surface, in which case nothing moves (false).
    static bool DragRule(QRectF& image, const QPointF& pointer, const QSizeF& surface);

private:
    void ShowLengthReadouts();
    // Shifts the per-piece entries from..to one place (+1 makes room at `from`, -1 closes the gap).
    void ShiftPieces(int from, int step);
    bool RebuildFromList(const TrackDesign& before);
};

}  // namespace tresca
