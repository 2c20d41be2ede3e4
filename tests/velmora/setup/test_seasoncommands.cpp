#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <functional>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/Random.h"
#include "platform/SeqFile.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/racefiles/modRaceFiles.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/setup/frmSeasonSetup.h"
#include "velmora/setup/modSeasonFile.h"

using testsupport::Script;

namespace {


// The main window of a fresh program folder, in season mode with no season loaded.
class SeasonCommands : public testing::Test {
protected:
    testsupport::TempProgramFolder folder{true};

    void SetUp() override
    {
        vdata::ResetGlobals();
        folder.AcceptAgreement();
        main = StartMainWindow();
        ASSERT_NE(main, nullptr);
        g_CarMoveDelay = 0;
        g_WeatherOn = false;
        g_QualifyingMethod = "Start Speed";
        platform::Randomize(2026);
    }

    void TearDown() override
    {
        platform::Unload<frmMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Season mode through the start screen's button, creating a season of `races` races of `laps` laps on the
    // first shipped track with the first `drivers` cars, saved as Season/Cup.sea and started.
    void CreateSeason(int races, int laps, int drivers)
    {
        Script().ScriptModal("frmSeasonModeSelect", [](QDialog& d) {
            d.findChild<QPushButton*>("Command1")->click();
        });
        Script().ScriptModal("frmSeasonSetup", [&](QDialog& dialog) {
            auto& d = static_cast<frmSeasonSetup&>(dialog);
            d.txtCurrentSeasonName->setText("Winter Cup");
            d.cmbSeasonDrivers->setCurrentText(QString::number(drivers));
            const auto tracks = d.File1->findItems("Ashcombe Park.trk", Qt::MatchExactly);
            ASSERT_EQ(tracks.size(), 1);
            d.File1->setCurrentItem(tracks.first());
            d.File1_Click();
            d.cmbTotalLaps->setCurrentText(QString::number(laps));
            for (int r = 0; r < races; ++r)
                d.Command1->click();
            Script().AnswerFileDialog(folder.File("Season/Cup.sea"));
            d.Command3->click();
            d.cmdOK->click();
        });
        CloseSeasonDisplay();
        QTest::mouseClick(main->cmdSeasonMode, Qt::LeftButton);
    }

    // The season window shows itself and is closed without asking for the next race.
    static void CloseSeasonDisplay()
    {
        Script().ScriptModal("frmSeasonDisplay", [](QDialog& d) {
            d.findChild<QPushButton*>("Command4")->click();
        });
    }

    // A season grids its races by start speed; the grid as drawn is taken.
    void StartRace(frmTrack* track)
    {
        Script().ScriptModal("frmQualifyingStartSpeed", [](QDialog& d) {
            d.findChild<QPushButton*>("Command1")->click();
        });
        QTest::mouseClick(track->cmdStartRaceButton, Qt::LeftButton);
    }

    // The person hands the car to the computer each cycle; the race runs to its final standings.
    void RunRace()
    {
        ASSERT_TRUE(main->mnuSeasonNextRace->isEnabled());
        main->mnuSeasonNextRace->trigger();
        ASSERT_TRUE(IsTrackWindowLoaded());
        frmTrack* track = &platform::Form<frmTrack>();
        Script().ScriptModal("frmFinalStandings", [](QDialog& d) {
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text() == "OK")
                    b->click();
        });
        CloseSeasonDisplay();
        StartRace(track);
        int guard = 0;
        while (platform::IsLoaded<frmTrack>() && ++guard < 3000) {
            if (track->cmdFinishRace->isVisible())
                QTest::mouseClick(track->cmdFinishRace, Qt::LeftButton);
            else if (track->cmdAutoPilot->isVisible() && g_SpeedPhase)
                QTest::mouseClick(track->cmdAutoPilot, Qt::LeftButton);
            else if (track->picInPit->isVisible())
                QTest::mouseClick(track->cmdPitContinue, Qt::LeftButton);
            else
                FAIL() << "the person's car waits with no way on";
        }
        EXPECT_FALSE(platform::IsLoaded<frmTrack>());
    }

    frmMain* main = nullptr;
};

}  // namespace

TEST_F(SeasonCommands, AThreeRaceSeasonIsPlayedToItsEndFromTheSeasonMenu)
{
    g_CarIsComputer[1] = false;
    CreateSeason(3, 2, 4);
    const QString path = folder.File("Season/Cup.sea");
    EXPECT_EQ(g_SeasonFile, path);
    EXPECT_EQ(main->Panel(1)->text(), "Season Mode: Winter Cup");
    EXPECT_FALSE(main->mnuSeasonLoad->isEnabled());
    EXPECT_FALSE(main->mnuSeasonCreate->isEnabled());
    EXPECT_FALSE(main->mnuCarLevel->isEnabled());  // cars locked for the season
    for (int race = 1; race <= 3; ++race) {
        SCOPED_TRACE(race);
        EXPECT_EQ(g_SeasonRaceNo, race);
        RunRace();
        EXPECT_EQ(g_SeasonRaceNo, race + 1);
        EXPECT_TRUE(QFile::exists(folder.File(QString("Season/CupRace%1.res").arg(race))));
    }
    platform::SeqReader in(path, kMaxSeasonFileBytes);
    const SeasonFileImage s = ReadSeasonImage(in);
    EXPECT_EQ(s.nextRace, 4);
    for (int race = 0; race < 3; ++race) {
        QList<int16_t> cars(s.places[race].begin() + 1, s.places[race].begin() + 5);
        std::sort(cars.begin(), cars.end());
        EXPECT_EQ(cars, (QList<int16_t>{1, 2, 3, 4})) << race;
        EXPECT_EQ(s.places[race][5], 0);
    }
    // Past the last race there is nothing to run.
    main->mnuSeasonNextRace_Click();
    EXPECT_FALSE(IsTrackWindowLoaded());
    EXPECT_FALSE(main->mnuSeasonNextRace->isEnabled());
}

// A season's next race is a new race: it starts clear and dry, whatever weather the race before it ended in, as a
// single race does.
TEST_F(SeasonCommands, TheNextRaceStartsWithNoWeatherOfTheRaceBefore)
{
    g_CarIsComputer[1] = false;
    CreateSeason(2, 1, 2);
    RunRace();
    // The first race ended in the rain, on a wet track.
    g_WeatherValue = 3;
    g_WeatherValuePrev = 4;
    g_TrackCondition = "Wet";
    g_WeatherRollDue = true;
    main->mnuSeasonNextRace->trigger();
    ASSERT_TRUE(IsTrackWindowLoaded());
    EXPECT_EQ(g_SeasonRaceNo, 2);
    EXPECT_EQ(g_WeatherValue, 12);
    EXPECT_EQ(g_WeatherValuePrev, 12);
    EXPECT_EQ(g_TrackCondition, "Dry");
    EXPECT_FALSE(g_WeatherRollDue);
    testsupport::TourShot("a season's next race after a wet one, before its start");
}

TEST_F(SeasonCommands, APausedRaceIsResumedByNextRace)
{
    g_CarIsComputer[1] = false;
    CreateSeason(2, 3, 3);
    main->mnuSeasonNextRace->trigger();
    ASSERT_TRUE(IsTrackWindowLoaded());
    frmTrack* track = &platform::Form<frmTrack>();
    StartRace(track);
    ASSERT_TRUE(g_SpeedPhase);  // the person's speed is awaited
    Script().AnswerMsgBox(platform::vbYes, "Are you sure you want to PAUSE this race ?");
    CloseSeasonDisplay();
    track->cmdEndRaceRC_Click();
    EXPECT_FALSE(IsTrackWindowLoaded());
    const QString path = folder.File("Season/Cup.sea");
    EXPECT_TRUE(QFile::exists(SeasonRaceFile(path)));
    {
        platform::SeqReader in(path, kMaxSeasonFileBytes);
        const SeasonFileImage s = ReadSeasonImage(in);
        EXPECT_EQ(s.nextRace, 1);
        EXPECT_TRUE(s.tail.raceInProgress);
    }
    EXPECT_EQ(main->mnuSeasonNextRace->text(), "Resume Race");

    main->mnuSeasonNextRace->trigger();
    ASSERT_TRUE(IsTrackWindowLoaded());
    EXPECT_TRUE(g_SeasonRaceInProgress);
    EXPECT_TRUE(g_ResumeRace);
    EXPECT_EQ(g_SeasonRaceNo, 1);
}

TEST_F(SeasonCommands, LoadingASeason)
{
    CreateSeason(1, 2, 2);
    main->mnuSeasonExitCurrent->trigger();
    EXPECT_EQ(main->Panel(1)->text(), "Season Mode: No Season Loaded");
    EXPECT_TRUE(main->mnuSeasonLoad->isEnabled());
    EXPECT_FALSE(main->mnuSeasonNextRace->isEnabled());

    Script().AnswerFileDialog(std::nullopt);
    main->mnuSeasonLoad->trigger();
    EXPECT_EQ(g_DialogChoice, "Cancel");
    EXPECT_EQ(Script().fileRequests.back().title, "Select Season To Load");

    // A damaged file stops the command: no season comes into play.
    const QString bad = folder.Write("Season/Bad.sea", "\"--Season Name--\"\r\n\"Bad\"\r\n");
    Script().AnswerFileDialog(bad);
    Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt");
    main->mnuSeasonLoad->trigger();
    EXPECT_EQ(main->Panel(1)->text(), "Season Mode: No Season Loaded");
    EXPECT_TRUE(main->mnuSeasonLoad->isEnabled());
    EXPECT_FALSE(main->mnuSeasonStandings->isEnabled());

    // A season with unlocked cars whose only race is run: the Car menu opens, Next Race stays shut.
    const QString path = folder.File("Season/Cup.sea");
    SeasonFileImage s;
    {
        platform::SeqReader in(path, kMaxSeasonFileBytes);
        s = ReadSeasonImage(in);
    }
    s.lockCars = false;
    s.nextRace = 2;
    ASSERT_TRUE(WriteSeasonFile(path, s, SeasonWriteStyle::AfterRace));
    Script().AnswerFileDialog(path);
    CloseSeasonDisplay();
    main->mnuSeasonLoad->trigger();
    EXPECT_EQ(main->Panel(1)->text(), "Season Mode: Winter Cup");
    EXPECT_EQ(g_SeasonTitle, "Cup");
    EXPECT_EQ(g_SeasonFolder, folder.File("Season/"));
    EXPECT_TRUE(main->mnuCarLevel->isEnabled());
    EXPECT_FALSE(main->mnuSeasonNextRace->isEnabled());
    EXPECT_TRUE(main->mnuSeasonStandings->isEnabled());
    EXPECT_FALSE(main->mnuSeasonLoad->isEnabled());
}

namespace {

// Everything of the main window a refused load could leave changed: each menu item's caption and state, the
// start picture, Game Settings and the status text.
std::string WhereThePlayerIs(frmMain& w)
{
    QStringList state;
    std::function<void(const QList<QAction*>&)> list = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (!a->text().isEmpty())
                state << QString("%1 %2").arg(a->text()).arg(a->isEnabled() ? "on" : "off");
            if (a->menu())
                list(a->menu()->actions());
        }
    };
    list(w.menuBar()->actions());
    state << QString("start picture %1").arg(w.PicMainBackground->isVisibleTo(&w) ? "shown" : "hidden");
    state << w.Panel(1)->text();
    return state.join('\n').toStdString();
}

// The tour photographs the main window with its Season menu open.
void PhotographSeasonMenu(frmMain& w, const QString& name)
{
    if (!testsupport::TourActive())
        return;
    QMenu* menu = w.mnuSeasonLevel->menu();
    menu->popup(w.menuBar()->mapToGlobal(w.menuBar()->actionGeometry(w.mnuSeasonLevel).bottomLeft()));
    testsupport::TourShot(name, &w);
    menu->hide();
}

}  // namespace

// A season race that cannot be loaded, whether its saved race names a track that is gone or the season's own
// track is gone, leaves the player where he was, once told: the season goes on from its menu.
TEST_F(SeasonCommands, ARefusedSeasonRaceLeavesTheSeasonWhereItWas)
{
    g_CarIsComputer[1] = false;
    CreateSeason(2, 3, 3);
    const QString track = folder.File("Tracks/Ashcombe Park.trk");
    const QString away = folder.File("Ashcombe Park.away");

    // The season's own track is gone.
    ASSERT_TRUE(QFile::rename(track, away));
    const std::string before = WhereThePlayerIs(*main);
    ASSERT_NE(before.find("Next Race on"), std::string::npos);
    Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt");
    main->mnuSeasonNextRace->trigger();
    EXPECT_FALSE(IsTrackWindowLoaded());
    EXPECT_EQ(WhereThePlayerIs(*main), before);
    EXPECT_FALSE(g_LoadingRace);
    ASSERT_TRUE(QFile::rename(away, track));

    // The race is paused, and its saved race then names a track that is not there.
    main->mnuSeasonNextRace->trigger();
    ASSERT_TRUE(IsTrackWindowLoaded());
    StartRace(&platform::Form<frmTrack>());
    Script().AnswerMsgBox(platform::vbYes, "Are you sure you want to PAUSE this race ?");
    CloseSeasonDisplay();
    platform::Form<frmTrack>().cmdEndRaceRC_Click();
    ASSERT_FALSE(IsTrackWindowLoaded());
    const QString rip = SeasonRaceFile(folder.File("Season/Cup.sea"));
    const QByteArray saved = folder.Read("Season/" + QFileInfo(rip).fileName());
    const qsizetype firstLineEnd = saved.indexOf("\r\n");
    ASSERT_GT(firstLineEnd, 0);
    folder.Write("Season/" + QFileInfo(rip).fileName(), "\"Tracks/Nowhere.trk\"" + saved.mid(firstLineEnd));
    const std::string paused = WhereThePlayerIs(*main);
    ASSERT_NE(paused.find("Resume Race on"), std::string::npos);
    ASSERT_NE(paused.find("Season Information on"), std::string::npos);
    // Asked from the season window this time.
    Script().ScriptModal("frmSeasonDisplay", [](QDialog& d) {
        d.findChild<QPushButton*>("Command3")->click();
    });
    Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt");
    main->mnuSeasonStandings->trigger();
    EXPECT_FALSE(IsTrackWindowLoaded());
    EXPECT_EQ(WhereThePlayerIs(*main), paused);
    EXPECT_TRUE(g_SeasonRaceInProgress);
    PhotographSeasonMenu(*main, "season after a refused resume");

    // The mended race resumes.
    folder.Write("Season/" + QFileInfo(rip).fileName(), saved);
    main->mnuSeasonNextRace->trigger();
    EXPECT_TRUE(IsTrackWindowLoaded());
    EXPECT_TRUE(g_ResumeRace);
}
