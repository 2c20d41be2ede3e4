#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/GifWriter.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "platform/SeqFile.h"
#include "platform/TypedText.h"
#include "support/FileBounds.h"
#include "support/NotAFile.h"
#include "support/ScriptedDialogs.h"
#include "support/SmallDisk.h"
#include "support/tresca/DesignerFolder.h"
#include "ReadTrack.h"
#include "tresca/designer/TrackDesign.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/designer/frmMain.h"
#include "tresca/plotter/modPiecePlot.h"
#include "tresca/trackfiles/modTrackDesignFile.h"
#include "tresca/trackfiles/modTrackFile.h"

using namespace tresca;

namespace {

// A straight test piece: row r of lane l lies at (15 + 30 (r - 1), 10 + 20 (l - 1)) on its picture and
// carries max speed 100 l + r, so every space of a track file can be traced to its piece row.
using Groups = std::vector<std::vector<std::pair<int, int>>>;

class TrackFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetTrescaGlobals();
        g_AppFolder = dir.path() + "/";
        QDir().mkpath(g_AppFolder + "Track Pieces");
        QDir().mkpath(g_AppFolder + "Blue Track Pieces");
        QDir().mkpath(g_AppFolder + "Tracks");
        design = std::make_unique<TrackDesign>();
    }

    void Make(const QString& name, int lanes, int rows, int speedRows, int type = kTypeStraight,
              const Groups& groups = {})
    {
        const struct {
            const QString& name;
            int lanes, rows, speedRows, type;
            const Groups& groups;
        } f{name, lanes, rows, speedRows, type, groups};
        PiecePlot plot(kPlotPieceRows);
        plot.m_EntryAngle = plot.m_ExitAngle = 1;
        plot.m_PieceType = f.type;
        plot.m_EntryLanes = plot.m_ExitLanes = f.lanes;
        plot.m_EntryCenterX = 0;
        plot.m_EntryCenterY = 10 * f.lanes;
        plot.m_ExitCenterX = 30 * f.rows;
        plot.m_ExitCenterY = 10 * f.lanes;
        plot.m_PlotMaxLanes = f.lanes;
        plot.m_PlotMaxRows = f.rows;
        plot.m_PlotSpeedRows = static_cast<int16_t>(f.speedRows);
        for (int lane = 1; lane <= f.lanes; ++lane)
            for (int row = 1; row <= f.rows; ++row)
                plot.Space(lane, row) = PlotSpace{15.0 + 30 * (row - 1), 10.0 + 20 * (lane - 1), 0, 100.0 * lane + row,
                                                  false, static_cast<double>(lane), 6};
        plot.m_GroupCount = static_cast<int16_t>(f.groups.size());
        for (size_t g = 0; g < f.groups.size(); ++g) {
            plot.m_GroupPairCount[g + 1] = static_cast<int16_t>(f.groups[g].size());
            for (size_t p = 0; p < f.groups[g].size(); ++p) {
                plot.m_GroupPair[g + 1][p + 1][1] = static_cast<int16_t>(f.groups[g][p].first);
                plot.m_GroupPair[g + 1][p + 1][2] = static_cast<int16_t>(f.groups[g][p].second);
            }
        }
        QImage picture(30 * f.rows, 20 * f.lanes, QImage::Format_RGB32);
        picture.fill(QColor(74, 77, 82));
        for (const QString folder : {"Track Pieces/", "Blue Track Pieces/"}) {
            WritePieceFile(g_AppFolder + folder + f.name + ".tpi", plot);
            ASSERT_TRUE(platform::WriteGif(picture, g_AppFolder + folder + f.name + ".gif"));
        }
    }

    void Place(const QStringList& names)
    {
        for (const QString& name : names)
            ASSERT_TRUE(design->InsertPieceFile(design->PieceFolder(0) + name + ".tpi"));
    }

    QString Tracks() const { return g_AppFolder + "Tracks/"; }

    QTemporaryDir dir;
    std::unique_ptr<TrackDesign> design;
};

}  // namespace

TEST_F(TrackFileTest, SaveWritesAllFilesUnderOneBaseNameAndTheTrackItemByItem)
{
    Make("SF6", 2, 6, 6, kTypeStartFinish, {{{1, 2}, {2, 6}}});
    Make("P10", 2, 10, 9);
    Make("P20", 3, 20, 15, kTypeStraight, {{{2, 4}, {1, 5}}});
    Place({"SF6", "P10", "P20"});
    design->m_TrackName = "Oak \"Ring\"";
    design->m_Podium.rect.moveTo(g_StartX + 600, g_StartY + 3000);
    design->m_TrackInfo.rect.moveTo(g_StartX - 900, g_StartY + 1500);
    design->m_DefWear = 5;
    const auto pos = design->m_PiecePos;

    ASSERT_TRUE(SaveTrack(*design, Tracks() + "Oak"));
    for (const char* ext : {"", ".tdf", ".bmp", ".gif"})
        EXPECT_TRUE(QFile::exists(Tracks() + "Oak" + ext)) << ext;

    const ReadTrack t(Tracks() + "Oak");
    EXPECT_EQ(t.miles, 0.75);  // 30 speed rows
    EXPECT_EQ(t.texts[0], "Oak 'Ring'");
    EXPECT_EQ(t.setup[4], 5);
    EXPECT_EQ(t.lanes, 3);
    EXPECT_EQ(t.speedRows, 30);
    EXPECT_EQ(t.rows, 36);
    EXPECT_TRUE(t.endsAfterPit);
    EXPECT_EQ(t.pitEntry, 32);
    EXPECT_EQ(t.pitExit, 1);

    // The box starts at the panel's left and the widest piece's top.
    const double minX = g_StartX - 900;
    const double minY = pos[3][2];
    ASSERT_LT(minY, pos[1][2]);
    EXPECT_EQ(t.podiumX, g_StartX + 600 - minX);
    EXPECT_EQ(t.podiumY, g_StartY + 3000 - minY);

    // Lap order: the start/finish piece's rows 1-5 are spaces 32-36 and its row 6 space 1; the 10-row
    // piece fills 2-11 and the 20-row piece 12-31.
    auto rowAt = [&](int lane, int space) { return static_cast<int>(t.At(lane, space).maxSpeed) - 100 * lane; };
    EXPECT_EQ(rowAt(1, 1), 6);
    EXPECT_EQ(rowAt(2, 32), 1);
    EXPECT_EQ(rowAt(2, 36), 5);
    EXPECT_EQ(rowAt(1, 2), 1);
    EXPECT_EQ(rowAt(1, 11), 10);
    EXPECT_EQ(rowAt(3, 12), 1);
    EXPECT_EQ(rowAt(3, 31), 20);
    // Positions relative to the box: piece position plus 15 x the plotted pixel.
    EXPECT_EQ(t.At(2, 1).x, pos[1][1] + 15 * (15 + 30 * 5) - minX);
    EXPECT_EQ(t.At(2, 1).y, std::lround(pos[1][2] + 15 * 30 - minY));
    EXPECT_EQ(t.At(1, 12).x, pos[3][1] + 15 * 15 - minX);
    // Lanes a narrower piece lacks are null spaces with 0, 0.
    for (int space : {1, 2, 11, 36}) {
        const auto& s = t.At(3, space);
        EXPECT_TRUE(s.isNull);
        EXPECT_EQ(s.x, 0);
        EXPECT_EQ(s.y, 0);
        EXPECT_EQ(s.maxSpeed, 0);
        EXPECT_EQ(s.laneIndex, 0);
    }
    // Apex pairs: the start/finish piece's rows as its spaces are; the third piece's from space 12.
    ASSERT_EQ(t.groups.size(), 2u);
    EXPECT_EQ(t.groups[0], (std::vector<std::pair<int, int>>{{1, 33}, {2, 1}}));
    EXPECT_EQ(t.groups[1], (std::vector<std::pair<int, int>>{{2, 15}, {1, 16}}));

    // The designer is as before the save, podium down and the panel's handle shown.
    EXPECT_EQ(design->m_PiecePos, pos);
    EXPECT_EQ(design->m_PieceImage[2].rect.topLeft(), QPointF(pos[2][1], pos[2][2]));
    EXPECT_EQ(design->m_AreaMinX, 0);
    EXPECT_EQ(design->m_TrackAreaWidth, 40000);
    EXPECT_TRUE(design->m_PodiumPlaced);
    EXPECT_TRUE(design->m_TrackInfo.visible);

    // The picture is the measured box (the track, its podium and its panel), not the whole drawing, and
    // every space lies on it.
    const QImage picture(Tracks() + "Oak.bmp");
    EXPECT_EQ(picture.size(), QSize(1140, 327));
    for (const auto& s : t.spaces) {
        if (!s.isNull) {
            EXPECT_TRUE(picture.rect().contains(static_cast<int>(s.x / 15), static_cast<int>(s.y / 15)));
        }
    }
    EXPECT_EQ(picture.pixelColor(static_cast<int>(t.At(1, 5).x / 15), t.At(1, 5).y / 15), QColor(74, 77, 82));
    EXPECT_EQ(QImage(Tracks() + "Oak.gif").size(), picture.size());
}

TEST_F(TrackFileTest, MilesHaveTwoDecimals)
{
    Make("SF", 2, 4, 50, kTypeStartFinish);
    Make("A", 2, 4, 40);
    Make("B", 2, 4, 50);
    Place({"SF", "A"});
    ASSERT_TRUE(SaveTrack(*design, Tracks() + "a.trk"));
    EXPECT_EQ(ReadTrack(Tracks() + "a.trk").miles, 2.25);
    design->DeleteLast();
    Place({"B"});
    ASSERT_TRUE(SaveTrack(*design, Tracks() + "b.trk"));
    EXPECT_EQ(ReadTrack(Tracks() + "b.trk").miles, 2.5);

    // A half rounds away from zero: 5 speed rows are 0.125 miles, shown and written as 0.13.
    Make("F", 2, 4, 5, kTypeStartFinish);
    design = std::make_unique<TrackDesign>();
    Place({"F"});
    EXPECT_EQ(design->TrackDistanceText(), "0.13 miles");
    ASSERT_TRUE(SaveTrack(*design, Tracks() + "c.trk"));
    EXPECT_EQ(ReadTrack(Tracks() + "c.trk").miles, 0.13);
}

TEST_F(TrackFileTest, DerivedNamesReplaceWhateverExtensionTheNameHas)
{
    const struct {
        QString chosen, track, design, bitmap;
    } cases[] = {
        {"/t/Oak.trk", "/t/Oak.trk", "/t/Oak.tdf", "/t/Oak.bmp"},
        {"/t/Oak.v2", "/t/Oak.v2", "/t/Oak.tdf", "/t/Oak.bmp"},
        {"/t.d/Oak", "/t.d/Oak", "/t.d/Oak.tdf", "/t.d/Oak.bmp"},
        {"/t/Oak.TDF", "/t/Oak.TDF.trk", "/t/Oak.TDF.tdf", "/t/Oak.TDF.bmp"},
        {"/t/Oak.bmp", "/t/Oak.bmp.trk", "/t/Oak.bmp.tdf", "/t/Oak.bmp.bmp"},
    };
    for (const auto& c : cases) {
        const TrackFileNames n = TrackFileNamesFor(c.chosen);
        EXPECT_EQ(n.track, c.track);
        EXPECT_EQ(n.design, c.design);
        EXPECT_EQ(n.bitmap, c.bitmap);
        EXPECT_EQ(n.gif, platform::ChangeExtension(c.bitmap, ".gif"));
    }
}

TEST_F(TrackFileTest, RefusedSavesSayWhyAndWriteNothing)
{
    Make("SF", 2, 4, 4, kTypeStartFinish);
    // Five apex groups a piece: seven pieces make 35, more than the game's 30.
    Make("G5", 2, 4, 4, kTypeCurve90, {{{1, 1}}, {{1, 2}}, {{1, 3}}, {{1, 4}}, {{2, 1}}});
    std::vector<std::pair<int, int>> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.emplace_back(1 + i % 2, 1 + i % 20);
    Make("P16", 2, 20, 20, kTypeCurve90, {sixteen});
    // The start piece's 4 and these make a racing line of 32767 spaces, the most the game's count holds, and 32768.
    Make("Most", 2, 4, 32763);
    Make("Over", 2, 4, 32764);

    struct Case {
        QStringList pieces;
        QString expect;
        std::function<void(TrackDesign&)> change;
    };
    const Case cases[] = {
        {{"SF"}, "Track Description information is incomplete.", [](TrackDesign& d) { d.m_TrackShortName = " "; }},
        {{"SF"}, "Track Description information is incomplete.", [](TrackDesign& d) { d.m_TrackCity = ""; }},
        {{"SF", "G5", "G5", "G5", "G5", "G5", "G5", "G5"}, "35 apex groups", nullptr},
        {{"SF", "P16"}, "16 pairs", nullptr},
        {{"SF", "P16"}, "GONE.tpi '  is missing or corrupt.",
         [](TrackDesign& d) { d.m_PieceFile[2] = g_AppFolder + "Track Pieces/GONE.tpi"; }},
        {{}, "no pieces", nullptr},
        {{"SF", "Over"}, "racing line has 32768 spaces; the game reads at most 32767.", nullptr},
    };
    for (const Case& c : cases) {
        design = std::make_unique<TrackDesign>();
        Place(c.pieces);
        if (c.change)
            c.change(*design);
        testsupport::Script().AnswerMsgBox(platform::vbOK, c.expect);
        EXPECT_FALSE(SaveTrack(*design, Tracks() + "No.trk")) << qPrintable(c.expect);
        EXPECT_TRUE(QDir(Tracks()).isEmpty()) << qPrintable(c.expect);
    }
    design = std::make_unique<TrackDesign>();
    Place({"SF", "Most"});
    EXPECT_TRUE(SaveTrack(*design, Tracks() + "Most.trk"));
}

TEST_F(TrackFileTest, SpaceTableLimitRefusesAPieceUnchanged)
{
    Make("W5", 5, 20, 20);
    for (int i = 0; i < 24; ++i)
        Place({"W5"});
    EXPECT_EQ(design->m_TotalRows * design->m_MaxLanes, 2400);
    testsupport::Script().AnswerMsgBox(platform::vbOK, "2400");
    EXPECT_FALSE(design->InsertPieceFile(design->PieceFolder(0) + "W5.tpi"));
    EXPECT_EQ(design->m_PieceCount, 24);
    EXPECT_EQ(design->m_TotalRows, 480);
}

TEST_F(TrackFileTest, DesignFileRoundTripReproducesTheDesign)
{
    Make("SF", 2, 6, 6, kTypeStartFinish);
    Make("A", 2, 4, 4);
    Make("B", 3, 5, 5);
    design->SetTrackArea(2);
    design->ClearTrack();
    Place({"SF", "A", "B", "A"});
    design->m_TrackName = "Elm";
    design->m_TrackShortName = "ELM";
    design->m_Podium.rect.moveTo(1234.5, 2345);
    design->m_TrackInfo.rect.moveTo(300, 450);
    design->m_SpanSF = 1;
    g_KerbColor = 1;
    const auto pos = design->m_PiecePos;
    const double startX = g_StartX;
    const double cursorX = g_CursorX1;
    ASSERT_TRUE(SaveTrack(*design, Tracks() + "Elm.trk"));

    for (int kerb : {1, 0}) {
        if (kerb == 0) {  // the same design with red kerbs places every piece identically
            QFile f(Tracks() + "Elm.tdf");
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QByteArray bytes = f.readAll();
            f.close();
            bytes.replace(",2,1\r\n\"SF.tpi\"", ",2,0\r\n\"SF.tpi\"");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
        }
        ResetTrescaGlobals();
        g_AppFolder = dir.path() + "/";
        TrackDesign loaded;
        ASSERT_TRUE(LoadDesignFile(loaded, Tracks() + "Elm.tdf"));
        EXPECT_EQ(g_KerbColor, kerb);
        EXPECT_EQ(loaded.m_PieceCount, 4);
        EXPECT_EQ(loaded.m_PieceFile[3], loaded.PieceFolder(kerb) + "B.tpi");
        EXPECT_EQ(loaded.m_PieceName[4], "A.tpi");
        EXPECT_EQ(loaded.m_PiecePos, pos);
        EXPECT_EQ(g_StartX, startX);
        EXPECT_EQ(g_CursorX1, cursorX);
        EXPECT_EQ(g_TrackArea, 2);
        EXPECT_EQ(loaded.m_DrawingWidth, 48000);
        EXPECT_EQ(loaded.m_Podium.rect.topLeft(), QPointF(1234.5, 2345));
        EXPECT_TRUE(loaded.m_PodiumPlaced);
        EXPECT_EQ(loaded.m_TrackInfo.rect.topLeft(), QPointF(300, 450));
        EXPECT_EQ(loaded.m_SpanSF, 1);
        EXPECT_EQ(loaded.m_TrackName, "Elm");
        EXPECT_EQ(loaded.m_TrackShortName, "ELM");
        EXPECT_EQ(loaded.m_TotalRows, 19);
        EXPECT_EQ(loaded.m_MaxLanes, 3);
        EXPECT_EQ(g_WorkFilePath, Tracks() + "Elm.tdf");
    }
}

TEST_F(TrackFileTest, BadDesignFilesAreReported)
{
    Make("SF", 2, 6, 6, kTypeStartFinish);
    Make("A", 2, 4, 4);
    const QByteArray head = "0,\"N\",\"C\",\"K\",\"S\"\r\n40,60,60,180,7,2400,2880,0,0,0\r\n";
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(Tracks() + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return Tracks() + name;
    };

    Place({"SF", "A"});
    design->m_TrackName = "Kept";

    // Unreadable files leave the design as it was: every piece is checked before anything is cleared.
    const struct {
        QString name;
        QByteArray text;
        QString named = {};  // the file the message names, when it is not the design
    } bad[] = {
        // A missing piece is named itself: the design file is sound.
        {"m.tdf", head + "30000,15000,3,1,0\r\n\"SF.tpi\"\r\n\"GONE.tpi\"\r\n\"A.tpi\"\r\n", "GONE.tpi"},
        {"nul.tdf", head + "30000,15000,2,1,0\r\n\"SF.tpi\"\r\n\"A.tpi" + QByteArray(1, '\0') + "x\"\r\n"},
        {"far.tdf", "0,\"N\",\"C\",\"K\",\"S\"\r\n40,60,60,180,7,-1e308,2880,0,0,0\r\n"
                    "30000,15000,1,1,0\r\n\"SF.tpi\"\r\n"},
        {"start.tdf", head + "1e15,15000,1,1,0\r\n\"SF.tpi\"\r\n"},
        {"up.tdf", head + "30000,15000,1,1,0\r\n\"../Track Pieces/A.tpi\"\r\n"},
        {"kerb.tdf", head + "30000,15000,1,1,7\r\n\"A.tpi\"\r\n"},
        {"many.tdf", head + "30000,15000,1001,1,0\r\n\"A.tpi\"\r\n"},
        {"short.tdf", head + "30000,15000,2,1,0\r\n\"A.tpi\"\r\n"},
        {"text.tdf", head + "x,15000,1,1,0\r\n\"A.tpi\"\r\n"},
    };
    for (const auto& b : bad) {
        const QString path = write(b.name, b.text);
        testsupport::Script().AnswerMsgBox(platform::vbOK, b.named.isEmpty() ? path : "/" + b.named);
        EXPECT_FALSE(LoadDesignFile(*design, path)) << qPrintable(b.name);
        EXPECT_EQ(design->m_PieceCount, 2) << qPrintable(b.name);
        EXPECT_EQ(design->m_TrackName, "Kept") << qPrintable(b.name);
    }
}

// The game reads a track's description texts no longer than a text box holds. A design with a longer one (a file
// edited by hand) is refused on load as any damaged design is, so no track is saved from it; a design with the
// longest texts loads, and saves a track whose texts the game reads whole.
TEST_F(TrackFileTest, ADesignTextLongerThanTheGameReadsIsRefusedAndTheLongestIsSavedWhole)
{
    Make("SF", 2, 6, 6, kTypeStartFinish);
    Make("A", 2, 4, 4);
    Place({"SF", "A"});
    design->m_TrackName = "Kept";
    const QString panel = design->m_StatusPanel[1];
    const auto designWith = [&](const QStringList& texts) {
        QByteArray bytes = "0";
        for (const QString& t : texts)
            bytes += ",\"" + t.toUtf8() + "\"";
        bytes += "\r\n40,60,60,180,7,2400,2880,0,0,0\r\n30000,15000,2,1,0\r\n\"SF.tpi\"\r\n\"A.tpi\"\r\n";
        QFile f(Tracks() + "Long.tdf");
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const int longest = platform::kMaxTypedTextLength;
    for (int which = 0; which < 4; ++which) {
        for (int length : {longest + 1, 40000}) {
            QStringList texts = {"N", "C", "K", "S"};
            texts[which] = QString(length, 'x');
            const QString path = designWith(texts);
            testsupport::Script().AnswerMsgBox(platform::vbOK, path + " '  is missing or corrupt.");
            EXPECT_FALSE(LoadDesignFile(*design, path)) << which << " " << length;
            EXPECT_TRUE(design->m_TrackName == "Kept" && design->m_PieceCount == 2 && design->m_StatusPanel[1] == panel)
                << "the design changed";
        }
    }

    // Letters, not bytes: a name of two-byte letters is as long as one of one-byte letters. (Texts this long are
    // compared as a whole, not printed.)
    const QStringList texts = {QString(longest, QChar(0xE9)), QString(longest, 'C'), QString(longest, 'K'),
                               QString(longest, 'S')};
    ASSERT_TRUE(LoadDesignFile(*design, designWith(texts)));
    EXPECT_TRUE(design->m_TrackName == texts[0] && design->m_TrackShortName == texts[3]);
    ASSERT_TRUE(SaveTrack(*design, Tracks() + "Long.trk"));
    EXPECT_EQ(design->m_StatusPanel[1], "  Last Track File Saved: " + Tracks() + "Long.trk  ");
    const ReadTrack t(Tracks() + "Long.trk");
    EXPECT_TRUE(QStringList(std::begin(t.texts), std::end(t.texts)) == texts);
    TrackDesign again;
    ASSERT_TRUE(LoadDesignFile(again, Tracks() + "Long.tdf"));
    EXPECT_TRUE(again.m_TrackName == texts[0]);
}

// A text pasted into a description box may hold line ends, which a text item cannot: the files hold a blank for
// each, so the game and the builder read back what was saved.
TEST_F(TrackFileTest, ALineEndInADescriptionIsSavedAsABlank)
{
    Make("SF", 2, 6, 6, kTypeStartFinish);
    Place({"SF"});
    design->m_TrackName = "Ashcombe\r\nPark";
    design->m_TrackCity = "Ash\ncombe";
    design->m_TrackCountry = "Wess\rex";
    design->m_TrackShortName = "AS\nH";
    ASSERT_TRUE(SaveTrack(*design, Tracks() + "Ash.trk"));
    const QStringList saved = {"Ashcombe Park", "Ash combe", "Wess ex", "AS H"};
    const ReadTrack t(Tracks() + "Ash.trk");
    EXPECT_EQ(QStringList(std::begin(t.texts), std::end(t.texts)), saved);
    TrackDesign loaded;
    ASSERT_TRUE(LoadDesignFile(loaded, Tracks() + "Ash.tdf"));
    EXPECT_EQ(QStringList({loaded.m_TrackName, loaded.m_TrackCity, loaded.m_TrackCountry, loaded.m_TrackShortName}),
              saved);
}

// What a player types is bounded alike: no description box takes more than the game reads.
TEST(DescriptionBoxes, TakeNoMoreThanTheGameReads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::UseDesignerFolder(dir.path()));
    frmMain& w = platform::Form<frmMain>();
    for (const QLineEdit* box : {w.txtTrackName, w.txtTrackCity, w.txtTrackCountry, w.txtTrackShortName})
        EXPECT_LE(box->maxLength(), platform::kMaxTypedTextLength) << box->objectName().toStdString();
    platform::Unload<frmMain>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The short name is cut to the six units the game shows when the box is left, never through a letter outside the
// 16-bit range, which would be saved as half a letter.
TEST(DescriptionBoxes, TheShortNameIsCutToWholeLetters)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::UseDesignerFolder(dir.path()));
    frmMain& w = platform::Form<frmMain>();
    const QString face = QString::fromUcs4(U"\U0001F600");
    for (const auto& [typed, kept] : {std::pair{"ASHCM" + face, QString("ASHCM")}, {"ASHC" + face, "ASHC" + face},
                                      {QString("ASHCOMBE"), QString("ASHCOM")}}) {
        w.txtTrackShortName->setText(typed);
        w.txtTrackShortName_LostFocus();
        EXPECT_EQ(w.txtTrackShortName->text(), kept) << typed.toStdString();
    }
    platform::Unload<frmMain>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TrackFileTest, TheDesignsLaneCountStandsAfterDeleteLast)
{
    Make("SF", 2, 6, 6, kTypeStartFinish);
    Make("B", 3, 5, 5);
    Make("A", 2, 4, 4);
    Place({"SF", "B", "A"});
    design->DeleteLast();
    design->DeleteLast();
    Place({"A"});
    ASSERT_EQ(design->m_MaxLanes, 3);
    ASSERT_TRUE(SaveTrack(*design, Tracks() + "Wide.trk"));
    platform::SeqReader in(Tracks() + "Wide.trk", kMaxTrackFileBytes);
    in.Skip(10);
    EXPECT_EQ(in.ReadInt(), 3);  // lanes
    in.Skip(2);
    // Lane 3 has no piece with a third lane: its 10 spaces are null.
    in.Skip(2 * 10 * 7);
    for (int space = 1; space <= 10; ++space) {
        EXPECT_EQ(in.ReadDouble(), 0);
        EXPECT_EQ(in.ReadLong(), 0);
        in.Skip(2);
        EXPECT_TRUE(in.ReadBool()) << space;
        in.Skip(2);
    }
}

TEST_F(TrackFileTest, APlotYIsAWholePixelCountBeforeTwips)
{
    Make("SF", 2, 6, 6, kTypeStartFinish);
    const QString file = g_AppFolder + "Track Pieces/SF.tpi";
    PiecePlot plot(kPlotPieceRows);
    LoadPieceFile(file, plot);
    plot.Space(1, 6).y = 11.5;  // the last row is space 1
    plot.Space(2, 6).y = 12.5;
    WritePieceFile(file, plot);
    Place({"SF"});
    const TrackTable t = BuildTrackTable(*design);
    const double top = design->m_PiecePos[1][2];
    EXPECT_EQ(t.At(1, 1).y, top + 15 * 12);
    EXPECT_EQ(t.At(2, 1).y, top + 15 * 12);
}

TEST_F(TrackFileTest, ASaveWithASpaceOrThePodiumOffThePictureWritesNothing)
{
    Make("SF", 2, 6, 6, kTypeStartFinish);
    Make("A", 2, 4, 4);
    for (const QPointF podium : {QPointF(-1e308, 0), QPointF(0, 1e15)}) {
        design = std::make_unique<TrackDesign>();
        Place({"SF", "A"});
        design->m_Podium.rect.moveTo(podium);
        testsupport::Script().AnswerMsgBox(platform::vbOK, "off the track picture");
        EXPECT_FALSE(SaveTrack(*design, Tracks() + "Off.trk"));
        EXPECT_TRUE(QDir(Tracks()).isEmpty());
    }
    // Pieces running off the drawing's far edge.
    design = std::make_unique<TrackDesign>();
    Make("L20", 2, 20, 20);  // 600 pixels each: six run past the 2666 pixels of the medium drawing
    Place({"SF", "L20", "L20", "L20", "L20", "L20", "L20"});
    testsupport::Script().AnswerMsgBox(platform::vbOK, "off the track picture");
    EXPECT_FALSE(SaveTrack(*design, Tracks() + "Off.trk"));
    EXPECT_TRUE(QDir(Tracks()).isEmpty());
    // Nor past the largest area's 5000 pixels, whose picture is the largest the game reads.
    design = std::make_unique<TrackDesign>();
    design->SetTrackArea(static_cast<int>(kTrackAreas.size()) - 1);
    Place({"SF", "L20", "L20", "L20", "L20", "L20", "L20", "L20", "L20", "L20"});
    testsupport::Script().AnswerMsgBox(platform::vbOK, "off the track picture");
    EXPECT_FALSE(SaveTrack(*design, Tracks() + "Off.trk"));
    EXPECT_TRUE(QDir(Tracks()).isEmpty());
}

TEST_F(TrackFileTest, CommandsUseTheirDialogsAndEndQuietlyWhenCancelled)
{
    Make("SF", 2, 6, 6, kTypeStartFinish);
    Place({"SF"});
    testsupport::Script().AnswerFileDialog(std::nullopt);
    EXPECT_FALSE(cmdSaveTrk_Click(*design));
    testsupport::Script().AnswerFileDialog(Tracks() + "Ash");
    EXPECT_TRUE(cmdSaveTrk_Click(*design));
    const auto& asked = testsupport::Script().fileRequests;
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, "Save VLM Track");
    EXPECT_EQ(asked[0].filter, "VLM Track (*.trk)|*.trk");
    EXPECT_EQ(asked[0].initDir, g_AppFolder + "Tracks");
    EXPECT_TRUE(QFile::exists(Tracks() + "Ash.trk"));
    EXPECT_TRUE(QFile::exists(Tracks() + "Ash.tdf"));
    EXPECT_EQ(design->m_StatusPanel[1], "  Last Track File Saved: " + Tracks() + "Ash.trk  ");

    testsupport::Script().AnswerFileDialog(std::nullopt);
    EXPECT_FALSE(cmdLoadTDF_Click(*design));
    EXPECT_EQ(design->m_PieceCount, 1);
    testsupport::Script().AnswerFileDialog(Tracks() + "Ash.tdf");
    EXPECT_TRUE(cmdLoadTDF_Click(*design));
    EXPECT_EQ(testsupport::Script().fileRequests.back().title, "Select Design File To Load");
    EXPECT_EQ(design->m_StatusPanel[1], "  Last Design File Loaded: " + Tracks() + "Ash.tdf  ");
}

// A save that fails says so once, naming the file it could not write, and the status bar claims no save:
// the design file alone, or a track with its design file and pictures, on a missing folder, a full disk
// or a read-only one.
TEST_F(TrackFileTest, AFailedSaveSaysSoOnceAndClaimsNoSave)
{
    Make("SF", 2, 6, 6, kTypeStartFinish);
    Make("A", 2, 4, 4);
    Place({"SF", "A"});
    const std::string panel = "  Last Design File Loaded: Earlier.tdf  ";
    design->m_StatusPanel[1] = QString::fromStdString(panel);
    auto failsOnce = [&](const QString& chosen, const QString& named) {
        const bool track = chosen.endsWith(".trk");
        const size_t shown = testsupport::Script().messages.size();
        testsupport::Script().AnswerFileDialog(chosen);
        testsupport::Script().AnswerMsgBox(platform::vbOK, named + " '  could not be written.");
        EXPECT_FALSE(track ? cmdSaveTrk_Click(*design) : cmdSaveTDF_Click(*design)) << chosen.toStdString();
        EXPECT_EQ(testsupport::Script().messages.size(), shown + 1) << chosen.toStdString();
        EXPECT_EQ(design->m_StatusPanel[1].toStdString(), panel) << chosen.toStdString();
    };
    failsOnce(Tracks() + "No Such Folder/Oak.tdf", "Oak.tdf");
    failsOnce(Tracks() + "No Such Folder/Oak.trk", "Oak.tdf");
    // The design file is written, its picture cannot be: the track file is not written either.
    ASSERT_TRUE(QDir().mkpath(Tracks() + "Elm.bmp"));
    failsOnce(Tracks() + "Elm.trk", "Elm.bmp");
    EXPECT_FALSE(QFile::exists(Tracks() + "Elm.trk"));

    testsupport::SmallDisk full;
    if (full.Mounted()) {
        full.Fill();
        failsOnce(full.Path() + "Oak.tdf", "Oak.tdf");
        failsOnce(full.Path() + "Oak.trk", "Oak.tdf");
    }
    testsupport::SmallDisk readOnly;
    if (readOnly.Mounted()) {
        ASSERT_TRUE(readOnly.MakeReadOnly());
        failsOnce(readOnly.Path() + "Oak.tdf", "Oak.tdf");
        failsOnce(readOnly.Path() + "Oak.trk", "Oak.tdf");
    }
    EXPECT_EQ(design->m_PieceCount, 2);
    if (!full.Mounted())
        GTEST_SKIP() << "cannot mount a small disk here (not root): only the missing folder was tried";
}

// A new track recommends a set-up the game's default six design points buy: each setting costs its place in
// its list, the wear per lap one less, so a player who loads it is not left with a car the set-up refuses.
TEST(NewTrack, RecommendsASetupTheDefaultDesignPointsBuy)
{
    const TrackDesign d;
    const auto place = [](const auto& list, double value) {
        return static_cast<int>(std::find(list.begin(), list.end(), static_cast<int>(value)) - list.begin());
    };
    const int cost = place(kStartChoices, d.m_DefStart) + place(kAccChoices, d.m_DefAcc) +
                     place(kDecChoices, d.m_DefDec) + place(kTopChoices, d.m_DefTop) +
                     place(kWearChoices, d.m_DefWear) - 1;
    EXPECT_LE(cost, 6);
    EXPECT_GE(cost, 5) << "and spends them";
}

// The largest track file the save writes: the most spaces a track file holds, in five lanes, every value at its
// longest text, the most apex groups of the most pairs and the four texts as long as their boxes take, in letters of
// three bytes. It is within the bound the game reads, and reads back whole.
TEST_F(TrackFileTest, TheLargestTrackFileIsWithinItsBound)
{
    TrackTable table;
    table.lanes = kMaxTrackLanes;
    table.rows = kMaxSpaceEntries / kMaxTrackLanes;
    table.speedRows = 32767;
    TrackSpace space;
    space.x = 74999.12345678901;
    space.y = -2147483.0;
    space.apex = space.maxSpeed = space.laneIndex = -1.2345678901234567e-300;
    space.isNull = false;
    space.carAngle = -32768;
    table.spaces.assign(size_t(kMaxSpaceEntries), space);
    table.groups.assign(kGameMaxApexGroups, std::vector<std::pair<int, int>>(kGameMaxApexPairs, {5, 480}));
    const QString text(platform::kMaxTypedTextLength, QChar(0x20AC));
    design->m_TrackName = design->m_TrackCity = design->m_TrackCountry = design->m_TrackShortName = text;
    const QString path = g_AppFolder + "Tracks/Largest.trk";
    WriteTrackFile(path, *design, table);
    const qint64 size = QFileInfo(path).size();
    std::printf("largest track file written: %lld bytes; bound %lld\n", size, qlonglong(kMaxTrackFileBytes));
    EXPECT_LE(size, kMaxTrackFileBytes);
    const ReadTrack back(path);
    EXPECT_EQ(back.texts[3], text);
    EXPECT_EQ(back.spaces.size(), size_t(kMaxSpaceEntries));
}

// A save onto a FIFO or a device, or a link to one, is refused at once as the readers refuse it: the player is
// told the file could not be written, and the thing stays as it was.
TEST_F(TrackFileTest, ASaveOntoAFifoOrADeviceIsRefusedAtOnceAndLeavesIt)
{
    Make("SF", 2, 6, 6, kTypeStartFinish);
    Place({"SF"});
    const testsupport::NotFiles things("Oak.tdf");
    for (const auto& thing : things.All()) {
        SCOPED_TRACE(thing.what);
        testsupport::Script().AnswerFileDialog(thing.path);
        testsupport::Script().AnswerMsgBox(platform::vbOK, "Oak.tdf '  could not be written.");
        bool saved = true;
        testsupport::FinishesPromptly([&] { saved = cmdSaveTDF_Click(*design); }, {things.Fifo()});
        EXPECT_FALSE(saved);
        EXPECT_TRUE(testsupport::NotFiles::Unchanged(thing));
    }
    // The track's picture, the first file after its design file.
    for (const auto& thing : things.All()) {
        SCOPED_TRACE(std::string("the picture onto ") + thing.what);
        const testsupport::NotAFile picture = things.Put(thing, Tracks() + "Elm.bmp");
        testsupport::Script().AnswerFileDialog(Tracks() + "Elm.trk");
        testsupport::Script().AnswerMsgBox(platform::vbOK, "Elm.bmp '  could not be written.");
        bool saved = true;
        testsupport::FinishesPromptly([&] { saved = cmdSaveTrk_Click(*design); }, {things.Fifo(), picture.path});
        EXPECT_FALSE(saved);
        EXPECT_TRUE(testsupport::NotFiles::Unchanged(picture));
        EXPECT_FALSE(QFile::exists(Tracks() + "Elm.trk"));
    }
}

// A design whose piece picture is a FIFO or a device is refused at once, naming the picture, and the design in
// the designer stays as it was.
TEST_F(TrackFileTest, ADesignWhosePiecePictureIsNotAFileIsRefusedAtOnce)
{
    Make("SF", 2, 6, 6, kTypeStartFinish);
    Make("A", 2, 4, 4);
    Place({"SF", "A"});
    WriteDesignFile(*design, Tracks() + "Oak.tdf");
    const testsupport::NotFiles things("A.gif");
    for (const auto& thing : things.All()) {
        SCOPED_TRACE(thing.what);
        const testsupport::NotAFile picture = things.Put(thing, g_AppFolder + "Track Pieces/A.gif");
        testsupport::Script().AnswerMsgBox(platform::vbOK, "A.gif");
        bool loaded = true;
        testsupport::FinishesPromptly([&] { loaded = LoadDesignFile(*design, Tracks() + "Oak.tdf"); },
                                      {things.Fifo(), picture.path});
        EXPECT_FALSE(loaded);
        EXPECT_EQ(design->m_PieceCount, 2);
        EXPECT_TRUE(testsupport::NotFiles::Unchanged(picture));
    }
}

// Tresca's readers held to their bounds from both sides: the largest design, plotting file and picture Tresca
// writes are read, one byte past each bound is refused.
TEST_F(TrackFileTest, FilesAreHeldToTheirBoundsFromBothSides)
{
    // The design: the longest texts of letters of three bytes, and the most pieces a track takes (pieces of one
    // row each), each named by a path as long as the system takes below the program folder.
    QString deep;
    const auto used = [&] { return (g_AppFolder + "Blue Track Pieces/" + deep).toUtf8().size(); };
    while (used() + 251 + QString("SF.tpi").size() < platform::kMaxPathBytes - 1)
        deep += QString(250, 'd') + "/";
    for (const QString folder : {"Track Pieces/", "Blue Track Pieces/"})
        ASSERT_TRUE(QDir().mkpath(g_AppFolder + folder + deep));
    const QString tail(platform::kMaxPathBytes - 1 - used() - QString("SF.tpi").size(), 't');
    Make(deep + tail + "SF", 2, 1, 1, kTypeStartFinish);
    Make(deep + tail + "A", 2, 1, 1);
    Place({deep + tail + "SF"});
    for (int i = 2; i <= kMaxShownPieces; ++i)
        Place({deep + tail + "A"});
    ASSERT_EQ(design->m_PieceCount, kMaxShownPieces);
    design->m_TrackName = design->m_TrackCity = design->m_TrackCountry = design->m_TrackShortName =
        QString(platform::kMaxTypedTextLength, QChar(0x20AC));
    WriteDesignFile(*design, Tracks() + "Largest.tdf");
    const auto readsDesign = [&](const QString& path) { return LoadDesignFile(*design, path); };

    // The plotting file of the most lanes and rows, each value as long as the plotter writes it.
    PiecePlot plot(kPlotTrackRows);
    plot.m_EntryAngle = plot.m_ExitAngle = 8;
    plot.m_PieceType = -32768;
    plot.m_EntryLanes = plot.m_ExitLanes = plot.m_PlotMaxLanes = kPlotMaxLanes;
    plot.m_EntryCenterX = plot.m_EntryCenterY = plot.m_ExitCenterX = plot.m_ExitCenterY = -19999.0 - 1.0 / 3;
    plot.m_PlotMaxRows = kPlotTrackRows;
    plot.m_PlotSpeedRows = 32767;
    for (int lane = 1; lane <= kPlotMaxLanes; ++lane)
        for (int row = 1; row <= kPlotTrackRows; ++row)
            plot.Space(lane, row) = PlotSpace{-19999.0 - 1.0 / 3, -19999.0 - 2.0 / 3, -32768, -32768, false, -32768,
                                              -32768};
    plot.m_GroupCount = kPlotMaxGroups;
    for (int g = 1; g <= kPlotMaxGroups; ++g) {
        plot.m_GroupPairCount[g] = kPlotMaxPairs;
        for (int p = 1; p <= kPlotMaxPairs; ++p)
            plot.m_GroupPair[g][p] = {0, kPlotMaxLanes, kPlotTrackRows};
    }
    WritePieceFile(g_AppFolder + "Largest.tpi", plot);
    const auto readsPiece = [](const QString& path) {
        try {
            PiecePlot read(kPlotTrackRows);
            LoadPieceFile(path, read);
            return read.m_PlotMaxRows == kPlotTrackRows;
        } catch (const platform::FileError&) {
            return false;
        }
    };

    // The picture of a track over the whole of the largest area, as a track is saved.
    TrackDesign area;
    area.SetTrackArea(static_cast<int>(kTrackAreas.size()) - 1);
    ASSERT_TRUE(area.RenderTrackPicture().save(g_AppFolder + "Largest.bmp", "BMP"));
    const auto readsPicture = [](const QString& path) { return !platform::ReadPicture(path).isNull(); };

    testsupport::ExpectHeldToTheirBounds({
        // Its last lines name its pieces, texts before which any number of blanks is read.
        {"the design", kMaxDesignFileBytes, Tracks() + "Largest.tdf", readsDesign, 8, true, "Largest.tdf.padded",
         platform::kMaxPathBytes},
        {"the plotting file", kMaxPieceFileBytes, g_AppFolder + "Largest.tpi", readsPiece},
        {"the picture", platform::kMaxPictureFileBytes, g_AppFolder + "Largest.bmp", readsPicture, 8, false},
    });
}
