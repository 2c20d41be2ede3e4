#pragma once

#include <QImage>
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
    double m_DefAcc = 60;
    double m_DefDec = 60;
    double m_DefTop = 180;
    int16_t m_DefWear = 7;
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
    // Removes the last piece and puts the cursor back where it started (cmdDeleteLast_Click).
    void DeleteLast();
    // The insertion cursor on the start point, on both surfaces.
    void PutCursorOnStart();
    // Places every listed piece again from the start point. Stops at the first piece that cannot be
    // read (reported naming its file) or that the length check refuses; the pieces before it stay.
    bool RebuildTrack();
    // Kerb colour 0 red, 1 blue: moves every placed piece into that colour's folder and rebuilds.
    void SetKerbColor(int index);
    // Track area 0 .. 3: sizes the drawing and resets the measured box.
    void SetTrackArea(int index);
    // Measures the box of every piece image, the podium and the panel handle, moves the piece
    // images and the panel by minus its corner and makes the box the drawing's size
    // (mnuDesignMeasureArea_Click).
    void MeasureArea();
    // The whole surface-1 drawing as displayed: white, the piece images, the podium, the panel's handle
    // and the panel when shown; one pixel per 15 twips.
    QImage RenderTrackPicture() const;

    // "2.45 miles".
    QString TrackDistanceText() const;
    // "Created: Dec 13, 2026".
    static QString CreatedText();
    // False when a description text is empty or a single blank.
    bool DescriptionComplete() const;

    QString PieceFolder(int kerbColor) const;

private:
    void ShowLengthReadouts();
};

}  // namespace tresca
