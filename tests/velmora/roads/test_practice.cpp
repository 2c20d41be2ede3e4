// A practice session from the start screen: set up, a track, laps run by the computer, the practice report.
#include <algorithm>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "RoadFixture.h"
#include "platform/Forms.h"
#include "platform/RichTextBox.h"
#include "support/ScriptedDialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/reports/BoxScoreWindow.h"
#include "velmora/setup/frmRaceSetup.h"

using testsupport::Script;

namespace {

// The lap lines the report lists under a driver's name.
QStringList LapsListedFor(const QString& report, const QString& driver)
{
    const qsizetype at = report.indexOf("\r\n" + driver + "\r\n");
    if (at < 0)
        return {};
    QStringList laps;
    for (const QString& line : report.mid(at + driver.size() + 4).split("\r\n")) {
        if (!line.startsWith("\t\t"))
            break;
        laps << line;
    }
    return laps;
}

}  // namespace

TEST_F(Road, PracticeFromSetUpToItsReport)
{
    folder.AcceptAgreement();
    ASSERT_NE(StartProgram(), nullptr);
    Script().ScriptModal("frmRaceSetup", [](QDialog& d) {
        auto& r = static_cast<frmRaceSetup&>(d);
        EXPECT_EQ(r.windowTitle(), "Practice Setup");
        EXPECT_FALSE(r.cmdOK->isEnabled());  // no track yet
        ChooseTrackWhenAsked("Ashcombe Park.trk");
        r.cmdRSLoadTrack->click();
        r.cmbCarsRacing->setCurrentText("4");
        ASSERT_TRUE(r.cmdOK->isEnabled());
        r.cmdOK->click();
    });
    QTest::mouseClick(main->cmdPracticeMode, Qt::LeftButton);
    ASSERT_TRUE(IsTrackWindowLoaded());
    EXPECT_EQ(g_RaceMode, "Practice");
    EXPECT_EQ(g_CarCount, 4);
    EXPECT_EQ(g_RaceLaps, 50);  // a practice runs until the player ends it
    EXPECT_EQ(main->mnuRaceStartRace->text(), "Begin Practice");

    QString report;
    QStringList drivers;
    QList<int> lapsDone;
    Script().ScriptModal("frmPracticeResults", [&](QDialog& d) {
        auto& w = static_cast<frmBoxScore&>(d);
        EXPECT_EQ(w.windowTitle(), "Practice Results");
        report = w.rtbBoxScore->Text();
        for (int car = 1; car <= g_CarCount; ++car) {
            drivers << g_DriverName[car];
            lapsDone << g_CarLap[car] - 1;
        }
        w.cmdOK->click();
    });
    QTest::mouseClick(Track().cmdStartRaceButton, Qt::LeftButton);
    // A few laps, then End Practice.
    Drive([] { return g_SpeedPhase && g_CarLap[g_RunningOrder[1]] > 3; });
    ASSERT_TRUE(IsTrackWindowLoaded());
    EXPECT_EQ(Track().cmdEndRace->text(), "End Practice");
    QTest::mouseClick(Track().cmdEndRace, Qt::LeftButton);
    EXPECT_FALSE(IsTrackWindowLoaded());

    ASSERT_EQ(drivers.size(), 4);
    EXPECT_TRUE(report.startsWith(" Velmora 2007\r\nPractice Session\r\n")) << report.left(80).toStdString();
    // Every car's laps in order, each with its speed, its best one marked.
    for (int i = 0; i < drivers.size(); ++i) {
        SCOPED_TRACE(drivers[i].toStdString());
        const QStringList laps = LapsListedFor(report, drivers[i]);
        ASSERT_EQ(laps.size(), lapsDone[i]) << report.toStdString();
        for (int lap = 1; lap <= laps.size(); ++lap) {
            EXPECT_TRUE(laps[lap - 1].startsWith(QString("\t\t%1\t").arg(lap)));
            EXPECT_TRUE(laps[lap - 1].contains(" MPH"));
        }
        EXPECT_EQ(laps.filter("\t*").size(), laps.isEmpty() ? 0 : 1);
    }
    EXPECT_GE(*std::max_element(lapsDone.begin(), lapsDone.end()), 3);
    // Still practising: another session can be set up and begun.
    EXPECT_EQ(g_RaceMode, "Practice");
    EXPECT_TRUE(main->mnuRaceSetup->isEnabled());
    EXPECT_FALSE(main->mnuRaceEndRace->isEnabled());
}
