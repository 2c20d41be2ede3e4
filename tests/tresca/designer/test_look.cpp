// Tresca in the look it ships: every word of the designer window reads on what it is drawn on, with a menu
// open, a piece chosen in the tree and a file dialog over it; disabled words read at 3:1 and selected ones at
// 4.5:1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "platform/Forms.h"
#include "support/Contrast.h"
#include "support/ScriptedDialogs.h"
#include "support/Shown.h"
#include "support/TourCamera.h"
#include "support/tresca/DesignerFolder.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/designer/frmMain.h"
#include "tresca/plotter/frmPlot.h"
#include "tresca/plotter/frmPlotTrack.h"

using namespace tresca;

namespace {

// Each test gets a fresh designer window whose folder is the temporary directory, shown and
// painted before anything is measured, and unloaded afterwards so the next test's Form<frmMain>()
// makes a new one.
class TrescaLook : public testing::Test {
protected:
    // Applied once for the whole suite, before any window exists, so every window these tests make
    // is drawn in the shipped look.
    static void SetUpTestSuite() { testsupport::ApplyShippedLook(); }
    void SetUp() override
    {
        // dir is a member, so the designer folder lives exactly as long as the test; a failure
        // here stops the test before any window is made.
        ASSERT_TRUE(testsupport::UseDesignerFolder(dir.path()));
        // The window is held by platform::Form and released by Unload in TearDown; w only borrows
        // it.
        w = &platform::Form<frmMain>();
        w->show();
        // Contrast is measured from what is painted, so the test waits until the window is really
        // on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void TearDown() override
    {
        platform::Unload<frmMain>();
        // Objects queued with deleteLater are destroyed now, before the next test builds its
        // window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir dir;
    frmMain* w = nullptr;
};

}  // namespace

// Preview Track is highlighted, so one menu shows a selected word (4.5:1) and the disabled Measure
// Area (3:1). The window itself is checked too, with the menu title drawn open.
TEST_F(TrescaLook, ThePreviewMenuReadsWithMeasureAreaDisabledAndItsTitleOpen)
{
    QMenu* preview = testsupport::OpenMenu(*w->menuBar(), "Preview", "Preview Track");
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->activeAction(), w->mnuDesignPreviewTrack);
    ASSERT_FALSE(w->mnuDesignMeasureArea->isEnabled());
    testsupport::ExpectReadable(*preview, "tresca preview menu");
    testsupport::ExpectReadable(*w, "tresca designer with its preview menu open");
    preview->hide();
}

TEST_F(TrescaLook, AChosenPieceReadsInTheTree)
{
    // The tree must have a top-level piece with children after SetUp; otherwise the asserts stop
    // the test.
    QTreeWidgetItem* piece = w->TreeView1->topLevelItem(0);
    ASSERT_NE(piece, nullptr);
    piece->setExpanded(true);
    ASSERT_GT(piece->childCount(), 0);
    // The assert confirms the child is really selected, so the highlight colours are the ones
    // measured.
    w->TreeView1->setCurrentItem(piece->child(0));
    ASSERT_TRUE(piece->child(0)->isSelected());
    testsupport::ExpectReadable(*w, "tresca designer with a piece chosen");
}

TEST_F(TrescaLook, TheOpenDialogReadsWithItsButtonDisabledAndWithAFileChosen)
{
    // Two design files are written into Tracks so the dialog has rows to list and one to choose;
    // their contents are only spaces.
    for (const char* name : {"Ashcombe Park.tdf", "Corran Hill.tdf"}) {
        QFile f(g_AppFolder + "Tracks/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(62566, ' '));
    }
    // The dialog the designer asks for when a design is loaded.
    testsupport::Script().AnswerFileDialog(std::nullopt);
    w->mnuLoadTDF->trigger();
    ASSERT_EQ(testsupport::Script().fileRequests.size(), 1u);
    const platform::FileDialogRequest request = testsupport::Script().fileRequests.back();

    const auto dialog = testsupport::ShownFileDialog(request, w);
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    // Counts buttons that are visible, labelled and disabled. With no file chosen, Open should be
    // among them.
    const auto disabled = std::count_if(buttons.begin(), buttons.end(), [](QPushButton* b) {
        return b->isVisible() && !b->isEnabled() && !b->text().isEmpty();
    });
    ASSERT_GT(disabled, 0) << "Open waits for a file";
    testsupport::ExpectReadable(*dialog, "tresca open dialog");
    // Checked again after the choice, so the now-enabled Open button and the selected row are
    // measured as well.
    ASSERT_TRUE(testsupport::ChooseFile(*dialog, "Corran Hill.tdf"));
    testsupport::ExpectReadable(*dialog, "tresca open dialog with a file chosen");
}

TEST_F(TrescaLook, ThePlottersReadWithAPieceChosen)
{
    // The plotters mark the spaces with the car pictures.
    ASSERT_TRUE(QFile::link(QString(VT_PROGRAM_DIR) + "/Cars", g_AppFolder + "Cars"));
    // Finds C90_2_1_R anywhere in TreeView2, selects it and calls the click handler directly so
    // the plotter draws that piece. An ASSERT here returns only from the lambda.
    const auto check = [](PlotterWindow& plotter, const QString& name) {
        plotter.show();
        const auto found = plotter.TreeView2->findItems("C90_2_1_R", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        plotter.TreeView2->setCurrentItem(found.first());
        plotter.TreeView2_NodeClick(found.first());
        testsupport::ExpectReadable(plotter, name);
    };
    check(platform::Form<frmPlot>(), "piece plotter");
    // The piece plotter is unloaded before the track plotter is shown, so each is checked on its
    // own.
    platform::Unload<frmPlot>();
    check(platform::Form<frmPlotTrack>(), "track plotter");
    platform::Unload<frmPlotTrack>();
}
