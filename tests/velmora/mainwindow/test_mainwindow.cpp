#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QTest>

#include "platform/FramePlacement.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"
#include "support/velmora/ScriptedRaces.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmEULA.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/mainwindow/frmRaceOptions.h"
#include "velmora/mainwindow/frmSingleRaceModeSelect.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/mainwindow/modPathRoutines.h"
#include "velmora/mainwindow/modSettings.h"
#include "velmora/setup/frmRaceSetup.h"

using testsupport::Script;

namespace {

void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Restore Down, and its placement in the work area done: a size the test gives the window after it is kept.
void RestoreDown(QWidget& w)
{
    w.showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(!platform::FramePlacementOwed(w), 20000);
}

void AnswerEula(bool accept)
{
    Script().ScriptModal("frmEULA", [accept](QDialog& d) {
        auto& eula = static_cast<frmEULA&>(d);
        EXPECT_TRUE(eula.optEULA[1]->isChecked());
        EXPECT_EQ(eula.cmdAccept->text(), "Decline");
        EXPECT_FALSE(eula.rtbEULA->toPlainText().isEmpty());
        if (accept)
            eula.optEULA[0]->setChecked(true);
        eula.cmdAccept->click();
    });
}

QList<QByteArray> Lines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

struct MainWindow : testing::Test {
    testsupport::TempProgramFolder folder;
    void SetUp() override { vdata::ResetGlobals(); }
    void TearDown() override
    {
        platform::Unload<frmMain>();
        Flush();
    }
    // Starts with the agreement accepted already.
    frmMain& Started()
    {
        QByteArray ini = folder.Read("VLM.ini");
        QList<QByteArray> lines = Lines(ini);
        lines[44] = "#TRUE#\r";
        folder.Write("VLM.ini", lines.join('\n') + "\n");
        frmMain* w = StartMainWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }
};

}  // namespace

TEST_F(MainWindow, DecliningTheAgreementEndsWithoutTouchingTheSettings)
{
    const QByteArray before = folder.Read("VLM.ini");
    AnswerEula(false);
    EXPECT_EQ(StartMainWindow(), nullptr);
    EXPECT_FALSE(platform::IsLoaded<frmMain>());
    EXPECT_EQ(folder.Read("VLM.ini"), before);
}

TEST_F(MainWindow, AcceptingRecordsItAndTheNextStartAsksNoMore)
{
    AnswerEula(true);
    frmMain* w = StartMainWindow();
    ASSERT_NE(w, nullptr);
    const QList<QByteArray> lines = Lines(folder.Read("VLM.ini"));
    ASSERT_EQ(lines.size(), 53);
    EXPECT_EQ(lines[44], "#TRUE#\r");
    EXPECT_EQ(lines[4], "\"-- Qualifying Method--\"\r");
    EXPECT_EQ(w->windowTitle(), "Velmora 2007 V1");
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w->Panel(1)->text(), "Mode: Single Race");
    EXPECT_FALSE(w->mnuModeLevel->isVisible());
    EXPECT_FALSE(w->mnuTrackLevel->isVisible());
    EXPECT_FALSE(w->mnuOnlineRacing->isVisible());
    EXPECT_TRUE(w->mnuModeSingleRace->isChecked());
    EXPECT_TRUE(w->mnuCarSetup->isEnabled());
    EXPECT_FALSE(w->mnuRaceLevel->isEnabled());
    EXPECT_EQ(g_RaceMode, "Disable");
    EXPECT_EQ(g_DriverName[1], "Marco Vellani");
    EXPECT_EQ(w->cdLoadTrack.initDir, folder.Path() + "Tracks");
    platform::Unload<frmMain>();
    Flush();
    // No agreement this time: an unscripted dialog would fail the test.
    ASSERT_NE(StartMainWindow(), nullptr);
    EXPECT_TRUE(LoadMainWindowSettings().has_value());
}

TEST_F(MainWindow, MissingSettingsFileIsNamedThenDefaultsAreWrittenBack)
{
    QFile::remove(folder.File("VLM.ini"));
    Script().AnswerMsgBox(platform::vbOK, "File  ' " + folder.File("VLM.ini") + " '  is missing or corrupt.  ");
    AnswerEula(true);
    ASSERT_NE(StartMainWindow(), nullptr);
    const QList<QByteArray> lines = Lines(folder.Read("VLM.ini"));
    ASSERT_EQ(lines.size(), 53);
    EXPECT_EQ(lines[1], "25\r");  // built-in laps, not 0
    EXPECT_EQ(lines[5], "\"Start Speed\"\r");
    EXPECT_EQ(lines[9], "\"" + folder.File("Default.crs").toUtf8() + "\"\r");
    EXPECT_EQ(lines[44], "#TRUE#\r");
    EXPECT_TRUE(platform::IsLoaded<frmMain>());  // the default result tables load, so the program stays
}

TEST_F(MainWindow, ModesSetTheirMenus)
{
    frmMain& w = Started();
    w.mnuModePractice_Click();
    EXPECT_EQ(g_RaceMode, "Practice");
    EXPECT_EQ(g_RaceLaps, 50);
    EXPECT_EQ(w.mnuRaceSetup->text(), "Practice Setup");
    EXPECT_EQ(w.mnuRaceStartRace->text(), "Begin Practice");
    EXPECT_EQ(w.mnuExitMode->text(), "Exit Practice Mode");
    EXPECT_EQ(w.Panel(1)->text(), "Practice Mode");
    EXPECT_TRUE(w.mnuModePractice->isChecked());
    EXPECT_TRUE(w.mnuRaceLevel->isEnabled());
    EXPECT_FALSE(w.mnuFileLoadSavedRace->isEnabled());
    EXPECT_FALSE(w.mnuSeasonLevel->isEnabled());

    g_RaceLapsSetting = 50;
    w.mnuModeSingleRace_Click();
    EXPECT_EQ(g_RaceMode, "Single");
    EXPECT_EQ(w.mnuExitMode->text(), "Exit Single Race Mode");
    EXPECT_TRUE(w.mnuFileLoadSavedRace->isEnabled());
    EXPECT_TRUE(w.mnuRaceLoadResultTables->isEnabled());
    EXPECT_EQ(w.Panel(1)->text(), "Single Race Mode");

    Script().ScriptModal("frmSeasonModeSelect", [](QDialog& d) { d.reject(); });  // closed by its frame
    w.mnuModeSeason_Click();
    EXPECT_EQ(g_DialogChoice, "Cancel");
    EXPECT_EQ(g_RaceMode, "Season");
    EXPECT_EQ(w.Panel(1)->text(), "Season Mode: No Season Loaded");
    EXPECT_TRUE(w.mnuSeasonLevel->isEnabled());
    EXPECT_TRUE(w.mnuSeasonLoad->isEnabled());
    EXPECT_FALSE(w.mnuRaceLevel->isEnabled());
    EXPECT_TRUE(w.mnuModeSeason->isChecked());

    // Leaving a loaded season asks first; No changes nothing.
    w.Panel(1)->setText("Season Mode: Winter Cup");
    w.mnuSeasonNextRace->setEnabled(true);
    Script().AnswerMsgBox(platform::vbNo, "Do you want to exit Season Mode: Winter Cup ?");
    w.mnuModeSeason_Click();
    EXPECT_EQ(g_MsgAnswer, "7");
    EXPECT_EQ(w.Panel(1)->text(), "Season Mode: Winter Cup");
    Script().AnswerMsgBox(platform::vbNo, "Do you want to exit Season Mode ?");
    w.mnuModePractice_Click();
    EXPECT_EQ(g_RaceMode, "Season");

    w.mnuExitMode_Click();
    EXPECT_TRUE(w.PicMainBackground->isVisible());
    EXPECT_EQ(w.Panel(1)->text(), " ");
    EXPECT_FALSE(w.mnuExitMode->isEnabled());
    EXPECT_TRUE(w.mnuGameSettings->isEnabled());

    w.SetModeMenus("single");  // other letter case: only the two menus are hidden
    EXPECT_FALSE(w.mnuRaceLevel->isEnabled());
}

// A season's options end with the season: leaving it for practice or a single race clears both, so the Car menu is
// not left greyed by a lock the season set.
TEST_F(MainWindow, LeavingASeasonClearsItsOptions)
{
    frmMain& w = Started();
    for (auto mode : {&frmMain::mnuModePractice_Click, &frmMain::mnuModeSingleRace_Click}) {
        g_RaceMode = "Season";
        g_LockCars = g_AccumulateDamage = true;
        (w.*mode)();
        EXPECT_NE(g_RaceMode, "Season");
        EXPECT_FALSE(g_LockCars) << g_RaceMode.toStdString();
        EXPECT_FALSE(g_AccumulateDamage) << g_RaceMode.toStdString();
    }
}

// The start screen's picture is drawn straight into the window when shown whole and copied from a kept picture
// for a part; both give the same pixels.
TEST_F(MainWindow, TheStartPictureIsTheSameDrawnWholeOrInPart)
{
    frmMain& w = Started();
    RestoreDown(w);  // back in the work area, then sized by the player
    w.resize(1366, 768);
    QWidget* picture = w.PicMainBackground;
    const QImage whole = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(whole.size(), picture->size());
    const QRect corner(picture->width() - 90, picture->height() - 70, 90, 70);
    for (const QRect part : {QRect(0, 0, 40, 30), QRect(600, 300, 250, 120), corner}) {
        SCOPED_TRACE(part.x());
        EXPECT_EQ(picture->grab(part).toImage().convertToFormat(QImage::Format_RGB32), whole.copy(part));
    }
}

// The mode panel shows a long season name whole while the bar has room; a name too long for any screen ends in an
// ellipsis with the whole text as the panel's tip, and never makes the window wider than the screen.
TEST_F(MainWindow, TheModePanelShowsALongSeasonNameWholeOrCutWithATip)
{
    frmMain& w = Started();
    RestoreDown(w);  // back in the work area, then sized by the player
    w.resize(1366, 768);
    struct Case {
        QString name;
        bool whole;
    };
    for (const Case& c : {Case{"Winter Cup", true}, Case{"The Extremely Long Northern Hemisphere Championship", true},
                          Case{QString("The Extremely Long Season ").repeated(12), false}}) {
        const QString text = "Season Mode: " + c.name;
        QLabel* panel = w.Panel(1);
        panel->setText(text);
        QCoreApplication::processEvents();
        testsupport::TourShot("status bar " + QString::number(text.size()), &w);
        EXPECT_EQ(panel->text(), text);
        EXPECT_LE(w.minimumSizeHint().width(), 1366);
        EXPECT_EQ(panel->contentsRect().width() >= panel->fontMetrics().horizontalAdvance(text), c.whole)
            << panel->width();
        w.grab();  // drawn as the player sees it, which decides the tip
        EXPECT_EQ(panel->toolTip(), c.whole ? QString() : text) << c.name.left(30).toStdString();
    }
}

// The race file's panel names a saved race by its whole path. A path longer than the bar has room for ends in an
// ellipsis with the whole path as the panel's tip; it never makes the window wider, then or afterwards.
TEST_F(MainWindow, ALongRaceFileNameNeverWidensTheWindow)
{
    frmMain& w = Started();
    RestoreDown(w);  // back in the work area, then sized by the player
    w.resize(1366, 768);
    QCoreApplication::processEvents();
    const QString name = QString("Grand Prix of the Northern Hemisphere ").repeated(4).left(124);
    const QString path = g_AppFolder + "Races In Progress/" + name + ".rip";
    QLabel* panel = w.Panel(2);
    panel->setText(path);
    QCoreApplication::processEvents();
    testsupport::TourShot("status bar of a long race file name", &w);
    EXPECT_EQ(w.width(), 1366);
    EXPECT_LE(w.minimumSizeHint().width(), 1366);
    EXPECT_EQ(panel->text(), path);
    w.grab();
    EXPECT_EQ(panel->toolTip(), path);
    EXPECT_LT(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(path));

    panel->setText(g_AppFolder + "Races In Progress/x.rip");
    QCoreApplication::processEvents();
    w.grab();
    EXPECT_EQ(w.width(), 1366);
    EXPECT_EQ(panel->toolTip(), QString()) << "shown whole";
}

TEST_F(MainWindow, CancelledSetupGoesBackToTheStartScreen)
{
    frmMain& w = Started();
    Script().ScriptModal("frmSingleRaceModeSelect", [](QDialog& d) {
        auto& s = static_cast<frmSingleRaceModeSelect&>(d);
        EXPECT_TRUE(s.Command2->isVisibleTo(&s));
        s.Command3->click();
    });
    w.cmdSingleRaceMode_Click();
    EXPECT_TRUE(g_SetupCancelled);
    EXPECT_TRUE(w.PicMainBackground->isVisibleTo(&w));
    EXPECT_EQ(w.Panel(1)->text(), " ");
    EXPECT_FALSE(w.mnuRaceLevel->isEnabled());
    EXPECT_EQ(g_RaceMode, "Single");

    // Practice opens the practice set-up; its Cancel brings the start screen back.
    Script().ScriptModal("frmRaceSetup", [](QDialog& d) {
        auto& r = static_cast<frmRaceSetup&>(d);
        EXPECT_EQ(r.windowTitle(), "Practice Setup");
        r.cmdCancel->click();
    });
    w.cmdPracticeMode_Click();
    EXPECT_EQ(g_RaceMode, "Practice");
    EXPECT_TRUE(w.PicMainBackground->isVisibleTo(&w));

    // Single Race -> New Race opens the race set-up.
    Script().ScriptModal("frmSingleRaceModeSelect",
                         [](QDialog& d) { static_cast<frmSingleRaceModeSelect&>(d).Command1->click(); });
    Script().ScriptModal("frmRaceSetup", [](QDialog& d) {
        auto& r = static_cast<frmRaceSetup&>(d);
        EXPECT_EQ(r.windowTitle(), "Race Setup");
        r.cmdCancel->click();
    });
    w.cmdSingleRaceMode_Click();
    EXPECT_EQ(g_SelectedTrackFile, "CANCEL.LOAD");
    EXPECT_TRUE(w.PicMainBackground->isVisibleTo(&w));
}

// The main window over a program folder with the shipped tracks.
struct MainWindowWithTracks : testing::Test {
    testsupport::TempProgramFolder folder{true};
    void SetUp() override
    {
        vdata::ResetGlobals();
        folder.AcceptAgreement();
    }
    void TearDown() override
    {
        platform::Unload<frmMain>();
        Flush();
    }
};

// Leaving the mode empties the whole status bar of the race it named, as the end of a race does: the start screen
// names no race file.
TEST_F(MainWindowWithTracks, LeavingTheModeNamesNoRaceFile)
{
    frmMain* started = StartMainWindow();
    ASSERT_NE(started, nullptr);
    frmMain& w = *started;
    // New Race on Ashcombe Park: the race window waits for the start.
    testsupport::ScriptNewRace("Ashcombe Park.trk");
    w.cmdSingleRaceMode_Click();
    ASSERT_TRUE(IsTrackWindowLoaded());
    const QString rip = folder.File("Races In Progress/Left.rip");
    Script().AnswerFileDialog(rip);
    w.mnuRaceSave_Click();
    ASSERT_EQ(w.Panel(2)->text().toStdString(), rip.toStdString());
    ASSERT_TRUE(w.mnuExitMode->isEnabled());
    ASSERT_EQ(w.mnuExitMode->text(), "Exit Single Race Mode");
    w.mnuExitMode->trigger();
    EXPECT_TRUE(w.PicMainBackground->isVisibleTo(&w));
    EXPECT_EQ(w.Panel(1)->text(), " ");
    EXPECT_EQ(w.Panel(2)->text().toStdString(), " ");
    testsupport::TourShot("start screen after leaving a saved race", &w);
}

// A saved race or configuration that cannot be loaded takes the player back to the start screen, as Cancel
// does, not to an empty frame with no way out of the mode.
TEST_F(MainWindow, ARefusedLoadGoesBackToTheStartScreen)
{
    frmMain& w = Started();
    const QString rip = folder.Write("Races In Progress/short.rip", "\"Tracks/Nowhere.trk\"\r\n");
    const QString rac = folder.Write("Race Configurations/short.rac", "\"Tracks/Nowhere.trk\"\r\n");
    for (const auto& [button, file] : {std::pair{"Command2", rip}, std::pair{"Command4", rac}}) {
        SCOPED_TRACE(button);
        Script().ScriptModal("frmSingleRaceModeSelect", [button](QDialog& d) {
            d.findChild<QPushButton*>(button)->click();
        });
        Script().AnswerFileDialog(file);
        Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt");
        w.cmdSingleRaceMode_Click();
        EXPECT_TRUE(w.PicMainBackground->isVisibleTo(&w));
        EXPECT_EQ(w.Panel(1)->text(), " ");
        EXPECT_TRUE(w.mnuGameSettings->isEnabled());
        EXPECT_FALSE(w.mnuRaceLevel->isEnabled());
        EXPECT_FALSE(w.mnuExitMode->isEnabled());
        testsupport::TourShot(QString("start screen after a refused load (%1)").arg(button));
    }
}

TEST_F(MainWindow, StartScreenKeepsItsPlaceWhenTheWindowShrinks)
{
    frmMain& w = Started();
    RestoreDown(w);
    w.resize(900, 700);
    QCoreApplication::processEvents();
    const QRect frame = w.frameModeControl->geometry();
    const int picW = w.PicMainBackground->width();
    EXPECT_LE(std::abs(frame.left() * 2 + frame.width() - picW), 2);
    EXPECT_NEAR(frame.top(), (w.PicMainBackground->height() - frame.height()) / 4.0, 2);
    w.resize(100, 40);
    QCoreApplication::processEvents();
    EXPECT_GE(frmMain::Twips(w.width()), 5000);
    EXPECT_GE(frmMain::Twips(w.PicMainBackground->height()), 495);
}

// The start picture follows the window and never sizes it: the player may make the window as short as the window
// manager allows, the picture keeping its height by the rule and cut off by the window, the child area taking what
// is left. With the picture hidden the child area takes the whole inside.
TEST_F(MainWindow, TheStartScreenFollowsTheWindowToAnyHeight)
{
    frmMain& w = Started();
    RestoreDown(w);
    QWidget* inside = w.centralWidget();
    for (const bool showing : {true, false}) {
        SCOPED_TRACE(showing ? "picture showing" : "picture hidden");
        w.PicMainBackground->setVisible(showing);
        w.resize(1000, 700);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.size() == QSize(1000, 700); }, 5000))
            << w.height() << ", least " << w.minimumHeight();
        const int leastHeight = w.minimumSizeHint().height();
        const int leastLayoutHeight = inside->layout()->minimumSize().height();
        // Down to below the least picture and up again: each size is given as asked.
        for (const int height : {600, 420, 250, 120, 60, 500, 700}) {
            SCOPED_TRACE(height);
            const QSize asked(900, height);
            w.resize(asked);
            ASSERT_TRUE(QTest::qWaitFor([&] { return w.size() == asked; }, 5000))
                << w.height() << ", least " << w.minimumHeight();
            EXPECT_EQ(w.minimumSizeHint().height(), leastHeight);
            EXPECT_LT(w.minimumSize().height(), 60);
            EXPECT_EQ(inside->layout()->minimumSize().height(), leastLayoutHeight);

            const float h =
                static_cast<float>(frmMain::Twips(height) - frmMain::Twips(w.sbStatusBar->height()) - 700);
            EXPECT_EQ(w.PicMainBackground->height(), platform::TwipsToPixels(std::max(h, 500.0f)));
            const QRect client = inside->contentsRect();
            if (showing) {
                EXPECT_EQ(w.PicMainBackground->geometry().topLeft(), client.topLeft());
                EXPECT_EQ(w.PicMainBackground->width(), client.width());
                const int below = std::max(0, client.height() - w.PicMainBackground->height());
                EXPECT_EQ(w.mdiArea->geometry(), QRect(0, client.height() - below, client.width(), below));
            } else {
                EXPECT_EQ(w.mdiArea->geometry(), client);
            }
        }
    }
    // Showing or hiding the picture alone, the window keeping its size, lays the two out again.
    for (const bool showing : {true, false}) {
        w.PicMainBackground->setVisible(showing);
        const QRect below = inside->contentsRect().adjusted(0, showing ? w.PicMainBackground->height() : 0, 0, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.mdiArea->geometry() == below; }, 5000))
            << (showing ? "shown: " : "hidden: ") << w.mdiArea->y();
    }
}

// Restore Down brings the window back to the work area with its frame inside it, title bar and all: the window is
// placed there before it is first shown, when the frame's size is not yet known.
TEST_F(MainWindow, RestoredItLiesWhollyInTheWorkArea)
{
    frmMain& w = Started();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.isMaximized());
    RestoreDown(w);
    const QRect area = w.screen()->availableGeometry();
    ASSERT_NE(w.frameGeometry(), w.geometry()) << "the platform draws no frame";
    EXPECT_EQ(w.frameGeometry(), area);
    // A display change while the window is in the normal state does the same.
    w.resize(600, 500);
    w.SysInfo1_DisplayChanged();
    QTRY_VERIFY_WITH_TIMEOUT(!platform::FramePlacementOwed(w), 20000);
    EXPECT_EQ(w.frameGeometry(), area);
}

// The start screen's buttons stay centred across it when the window changes size while a mode hides it.
TEST_F(MainWindow, TheStartScreenIsCentredForTheWidthItHasWhenItShows)
{
    frmMain& w = Started();
    RestoreDown(w);
    w.resize(1300, 700);
    QCoreApplication::processEvents();
    auto centred = [&w](const char* when) {
        QCoreApplication::processEvents();
        ASSERT_TRUE(w.PicMainBackground->isVisible()) << when;
        const QRect frame = w.frameModeControl->geometry();
        EXPECT_LE(std::abs(frame.left() * 2 + frame.width() - w.PicMainBackground->width()), 2) << when;
    };
    // Hidden by the practice set-up and shown again by its Cancel.
    Script().ScriptModal("frmRaceSetup", [&w](QDialog& d) {
        EXPECT_FALSE(w.PicMainBackground->isVisible());
        w.resize(900, 700);
        QCoreApplication::processEvents();
        static_cast<frmRaceSetup&>(d).cmdCancel->click();
    });
    w.cmdPracticeMode_Click();
    centred("after the set-up's Cancel");

    // Hidden by a season's next race on offer, shown again by leaving the mode.
    w.mnuSeasonNextRace->setEnabled(true);
    w.MDIForm_Activate();
    ASSERT_FALSE(w.PicMainBackground->isVisible());
    w.resize(1300, 700);
    QCoreApplication::processEvents();
    w.mnuExitMode_Click();
    centred("after leaving the mode");
}

TEST_F(MainWindow, AFileWithABadItemIsLeftAsItIsAtStartUp)
{
    // Line 12 is damaged: the player's settings after it (line 24 here) must survive the start-up, which
    // used to rewrite the file with built-in values from that item on. The items before it are in force.
    QList<QByteArray> lines = Lines(folder.Read("VLM.ini"));
    lines[1] = "40\r";
    lines[11] = "10,8,six,5\r";
    lines[23] = "#TRUE#\r";
    folder.Write("VLM.ini", lines.join('\n') + "\n");
    const QByteArray before = folder.Read("VLM.ini");
    Script().AnswerMsgBox(platform::vbOK, "File  ' " + folder.File("VLM.ini") + " '  is missing or corrupt.  ");
    AnswerEula(true);
    ASSERT_NE(StartMainWindow(), nullptr);
    EXPECT_EQ(folder.Read("VLM.ini"), before);
    EXPECT_EQ(g_RaceLaps, 40);
}

TEST_F(MainWindow, LaterFailuresNeverCloseTheProgram)
{
    frmMain& w = Started();
    g_LoadError = true;
    w.MDIForm_Activate();
    EXPECT_TRUE(platform::IsLoaded<frmMain>());
    EXPECT_FALSE(g_LoadError);
}

TEST_F(MainWindow, SettingsDialogSavesWithOkAndCancelChangesNothing)
{
    frmMain& w = Started();
    const QByteArray before = folder.Read("VLM.ini");
    Script().ScriptModal("frmRaceOptions", [](QDialog& d) {
        auto& o = static_cast<frmRaceOptions&>(d);
        o.cmbTotalLaps->setCurrentText("40");
        o.Command1->click();
    });
    w.mnuGameSettings_Click();
    EXPECT_EQ(folder.Read("VLM.ini"), before);
    EXPECT_EQ(g_RaceLaps, 25);

    Script().ScriptModal("frmRaceOptions", [](QDialog& d) {
        auto& o = static_cast<frmRaceOptions&>(d);
        EXPECT_TRUE(o.optPointStructure[0]->isChecked());
        EXPECT_EQ(o.File1->currentItem()->text(), "Default.crs");
        o.cmbTotalLaps->setCurrentText("40");
        o.PSFastLap->setText("1,000");  // shown with grouping, taken as the thousand it shows
        o.txtPS[3]->setText("abc");
        o.txtPS_LostFocus(3);
        EXPECT_EQ(o.txtPS[3]->text(), "0");
        EXPECT_TRUE(o.optPointStructure[2]->isChecked());
        o.PSPole->setText("");
        EXPECT_EQ(o.PSPole->text(), "0");
        o.cmbQualifying->setCurrentText("Single Lap");
        o.cmbQualifying_Click();
        EXPECT_FALSE(o.CheckAllowRequal->isEnabled());
        o.cmdOK->click();
    });
    w.mnuGameSettings_Click();
    const QList<QByteArray> lines = Lines(folder.Read("VLM.ini"));
    ASSERT_EQ(lines.size(), 53);
    EXPECT_EQ(lines[1], "40\r");
    EXPECT_EQ(lines[4], "\"--Qualifying Method--\"\r");
    EXPECT_EQ(lines[9], "\"" + folder.File("Default.crs").toUtf8() + "\"\r");
    EXPECT_TRUE(lines[11].startsWith("10,8,0,5,"));
    EXPECT_EQ(lines[41], "0,0,1000,0\r");
    EXPECT_EQ(lines[23], "#FALSE#\r");
    EXPECT_EQ(g_RaceLaps, 40);  // in force at once
    EXPECT_EQ(g_QualifyingMethod, "Single Lap");
    EXPECT_EQ(g_PointStructure[3], 0);
}

TEST(Settings, ShortFileKeepsTheRestAndIsReported)
{
    testsupport::TempProgramFolder folder;
    vdata::ResetGlobals();
    g_AppFolder = folder.Path();
    ApplyBuiltInSettings();
    g_HighlightLeaderBlue = true;
    g_WeatherOn = true;
    QList<QByteArray> lines = Lines(folder.Read("VLM.ini"));
    lines[1] = "33\r";
    lines[11] = "10,9,8,7,6,5,4,3,2,1,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9\r";
    folder.Write("VLM.ini", lines.mid(0, 43).join('\n') + "\n");
    Script().AnswerMsgBox(platform::vbOK, "VLM.ini");
    LoadSettings();
    EXPECT_TRUE(g_LoadError);
    EXPECT_EQ(g_RaceLaps, 33);
    EXPECT_EQ(g_RaceLapsSetting, 33);
    EXPECT_TRUE(g_HighlightLeaderBlue);
    EXPECT_TRUE(g_WeatherOn);
    EXPECT_EQ(g_CarFileCount, 0);  // the car file is not loaded

    // Flags compare exactly with #TRUE#; places past 10 are zeroed.
    for (const QByteArray& flag : {QByteArray("#true#"), QByteArray("True"), QByteArray("#TRUE#")}) {
        QList<QByteArray> all = lines;
        all[43] = flag + "\r";
        all[45] = flag + "\r";
        folder.Write("VLM.ini", all.join('\n') + "\n");
        LoadSettings();
        EXPECT_FALSE(g_LoadError);
        EXPECT_EQ(g_HighlightLeaderBlue, flag == "#TRUE#") << flag.constData();
        EXPECT_EQ(g_WeatherOn, flag == "#TRUE#");
        EXPECT_EQ(g_PointStructure[11], 0);
        EXPECT_EQ(g_PointStructure[10], 1);
        EXPECT_EQ(g_DriverName[20], "Mireille Danvers");
    }
}

TEST(Settings, DefaultFilesFallBackToTheProgramFolder)
{
    testsupport::TempProgramFolder folder;
    vdata::ResetGlobals();
    g_AppFolder = folder.Path();
    g_DefaultTeamFile = folder.Path();  // a folder, not a file
    g_DefaultCarFile = folder.File("gone.crs");
    CheckDefaultTeamFile();
    CheckDefaultCarFile();
    EXPECT_EQ(g_DefaultTeamFile, folder.File("Teams.tms"));
    EXPECT_EQ(g_DefaultCarFile, folder.File("Default.crs"));
    EXPECT_EQ(ResolveSettingsPath("C:\\Old Games\\VLM\\Default.crs"), folder.File("Default.crs"));
    EXPECT_EQ(ResolveSettingsPath("../../etc/passwd"), folder.Path());
}

TEST(Settings, ValuesAreHeldToWhatTheDialogOffers)
{
    testsupport::TempProgramFolder folder;
    vdata::ResetGlobals();
    g_AppFolder = folder.Path();
    QList<QByteArray> lines = Lines(folder.Read("VLM.ini"));
    struct Case {
        QByteArray laps, cars, method, delay;
        int16_t heldLaps, heldCars, heldDelay;
        QString heldMethod;
    } cases[] = {{"-5", "1000", "\"Dance Off\"", "32767", 1, 20, 400, "Start Speed"},
                 {"32767", "0", "\"Manually Set Starting Grid!\"", "0", 100, 1, 10, "Manually Set Starting Grid!"},
                 {"30", "12", "\"Single Lap\"", "150", 30, 12, 150, "Single Lap"}};
    for (const Case& c : cases) {
        lines[1] = c.laps + "\r";
        lines[3] = c.cars + "\r";
        lines[5] = c.method + "\r";
        lines[7] = c.delay + "\r";
        folder.Write("VLM.ini", lines.join('\n') + "\n");
        EXPECT_TRUE(LoadSettings());
        EXPECT_EQ(g_RaceLaps, c.heldLaps);
        EXPECT_EQ(g_CarCount, c.heldCars);
        EXPECT_EQ(g_CarMoveDelay, c.heldDelay);
        EXPECT_EQ(g_QualifyingMethod, c.heldMethod);
    }
}

TEST(Settings, AnotherInstallationsPathFindsTheSameFileHere)
{
    testsupport::TempProgramFolder folder;
    vdata::ResetGlobals();
    g_AppFolder = folder.Path();
    folder.Write("Cars/Pro.crs", folder.Read("Default.crs"));
    EXPECT_EQ(ResolveSettingsPath("C:\\Program Files\\Velmora\\Cars\\Pro.crs"), folder.File("Cars/Pro.crs"));
    EXPECT_EQ(ResolveSettingsPath("D:\\Velmora\\cars\\PRO.CRS"), folder.File("Cars/Pro.crs"));
    // Nothing of that tail here: the file name in the program folder.
    EXPECT_EQ(ResolveSettingsPath("C:\\Velmora\\Other\\Default.crs"), folder.File("Default.crs"));
}

TEST(PathHelpers, FolderAndFileParts)
{
    struct Case {
        QString path, folder, file;
    } cases[] = {{"  /games/vlm/Default.crs  ", "/games/vlm/", "Default.crs  "},
                 {"/games/vlm/Default.crs", "/games/vlm/", "Default.crs"},
                 {"C:\\VLM\\Teams.tms", "C:\\VLM\\", "Teams.tms"},
                 {"Default.crs", "", "Default.crs"},
                 {"", "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetPathPart(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(GetFileNamePart(c.path), c.file) << c.path.toStdString();
    }
}

TEST(Documents, NumberedWindows)
{
    vdata::ResetGlobals();
    frmMain w;
    w.NewDocumentWindow();
    w.NewDocumentWindow();
    w.NewDocumentWindow();
    const auto windows = w.mdiArea->subWindowList();
    ASSERT_EQ(windows.size(), 3);
    EXPECT_EQ(windows[2]->widget()->windowTitle(), "Document 3");
}

TEST(Eula, ClosingTheWindowDeclines)
{
    vdata::ResetGlobals();
    frmEULA eula;
    eula.Form_Load();
    eula.reject();
    EXPECT_TRUE(g_EulaDeclined);
    eula.optEULA[0]->setChecked(true);
    EXPECT_EQ(eula.cmdAccept->text(), "Accept");
    eula.cmdAccept_Click();
    EXPECT_FALSE(g_EulaDeclined);
}
