// A track designed by clicks in the track builder, saved with its own command and raced in the game: the race
// runs in a second process, the game's test program, on a copy of the saved files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "platform/Forms.h"
#include "support/ScriptedDialogs.h"
#include "support/SecondCopy.h"
#include "support/TourCamera.h"
#include "support/tresca/DesignerFolder.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/designer/frmMain.h"

using namespace tresca;

namespace {

class TrescaRoad : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::UseDesignerFolder(dir.path()));
        w = &platform::Form<frmMain>();
        w->show();
    }
    void TearDown() override
    {
        if (platform::IsLoaded<frmMain>())
            platform::Unload<frmMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Picks the piece in the list of what fits the cursor, as a person clicks it, and inserts it.
    void Insert(const QString& piece)
    {
        const auto found = w->TreeView1->findItems(piece, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << piece.toStdString() << " is not offered";
        QTreeWidgetItem* node = found.first();
        if (node->parent())
            node->parent()->setExpanded(true);
        w->TreeView1->scrollToItem(node);
        QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {}, w->TreeView1->visualItemRect(node).center());
        ASSERT_TRUE(w->cmdInsert->isVisible()) << piece.toStdString();
        QTest::mouseClick(w->cmdInsert, Qt::LeftButton);
    }

    void Describe(const QString& name, const QString& city, const QString& country, const QString& shortName)
    {
        w->SSTab1->setCurrentIndex(2);
        for (auto [box, text] : {std::pair{w->txtTrackName, name}, {w->txtTrackCity, city},
                                 {w->txtTrackCountry, country}, {w->txtTrackShortName, shortName}}) {
            box->clear();
            QTest::keyClicks(box, text);
        }
        w->SSTab1->setCurrentIndex(0);
    }

    QTemporaryDir dir;
    frmMain* w = nullptr;
};

}  // namespace

TEST_F(TrescaRoad, ADesignedOvalIsSavedAndRacedToTheFlagInTheGame)
{
    // An oval: the start/finish line and a straight east, a hairpin, three straights west, a hairpin back.
    for (const char* piece : {"SF_2_1_R", "S_2_1_R", "C180_2_1_R", "S_2_5_R", "S_2_5_R", "S_2_5_R", "C180_2_5_R"})
        Insert(piece);
    ASSERT_FALSE(HasFatalFailure());
    // Back at the start/finish line: the lap is closed.
    EXPECT_EQ(g_CursorX1, g_FirstEntryX);
    EXPECT_EQ(g_CursorY1, g_FirstEntryY);
    Describe("Harrier Oval", "Harrowby", "Cornwall", "HARRIE");
    testsupport::TourShot("designed oval");

    testsupport::Script().AnswerFileDialog(g_AppFolder + "Tracks/Harrier Oval");
    w->mnuSaveTRK->trigger();
    const QString track = g_AppFolder + "Tracks/Harrier Oval.trk";
    ASSERT_TRUE(QFile::exists(track));
    ASSERT_TRUE(QFile::exists(g_AppFolder + "Tracks/Harrier Oval.gif"));

    testsupport::SecondCopy game;
    QProcessEnvironment env;
    env.insert("VT_TRESCA_TRACK", track);
    const QString program = QCoreApplication::applicationDirPath() + "/test_velmora_raceview";
    ASSERT_TRUE(game.Start("TrescaTrack.RacesToTheFlag", env, program));
    EXPECT_TRUE(game.Passed(true));
    const QString out = game.Output();
    // It ran, not skipped.
    EXPECT_TRUE(out.contains("[       OK ] TrescaTrack.RacesToTheFlag")) << out.toStdString();
}
