// A season from the start screen: created with three races, played to its end from the Season menu with the
// second race paused and resumed, then its standings and report.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "RoadFixture.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/seasondisplay/frmSeasonDisplay.h"
#include "velmora/setup/frmSeasonSetup.h"

using testsupport::Script;

namespace {

class SeasonRoad : public Road {
protected:
    // The season window that a race's end (or a pause) brings up, closed without asking for the next race.
    static void CloseSeasonDisplayWhenShown()
    {
        Script().ScriptModal("frmSeasonDisplay", [](QDialog& d) {
            static_cast<frmSeasonDisplay&>(d).Command4->click();
        });
    }

    // Next Race from the Season menu up to the start-speed grid, whose Start Race the player clicks.
    void StartNextRace()
    {
        ASSERT_TRUE(main->mnuSeasonNextRace->isEnabled());
        EXPECT_EQ(main->mnuSeasonNextRace->text(), "Next Race");
        main->mnuSeasonNextRace->trigger();
        ASSERT_TRUE(IsTrackWindowLoaded());
        Script().ScriptModal("frmQualifyingStartSpeed", [](QDialog& d) { ClickButton(d, "Start Race"); });
        QTest::mouseClick(Track().cmdStartRaceButton, Qt::LeftButton);
    }

    void RunToTheFlag()
    {
        CloseReportWhenShown("frmFinalStandings");
        CloseSeasonDisplayWhenShown();
        Drive();
        EXPECT_FALSE(IsTrackWindowLoaded());
    }
};

}  // namespace

TEST_F(SeasonRoad, ThreeRacesOneOfThemPausedThenTheStandingsAndReport)
{
    folder.AcceptAgreement();
    ASSERT_NE(StartProgram(), nullptr);
    const QString seasonFile = folder.File("Season/Cup.sea");
    Script().ScriptModal("frmSeasonModeSelect", [](QDialog& d) { ClickButton(d, "Create New Season"); });
    Script().ScriptModal("frmSeasonSetup", [&](QDialog& dialog) {
        auto& s = static_cast<frmSeasonSetup&>(dialog);
        s.txtCurrentSeasonName->setText("Winter Cup");
        s.cmbSeasonDrivers->setCurrentText("4");
        const auto tracks = s.File1->findItems("Ashcombe Park.trk", Qt::MatchExactly);
        ASSERT_EQ(tracks.size(), 1);
        s.File1->setCurrentItem(tracks.first());
        s.File1_Click();
        s.cmbTotalLaps->setCurrentText("2");
        for (int race = 0; race < 3; ++race)
            s.Command1->click();
        testsupport::TourShotTabs(*s.SSTab1, "season setup");
        Script().AnswerFileDialog(seasonFile);
        s.Command3->click();
        s.cmdOK->click();
    });
    Script().ScriptModal("frmSeasonDisplay", [](QDialog& d) {
        auto& w = static_cast<frmSeasonDisplay&>(d);
        EXPECT_EQ(w.lblSeasonName->text(), "Season: Winter Cup (0 of 3 races complete)");
        w.Command4->click();
    });
    QTest::mouseClick(main->cmdSeasonMode, Qt::LeftButton);
    ASSERT_EQ(g_SeasonFile, seasonFile);
    EXPECT_EQ(main->Panel(1)->text(), "Season Mode: Winter Cup");

    StartNextRace();
    RunToTheFlag();
    EXPECT_EQ(g_SeasonRaceNo, 2);

    // Race 2 paused in the middle, while a person's speed is awaited; Next Race picks it up where it stood.
    StartNextRace();
    Drive([] { return g_SpeedPhase && g_CarLap[g_RunningOrder[1]] >= 2; });
    ASSERT_TRUE(IsTrackWindowLoaded());
    const QString paused = RaceState();
    Script().AnswerMsgBox(platform::vbYes, "Are you sure you want to PAUSE this race ?");
    CloseSeasonDisplayWhenShown();
    QTest::mouseClick(Track().cmdEndRaceRC, Qt::LeftButton);
    EXPECT_FALSE(IsTrackWindowLoaded());
    EXPECT_EQ(main->mnuSeasonNextRace->text(), "Resume Race");
    main->mnuSeasonNextRace->trigger();
    ASSERT_TRUE(IsTrackWindowLoaded());
    EXPECT_EQ(g_SeasonRaceNo, 2);
    EXPECT_EQ(RaceState(), paused);
    RunToTheFlag();
    EXPECT_EQ(g_SeasonRaceNo, 3);
    EXPECT_FALSE(g_SeasonRaceInProgress);

    StartNextRace();
    RunToTheFlag();
    EXPECT_FALSE(main->mnuSeasonNextRace->isEnabled());
    for (int race = 1; race <= 3; ++race)
        EXPECT_TRUE(QFile::exists(folder.File(QString("Season/CupRace%1.res").arg(race)))) << race;

    // The standings of the finished season, one of its races, and the season report saved as a page.
    const QString reportFile = folder.File("Reports/Winter Cup.html");
    QStringList drivers;
    QString archiveTitle;
    Script().ScriptModal("frmSeasonDisplay", [&](QDialog& d) {
        auto& w = static_cast<frmSeasonDisplay&>(d);
        EXPECT_EQ(w.lblSeasonName->text(), "Season: Winter Cup (3 of 3 races complete)");
        EXPECT_FALSE(w.Command3->isVisibleTo(&w));  // no next race
        testsupport::TourShotTabs(*w.SSTab1, "season display");
        for (int row = 1; row < w.fgDriverStandings->Rows(); ++row)
            if (!w.fgDriverStandings->TextMatrix(row, 0).isEmpty())
                drivers << w.fgDriverStandings->TextMatrix(row, 0);
        // A click on the last race's column offers its results, which open in the archive's box score.
        emit w.fgDriverStandings->cellClicked(1, 5);
        ASSERT_TRUE(w.Command2->isVisibleTo(&w));
        Script().ScriptModal("frmArchiveBoxscore", [&](QDialog& a) {
            testsupport::TourShot("archived box score", &a);
            archiveTitle = a.windowTitle();
            ClickButton(a, "OK");
        });
        w.Command2->click();
        EXPECT_EQ(g_ArchiveResultFile, folder.File("Season/CupRace3.res"));
        Script().AnswerFileDialog(reportFile);
        w.mnuFileSaveBoxScore->trigger();
        w.Command4->click();
    });
    ASSERT_TRUE(main->mnuSeasonStandings->isEnabled());
    main->mnuSeasonStandings->trigger();
    EXPECT_FALSE(archiveTitle.isEmpty());
    QFile report(reportFile);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(page.contains("Winter Cup"));
    ASSERT_EQ(drivers.size(), 4);
    for (const QString& driver : drivers)
        EXPECT_TRUE(page.contains(driver)) << driver.toStdString();
}
