/*
 * Checks the track design model against the piece files generated under VT_PROGRAM_DIR: placing a
 * piece lays its entry on a cursor kept in globals and moves the cursor to its exit, and delete,
 * the length limit, kerb colour, rebuild, closing the ends, area measurement, rendering and the
 * piece catalogue are built on that. The cursor, start and kerb colour live in globals, so every
 * test resets them and builds a new TrackDesign. Tests that alter or remove piece files first copy
 * the pieces into a QTemporaryDir and point g_AppFolder there. Message boxes the model raises are
 * answered in advance, by their exact text, through the scripted dialog queue.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/GifWriter.h"
#include "support/ScriptedDialogs.h"
#include "tresca/designer/PieceCatalogue.h"
#include "tresca/designer/TrackDesign.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/plotter/modPiecePlot.h"

using namespace tresca;

namespace {

// The design model on the build's generated pieces, which it only reads.
class DesignTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Globals are reset before the design is built, so its constructor starts from a cleared
        // track, as the first test checks.
        ResetTrescaGlobals();
        g_AppFolder = QDir(VT_PROGRAM_DIR).absolutePath() + "/";
        design = std::make_unique<TrackDesign>();
    }
    // Looks the name up in the folder for the given kerb colour (0 by default) and adds .tpi.
    // Returns false when the design refuses the piece.
    bool Insert(const QString& name, int kerb = 0)
    {
        return design->InsertPieceFile(design->PieceFolder(kerb) + name + ".tpi");
    }
    std::unique_ptr<TrackDesign> design;
};

// Reads the same file a test inserts, so expected positions come from that piece's own entry and
// exit centres.
PiecePlot Plot(const QString& path)
{
    PiecePlot plot(kPlotTrackRows);
    LoadPieceFile(path, plot);
    return plot;
}

}  // namespace

// A cleared track puts the cursor and start at 20000, 15000 drawing units. The second cursor pair
// is half of that, and the cursor starts with 2 lanes in direction 1.
TEST_F(DesignTest, ClearTrackCentresCursorAndStartInTheArea)
{
    EXPECT_EQ(g_CursorX1, 20000);
    EXPECT_EQ(g_CursorY1, 15000);
    EXPECT_EQ(g_CursorX2, 10000);
    EXPECT_EQ(g_CursorY2, 7500);
    EXPECT_EQ(g_StartX, 20000);
    EXPECT_EQ(g_StartY, 15000);
    EXPECT_EQ(design->m_CursorLanes, 2);
    EXPECT_EQ(design->m_CursorDirection, 1);
}

// Positions use 15 drawing units per piece pixel. A piece's top-left is the cursor minus 15 × its
// entry centre, and the cursor then moves by 15 × (exit − entry). For example, an entry centre x
// of 10 puts the piece at x 19850.
TEST_F(DesignTest, InsertPutsTheEntryOnTheCursorAndMovesItToTheExit)
{
    const PiecePlot sf = Plot(design->PieceFolder(0) + "SF_2_1_R.tpi");
    const PiecePlot c90 = Plot(design->PieceFolder(0) + "C90_2_1_R.tpi");
    ASSERT_TRUE(Insert("SF_2_1_R"));
    ASSERT_TRUE(Insert("C90_2_1_R"));

    EXPECT_EQ(design->m_PieceCount, 2);
    EXPECT_EQ(design->m_PieceImage2Index, 602);
    EXPECT_EQ(design->m_PiecePos[1][1], 20000 - 15 * sf.m_EntryCenterX);
    EXPECT_EQ(design->m_PiecePos[1][2], 15000 - 15 * sf.m_EntryCenterY);
    const double x1 = 20000 + 15 * (sf.m_ExitCenterX - sf.m_EntryCenterX);
    const double y1 = 15000 + 15 * (sf.m_ExitCenterY - sf.m_EntryCenterY);
    EXPECT_EQ(design->m_PiecePos[2][1], x1 - 15 * c90.m_EntryCenterX);
    EXPECT_EQ(g_CursorX1, x1 + 15 * (c90.m_ExitCenterX - c90.m_EntryCenterX));
    EXPECT_EQ(g_CursorY1, y1 + 15 * (c90.m_ExitCenterY - c90.m_EntryCenterY));
    // The second cursor is always the first halved, after every insert as well as after a clear.
    EXPECT_EQ(g_CursorX2, g_CursorX1 / 2);
    EXPECT_EQ(g_CursorY2, g_CursorY1 / 2);
    EXPECT_EQ(design->m_PieceExit1[2][1], g_CursorX1);
    EXPECT_EQ(design->m_PieceExit2[2][2], g_CursorY2);
    EXPECT_EQ(design->m_CursorDirection, 3);
    EXPECT_EQ(design->m_PieceExitAngle[2], 3);
    EXPECT_EQ(design->m_PlacedPieceType[1], kTypeStartFinish);
    EXPECT_EQ(design->m_PieceName[2], "C90_2_1_R.tpi");
    EXPECT_EQ(design->m_PieceImage[1].rect.width(), 15 * design->m_PieceImage[1].picture.width());
    EXPECT_TRUE(g_StartFinishPlaced);

    // Rows and speed rows add up over the pieces. The panel shows rows as spaces and speed rows /
    // 40 as miles to two decimals; 80 speed rows would read 2.00.
    const int rows = static_cast<int>(sf.m_PlotMaxRows + c90.m_PlotMaxRows);
    const int speed = sf.m_PlotSpeedRows + c90.m_PlotSpeedRows;
    EXPECT_EQ(design->m_TotalRows, rows);
    EXPECT_EQ(design->m_SpeedRows, speed);
    EXPECT_EQ(design->m_MaxLanes, 2);
    EXPECT_EQ(design->m_StatusPanel[2], QString("  Track Length = %1 spaces, %2 miles  ")
                                            .arg(rows)
                                            .arg(QString::number(speed / 40.0, 'f', 2)));

    // Delete Last puts everything back where the deleted piece began.
    design->DeleteLast();
    // Deleting the curve puts the cursor back on its entry, which was the start/finish piece's
    // exit, and the direction back to 1.
    EXPECT_EQ(g_CursorX1, x1);
    EXPECT_EQ(g_CursorY1, y1);
    EXPECT_EQ(g_CursorX2, x1 / 2);
    EXPECT_EQ(design->m_CursorDirection, 1);
    EXPECT_EQ(design->m_TotalRows, static_cast<int>(sf.m_PlotMaxRows));
    // Deleting the last piece returns the cursor to the start and clears the start/finish flag.
    design->DeleteLast();
    EXPECT_EQ(design->m_PieceCount, 0);
    EXPECT_EQ(g_CursorX1, 20000);
    EXPECT_FALSE(g_StartFinishPlaced);
}

TEST_F(DesignTest, LengthCheckAllowsSixHundredSpacesAndRefusesTheNextPieceUnchanged)
{
    // 8 + 148 × 4 = 600, so the loop stops at exactly 600 and the curve is the first piece over
    // the limit.
    ASSERT_TRUE(Insert("SF_2_1_R"));  // 8 rows
    while (design->m_TotalRows < 600)
        ASSERT_TRUE(Insert("S_2_1_R"));  // 4 rows each
    EXPECT_EQ(design->m_TotalRows, 600);
    const int count = design->m_PieceCount;
    const double cursorX = g_CursorX1;
    const int16_t lanes = design->m_CursorLanes;
    // The answer must be queued before the refused insert, and its text must match the box the
    // design shows.
    testsupport::Script().AnswerMsgBox(platform::vbOK, "Track length exceeds maximum length of 600 spaces.  ");
    EXPECT_FALSE(Insert("C90_2_1_R"));
    EXPECT_EQ(design->m_PieceCount, count);
    EXPECT_EQ(design->m_TotalRows, 600);
    EXPECT_EQ(g_CursorX1, cursorX);
    EXPECT_EQ(design->m_CursorDirection, 1);
    EXPECT_EQ(design->m_CursorLanes, lanes);
    // The image slot the refused piece would have used stays hidden.
    EXPECT_FALSE(design->m_PieceImage[static_cast<size_t>(count + 1)].visible);
}

TEST_F(DesignTest, UnreadablePieceChangesNothing)
{
    ASSERT_TRUE(Insert("SF_2_1_R"));
    // A missing piece file throws FileError. The count and the last piece's exit, which still
    // equals the cursor, are left as they were.
    EXPECT_THROW(design->InsertPieceFile(design->PieceFolder(0) + "NO_SUCH_PIECE.tpi"), platform::FileError);
    EXPECT_EQ(design->m_PieceCount, 1);
    EXPECT_EQ(design->m_PieceExit1[1][1], g_CursorX1);
}

// InsertPiece takes the chosen picture path and swaps its .gif ending for .tpi. The folder name
// gifts holds "gif" too, so a rewrite of anything but the extension would give a wrong path.
TEST_F(DesignTest, OnlyTheExtensionOfThePicturePathIsRewritten)
{
    QTemporaryDir dir;
    g_AppFolder = dir.path() + "/gifts/";
    QDir().mkpath(g_AppFolder + "Track Pieces");
    const QString from = QDir(VT_PROGRAM_DIR).absolutePath() + "/Track Pieces/S_2_1_R";
    ASSERT_TRUE(QFile::copy(from + ".tpi", g_AppFolder + "Track Pieces/gif_S.tpi"));
    ASSERT_TRUE(QFile::copy(from + ".gif", g_AppFolder + "Track Pieces/gif_S.gif"));
    g_SelectedPieceFile = g_AppFolder + "Track Pieces/gif_S.gif";
    design->m_PreviewPicture = QImage(g_SelectedPieceFile);
    ASSERT_TRUE(design->InsertPiece());
    EXPECT_EQ(design->m_PieceFile[1], g_AppFolder + "Track Pieces/gif_S.tpi");
    EXPECT_EQ(design->m_PieceName[1], "gif_S.tpi");
}

TEST_F(DesignTest, BlueKerbsMovePiecesToTheirFolderAndKeepEveryPosition)
{
    for (const char* name : {"SF_3_1_R", "LT_32_1_R", "C135_2_1_R", "S_2_4_R"})
        ASSERT_TRUE(Insert(name));
    const auto pos = design->m_PiecePos;
    const double cursorX = g_CursorX1;
    // Blue kerbs swap each piece's file for the one with the same name in folder 1. Positions and
    // the cursor stay, and colour 0 swaps the files back.
    design->SetKerbColor(1);
    EXPECT_EQ(g_KerbColor, 1);
    EXPECT_EQ(design->m_PieceCount, 4);
    EXPECT_EQ(design->m_PieceFile[3], design->PieceFolder(1) + "C135_2_1_R.tpi");
    EXPECT_EQ(design->m_PieceName[3], "C135_2_1_R.tpi");
    EXPECT_EQ(design->m_PiecePos, pos);
    EXPECT_EQ(g_CursorX1, cursorX);
    design->SetKerbColor(0);
    EXPECT_EQ(design->m_PieceFile[3], design->PieceFolder(0) + "C135_2_1_R.tpi");
    EXPECT_EQ(design->m_PiecePos, pos);
}

TEST_F(DesignTest, RebuildThatCannotPlaceAPieceKeepsTheWholeDesign)
{
    for (const char* name : {"SF_2_1_R", "S_2_1_R", "C90_2_1_R"})
        ASSERT_TRUE(Insert(name));
    const auto pos = design->m_PiecePos;
    const int rows = design->m_TotalRows;
    // A rebuild with every file present lays the pieces exactly where they already are.
    ASSERT_TRUE(design->RebuildTrack());
    EXPECT_EQ(design->m_PiecePos, pos);
    EXPECT_EQ(design->m_TotalRows, rows);

    // A piece gone from the folder is reported; no piece is dropped.
    const double cursorX = g_CursorX1;
    design->m_PieceFile[2] = design->PieceFolder(0) + "GONE.tpi";
    testsupport::Script().AnswerMsgBox(platform::vbOK, "GONE.tpi '  is missing or corrupt.");
    // The rebuild stops at the missing file after the message. The count, rows, positions, cursor
    // and the last piece's picture all stay as they were before.
    EXPECT_FALSE(design->RebuildTrack());
    EXPECT_EQ(design->m_PieceCount, 3);
    EXPECT_EQ(design->m_TotalRows, rows);
    EXPECT_EQ(design->m_PiecePos, pos);
    EXPECT_EQ(g_CursorX1, cursorX);
    EXPECT_TRUE(design->m_PieceImage[3].visible);
}

TEST_F(DesignTest, DeleteLastTakesOffTheRowsRecordedWhenThePieceWasPlaced)
{
    QTemporaryDir dir;
    g_AppFolder = dir.path() + "/";
    QDir().mkpath(g_AppFolder + "Track Pieces");
    const QString from = QDir(VT_PROGRAM_DIR).absolutePath() + "/Track Pieces/";
    for (const char* name : {"SF_2_1_R", "C90_2_1_R"})
        for (const char* ext : {".tpi", ".gif"})
            ASSERT_TRUE(QFile::copy(from + name + ext, g_AppFolder + "Track Pieces/" + name + ext));
    ASSERT_TRUE(Insert("SF_2_1_R"));
    const int rows = design->m_TotalRows;
    const int speed = design->m_SpeedRows;
    ASSERT_TRUE(Insert("C90_2_1_R"));
    // The curve's file is replaced by a longer piece while it lies on the track.
    PiecePlot longer = Plot(g_AppFolder + "Track Pieces/C90_2_1_R.tpi");
    longer.m_PlotMaxRows += 5;
    longer.m_PlotSpeedRows = static_cast<int16_t>(longer.m_PlotSpeedRows + 5);
    WritePieceFile(g_AppFolder + "Track Pieces/C90_2_1_R.tpi", longer);
    design->DeleteLast();
    EXPECT_EQ(design->m_TotalRows, rows);
    EXPECT_EQ(design->m_SpeedRows, speed);
}

// A rectangle of the build's pieces whose east and west legs differ by a known amount.
struct GapCase {
    // Label added to failure messages.
    const char* what;
    std::vector<const char*> east;  // after the start/finish line
    int west;                       // straights on the west leg
    // The straight repeated west times on the west leg.
    const char* westPiece;
    // Expected exchanges as "piece number:new file name".
    QStringList exchanges;
};

class ConnectEndsTest : public DesignTest, public testing::WithParamInterface<GapCase> {};

// Builds a rectangle: piece 1 is start/finish, then 2 to 4 east, curves at 5 and 8, pieces 6 and 7
// on the south, 9 to 14 west, then two straights and a curve back toward the start. The align-ends
// option only shows when the last exit comes near the first entry.
TEST_P(ConnectEndsTest, ClosesAKnownGapWithTheExpectedExchanges)
{
    const GapCase& c = GetParam();
    ASSERT_TRUE(Insert("SF_2_1_R"));
    for (const char* name : c.east)
        ASSERT_TRUE(Insert(name));
    ASSERT_TRUE(Insert("C90_2_1_R"));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(Insert("S_2_3_R"));
    ASSERT_TRUE(Insert("C90_2_3_R"));
    for (int i = 0; i < c.west; ++i)
        ASSERT_TRUE(Insert(c.westPiece));
    ASSERT_TRUE(Insert("C90_2_5_R"));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(Insert("S_2_7_R"));
    ASSERT_TRUE(Insert("C90_2_7_R"));
    ASSERT_TRUE(Insert("S_2_1_R"));
    ASSERT_TRUE(design->m_AlignEndsVisible) << c.what;
    const double gap = g_FirstEntryX - g_CursorX1;

    QStringList exchanged;
    ASSERT_TRUE(design->ConnectEnds(&exchanged));
    EXPECT_EQ(exchanged, c.exchanges) << c.what;
    // The passes stop within two pixels; the rebuilt track shows what the variants really changed.
    EXPECT_EQ(std::abs(g_FirstEntryX - g_CursorX1), 30) << c.what << " gap was " << gap;
    EXPECT_EQ(g_CursorY1, g_FirstEntryY);
}

// Traced with the numbering above: 12 px short lengthens piece 2, an east straight, to S_L_2_1_R;
// 14 px long exchanges west pieces 9 and 10 for their L and L3 variants.
INSTANTIATE_TEST_SUITE_P(
    Gaps, ConnectEndsTest,
    testing::Values(GapCase{"12 px short", {"S_2_1_R", "S_2_1_R", "S_2_1_R"}, 6, "S_L3_2_5_R", {"2:S_L_2_1_R.tpi"}},
                    GapCase{"14 px long",
                            {"S_L_2_1_R", "S_L3_2_1_R", "S_L3_2_1_R"},
                            6,
                            "S_2_5_R",
                            {"9:S_L_2_5_R.tpi", "10:S_L3_2_5_R.tpi"}}));

// The temporary folder holds only the start/finish and plain straight. With the start 200 units
// ahead, closing needs S_L_2_1_R, which is absent, so ConnectEnds reports it, returns false and
// leaves every name and file as it was.
TEST_F(DesignTest, ConnectEndsWithAMissingVariantReportsItAndKeepsTheDesign)
{
    QTemporaryDir dir;
    g_AppFolder = dir.path() + "/";
    QDir().mkpath(g_AppFolder + "Track Pieces");
    const QString from = QDir(VT_PROGRAM_DIR).absolutePath() + "/Track Pieces/";
    for (const char* name : {"SF_2_1_R", "S_2_1_R"})
        for (const char* ext : {".tpi", ".gif"})
            ASSERT_TRUE(QFile::copy(from + name + ext, g_AppFolder + "Track Pieces/" + name + ext));
    ASSERT_TRUE(Insert("SF_2_1_R"));
    ASSERT_TRUE(Insert("S_2_1_R"));
    g_FirstEntryX = g_CursorX1 + 200;  // the start lies ahead of the cursor
    g_FirstEntryY = static_cast<int32_t>(g_CursorY1);
    const auto names = design->m_PieceName;
    testsupport::Script().AnswerMsgBox(platform::vbOK, "S_L_2_1_R.tpi '  is missing or corrupt.");
    EXPECT_FALSE(design->ConnectEnds());
    EXPECT_EQ(design->m_PieceName, names);
    EXPECT_EQ(design->m_PieceFile[2], g_AppFolder + "Track Pieces/S_2_1_R.tpi");
}

TEST_F(DesignTest, StretchInsertPastTheLengthLimitIsRefusedBeforeAnythingChanges)
{
    // At 600 rows, a stretch straight in front of piece 3 is refused before any file entry
    // changes.
    ASSERT_TRUE(Insert("SF_2_1_R"));  // 8 rows
    while (design->m_TotalRows < 600)
        ASSERT_TRUE(Insert("S_2_1_R"));  // 4 rows each
    design->SelectPiece(3);
    const auto files = design->m_PieceFile;
    const int count = design->m_PieceCount;
    testsupport::Script().AnswerMsgBox(platform::vbOK, "Track length exceeds maximum length of 600 spaces.  ");
    EXPECT_FALSE(design->InsertStretchStraight("S_", "_R.tpi"));
    EXPECT_EQ(design->m_PieceCount, count);
    EXPECT_EQ(design->m_PieceFile, files);

    // Room again: the straight goes in front of piece 3 and the track is laid out anew.
    design->DeleteLast();
    design->SelectPiece(3);
    const double third = design->m_PiecePos[3][1];
    ASSERT_TRUE(design->InsertStretchStraight("S_S3_", "_R.tpi"));
    EXPECT_EQ(design->m_PieceCount, count);
    EXPECT_EQ(design->m_PieceName[3], "S_S3_2_1_R.tpi");
    EXPECT_EQ(design->m_PiecePos[3][1], third);
    EXPECT_EQ(design->m_PiecePos[4][1], third + 15 * 118);
}

TEST_F(DesignTest, TrackAreaSizesTheDrawingAndResetsTheBox)
{
    // Area 3 is 75000 × 52500 units, and a cleared track puts the start at its centre, 37500,
    // 26250.
    design->SetTrackArea(3);
    EXPECT_EQ(design->m_DrawingWidth, 75000);
    EXPECT_EQ(design->m_TrackAreaHeight, 52500);
    EXPECT_EQ(design->m_AreaMaxX, 75000);
    EXPECT_EQ(g_TrackArea, 3);
    design->ClearTrack();
    EXPECT_EQ(g_StartX, 37500);
    EXPECT_EQ(g_StartY, 26250);
}

TEST_F(DesignTest, MeasureAreaMovesPiecesAndPanelToTheCorner)
{
    // The box spans piece 1's corner at 12000, 9000 to piece 2's right edge, 30000. Piece 2's
    // bottom, 20998.5, is cut to 20998, which gives 18000 × 11998.
    design->m_PieceCount = 2;
    design->m_PieceImage[1].rect = QRectF(12000, 9000, 6000, 5000);
    design->m_PieceImage[2].rect = QRectF(20000, 15000, 10000, 5998.5);  // bottom 20998.5 counts as 20998
    design->m_Podium.rect.moveTo(14000, 10000);
    design->m_TrackInfo.rect.moveTo(13000, 12000);
    design->m_TrackInfoPanel.rect = design->m_TrackInfo.rect;
    design->MeasureArea();
    EXPECT_EQ(design->m_AreaMinX, 12000);
    EXPECT_EQ(design->m_AreaMinY, 9000);
    EXPECT_EQ(design->m_AreaMaxX, 30000);
    EXPECT_EQ(design->m_AreaMaxY, 20998);
    EXPECT_EQ(design->m_TrackAreaWidth, 18000);
    EXPECT_EQ(design->m_TrackAreaHeight, 11998);
    // The box is the drawing now, so the track picture is the track.
    EXPECT_EQ(design->m_DrawingWidth, 18000);
    EXPECT_EQ(design->m_DrawingHeight, 11998);
    // At 15 units a pixel, 18000 / 15 = 1200 and 11998 / 15 ≈ 799.9, which gives 800.
    EXPECT_EQ(design->RenderTrackPicture().size(), QSize(1200, 800));
    // Pieces and the info panel shift by the box corner: 20000 − 12000 = 8000, 15000 − 9000 =
    // 6000, and the panel goes to 13000 − 12000 = 1000, 12000 − 9000 = 3000.
    EXPECT_EQ(design->m_PieceImage[2].rect.topLeft(), QPointF(8000, 6000));
    EXPECT_EQ(design->m_TrackInfoPanel.rect.topLeft(), QPointF(1000, 3000));
    EXPECT_EQ(design->m_Podium.rect.topLeft(), QPointF(14000, 10000));  // measured, not moved

    // With the panel's handle still at 0, 0 the box starts there and nothing moves.
    design->m_TrackInfo.rect.moveTo(0, 0);
    design->m_PieceImage[1].rect.moveTo(12000, 9000);
    design->MeasureArea();
    EXPECT_EQ(design->m_AreaMinX, 0);
    EXPECT_EQ(design->m_PieceImage[1].rect.topLeft(), QPointF(12000, 9000));
}

TEST_F(DesignTest, RenderedPictureShowsThePiecesWhereTheyLie)
{
    design->SetTrackArea(0);
    design->ClearTrack();
    ASSERT_TRUE(Insert("SF_2_1_R"));
    const QImage picture = design->RenderTrackPicture();
    // Area 0 renders at 2400 × 1800. The pixel under the piece's space 1, 1 is dark, and the
    // corner is the white background.
    EXPECT_EQ(picture.size(), QSize(2400, 1800));
    const PiecePlot sf = Plot(design->PieceFolder(0) + "SF_2_1_R.tpi");
    const QColor onTrack = picture.pixelColor(static_cast<int>(design->m_PiecePos[1][1] / 15 + sf.Space(1, 1).x),
                                              static_cast<int>(design->m_PiecePos[1][2] / 15 + sf.Space(1, 1).y));
    EXPECT_LT(onTrack.value(), 140);
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::white));
}

// A folder of many pieces, read by several threads: the catalogue keeps name order, and what is skipped is the
// same as one reader would skip, in the same order.
TEST(PieceCatalogueFolder, ManyPiecesKeepTheirOrderAndDamagedOnesAreSkipped)
{
    ResetTrescaGlobals();
    QTemporaryDir dir;
    g_AppFolder = dir.path() + "/";
    const QString folder = g_AppFolder + "Track Pieces/";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString source = QString(VT_PROGRAM_DIR) + "/Track Pieces/S_2_1_R";
    QStringList expected, expectedSkipped;
    // Names P000 to P149 sort in creation order. A piece is damaged when i % 11 == 5 and has no
    // picture when i % 7 == 3; P038 is both but is listed once in expectedSkipped.
    for (int i = 0; i < 150; ++i) {
        const QString name = QString("P%1").arg(i, 3, 10, QChar('0'));
        const bool damaged = i % 11 == 5, noPicture = i % 7 == 3;
        if (damaged) {
            QFile bad(folder + name + ".tpi");
            ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
            bad.write("one,two\r\n");
        } else {
            ASSERT_TRUE(QFile::copy(source + ".tpi", folder + name + ".tpi"));
        }
        if (!noPicture) {
            ASSERT_TRUE(QFile::copy(source + ".gif", folder + name + ".gif"));
        }
        (damaged || noPicture ? expectedSkipped : expected) << name + ".tpi";
    }
    QStringList skipped;
    // Several threads read the folder, yet both lists must come back in name order, as one reader
    // would give them.
    const PieceCatalogue catalogue = LoadCatalogue(folder, &skipped);
    QStringList read;
    for (const CatalogEntry& e : catalogue.entries)
        read << e.file;
    EXPECT_EQ(read, expected);
    EXPECT_EQ(skipped, expectedSkipped);
    const PiecePlot plot = Plot(source + ".tpi");
    // P000 is neither damaged nor missing its picture, so the first entry is read from the same
    // source as plot.
    EXPECT_EQ(catalogue.entries.front().entryAngle, plot.m_EntryAngle);
    EXPECT_EQ(catalogue.entries.front().type, plot.m_PieceType);
}
