/*
 * Tests for the two plotter windows (frmPlot and frmPlotTrack, both driven through PlotterWindow)
 * and the full track view, run against a temporary program folder. Each test starts from reset
 * globals and plotter memory, with g_AppFolder pointing at the temporary folder, which holds the
 * 24 marker pictures; each test then adds its own pieces, either copied from the program folder or
 * written by hand. The tests call window handlers directly or send real key and mouse events. They
 * then read back the tree, the grid cells, the header combos and the piece files on disk. A
 * message box or modal dialog that a step is expected to raise is answered through Script() before
 * that step runs.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/designer/frmFullTrackView.h"
#include "tresca/plotter/OpenPlotters.h"
#include "tresca/plotter/frmPlot.h"
#include "tresca/plotter/frmPlotTrack.h"

using namespace tresca;
using testsupport::Script;

namespace {

// Sends only a press, with no release, through sendEvent, so the widget's handler has run by the
// time this returns.
void PressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &press);
}

// The button is passed both as the cause and as the held-buttons state, and the global position is
// mapped from the widget-local point.
void Press(QWidget* target, QPoint at, Qt::MouseButton button)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), target->mapToGlobal(QPointF(at)), button, button, {});
    QCoreApplication::sendEvent(target, &press);
}

// Absolute program folder with a trailing slash, so relative piece and picture names can be
// appended straight to it; every Copy reads from here.
const QString kProgram = QDir(VT_PROGRAM_DIR).absolutePath() + "/";

// A program folder with a few of the generated pieces (or none) and the marker pictures.
class PlotterTest : public testing::Test {
protected:
    // Globals and plotter memory are cleared before g_AppFolder is set, so no window state carries
    // over from an earlier test. The marker pictures 0.gif to 23.gif cover every angle the angle
    // combo wraps to.
    void SetUp() override
    {
        ResetTrescaGlobals();
        ForgetPlotterMemory();
        g_AppFolder = folder.Path();
        // Track Pieces is created even when a test copies no piece, so an empty catalogue still
        // has a folder to list.
        QDir().mkpath(folder.File("Track Pieces"));
        QDir().mkpath(folder.File("Cars"));
        for (int angle = 0; angle < 24; ++angle)
            Copy(QString("Cars/%1.gif").arg(angle));
    }
    // Also called by hand between rounds of the Escape test, so each round gets newly built
    // windows.
    void TearDown() override
    {
        platform::Unload<frmPlot>();
        platform::Unload<frmPlotTrack>();
    }
    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        // A missing or unopenable file reads as an empty array, so a comparison fails rather than
        // the read throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Copy(const QString& relative) const
    {
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(folder.File(relative));
        // ASSERT inside a void helper returns only from Copy; qPrintable names the file that
        // failed.
        ASSERT_TRUE(QFile::copy(kProgram + relative, folder.File(relative))) << qPrintable(relative);
    }
    // A piece is its .tpi data plus a .gif picture with the same base name.
    void CopyPiece(const QString& name) const
    {
        Copy("Track Pieces/" + name + ".tpi");
        Copy("Track Pieces/" + name + ".gif");
    }
    QString PieceFile(const QString& name) const { return folder.File("Track Pieces/" + name + ".tpi"); }

    // Matches across every tree level; returns the first hit or nullptr, so tests can check that a
    // piece was left out.
    static QTreeWidgetItem* Node(PlotterWindow& w, const QString& text)
    {
        const auto found = w.TreeView2->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Calls the click handler directly rather than sending a mouse event; a missing node fails the
    // test and skips the click.
    static void Choose(PlotterWindow& w, const QString& text)
    {
        QTreeWidgetItem* node = Node(w, text);
        ASSERT_NE(node, nullptr) << qPrintable(text);
        w.TreeView2_NodeClick(node);
    }
    // Reads nine columns as text. From the tests below: 0 is the lane, 1 the space, 2 and 3 X and
    // Y, 4 the apex flag, 5 the speed, 6 null, 7 the lane index and 8 the angle.
    static QStringList Row(PlotterWindow& w, int row)
    {
        QStringList cells;
        for (int c = 0; c < 9; ++c)
            cells << w.fgPlotInfo->TextMatrix(row, c);
        return cells;
    }
    // Each category under the root as "caption count", e.g. "90 Degree Curves 2"; this expects the
    // root at top-level index 0.
    static QStringList Categories(PlotterWindow& w)
    {
        QStringList list;
        QTreeWidgetItem* root = w.TreeView2->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            list << root->child(i)->text(0) + QString(" %1").arg(root->child(i)->childCount());
        return list;
    }

    // Temporary program folder; File() builds paths inside it.
    testsupport::TempProgramFolder folder;
};

}  // namespace

TEST_F(PlotterTest, TreeListsEveryCategoryWithStartFinishLast)
{
    for (const QString name : {"S_2_1_R", "S_S3_3_1_L", "C90_2_1_R", "SF_2_1_R", "LT_23_1_L", "CH_2_1_R"})
        CopyPiece(name);
    // The 225 degree curve and the four-lane straight are expected to be left out of the tree.
    folder.Write("Track Pieces/C225_2_1_R.tpi", "1,6,5,2,2\r\n0,0\r\n0,0\r\n");  // a 225 degree curve
    folder.Write("Track Pieces/S_4_1_R.tpi", "1,1,0,4,4\r\n0,0\r\n0,0\r\n");     // four lanes
    // Listed under its whole name, extension included.
    folder.Write("Track Pieces/X_2_1_R.TPI", "1,3,2,2,2\r\n0,0\r\n0,0\r\n");      // capital extension
    auto& w = platform::Form<frmPlotTrack>();

    EXPECT_EQ(w.windowTitle(), "Track Plotter");
    QTreeWidgetItem* root = w.TreeView2->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Track Pieces");
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(Categories(w), QStringList({"Straights - 2 Lane 1", "Straights - 3 Lane 1",
                                          "Straights - Lane Transitions 1", "45 Degree Curves 0",
                                          "90 Degree Curves 2", "135 Degree Curves 0", "180 Degree Curves 0",
                                          "Chicanes 1", "Start/Finish Line 1"}));
    // Keys carry the category's prefix and the catalogue position (the folder lists by name).
    const QStringList names = w.CatalogNames();
    EXPECT_EQ(Node(w, "S_S3_3_1_L")->data(0, Qt::UserRole).toString(), "S" + QString::number(names.indexOf("S_S3_3_1_L.tpi")));
    EXPECT_EQ(Node(w, "C90_2_1_R")->data(0, Qt::UserRole).toString(), "C90" + QString::number(names.indexOf("C90_2_1_R.tpi")));
    EXPECT_NE(Node(w, "X_2_1_R.TPI"), nullptr);
    EXPECT_EQ(Node(w, "C225_2_1_R"), nullptr);
    EXPECT_EQ(Node(w, "S_4_1_R"), nullptr);
}

// Even an empty folder yields all nine categories, each with zero pieces.
TEST_F(PlotterTest, EmptyFolderAndUnreadableCatalogueFiles)
{
    {
        auto& w = platform::Form<frmPlot>();
        EXPECT_EQ(w.windowTitle(), "Track Piece Plotter");
        EXPECT_EQ(Categories(w).size(), 9);
        EXPECT_EQ(Categories(w).last(), "Start/Finish Line 0");
        // Unloaded so that the next Form call builds a new window that reads the bad file.
        platform::Unload<frmPlot>();
    }
    // A file whose first line is not five numbers is left out and named once; the window stays usable.
    CopyPiece("C90_2_1_R");
    folder.Write("Track Pieces/Bad.tpi", "1,x,2,2,2\r\n");
    // Answered before the window is built, since loading the catalogue is what reports Bad.tpi.
    Script().AnswerMsgBox(platform::vbOK, "Bad.tpi");
    auto& w = platform::Form<frmPlot>();
    EXPECT_EQ(Node(w, "Bad"), nullptr);
    Choose(w, "C90_2_1_R");
    // Grid rows are lanes times rows plus the caption row and the empty row: 2 lanes of 8 rows
    // give 18.
    EXPECT_EQ(w.fgPlotInfo->Rows(), 2 * 8 + 2);
}

TEST_F(PlotterTest, ChoosingAPieceFillsHeaderAndGridAndWritesItBackUnchanged)
{
    const QString pieces[] = {"C135_2_1_L", "SF_2_1_R", "LT_23_4_L", "C180_3_1_R"};
    for (const QString& name : pieces)
        CopyPiece(name);
    for (int kind = 0; kind < 2; ++kind) {
        // The cast gives both arms of the conditional the same type.
        PlotterWindow& w = kind == 0 ? static_cast<PlotterWindow&>(platform::Form<frmPlot>())
                                     : platform::Form<frmPlotTrack>();
        for (const QString& name : pieces) {
            const QByteArray before = ReadAll(PieceFile(name));
            Choose(w, name);
            const PiecePlot& r = w.Record();
            EXPECT_EQ(w.fgPlotInfo->Rows(), r.m_PlotMaxLanes * r.m_PlotMaxRows + 2) << qPrintable(name);
            EXPECT_EQ(w.PlotFile(), PieceFile(name));
            EXPECT_EQ(g_SelectedPieceFile, folder.File("Track Pieces/" + name + ".gif"));
            EXPECT_EQ(w.cmbType->currentText(), PieceTypeCaption(static_cast<int>(r.m_PieceType)));
            // The picture box takes the size of the piece's gif.
            EXPECT_EQ(w.picPlot->size(), QPixmap(g_SelectedPieceFile).size());
            // Writing back with no edits must reproduce the file byte for byte.
            w.cmdWriteTIN->click();
            EXPECT_EQ(ReadAll(PieceFile(name)), before) << qPrintable(name) << " kind " << kind;
        }
        // Grid rows: the caption row, the empty row, then lane by lane.
        Choose(w, "C135_2_1_L");
        // Row 1 is the empty row; lane 1 starts at row 2 and lane 2 starts at row 2 plus the row
        // count.
        EXPECT_EQ(Row(w, 1).join(""), "");
        EXPECT_EQ(Row(w, 2).mid(0, 2), QStringList({"1", "1"}));
        const int rows = static_cast<int>(w.Record().m_PlotMaxRows);
        EXPECT_EQ(Row(w, 2 + rows).mid(0, 2), QStringList({"2", "1"}));
        // After a choice, the cursor sits on the empty row with the selection reaching row 2.
        EXPECT_EQ(w.fgPlotInfo->Row(), 1);
        EXPECT_EQ(w.fgPlotInfo->RowSel(), 2);
    }
}

TEST_F(PlotterTest, RootAndCategoryNodesChangeNothing)
{
    CopyPiece("C90_2_1_R");
    auto& w = platform::Form<frmPlot>();
    // Neither the root nor a category node loads anything: no plot file, no selected picture, only
    // the two fixed grid rows.
    w.TreeView2_NodeClick(Node(w, "Track Pieces"));
    w.TreeView2_NodeClick(Node(w, "90 Degree Curves"));
    EXPECT_TRUE(w.PlotFile().isEmpty());
    EXPECT_TRUE(g_SelectedPieceFile.isEmpty());
    EXPECT_EQ(w.fgPlotInfo->Rows(), 2);
}

TEST_F(PlotterTest, SetNullThenSetPlotInfoWritesANullSpaceAndAdvances)
{
    CopyPiece("C90_2_1_R");
    auto& w = platform::Form<frmPlot>();
    Choose(w, "C90_2_1_R");
    const QStringList third = Row(w, 3);
    w.cmdSetNull->click();
    EXPECT_EQ(w.txtDetailX->text(), "0");
    EXPECT_EQ(w.cmbSpeed->currentText(), "999");
    EXPECT_EQ(Row(w, 2)[2], "18");  // the grid waits for Set Plot Info
    w.cmdSetPlotInfo->click();
    // Set Plot Info stores every detail into the selected row, with null shown as True.
    EXPECT_EQ(Row(w, 2), QStringList({"1", "1", "0", "0", "0", "999", "True", "1", "0"}));
    // Advanced to the next space, whose stored values are now in the marker and the details.
    EXPECT_EQ(w.fgPlotInfo->Row(), 3);
    EXPECT_EQ(w.CarX(), third[2].toDouble());
    EXPECT_EQ(w.CarY(), third[3].toDouble());
    EXPECT_EQ(w.cmbCarAngle->currentText(), third[8]);
    w.cmdWriteTIN2->click();
    const QList<QByteArray> lines = ReadAll(PieceFile("C90_2_1_R")).split('\n');
    EXPECT_EQ(lines[4], "0,0,0,999,#TRUE#,1,0\r");
}

TEST_F(PlotterTest, TheWalkWrapsFromTheLastSpaceAndStepStoresNothing)
{
    CopyPiece("C90_2_1_R");
    auto& w = platform::Form<frmPlot>();
    Choose(w, "C90_2_1_R");
    // The last row is the last space of lane 2.
    const int last = w.fgPlotInfo->Rows() - 1;
    w.cmdStep->click();  // from the empty row to the first space
    EXPECT_EQ(w.fgPlotInfo->Row(), 2);
    w.fgPlotInfo->SetRow(last);
    // Handler coordinates are 15 per pixel, so 15 * 33 marks X 33.
    w.picPlot_MouseDown(1, 0, 15 * 33, 15 * 44);
    w.cmbApexFlag->setCurrentText("3");
    w.cmdSetPlotInfo_Click();
    EXPECT_EQ(Row(w, last)[2], "33");
    EXPECT_EQ(Row(w, last)[4], "3");
    // Storing the last row wraps the walk back to row 2 and loads its values into the details.
    EXPECT_EQ(w.fgPlotInfo->Row(), 2);
    EXPECT_EQ(w.txtDetailX->text(), Row(w, 2)[2]);
    const QStringList before = Row(w, 3);
    // Step moves the cursor without storing the details.
    w.cmdStep_Click();
    EXPECT_EQ(w.fgPlotInfo->Row(), 3);
    EXPECT_EQ(Row(w, 3), before);
    // A double click loads a row as Load From Grid does.
    w.fgPlotInfo->SetRow(5);
    // The signal is emitted directly, as a double click in the grid would emit it.
    emit w.fgPlotInfo->cellDoubleClicked(5, 3);
    EXPECT_EQ(w.CarX(), Row(w, 5)[2].toDouble());
    // A new length shows the rows as last read or written: the edit above is gone.
    w.cmbMaxRows->setCurrentText("3");
    // Rebuilds the grid for 3 rows: 2 * 3 + 2 = 8 rows.
    w.cmbMaxRows_Click();
    EXPECT_EQ(w.fgPlotInfo->Rows(), 2 * 3 + 2);
    w.cmbMaxRows->setCurrentText("8");
    w.cmbMaxRows_Click();
    // Going back to 8 rows reloads the record, so the unwritten 33 is gone.
    EXPECT_NE(Row(w, last)[2], "33");
}

TEST_F(PlotterTest, MarkerFollowsClicksAndKeys)
{
    CopyPiece("C90_2_1_R");
    auto& w = platform::Form<frmPlotTrack>();
    // Before the marker is first placed, X shows nothing and the marker sits on the picture's edge.
    w.picPlot_KeyDown(40, 0);
    EXPECT_EQ(w.txtXPlot->text(), "X=");
    EXPECT_EQ(w.txtYPlot->text(), "Y=1");
    EXPECT_TRUE(w.Car->isVisibleTo(&w));

    // A left press places the marker at the truncated pixel: 29 / 15 gives X 1 and 44 / 15 gives Y
    // 2.
    w.picPlot_MouseDown(1, 0, 29, 44);
    EXPECT_EQ(w.txtXPlot->text(), "X=1");
    EXPECT_EQ(w.txtYPlot->text(), "Y=2");
    // A right press only shows the unrounded 29 / 15 = 1.933333; the marker stays put.
    w.picPlot_MouseDown(2, 0, 29, 44);
    EXPECT_EQ(w.txtMouseX->text(), "1.933333");
    EXPECT_EQ(w.txtXPlot->text(), "X=1");
    // Button value 3 is ignored.
    w.picPlot_MouseDown(3, 0, 300, 300);  // two buttons at once
    EXPECT_EQ(w.txtXPlot->text(), "X=1");

    // Real key presses on the picture.
    w.picPlot->setFocus();
    // Shift steps 10 and a plain key steps 1: X goes 1 → 11 → 10 and Y goes 2 → 12.
    PressKey(w.picPlot, Qt::Key_Right, Qt::ShiftModifier);
    PressKey(w.picPlot, Qt::Key_Down, Qt::ShiftModifier);
    PressKey(w.picPlot, Qt::Key_Left);
    EXPECT_EQ(w.txtXPlot->text(), "X=10");
    EXPECT_EQ(w.txtYPlot->text(), "Y=12");
    PressKey(w.picPlot, Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);  // moves nothing
    EXPECT_EQ(w.txtYPlot->text(), "Y=12");
    // The marker's picture is centred on the marked point.
    EXPECT_EQ(w.Car->x() + w.Car->width() / 2, 10);
    EXPECT_EQ(w.Car->y() + w.Car->height() / 2, 12);

    struct Turn {
        const char* from;
        int key;
        const char* to;
    } turns[] = {{"23", 39, "0"}, {"0", 37, "23"}, {"1", 37, "0"}, {"6", 39, "7"}, {"24", 39, "1"}, {"30", 37, "5"}};
    for (const Turn& t : turns) {
        w.cmbCarAngle->setCurrentText(t.from);
        w.picPlot_KeyDown(t.key, 2);
        EXPECT_EQ(w.cmbCarAngle->currentText(), t.to) << t.from;
    }
    w.picPlot_KeyDown(38, 2);  // Ctrl+Up only redraws
    EXPECT_EQ(w.txtYPlot->text(), "Y=12");
    // A click on the marker keeps it where it is and gives the keys to the picture.
    w.cmbCarAngle->setFocus();
    // A press on the marker is passed to the picture. The right press at real pixel 20 reads back
    // as 20, and X stays 10.
    Press(w.Car, QPoint(2, 2), Qt::LeftButton);
    Press(w.picPlot, QPoint(20, 30), Qt::RightButton);
    EXPECT_EQ(w.txtMouseX->text(), "20");
    EXPECT_EQ(w.txtXPlot->text(), "X=10");
}

TEST_F(PlotterTest, TypedAnglesWrapAndMissingMarkerPicturesDrawAPlaceholder)
{
    CopyPiece("C90_2_1_R");
    QFile::remove(folder.File("Cars/5.gif"));
    auto& w = platform::Form<frmPlot>();
    Choose(w, "C90_2_1_R");
    // Angle 29 is drawn and stored as 5, whose picture is missing: reported once, drawn as a placeholder.
    Script().AnswerMsgBox(platform::vbOK, "5.gif");
    w.cmbCarAngle->setCurrentText("29");
    w.cmbCarAngle_Click();
    // The typed 29 is shown as 29 - 24 = 5.
    EXPECT_EQ(w.cmbCarAngle->currentText(), "5");
    // The missing picture still gives the marker a non-null placeholder pixmap.
    EXPECT_FALSE(w.Car->pixmap().isNull());
    // Moves the marker one step right before the row is stored; the stored angle is the wrapped 5.
    w.picPlot_KeyDown(39, 0);
    w.cmdSetPlotInfo_Click();
    EXPECT_EQ(Row(w, 2)[8], "5");
}

TEST_F(PlotterTest, DetailValuesThatAreNotNumbersAreRefused)
{
    CopyPiece("C90_2_1_R");
    auto& w = platform::Form<frmPlot>();
    Choose(w, "C90_2_1_R");
    const QStringList before = Row(w, 2);
    const std::pair<QComboBox*, const char*> cases[] = {
        {w.cmbSpeed, "fast"}, {w.cmbApexFlag, ""}, {w.cmbLaneIndex, "x"}, {w.cmbCarAngle, "six"}, {w.cmbNull, "Maybe"}};
    // Each case breaks one field, expects the "must be" message, and checks the row is unchanged
    // and the selection has not advanced. The good text is restored so the next case tests a
    // single field.
    for (const auto& [combo, text] : cases) {
        const QString good = combo->currentText();
        combo->setCurrentText(text);
        Script().AnswerMsgBox(platform::vbOK, "must be");
        w.cmdSetPlotInfo_Click();
        EXPECT_EQ(Row(w, 2), before) << text;
        EXPECT_EQ(w.fgPlotInfo->RowSel(), 2) << text;
        combo->setCurrentText(good);
    }
    // Load From Grid on the empty row loads nothing.
    w.fgPlotInfo->SetRow(1);
    w.cmdLoadFromGrid_Click();
    EXPECT_FALSE(w.CarX().has_value());
}

TEST_F(PlotterTest, WritesBeyondTheRecordOrUnreadableHeadersAreRefused)
{
    CopyPiece("C90_2_1_R");
    const QByteArray original = ReadAll(PieceFile("C90_2_1_R"));
    auto& w = platform::Form<frmPlot>();
    Choose(w, "C90_2_1_R");

    struct Case {
        QComboBox* combo;
        const char* text;
    } header[] = {{w.cmbMaxLanes, "6"}, {w.cmbMaxRows, "21"}, {w.cmbEntryAngle, "north"}, {w.cmbExitLanes, "2.5"}};
    // Each bad header value is refused with a message and the file stays byte-identical.
    for (const Case& c : header) {
        const QString good = c.combo->currentText();
        c.combo->setCurrentText(c.text);
        Script().AnswerMsgBox(platform::vbOK, "was not written");
        w.cmdWriteTIN_Click();
        EXPECT_EQ(ReadAll(PieceFile("C90_2_1_R")), original) << c.text;
        c.combo->setCurrentText(good);
    }
    // A grid row naming a place outside the record, or holding text, is refused too.
    for (const auto& [col, text] : {std::pair{0, "6"}, std::pair{1, "21"}, std::pair{1, "0"}, std::pair{3, "abc"}}) {
        const QString good = w.fgPlotInfo->TextMatrix(4, col);
        w.fgPlotInfo->SetTextMatrix(4, col, text);
        Script().AnswerMsgBox(platform::vbOK, "Grid row 3");
        w.cmdWriteTIN_Click();
        EXPECT_EQ(ReadAll(PieceFile("C90_2_1_R")), original) << text;
        w.fgPlotInfo->SetTextMatrix(4, col, good);
    }
    // Centres that are not numbers follow the number rule: 0.
    w.txtExitCenterY->setText("abc");
    w.cmdWriteTIN_Click();
    // The third header line holds the exit centre, so the unreadable Y is written as 0.
    EXPECT_TRUE(ReadAll(PieceFile("C90_2_1_R")).contains("\r\n152,0\r\n"));
}

TEST_F(PlotterTest, ADamagedPieceLeavesTheWindowOnThePreviousOne)
{
    CopyPiece("C90_2_1_R");
    // The header promises more spaces than the file holds, so loading this piece fails.
    folder.Write("Track Pieces/Broken.tpi", "1,3,2,2,2\r\n2,33\r\n152,183\r\n2,8,7\r\n18,44,0\r\n");
    QFile::copy(folder.File("Track Pieces/C90_2_1_R.gif"), folder.File("Track Pieces/Broken.gif"));
    auto& w = platform::Form<frmPlot>();
    Choose(w, "C90_2_1_R");
    w.fgPlotInfo->SetTextMatrix(2, 2, "77");
    Script().AnswerMsgBox(platform::vbOK, "Broken.tpi");
    Choose(w, "Broken");
    EXPECT_EQ(w.PlotFile(), PieceFile("C90_2_1_R"));
    EXPECT_EQ(g_SelectedPieceFile, folder.File("Track Pieces/C90_2_1_R.gif"));
    EXPECT_EQ(w.cmbType->currentText(), "2 - 90 Curve");
    // The unwritten edit to the earlier piece survives the failed load.
    EXPECT_EQ(Row(w, 2)[2], "77");
    // The write still goes to the piece the grid belongs to.
    w.cmdWriteTIN_Click();
    EXPECT_TRUE(ReadAll(PieceFile("C90_2_1_R")).contains("\r\n77,44,"));
    // The damaged file is never touched.
    EXPECT_EQ(ReadAll(PieceFile("Broken")), "1,3,2,2,2\r\n2,33\r\n152,183\r\n2,8,7\r\n18,44,0\r\n");
}

TEST_F(PlotterTest, APieceLongerThanThePiecePlotterHoldsIsSentToTheTrackPlotter)
{
    QByteArray text = "1,1,0,2,2\r\n0,0\r\n0,0\r\n1,25,25\r\n";
    for (int row = 1; row <= 25; ++row)
        text += QByteArray::number(row) + ",5,0,999,#FALSE#,1,6\r\n";
    folder.Write("Track Pieces/Long.tpi", text);
    Copy("Track Pieces/S_2_1_R.gif");
    QFile::rename(folder.File("Track Pieces/S_2_1_R.gif"), folder.File("Track Pieces/Long.gif"));
    auto& piece = platform::Form<frmPlot>();
    Script().AnswerMsgBox(platform::vbOK, "Track Plotter");
    Choose(piece, "Long");
    // The piece plotter loads nothing and names the Track Plotter in its message.
    EXPECT_TRUE(piece.PlotFile().isEmpty());
    auto& track = platform::Form<frmPlotTrack>();
    Choose(track, "Long");
    // 25 spaces plus the two fixed rows; the round trip is byte-identical.
    EXPECT_EQ(track.fgPlotInfo->Rows(), 25 + 2);
    track.cmdWriteTIN_Click();
    EXPECT_EQ(ReadAll(PieceFile("Long")), text);
}

TEST_F(PlotterTest, MissingPiecePictureAndFailedWritesAreReported)
{
    Copy("Track Pieces/C90_2_1_R.tpi");  // no picture beside it
    auto& w = platform::Form<frmPlot>();
    Script().AnswerMsgBox(platform::vbOK, "C90_2_1_R.gif");
    Choose(w, "C90_2_1_R");
    // Without its picture the piece still loads, with a message naming the gif, a picture box of
    // some width and a full grid.
    EXPECT_GT(w.picPlot->width(), 0);
    EXPECT_EQ(w.fgPlotInfo->Rows(), 2 * 8 + 2);
    // The file's place is taken by a folder: the write fails, says so, and leaves it be.
    ASSERT_TRUE(QFile::remove(PieceFile("C90_2_1_R")));
    // A folder takes the file's name, so the write must fail.
    ASSERT_TRUE(QDir().mkpath(PieceFile("C90_2_1_R") + "/inside"));
    Script().AnswerMsgBox(platform::vbOK, "C90_2_1_R.tpi");
    w.cmdWriteTIN_Click();
    EXPECT_TRUE(QDir(PieceFile("C90_2_1_R") + "/inside").exists());
    // The failed write leaves no file matching *.tpi.* behind.
    EXPECT_TRUE(QDir(folder.File("Track Pieces")).entryList({"*.tpi.*"}, QDir::Files).isEmpty());
}

TEST_F(PlotterTest, AFolderNamedWithGifKeepsItsName)
{
    // The folder name contains "gif", so building the picture's path must replace only the
    // extension.
    const QString gifs = folder.File("gifts/");
    QDir().mkpath(gifs + "Track Pieces");
    QFile::copy(kProgram + "Track Pieces/C90_2_1_R.tpi", gifs + "Track Pieces/C90_2_1_R.tpi");
    QFile::copy(kProgram + "Track Pieces/C90_2_1_R.gif", gifs + "Track Pieces/C90_2_1_R.gif");
    g_AppFolder = gifs;
    auto& w = platform::Form<frmPlot>();
    Choose(w, "C90_2_1_R");
    EXPECT_EQ(w.PlotFile(), gifs + "Track Pieces/C90_2_1_R.tpi");
    // A capital extension keeps its whole name, and the picture is sought under it.
    folder.Write("gifts/Track Pieces/Y.TPI", "1,3,2,2,2\r\n0,0\r\n0,0\r\n");
    platform::Unload<frmPlot>();
    auto& again = platform::Form<frmPlot>();
    Script().AnswerMsgBox(platform::vbOK, "Y.TPI.tpi");
    // Y.TPI fails to load, and the window keeps the piece carried over from the previous opening.
    Choose(again, "Y.TPI");
    EXPECT_EQ(again.PlotFile(), gifs + "Track Pieces/C90_2_1_R.tpi");
}

TEST_F(PlotterTest, TrackPlotterPansItsPicture)
{
    CopyPiece("C90_2_1_R");
    auto& w = platform::Form<frmPlotTrack>();
    // Start-up: one lane of one row, and the laid-out picture box exactly fills the view.
    EXPECT_EQ(w.cmbMaxLanes->currentText(), "1");
    // The track plotter offers 600 row choices; until a piece loads, the bars have no range.
    EXPECT_EQ(w.cmbMaxRows->count(), 600);
    EXPECT_EQ(w.HScroll1->minimum(), 0);
    EXPECT_EQ(w.HScroll1->maximum(), 0);
    EXPECT_EQ(w.VScroll1->minimum(), 0);

    // A smaller picture is centred and its bars run backwards from a positive minimum.
    Choose(w, "C90_2_1_R");
    const int pw = w.picPlot->width(), vw = w.Picture1->width();
    ASSERT_LT(pw, vw);
    EXPECT_TRUE(w.HScroll1->invertedAppearance());
    // Range is half the spare width in units of 15 per pixel: a 200-pixel gap gives 200 * 15 / 2 =
    // 1500.
    EXPECT_EQ(w.HScroll1->maximum(), static_cast<int>(std::lrint((vw - pw) * 15 / 2.0)));
    EXPECT_EQ(w.HScroll1->singleStep(), 100);
    EXPECT_EQ(w.HScroll1->pageStep(), 500);
    // The picture starts centred in the view.
    EXPECT_EQ(w.picPlot->x(), static_cast<int>(std::lrint((vw - pw) / 2.0)));
    w.HScroll1->setValue(w.HScroll1->maximum());  // the classic minimum: the picture's left edge on the view's
    // The inverted bar at its maximum puts the picture's left edge on the view's left edge.
    EXPECT_EQ(w.picPlot->x(), 0);
    w.VScroll1->setValue(w.VScroll1->minimum());
    // The vertical minimum puts the picture's bottom edge on the view's bottom edge.
    EXPECT_EQ(w.picPlot->y() + w.picPlot->height(), w.Picture1->height());
}

TEST_F(PlotterTest, OpeningAgainKeepsTheMarkerAndThePieceButNotTheControls)
{
    CopyPiece("C90_2_1_R");
    // The two scripts answer two openings of frmPlot, in order.
    Script().ScriptModal("frmPlot", [&](QDialog& d) {
        auto& w = static_cast<frmPlot&>(d);
        Choose(w, "C90_2_1_R");
        w.picPlot_MouseDown(1, 0, 15 * 40, 15 * 50);
        w.cmbCarAngle->setCurrentText("9");
        d.accept();
    });
    Script().ScriptModal("frmPlot", [&](QDialog& d) {
        auto& w = static_cast<frmPlot&>(d);
        // The marker position and the piece are kept across openings, while the angle, the grid
        // and the marker's visibility start over.
        EXPECT_EQ(w.CarX(), 40);
        EXPECT_EQ(w.CarY(), 50);
        EXPECT_EQ(w.PlotFile(), PieceFile("C90_2_1_R"));
        EXPECT_EQ(w.Record().m_PlotMaxRows, 8);
        EXPECT_EQ(w.cmbCarAngle->currentText(), "6");
        EXPECT_TRUE(w.Car->isHidden());
        EXPECT_EQ(w.fgPlotInfo->Rows(), 2);
        d.accept();
    });
    OpenPiecePlotter(nullptr);
    // Lets the closed dialog be destroyed before the next opening, so each opening builds a new
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OpenPiecePlotter(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(platform::IsLoaded<frmPlot>());
    EXPECT_EQ(g_SelectedPieceFile, folder.File("Track Pieces/C90_2_1_R.gif"));

    Script().ScriptModal("frmPlotTrack", [](QDialog& d) { d.accept(); });
    OpenTrackPlotter(nullptr);
    // The track plotter opens as its own modal dialog.
    EXPECT_EQ(Script().modalsShown.last(), "frmPlotTrack");
}

// Escape where the player may have the focus: the picture the marker is placed on, a text box of the details, the
// grid of the rows, and the window itself. No button of a plotter cancels: a row set but not yet written stays in
// the grid and the window stays open, with nothing written to the plotting file.
TEST_F(PlotterTest, EscapeLeavesThePlotterOpenWithItsRowsUnwritten)
{
    CopyPiece("C90_2_1_R");
    // Two windows times four focus targets; each round ends in TearDown so the next round gets a
    // new window.
    for (int kind = 0; kind < 2; ++kind) {
        for (int which = 0; which < 4; ++which) {
            PlotterWindow& w = kind == 0 ? static_cast<PlotterWindow&>(platform::Form<frmPlot>())
                                         : platform::Form<frmPlotTrack>();
            Choose(w, "C90_2_1_R");
            const QByteArray before = ReadAll(PieceFile("C90_2_1_R"));
            // Step to the first space, mark X 33 and store it, so there is an unwritten row for
            // Escape to leave in place.
            w.cmdStep->click();
            w.picPlot_MouseDown(1, 0, 15 * 33, 15 * 44);
            w.cmdSetPlotInfo->click();
            const QStringList set = Row(w, 2);
            ASSERT_EQ(set[2], "33");
            w.show();
            QWidget* targets[] = {w.picPlot, w.txtDetailX, w.fgPlotInfo, &w};
            QWidget* target = targets[which];
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
            const std::string where = w.objectName().toStdString() + " " + target->objectName().toStdString();
            EXPECT_TRUE(w.isVisible()) << where;
            EXPECT_EQ(Row(w, 2), set) << where;
            EXPECT_EQ(ReadAll(PieceFile("C90_2_1_R")), before) << where;
            TearDown();
        }
    }
}

// The full track view's only button closes it having changed nothing: Escape presses it.
TEST_F(PlotterTest, EscapeClosesTheFullTrackViewAsItsCloseButtonDoes)
{
    frmFullTrackView& view = platform::Form<frmFullTrackView>();
    view.show();
    view.Command1->setFocus();
    // Escape hides the view with an Accepted result, the same as pressing its button.
    QTest::keyClick(view.Command1, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(view.result(), QDialog::Accepted);
    platform::Unload<frmFullTrackView>();
}
