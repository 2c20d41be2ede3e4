// Velmora's menus, lists and file dialogs in the look the game ships: an open menu with its title highlighted
// and its disabled items, the chosen rows of the track chooser and a file dialog with a file chosen all read
// on what they are drawn on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "platform/Forms.h"
#include "support/Contrast.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/Shown.h"
#include "velmora/common/Theme.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/frmTrackLoad.h"

namespace {

class VelmoraLook : public testing::Test {
protected:
    testsupport::TempProgramFolder folder{true};
    void SetUp() override
    {
        vdata::ResetGlobals();
        folder.AcceptAgreement();
        m_sheetBefore = qApp->styleSheet();
        theme::Apply();
    }
    // The look the test program had before (the shipped one on the tour, none otherwise) comes back.
    void TearDown() override
    {
        platform::Unload<frmTrackLoad>();
        platform::Unload<frmMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qApp->setStyleSheet(m_sheetBefore);
    }
    frmMain& Started()
    {
        frmMain* m = StartMainWindow();
        EXPECT_NE(m, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m));
        return *m;
    }
    QString m_sheetBefore;
};

}  // namespace

TEST_F(VelmoraLook, TheRaceMenuReadsWithItsDisabledItemsAndItsTitleOpen)
{
    frmMain& m = Started();
    // The Race menu of single race mode: what needs a running race is disabled.
    m.SetModeMenus("Single");
    ASSERT_FALSE(m.mnuRaceUndo->isEnabled());
    QMenu* race = testsupport::OpenMenu(*m.menuBar(), "Race", "Load Saved Race");
    ASSERT_NE(race, nullptr);
    ASSERT_EQ(race->activeAction(), m.mnuFileLoadSavedRace);
    testsupport::ExpectReadable(*race, "race menu");
    testsupport::ExpectReadable(*m.menuBar(), "menu bar with the race menu open");
    race->hide();
}

TEST_F(VelmoraLook, TheChosenFolderAndTrackReadInTheChooser)
{
    Started();
    g_TracksFolder = g_AppFolder + "Tracks/";
    frmTrackLoad& chooser = platform::Form<frmTrackLoad>();
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    chooser.Form_Activate();
    ASSERT_NE(chooser.File1->currentItem(), nullptr);
    ASSERT_TRUE(chooser.File1->currentItem()->isSelected());
    testsupport::ExpectReadable(chooser, "track chooser");
}

TEST_F(VelmoraLook, TheSnapshotDialogReadsWithAFileChosen)
{
    frmMain& m = Started();
    folder.Write("Reports/Ashcombe Park Lap 12.html", QByteArray(62566, ' '));
    testsupport::Script().AnswerFileDialog(std::nullopt);
    m.cdSaveRaceSnapshot.Show(true);
    ASSERT_EQ(testsupport::Script().fileRequests.size(), 1u);
    const auto dialog = testsupport::ShownFileDialog(testsupport::Script().fileRequests.back(), &m);
    testsupport::ExpectReadable(*dialog, "snapshot dialog");
    ASSERT_TRUE(testsupport::ChooseFile(*dialog, "Ashcombe Park Lap 12.html"));
    testsupport::ExpectReadable(*dialog, "snapshot dialog with a file chosen");
}
