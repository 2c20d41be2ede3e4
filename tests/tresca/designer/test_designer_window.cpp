#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <array>
#include <map>

#include "platform/FramePlacement.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/GifWriter.h"
#include "platform/VbNum.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"
#include "tresca/designer/DesignSurface.h"
#include "tresca/designer/TrescaApp.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/designer/frmFullTrackView.h"
#include "tresca/designer/frmMain.h"
#include "tresca/plotter/modPiecePlot.h"
#include "tresca/trackfiles/ReadTrack.h"
#include "tresca/trackfiles/modTrackDesignFile.h"

using namespace tresca;

// Pixel positions read as numbers in a failure.
static void PrintTo(const QPointF& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.width() << "x" << r.height() << " at (" << r.x() << ", " << r.y() << ")";
}

namespace {

const QString kBuildPieces = QString(VT_PROGRAM_DIR) + "/Track Pieces";

// The designer window on a program folder of its own, holding a copy of the build's pieces.
class DesignerWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetTrescaGlobals();
        g_AppFolder = dir.path() + "/";
        QDir().mkpath(g_AppFolder + "Tracks");
        CopyPieces();
    }
    // The build's pieces are only read: a link spares copying hundreds of files for every test.
    virtual void CopyPieces() { ASSERT_TRUE(QFile::link(kBuildPieces, g_AppFolder + "Track Pieces")); }
    void Open()
    {
        w = &platform::Form<frmMain>();
        w->show();
    }
    void TearDown() override
    {
        if (platform::IsLoaded<frmMain>())
            platform::Unload<frmMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTreeWidgetItem* Node(const QString& text) const
    {
        const auto found = w->TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Opens the node's category and clicks the node as a person would.
    void Choose(const QString& text)
    {
        QTreeWidgetItem* node = Node(text);
        ASSERT_NE(node, nullptr) << text.toStdString() << " is not offered";
        if (node->parent())
            node->parent()->setExpanded(true);
        w->TreeView1->scrollToItem(node);
        QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {}, w->TreeView1->visualItemRect(node).center());
    }
    void Insert(const QString& text)
    {
        Choose(text);
        ASSERT_TRUE(w->cmdInsert->isVisible()) << text.toStdString();
        QTest::mouseClick(w->cmdInsert, Qt::LeftButton);
    }
    // Inserts again the straight that stays chosen after a straight.
    void Again(int times)
    {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(w->cmdInsert->isVisible());
            QTest::mouseClick(w->cmdInsert, Qt::LeftButton);
        }
    }
    // A closed rectangle: the start/finish line and a straight east, two south, four west, two north
    // and one east again, joined by right-hand 90 degree curves. The start/finish line may be down already.
    void BuildRectangle(bool startPlaced = false)
    {
        if (!startPlaced)
            Insert("SF_2_1_R");
        Insert("S_2_1_R");
        Insert("C90_2_1_R");
        Insert("S_2_3_R");
        Again(1);
        Insert("C90_2_3_R");
        Insert("S_2_5_R");
        Again(3);
        Insert("C90_2_5_R");
        Insert("S_2_7_R");
        Again(1);
        Insert("C90_2_7_R");
        Insert("S_2_1_R");
    }
    // The rectangle's pieces in a design file, with the first east straight ten pixels long: its ends
    // miss by 150 twips, well inside the window that offers Connect Ends. Written before the window opens.
    void WriteOpenRectangle(const QString& path)
    {
        TrackDesign d;
        for (const char* name : {"SF_2_1_R", "S_L_2_1_R", "C90_2_1_R", "S_2_3_R", "S_2_3_R", "C90_2_3_R", "S_2_5_R",
                                 "S_2_5_R", "S_2_5_R", "S_2_5_R", "C90_2_5_R", "S_2_7_R", "S_2_7_R", "C90_2_7_R",
                                 "S_2_1_R"})
            ASSERT_TRUE(d.InsertPieceFile(d.PieceFolder(0) + name + ".tpi")) << name;
        WriteDesignFile(d, path);
    }
    // The point of a surface-1 rectangle on a surface, in the surface's pixels.
    static QPoint On(const DesignSurface* surface, const QPointF& twips1)
    {
        return (twips1 / (15.0 * surface->Divisor())).toPoint();
    }

    QTemporaryDir dir;
    frmMain* w = nullptr;
};

QStringList Children(const QTreeWidgetItem* node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

}  // namespace

TEST_F(DesignerWindowTest, StartUpOffersOnlyStartFinishPiecesThenWhatJoinsTheCursor)
{
    Open();
    EXPECT_EQ(w->windowTitle(), "Velmora Track Builder");
    QTreeWidgetItem* root = w->TreeView1->topLevelItem(0);
    ASSERT_EQ(Children(root), QStringList{"Start/Finish Line"});
    for (const QString& piece : Children(root->child(0)))
        EXPECT_TRUE(piece.startsWith("SF_")) << piece.toStdString();
    EXPECT_FALSE(w->cmdInsert->isVisible());
    EXPECT_FALSE(w->cmdDeleteLast->isVisible());
    EXPECT_EQ(w->SSTab1->currentIndex(), 2);
    EXPECT_EQ(w->txtTrackShortName->text(), "ShrtNm");
    EXPECT_EQ(w->StatusPanel[2]->text(), " ");
    EXPECT_TRUE(w->optTrackArea[1]->isChecked());

    Choose("SF_2_1_R");
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);  // the tree shows the track being started
    EXPECT_EQ(g_CursorX1, 20000);
    EXPECT_TRUE(w->Design().m_OutlineVisible);
    EXPECT_EQ(w->Design().m_PieceCount, 0);
    QTest::mouseClick(w->cmdInsert, Qt::LeftButton);

    root = w->TreeView1->topLevelItem(0);
    EXPECT_EQ(Children(root), (QStringList{"Straights - 2 Lane", "Straights - 3 Lane", "Straights - Lane Transitions",
                                           "45 Degree Curves", "90 Degree Curves", "135 Degree Curves",
                                           "180 Degree Curves", "Chicanes"}));
    EXPECT_EQ(root->child(1)->childCount(), 0);  // no 3-lane straight joins 2 lanes
    int offered = 0;
    for (int c = 0; c < root->childCount(); ++c) {
        for (const QString& piece : Children(root->child(c))) {
            ++offered;
            const auto& entries = w->Catalogue().entries;
            const auto e = std::find_if(entries.begin(), entries.end(),
                                        [&](const CatalogEntry& x) { return x.file == piece + ".tpi"; });
            ASSERT_NE(e, entries.end());
            EXPECT_EQ(e->entryAngle, 1) << piece.toStdString();
            EXPECT_EQ(e->entryLanes, 2) << piece.toStdString();
            EXPECT_FALSE(piece.startsWith("S_L") || piece.startsWith("S_S3_") || piece.startsWith("SF_"));
        }
    }
    EXPECT_GT(offered, 5);
    EXPECT_TRUE(w->cmdDeleteLast->isVisible());
    EXPECT_FALSE(w->cmdInsert->isVisible());  // one piece placed: a new piece must be chosen
}

TEST_F(DesignerWindowTest, ARectangleClosesAndConnectEndsKeepsIt)
{
    Open();
    BuildRectangle();
    const TrackDesign& d = w->Design();
    ASSERT_EQ(d.m_PieceCount, 15);
    EXPECT_EQ(g_CursorX1, g_FirstEntryX);
    EXPECT_EQ(g_CursorY1, g_FirstEntryY);
    ASSERT_TRUE(w->cmdAlignEnds->isVisible());
    const auto names = d.m_PieceName;
    QTest::mouseClick(w->cmdAlignEnds, Qt::LeftButton);
    EXPECT_EQ(d.m_PieceName, names);  // nothing to close
    EXPECT_EQ(d.m_PieceCount, 15);
    EXPECT_TRUE(w->cmdAlignEnds->isVisible());

    // Deleting the last straight leaves the cursor outside the window: no Connect Ends.
    QTest::mouseClick(w->cmdDeleteLast, Qt::LeftButton);
    EXPECT_FALSE(w->cmdAlignEnds->isVisible());
    EXPECT_EQ(d.m_PieceCount, 14);
}

// What a person sees of the insert controls after Delete Last.
struct AfterDelete {
    bool insert, deleteLast, connectEnds, preview;
    QStringList categories;
    bool operator==(const AfterDelete&) const = default;
};

// Delete Last takes the preview away with the piece: "Insert Track Piece" goes too, whether the last piece
// was inserted by a click or replayed by Connect Ends, and a piece is chosen again from the tree.
TEST_F(DesignerWindowTest, DeleteLastAfterARebuildLeavesTheWindowOfDeleteLastAfterAnInsert)
{
    const QString open = g_AppFolder + "Tracks/Open Rectangle.tdf";
    WriteOpenRectangle(open);
    Open();
    const TrackDesign& d = w->Design();
    auto seen = [&] {
        return AfterDelete{w->cmdInsert->isVisible(), w->cmdDeleteLast->isVisible(), w->cmdAlignEnds->isVisible(),
                           d.m_OutlineVisible || d.m_PieceImage[static_cast<size_t>(d.m_PieceCount) + 1].visible,
                           Children(w->TreeView1->topLevelItem(0))};
    };

    BuildRectangle();
    QTest::mouseClick(w->cmdDeleteLast, Qt::LeftButton);
    const AfterDelete byHand = seen();
    EXPECT_FALSE(byHand.insert);
    EXPECT_TRUE(byHand.deleteLast);
    EXPECT_FALSE(byHand.preview);

    testsupport::Script().AnswerFileDialog(open);
    w->mnuLoadTDF->trigger();
    ASSERT_EQ(d.m_PieceCount, 15);
    ASSERT_TRUE(w->cmdAlignEnds->isVisible());
    QTest::mouseClick(w->cmdAlignEnds, Qt::LeftButton);
    ASSERT_EQ(d.m_PieceName[7], "S_L3_2_5_R.tpi");  // the gap was closed by a rebuild
    QTest::mouseClick(w->cmdDeleteLast, Qt::LeftButton);
    const AfterDelete afterRebuild = seen();
    EXPECT_FALSE(afterRebuild.insert);  // it would append the last replayed piece, chosen by nobody
    EXPECT_EQ(afterRebuild, byHand);
    EXPECT_EQ(d.m_PieceCount, 14);

    // Choosing the straight again offers it where the deleted one began.
    Insert("S_2_1_R");
    EXPECT_EQ(d.m_PieceCount, 15);
    EXPECT_TRUE(w->cmdAlignEnds->isVisible());
}

// Restore Down brings the designer back to the work area with its frame inside it, title bar and all.
TEST_F(DesignerWindowTest, RestoredItLiesWhollyInTheWorkArea)
{
    w = &platform::Form<frmMain>();
    ShowDesigner(*w);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->isMaximized());
    w->showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(!platform::FramePlacementOwed(*w), 20000);
    ASSERT_NE(w->frameGeometry(), w->geometry()) << "the platform draws no frame";
    // The test screen is narrower than the designer's least width: the frame starts at the area's left.
    const QRect area = w->screen()->availableGeometry();
    EXPECT_EQ(w->frameGeometry().topLeft(), area.topLeft());
    EXPECT_EQ(w->frameGeometry().height(), area.height());
    if (w->minimumWidth() + w->frameGeometry().width() - w->width() <= area.width()) {
        EXPECT_EQ(w->frameGeometry(), area);
    }
}

// The three buttons keep their places whichever of them show: the second click of a double-click on
// "Insert Track Piece" finds no other button under the pointer, and "Connect Ends" appearing moves nothing.
TEST_F(DesignerWindowTest, TheButtonsKeepTheirPlacesWhicheverOfThemShow)
{
    Open();
    w->showMaximized();  // as the program shows it
    const std::array<QPushButton*, 3> buttons = {w->cmdInsert, w->cmdDeleteLast, w->cmdAlignEnds};
    std::map<QPushButton*, QRect> place;  // where each button was first seen, in the window
    auto look = [&](const char* when) {
        QCoreApplication::processEvents();
        testsupport::TourShot(QString("buttons ") + when, w);
        for (QPushButton* b : buttons) {
            if (!b->isVisible())
                continue;
            const QRect at(b->mapTo(w, QPoint(0, 0)), b->size());
            const auto [seen, first] = place.emplace(b, at);
            EXPECT_EQ(seen->second, at) << b->text().toStdString() << " moved " << when;
        }
    };
    // A person's double-click: each click goes to whatever lies under the pointer by then.
    auto doubleClick = [&](QPoint at) {
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::processEvents();
            QWidget* under = w->childAt(at);
            ASSERT_NE(under, nullptr);
            QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(w, at));
        }
    };

    look("at start-up");
    Choose("SF_2_1_R");
    look("with the start/finish line chosen");
    ASSERT_EQ(place.count(w->cmdInsert), 1u);
    doubleClick(place[w->cmdInsert].center());
    ASSERT_EQ(w->Design().m_PieceCount, 1);  // inserted once, not deleted again
    look("once the first piece is down");
    Insert("S_2_1_R");
    look("with a straight that stays chosen");
    QTest::mouseClick(w->cmdDeleteLast, Qt::LeftButton);
    look("after Delete Last");
    BuildRectangle(true);
    ASSERT_TRUE(w->cmdAlignEnds->isVisible());
    look("with the loop closed");
    QTest::mouseClick(w->cmdAlignEnds, Qt::LeftButton);
    look("after Connect Ends");
    QTest::mouseClick(w->cmdDeleteLast, Qt::LeftButton);
    look("after Delete Last of the closing straight");

    ASSERT_EQ(place.size(), buttons.size());
    for (QPushButton* a : buttons)
        for (QPushButton* b : buttons)
            EXPECT_TRUE(a == b || !place[a].intersects(place[b]))
                << a->text().toStdString() << " lies on " << b->text().toStdString();
}

// A person at the keyboard presses Space on "Insert Track Piece" and again: once the button has gone with the piece
// inserted, the second press must not reach "Delete Last" and take that piece away again. The keys go on to the
// pieces, where the next is chosen.
TEST_F(DesignerWindowTest, KeysPressedOnInsertAfterItHidesDeleteNothing)
{
    Open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const auto pressSpace = [] {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Space);
    };
    Choose("SF_2_1_R");
    ASSERT_EQ(QApplication::focusWidget(), w->cmdInsert);
    pressSpace();
    ASSERT_EQ(w->Design().m_PieceCount, 1);
    ASSERT_FALSE(w->cmdInsert->isVisible());
    pressSpace();
    EXPECT_EQ(w->Design().m_PieceCount, 1) << "the piece just inserted was deleted";
    EXPECT_EQ(QApplication::focusWidget(), w->TreeView1);
    // The same after a curve, which is chosen afresh each time.
    Choose("C90_2_1_R");
    ASSERT_EQ(QApplication::focusWidget(), w->cmdInsert);
    pressSpace();
    ASSERT_EQ(w->Design().m_PieceCount, 2);
    ASSERT_FALSE(w->cmdInsert->isVisible());
    pressSpace();
    EXPECT_EQ(w->Design().m_PieceCount, 2) << "the curve just inserted was deleted";
    testsupport::TourShot("the keyboard on the pieces after two presses of Space on Insert", w);
}

// A load or a rebuild replays pieces nobody has just chosen: a piece is chosen again afterwards, as after
// Delete Last, instead of "Insert Track Piece" appending the last replayed straight over the start line.
TEST_F(DesignerWindowTest, AfterALoadOrARebuildAPieceIsChosenAgain)
{
    ASSERT_TRUE(QFile::link(QString(VT_PROGRAM_DIR) + "/Blue Track Pieces", g_AppFolder + "Blue Track Pieces"));
    Open();
    const TrackDesign& d = w->Design();
    auto pieceOffered = [&] {
        return w->cmdInsert->isVisible() || d.m_OutlineVisible ||
               d.m_PieceImage[static_cast<size_t>(d.m_PieceCount) + 1].visible;
    };

    testsupport::Script().AnswerFileDialog(QString(VT_PROGRAM_DIR) + "/Tracks/Vennstadt Ring.tdf");
    w->mnuLoadTDF->trigger();
    ASSERT_EQ(d.m_TotalRows, 124);
    ASSERT_EQ(d.m_PlacedPieceType[d.m_PieceCount], kTypeStraight);
    EXPECT_FALSE(pieceOffered()) << "after a load";
    w->Design().SelectPiece(2);
    w->StretchInsert("S_", "_R.tpi");
    ASSERT_EQ(d.m_TotalRows, 128);
    EXPECT_FALSE(pieceOffered()) << "after a stretch rebuilt the track";

    // A straight inserted by hand stays chosen, until Connect Ends rebuilds the track.
    w->mnuDesignClearTrack->trigger();
    BuildRectangle();
    ASSERT_TRUE(pieceOffered());
    QTest::mouseClick(w->cmdAlignEnds, Qt::LeftButton);
    EXPECT_FALSE(pieceOffered()) << "after Connect Ends";
    EXPECT_EQ(d.m_TotalRows, 80);
    EXPECT_TRUE(w->cmdDeleteLast->isVisible());
    Insert("S_2_1_R");
    EXPECT_EQ(d.m_PieceCount, 16);
}

// A piece folder without the long straight Connect Ends needs for the open rectangle, and a blue folder that holds
// only the start/finish line: a rebuild that would need the missing pieces fails and the design stays as it was.
class MissingPiecesTest : public DesignerWindowTest {
    void CopyPieces() override
    {
        for (const QString folder : {"Track Pieces", "Blue Track Pieces"})
            QDir().mkpath(g_AppFolder + folder);
        for (const QFileInfo& piece : QDir(kBuildPieces).entryInfoList(QDir::Files)) {
            if (!piece.fileName().startsWith("S_L3_2_5_R.")) {
                ASSERT_TRUE(QFile::link(piece.absoluteFilePath(), g_AppFolder + "Track Pieces/" + piece.fileName()));
            }
        }
        const QString blue = QString(VT_PROGRAM_DIR) + "/Blue Track Pieces/";
        for (const char* ext : {".tpi", ".gif"})
            ASSERT_TRUE(QFile::link(blue + "SF_2_1_R" + ext, g_AppFolder + "Blue Track Pieces/SF_2_1_R" + ext));
    }
};

// After a failed rebuild no piece is offered either: the design is the loaded one again, whose last straight
// nobody chose, and "Insert Track Piece" would append it over the start line.
TEST_F(MissingPiecesTest, AfterAFailedRebuildAPieceIsChosenAgain)
{
    const QString open = g_AppFolder + "Tracks/Open Rectangle.tdf";
    WriteOpenRectangle(open);
    Open();
    const TrackDesign& d = w->Design();
    auto pieceOffered = [&] {
        return w->cmdInsert->isVisible() || d.m_OutlineVisible ||
               d.m_PieceImage[static_cast<size_t>(d.m_PieceCount) + 1].visible;
    };
    testsupport::Script().AnswerFileDialog(open);
    w->mnuLoadTDF->trigger();
    ASSERT_EQ(d.m_PieceCount, 15);
    ASSERT_FALSE(pieceOffered());
    const auto names = d.m_PieceName;

    ASSERT_TRUE(w->cmdAlignEnds->isVisible());
    testsupport::Script().AnswerMsgBox(platform::vbOK, "S_L3_2_5_R.tpi '  is missing or corrupt.");
    QTest::mouseClick(w->cmdAlignEnds, Qt::LeftButton);
    EXPECT_EQ(testsupport::Script().messages.size(), 1u);
    EXPECT_EQ(d.m_PieceName, names);
    EXPECT_FALSE(pieceOffered()) << "after Connect Ends failed";

    testsupport::Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt.");
    QTest::mouseClick(w->optKerb[1], Qt::LeftButton);
    EXPECT_EQ(g_KerbColor, 0);
    EXPECT_TRUE(w->optKerb[0]->isChecked());
    EXPECT_EQ(d.m_PieceName, names);
    EXPECT_FALSE(pieceOffered()) << "after the blue kerbs failed";
    EXPECT_EQ(d.m_PieceCount, 15);
    testsupport::TourShot("the designer after Connect Ends and the blue kerbs failed", w);

    Insert("S_2_1_R");  // chosen again, it goes in as after a load
    EXPECT_EQ(d.m_PieceCount, 16);
}

TEST_F(DesignerWindowTest, ScrollRangesFollowTheTrackArea)
{
    Open();
    EXPECT_EQ(w->HScroll1->maximum(), 14712);
    EXPECT_EQ(w->VScroll1->minimum(), -10612);
    EXPECT_EQ(w->HScroll2->maximum(), 4712);
    EXPECT_EQ(w->VScroll2->maximum(), 3112);
    QTest::mouseClick(w->optTrackArea[3], Qt::LeftButton);
    EXPECT_EQ(w->HScroll1->minimum(), -32212);
    EXPECT_EQ(w->VScroll2->maximum(), 8738);
    EXPECT_EQ(w->Picture2->width(), 5000);

    // The newest piece comes to the middle of the viewport.
    QTest::mouseClick(w->optTrackArea[1], Qt::LeftButton);
    Insert("SF_2_1_R");
    const QRectF first = w->Design().m_PieceImage[1].rect;
    EXPECT_EQ(w->HScroll1->value(), qRound(first.left()) - 20000);
    EXPECT_EQ(w->Picture2->x(), qRound(-(14712.5 + w->HScroll1->value()) / 15));
}

// The first piece goes down where its preview was drawn: the view does not move under it on either
// surface. Later pieces are still followed, the newest piece's corner brought to the middle of the view.
TEST_F(DesignerWindowTest, TheFirstPieceLandsWhereItsPreviewWasDrawn)
{
    Open();
    const TrackDesign& d = w->Design();
    // Where a piece image is drawn inside its viewport, in pixels.
    auto drawnAt = [&](const DesignSurface* s, int slot) {
        return QPointF(s->pos()) + d.m_PieceImage[static_cast<size_t>(slot)].rect.topLeft() / (15.0 * s->Divisor());
    };
    Choose("SF_2_1_R");
    ASSERT_TRUE(d.m_PieceImage[1].visible);
    const QPointF preview2 = drawnAt(w->Picture4, 1);
    const QPointF preview1 = drawnAt(w->Picture2, 1);
    QTest::mouseClick(w->cmdInsert, Qt::LeftButton);
    ASSERT_EQ(d.m_PieceCount, 1);
    EXPECT_EQ(drawnAt(w->Picture4, 1), preview2);
    EXPECT_EQ(drawnAt(w->Picture2, 1), preview1);

    // A later piece's preview leaves the view alone; its insert brings the piece's corner to the middle.
    Choose("C90_2_1_R");
    EXPECT_EQ(drawnAt(w->Picture4, 1), preview2);
    QTest::mouseClick(w->cmdInsert, Qt::LeftButton);
    const QRectF second = d.m_PieceImage[2].rect;
    EXPECT_EQ(w->HScroll2->value(), platform::CLng(second.left() / 2) - 10000);
    EXPECT_EQ(w->VScroll2->value(), platform::CLng(second.top() / 2) - 7500);
    EXPECT_EQ(w->HScroll1->value(), platform::CLng(second.left()) - 20000);
    EXPECT_EQ(w->VScroll1->value(), platform::CLng(second.top()) - 15000);
}

// The information box reads in the full track view whatever the area: shrunk with the drawing its words
// would be a few pixels high. It lies where it lies on the drawing, kept inside the picture.
TEST_F(DesignerWindowTest, TheFullTrackViewShowsTheInformationBoxAtASizeThatReads)
{
    Open();
    struct Case {
        int area;
        bool farCorner;  // the box placed at the drawing's bottom right, where a larger box runs past the edge
    };
    for (const Case& c : {Case{0, false}, Case{3, false}, Case{3, true}}) {
        QTest::mouseClick(w->optTrackArea[c.area], Qt::LeftButton);
        TrackDesign& d = w->Design();
        d.m_TrackInfo.visible = true;
        d.m_TrackInfo.rect.moveTo(c.farCorner ? QPointF(d.m_DrawingWidth - 5505, d.m_DrawingHeight - 1935)
                                              : QPointF(0, 0));
        testsupport::Script().ScriptModal("frmFullTrackView", [&](QDialog& dialog) {
            auto& view = static_cast<frmFullTrackView&>(dialog);
            testsupport::TourShot(QString("full track view area %1 %2").arg(c.area).arg(c.farCorner), &view);
            const auto* info = view.findChild<QLabel*>("imgTrackInfo");
            ASSERT_NE(info, nullptr);
            EXPECT_TRUE(info->isVisibleTo(&view)) << c.area;
            // At least 0.7 of its 129 pixels on the drawing: its smallest words about 8 pixels high.
            EXPECT_GE(info->height(), 90) << c.area;
            EXPECT_TRUE(view.imgZoomOut->contentsRect().contains(info->geometry())) << c.area << c.farCorner;
            if (!c.farCorner) {
                EXPECT_LE(info->geometry().topLeft().manhattanLength(), 4) << c.area;
            }
            dialog.accept();
        });
        w->mnuDesignPreviewTrack->trigger();
    }
}

TEST_F(DesignerWindowTest, LeavingAnIncompleteDescriptionIsRefusedOnce)
{
    Open();
    w->txtTrackCity->setText(" ");
    testsupport::Script().AnswerMsgBox(platform::vbOK, "Track Description information is incomplete.");
    w->SSTab1->setCurrentIndex(0);
    EXPECT_EQ(w->SSTab1->currentIndex(), 2);
    EXPECT_EQ(testsupport::Script().messages.size(), 1u);

    w->txtTrackShortName->setText("LONGNAME");
    w->txtTrackShortName_LostFocus();
    EXPECT_EQ(w->txtTrackShortName->text(), "LONGNA");
}

TEST_F(DesignerWindowTest, PodiumAndSinglePieceFollowTheMouse)
{
    Open();
    w->SSTab1->setCurrentIndex(0);
    TrackDesign& d = w->Design();
    // A left press on an empty spot of the half-scale surface puts the podium's corner there.
    QTest::mousePress(w->Picture4, Qt::LeftButton, {}, QPoint(100, 80));
    EXPECT_TRUE(d.m_PodiumPlaced);
    EXPECT_EQ(d.m_Podium.rect.topLeft(), QPointF(2 * 1500, 2 * 1200));
    QTest::mouseRelease(w->Picture4, Qt::LeftButton, {}, QPoint(100, 80));
    // A right press on it takes it away.
    const QPoint onPodium = On(w->Picture4, d.m_Podium.rect.center());
    QTest::mousePress(w->Picture4, Qt::RightButton, {}, onPodium);
    QTest::mouseRelease(w->Picture4, Qt::RightButton, {}, onPodium);
    EXPECT_FALSE(d.m_PodiumPlaced);
    EXPECT_FALSE(d.m_Podium.visible);

    // The single piece is dragged on surface 2 and dropped: the start point becomes its entry.
    Insert("SF_2_1_R");
    w->SSTab1->setCurrentIndex(0);
    const QPoint grab = On(w->Picture4, d.m_PieceImage[1].rect.center());
    QTest::mousePress(w->Picture4, Qt::LeftButton, {}, grab);
    QMouseEvent move(QEvent::MouseMove, grab + QPoint(40, 30), w->Picture4->mapToGlobal(grab + QPoint(40, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->Picture4, &move);
    QTest::mouseRelease(w->Picture4, Qt::LeftButton, {}, grab + QPoint(40, 30));
    const QPointF moved = d.m_PieceImage[1].rect.topLeft();
    EXPECT_NEAR(moved.x() - d.m_PiecePos[1][1], 0, 1e-9);
    EXPECT_EQ(g_StartX, moved.x() + 15 * d.m_PieceHeader[1].entryX);
    EXPECT_EQ(g_StartY, qRound(moved.y() + 15 * d.m_PieceHeader[1].entryY));
    EXPECT_EQ(g_CursorX1, moved.x() + 15 * d.m_PieceHeader[1].exitX);
    EXPECT_EQ(g_CursorX2, g_CursorX1 / 2);
    EXPECT_NE(moved.x(), 20000 - 15 * d.m_PieceHeader[1].entryX);
}

TEST_F(DesignerWindowTest, RightClickChoosesAPieceForTheStretchCommands)
{
    Open();
    Insert("SF_2_1_R");
    Insert("S_2_1_R");
    Insert("C90_2_1_R");
    TrackDesign& d = w->Design();
    w->SSTab1->setCurrentIndex(1);
    auto rightClick = [&](int piece) {
        const QPoint at = On(w->Picture2, d.m_PieceImage[static_cast<size_t>(piece)].rect.center());
        QTest::mousePress(w->Picture2, Qt::RightButton, {}, at);
        QTest::mouseRelease(w->Picture2, Qt::RightButton, {}, at);
    };
    rightClick(3);
    EXPECT_EQ(g_StretchPieceIndex, 3);
    EXPECT_FALSE(w->mnuStretchDelete->isVisible());
    rightClick(2);
    EXPECT_EQ(g_StretchPieceIndex, 2);
    EXPECT_TRUE(d.m_StretchMarkerVisible);
    EXPECT_TRUE(w->mnuStretchDelete->isVisible());

    // A standard straight in front of the straight: everything after it moves on by one straight.
    const double curveLeft = d.m_PiecePos[3][1];
    const double step = d.m_PiecePos[3][1] - d.m_PiecePos[2][1];
    w->StretchInsert("S_", "_R.tpi");
    EXPECT_EQ(d.m_PieceCount, 4);
    EXPECT_EQ(d.m_PieceName[2], "S_2_1_R.tpi");
    EXPECT_EQ(d.m_PiecePos[4][1], curveLeft + step);
    EXPECT_FALSE(d.m_StretchMarkerVisible);
    rightClick(2);
    w->mnuStretchDelete->trigger();
    EXPECT_EQ(d.m_PieceCount, 3);
    EXPECT_EQ(d.m_PiecePos[3][1], curveLeft);
}

TEST_F(DesignerWindowTest, ATrackDesignedByClicksIsSavedLoadedAndReadsAsTheGameReadsIt)
{
    Open();
    BuildRectangle();
    QTest::mouseClick(w->cmdAlignEnds, Qt::LeftButton);
    w->SSTab1->setCurrentIndex(2);
    for (auto [box, text] : {std::pair{w->txtTrackName, "Kestrel Loop"}, {w->txtTrackCity, "Kestrel"},
                             {w->txtTrackCountry, "Wales"}, {w->txtTrackShortName, "KESTRL"}}) {
        box->clear();
        QTest::keyClicks(box, text);
    }
    w->cmbTop->setCurrentIndex(5);   // "240(5)"
    w->cmbWear->setCurrentIndex(0);  // "3(-1)"
    w->SSTab1->setCurrentIndex(0);
    // The podium goes down beside the track.
    QTest::mousePress(w->Picture4, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(w->Picture4, Qt::LeftButton, {}, QPoint(20, 20));

    const QString track = g_AppFolder + "Tracks/Kestrel Loop.trk";
    testsupport::Script().AnswerFileDialog(g_AppFolder + "Tracks/Kestrel Loop");
    w->mnuSaveTRK->trigger();
    ASSERT_TRUE(QFile::exists(track));
    EXPECT_TRUE(QFile::exists(g_AppFolder + "Tracks/Kestrel Loop.tdf"));
    EXPECT_TRUE(QFile::exists(g_AppFolder + "Tracks/Kestrel Loop.gif"));
    EXPECT_EQ(w->Design().m_PieceCount, 15);  // the designer is back as before the save

    // What the game's track loader demands of the file.
    const ReadTrack t(track);
    EXPECT_EQ(t.texts[0], "Kestrel Loop");
    EXPECT_EQ(t.texts[3], "KESTRL");
    EXPECT_EQ(t.setup[3], 240);
    EXPECT_EQ(t.setup[4], 3);
    EXPECT_EQ(t.lanes, 2);
    EXPECT_EQ(t.rows, 80);
    EXPECT_GT(t.speedRows, 0);
    EXPECT_DOUBLE_EQ(t.miles, std::round(t.speedRows / 40.0 * 100) / 100);
    EXPECT_EQ(t.pitEntry, t.rows - 4);
    EXPECT_TRUE(t.endsAfterPit);
    EXPECT_LE(t.groups.size(), 30u);
    for (const auto& group : t.groups) {
        EXPECT_LE(group.size(), 15u);
        for (const auto& [lane, space] : group) {
            EXPECT_TRUE(lane >= 1 && lane <= t.lanes);
            EXPECT_TRUE(space >= 1 && space <= t.rows);
        }
    }
    for (int lane = 1; lane <= t.lanes; ++lane) {
        EXPECT_FALSE(t.At(lane, 1).isNull);
        for (int s = 1; s <= t.rows; ++s) {
            const auto& space = t.At(lane, s);
            if (space.isNull)
                continue;
            EXPECT_GE(space.x, 0);
            EXPECT_GE(space.y, 0);
            EXPECT_GT(space.maxSpeed, 0);
        }
    }
    EXPECT_GE(t.podiumX, 0);

    // The design comes back with its pieces and its recommended set-up.
    w->cmbTop->setCurrentIndex(0);
    QTest::mouseClick(w->cmdDeleteLast, Qt::LeftButton);
    testsupport::Script().AnswerFileDialog(g_AppFolder + "Tracks/Kestrel Loop.tdf");
    w->mnuLoadTDF->trigger();
    EXPECT_EQ(w->Design().m_PieceCount, 15);
    EXPECT_EQ(w->cmbTop->currentText(), "240(5)");
    EXPECT_EQ(w->Design().m_DefTop, 240);
    EXPECT_EQ(w->txtTrackName->text(), "Kestrel Loop");
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_TRUE(w->Design().m_PodiumPlaced);
}

TEST_F(DesignerWindowTest, PreviewTrackShowsTheWholeDrawingWithItsBackground)
{
    Open();
    Insert("SF_2_1_R");
    QImage background(40, 30, QImage::Format_RGB32);
    background.fill(QColor(20, 160, 40));
    ASSERT_TRUE(background.save(g_AppFolder + "grass.bmp"));
    testsupport::Script().AnswerFileDialog(g_AppFolder + "grass.bmp");
    w->mnuLoadGif->trigger();
    EXPECT_TRUE(w->Design().m_Background.visible);
    EXPECT_EQ(g_BackgroundImagePath, g_AppFolder + "grass.bmp");

    bool shown = false;
    testsupport::Script().ScriptModal("frmFullTrackView", [&](QDialog& dialog) {
        shown = g_FullTrackViewOpen;
        auto& view = static_cast<frmFullTrackView&>(dialog);
        EXPECT_EQ(view.windowTitle(), "Full Track View");
        EXPECT_EQ(view.parentWidget(), w) << "opens over the designer";
        // A window of its own over the designer, not a picture drawn inside the designer's window.
        EXPECT_TRUE(view.isWindow());
        EXPECT_EQ(view.windowType(), Qt::Dialog);
        QTest::mouseClick(view.Command1, Qt::LeftButton);
    });
    w->mnuDesignPreviewTrack->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(g_FullTrackViewOpen);
    EXPECT_EQ(w->SSTab1->currentIndex(), 1);
    const QImage temp(g_AppFolder + "Temp.bmp");
    ASSERT_EQ(temp.size(), QSize(2667, 2000));
    EXPECT_EQ(temp.pixelColor(5, 5), QColor(20, 160, 40));

    w->mnuDesignClearTrackGif->trigger();
    w->SSTab1->setCurrentIndex(2);
    QTest::mouseClick(w->optTrackArea[2], Qt::LeftButton);
    EXPECT_FALSE(w->Design().m_Background.visible);
}

// A program folder whose catalogue holds one damaged plotting file and one piece without its picture.
class DamagedCatalogueTest : public DesignerWindowTest {
    void CopyPieces() override
    {
        const QString to = g_AppFolder + "Track Pieces/";
        QDir().mkpath(to);
        for (const char* name : {"SF_2_1_R", "S_2_1_R"})
            for (const char* ext : {".tpi", ".gif"})
                QFile::copy(kBuildPieces + "/" + name + ext, to + name + ext);
        QFile::copy(kBuildPieces + "/C90_2_1_R.tpi", to + "C90_2_1_R.tpi");  // no picture
        QFile bad(to + "SF_9_9_R.tpi");
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("one,two\r\n");
        bad.close();
        QFile::copy(kBuildPieces + "/SF_2_1_R.gif", to + "SF_9_9_R.gif");
    }
};

TEST_F(DamagedCatalogueTest, DamagedPiecesAreLeftOutAndReportedOnce)
{
    testsupport::Script().AnswerMsgBox(platform::vbOK, "SF_9_9_R.tpi");
    Open();
    ASSERT_EQ(testsupport::Script().messages.size(), 1u);
    EXPECT_TRUE(testsupport::Script().messages[0].prompt.contains("C90_2_1_R.tpi"));
    EXPECT_EQ(w->Catalogue().entries.size(), 2u);
    EXPECT_EQ(Children(w->TreeView1->topLevelItem(0)->child(0)), QStringList{"SF_2_1_R"});
}

// Two pieces of 8 and 12 rows with 7 and 11 speed rows, made for the test.
class SmallPiecesTest : public DesignerWindowTest {
    void CopyPieces() override
    {
        const QString to = g_AppFolder + "Track Pieces/";
        QDir().mkpath(to);
        const struct {
            const char* name;
            int type, rows, speedRows;
        } pieces[] = {{"SF_T", kTypeStartFinish, 8, 7}, {"S_T", kTypeStraight, 12, 11}};
        for (const auto& p : pieces) {
            PiecePlot plot(kPlotPieceRows);
            plot.m_EntryAngle = plot.m_ExitAngle = 1;
            plot.m_PieceType = p.type;
            plot.m_EntryLanes = plot.m_ExitLanes = plot.m_PlotMaxLanes = 2;
            plot.m_EntryCenterY = plot.m_ExitCenterY = 20;
            plot.m_ExitCenterX = 30 * p.rows;
            plot.m_PlotMaxRows = p.rows;
            plot.m_PlotSpeedRows = static_cast<int16_t>(p.speedRows);
            for (int lane = 1; lane <= 2; ++lane)
                for (int row = 1; row <= p.rows; ++row)
                    plot.Space(lane, row) = PlotSpace{15.0 + 30 * (row - 1), 10.0 + 20 * (lane - 1), 0, 999, false,
                                                      static_cast<double>(lane), 6};
            WritePieceFile(to + p.name + ".tpi", plot);
            QImage picture(30 * p.rows, 40, QImage::Format_RGB32);
            picture.fill(Qt::darkGray);
            ASSERT_TRUE(platform::WriteGif(picture, to + p.name + ".gif"));
        }
    }
};

TEST_F(SmallPiecesTest, InsertArithmeticShowsRowsAndMiles)
{
    Open();
    Insert("SF_T");
    Insert("S_T");
    EXPECT_EQ(w->txtTrackLength->text(), "20");
    EXPECT_EQ(w->txtSpeedLength->text(), "18");
    EXPECT_EQ(w->txtTrackDistance->text(), "0.45 miles");
    EXPECT_EQ(w->StatusPanel[2]->text(), "  Track Length = 20 spaces, 0.45 miles  ");
    EXPECT_EQ(w->txtMaxLanes->text(), "2");
    // The straight stays chosen and goes in again at the new cursor.
    ASSERT_TRUE(w->cmdInsert->isVisible());
    QTest::mouseClick(w->cmdInsert, Qt::LeftButton);
    EXPECT_EQ(w->txtTrackLength->text(), "32");
    QTest::mouseClick(w->cmdDeleteLast, Qt::LeftButton);
    EXPECT_EQ(w->txtTrackDistance->text(), "0.45 miles");
}

// Pictures of the designer at 1366 x 768 for a person to look at: written only when VT_SCREENSHOTS
// names a folder.
TEST_F(DesignerWindowTest, Screenshots)
{
    const QString out = qEnvironmentVariable("VT_SCREENSHOTS");
    if (out.isEmpty())
        GTEST_SKIP() << "set VT_SCREENSHOTS to a folder to write the pictures";
    QDir().mkpath(out);
    Open();
    w->setGeometry(0, 0, 1366, 768);
    testsupport::Script().AnswerFileDialog(QString(VT_PROGRAM_DIR) + "/Tracks/Ashcombe Park.tdf");
    w->mnuLoadTDF->trigger();
    ASSERT_GT(w->Design().m_PieceCount, 20);
    w->grab().save(out + "/designer-zoom-out.png");

    w->SSTab1->setCurrentIndex(1);
    QTest::mouseClick(w->cmdDeleteLast, Qt::LeftButton);
    const QTreeWidgetItem* root = w->TreeView1->topLevelItem(0);
    for (int c = 0; c < root->childCount(); ++c)
        if (root->child(c)->childCount() > 1) {
            Choose(root->child(c)->child(1)->text(0));
            break;
        }
    const int n = w->Design().m_PieceCount;
    w->Design().SelectPiece(n - 1);
    w->grab().save(out + "/designer-detail.png");

    w->SSTab1->setCurrentIndex(2);
    w->grab().save(out + "/designer-track-information.png");

    testsupport::Script().ScriptModal("frmFullTrackView", [&](QDialog& dialog) {
        dialog.grab().save(out + "/full-track-view.png");
        dialog.accept();
    });
    w->mnuDesignPreviewTrack->trigger();
}
