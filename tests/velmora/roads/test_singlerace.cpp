// A single race of twelve cars, two of them people's: set up, start-speed qualifying, saved in the middle and
// resumed in a fresh process of this test executable, one turn undone, run to the flag, box score saved twice.
#include <algorithm>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "RoadFixture.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/RichTextBox.h"
#include "support/ScriptedDialogs.h"
#include "support/SecondCopy.h"
#include "support/TourCamera.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/frmQualifyingStartSpeed.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/reports/BoxScoreWindow.h"
#include "velmora/setup/frmCarSetup.h"
#include "velmora/setup/frmRaceSetup.h"

using testsupport::Script;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The second process of the road: the same program folder (VELMORA_HOME is inherited), nothing in memory.
class ResumedRace : public testing::Test, public RoadSteps {
protected:
    void TearDown() override { CloseProgram(); }
};

}  // namespace

TEST_F(Road, SingleRaceSavedResumedElsewhereUndoneAndItsBoxScoreSaved)
{
    folder.AcceptAgreement();
    ASSERT_NE(StartProgram(), nullptr);
    Script().ScriptModal("frmSingleRaceModeSelect", [](QDialog& d) { ClickButton(d, "New Race"); });
    Script().ScriptModal("frmRaceSetup", [](QDialog& d) {
        auto& r = static_cast<frmRaceSetup&>(d);
        EXPECT_EQ(r.windowTitle(), "Race Setup");
        ChooseTrackWhenAsked("Ashcombe Park.trk");
        r.cmdRSLoadTrack->click();
        r.cmbTotalLaps->setCurrentText("3");
        r.cmbCarsRacing->setCurrentText("12");
        r.cmbQualifying->setCurrentText("Start Speed");
        r.cmbQualifying_Click();
        // Car 2 becomes a second person's car in the car set-up.
        Script().ScriptModal("frmCarSetup", [](QDialog& c) {
            auto& s = static_cast<frmCarSetup&>(c);
            EXPECT_TRUE(s.optAI[0]->isChecked());  // car 1 is the shipped person's car
            s.cmbCurrentCar->setCurrentText("2");
            ASSERT_EQ(s.ShownCar(), 2);
            s.optAI[0]->click();
            s.cmdOK->click();
        });
        r.Command2->click();
        EXPECT_EQ(r.cmbCarsRacing->currentText(), "12");
        r.cmdOK->click();
    });
    QTest::mouseClick(main->cmdSingleRaceMode, Qt::LeftButton);
    ASSERT_TRUE(IsTrackWindowLoaded());
    ASSERT_EQ(g_CarCount, 12);
    EXPECT_EQ(g_RaceLaps, 3);
    QList<int> people;
    for (int car = 1; car <= 12; ++car)
        if (!g_CarIsComputer[car])
            people << car;
    EXPECT_EQ(people, (QList<int>{1, 2}));

    Script().ScriptModal("frmQualifyingStartSpeed", [](QDialog& d) {
        auto& q = static_cast<frmQualifyingStartSpeed&>(d);
        EXPECT_EQ(q.fgSSQual->Rows(), 13);  // a heading and the twelve cars
        q.Command1->click();
    });
    QTest::mouseClick(Track().cmdStartRaceButton, Qt::LeftButton);
    QList<int> grid;
    for (int p = 1; p <= 12; ++p)
        grid << g_RunningOrder[p];
    std::sort(grid.begin(), grid.end());
    EXPECT_EQ(grid.size(), 12);
    EXPECT_EQ(grid.first(), 1);
    EXPECT_EQ(grid.last(), 12);

    // Into the second lap, then Save Race while a person's speed is awaited.
    Drive([] { return g_SpeedPhase && g_CarLap[g_RunningOrder[1]] >= 2; });
    ASSERT_TRUE(IsTrackWindowLoaded());
    testsupport::TourShotTabs(*Track().SSTab2, "race lap 2");
    ASSERT_TRUE(people.contains(g_CurrentCar));
    const QString rip = folder.File("Races In Progress/Road.rip");
    Script().AnswerFileDialog(rip);
    ASSERT_TRUE(main->mnuRaceSave->isEnabled());
    main->mnuRaceSave->trigger();
    ASSERT_TRUE(QFile::exists(rip));
    const QString stateFile = folder.Write("saved-state.txt", RaceState().toUtf8());

    testsupport::SecondCopy child;
    QProcessEnvironment env;
    env.insert("VT_ROAD_RIP", rip);
    env.insert("VT_ROAD_STATE", stateFile);
    ASSERT_TRUE(child.Start("ResumedRace.*", env, QString(), folder.Path()));
    ASSERT_TRUE(child.Passed(true));
    const std::string output = child.Output().toStdString();
    ASSERT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;

    // What the second process saved from the box score window.
    const QByteArray html = ReadAll(folder.File("Reports/Road.html"));
    const QByteArray rtf = ReadAll(folder.File("Reports/Road.rtf"));
    EXPECT_TRUE(html.contains("<HTML>")) << html.left(200).toStdString();
    EXPECT_TRUE(html.contains("Final Standings"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf"));
    EXPECT_TRUE(rtf.trimmed().endsWith("}"));
    for (int car = 1; car <= 12; ++car) {
        EXPECT_TRUE(html.contains(g_DriverName[car].toUtf8())) << car;
        EXPECT_TRUE(rtf.contains(g_DriverName[car].toUtf8())) << car;
    }
}

// The second process of the road above; skipped when run on its own.
TEST_F(ResumedRace, LoadsTheSavedRaceUndoesATurnAndRunsToTheFlag)
{
    const QString rip = qEnvironmentVariable("VT_ROAD_RIP");
    if (rip.isEmpty())
        GTEST_SKIP() << "the second process of SingleRaceSavedResumedElsewhereUndoneAndItsBoxScoreSaved";
    ASSERT_NE(StartProgram(), nullptr);
    // Single Race, Load Saved Race: the race stands as it was saved.
    Script().ScriptModal("frmSingleRaceModeSelect", [](QDialog& d) { ClickButton(d, "Load Saved Race"); });
    Script().AnswerFileDialog(rip);
    QTest::mouseClick(main->cmdSingleRaceMode, Qt::LeftButton);
    ASSERT_TRUE(IsTrackWindowLoaded());
    QFile saved(qEnvironmentVariable("VT_ROAD_STATE"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString atSave = QString::fromUtf8(saved.readAll());
    EXPECT_EQ(RaceState(), atSave);
    EXPECT_TRUE(g_SpeedPhase);
    EXPECT_FALSE(main->mnuRaceUndo->isEnabled());  // nothing of this race to go back to yet

    // Two movement phases on, Undo takes the race back to where the first of them ended.
    QStringList states{atSave};
    Drive([&] {
        if (RaceState() != states.last())
            states << RaceState();
        return states.size() == 3 && g_SpeedPhase;
    });
    ASSERT_EQ(states.size(), 3);
    ASSERT_TRUE(main->mnuRaceUndo->isEnabled());
    main->mnuRaceUndo->trigger();
    ASSERT_TRUE(IsTrackWindowLoaded());
    EXPECT_EQ(RaceState(), states[1]);
    EXPECT_FALSE(main->mnuRaceUndo->isEnabled());
    // Both people drive their own cars again, whoever had handed a turn to the computer.
    EXPECT_FALSE(g_CarIsComputer[1]);
    EXPECT_FALSE(g_CarIsComputer[2]);

    // To the flag; the box score is saved as a page and as rich text from its own window.
    const QString reports = QString(g_AppFolder) + "Reports/";
    int finished = 0;
    Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
        auto& w = static_cast<frmBoxScore&>(d);
        finished = g_FinishedCars;
        ASSERT_TRUE(w.mnuFormatHTML->isChecked());
        testsupport::TourShot("box score page", &w);
        Script().AnswerFileDialog(reports + "Road.html");
        w.mnuFileSaveBoxScore->trigger();
        w.mnuFormatRTF->trigger();
        testsupport::TourShot("box score rich text", &w);
        Script().AnswerFileDialog(reports + "Road.rtf");
        w.mnuFileSaveBoxScore->trigger();
        EXPECT_EQ(Script().fileRequests.back().filter, "Rich Text File (*.rtf)|*.rtf");
        w.cmdOK->click();
    });
    Drive();
    EXPECT_FALSE(IsTrackWindowLoaded());
    EXPECT_GT(finished, 0);
    // Back to preparing the next race.
    EXPECT_TRUE(main->mnuRaceSetup->isEnabled());
    EXPECT_FALSE(main->mnuRaceStartRace->isEnabled());
    EXPECT_FALSE(main->mnuRaceUndo->isEnabled());
    EXPECT_FALSE(g_CarIsComputer[1]);
    EXPECT_FALSE(g_CarIsComputer[2]);
}
