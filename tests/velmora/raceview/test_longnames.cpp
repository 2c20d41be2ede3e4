// The longest names a driver or a team can have, in wide letters, as the race windows show them: on one line cut
// with "…" where they do not fit (whole in the tip), never running into what stands beside them, and no window
// wider than the screen. With VT_TOUR_DIR set each window is photographed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/Random.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"
#include "velmora/common/Theme.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/DiceDialogs.h"
#include "velmora/raceview/LeaderBoard.h"
#include "velmora/raceview/frmHover.h"
#include "velmora/raceview/frmTrack.h"

using testsupport::Script;

namespace {

void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Names of the greatest length, each in letters of another width: the widest Latin letter, two-byte Cyrillic,
// three-byte ideographs, and words with blanks between them.
QString LongName(int car, bool team)
{
    static const QString letters[] = {"W", QString::fromUtf8("Ж"), QString::fromUtf8("漢"), "Wolfgang "};
    QString name = letters[(car - 1 + (team ? 1 : 0)) % 4].repeated(vdata::kMaxNameLength).left(vdata::kMaxNameLength);
    // The last letters tell the cars apart.
    name.replace(vdata::kMaxNameLength - 2, 2, QString::number(car).rightJustified(2, '0'));
    return name;
}

// The label shows the name on one line within its own width: whole, or cut with "…" and whole in its tip.
void ExpectShownWithin(const QLabel* label, const QString& whole)
{
    SCOPED_TRACE(label->objectName().toStdString());
    const int room = label->contentsRect().width() - 2 * label->margin();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), room) << label->text().toStdString();
    if (label->text() != whole) {
        EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
        EXPECT_TRUE(whole.startsWith(label->text().chopped(1))) << label->text().toStdString();
        EXPECT_EQ(label->toolTip(), whole);
    }
}

// The name cells of a grid, rows top..bottom of columns left..right (-1: to the last): each line fits its
// column, or the cell's tip gives it whole.
void ExpectNameCellsShown(const platform::FlexGrid& g, int top, int bottom, int left, int right)
{
    SCOPED_TRACE(g.objectName().toStdString());
    const int margins = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
    int names = 0;
    for (int r = top; r < g.rowCount() && (bottom < 0 || r <= bottom); ++r)
        for (int c = left; c < g.columnCount() && (right < 0 || c <= right); ++c) {
            const QTableWidgetItem* item = g.item(r, c);
            if (!item || item->text().trimmed().isEmpty() || g.isColumnHidden(c))
                continue;
            ++names;
            for (const QString& line : item->text().split('\n')) {
                if (g.fontMetrics().horizontalAdvance(line) > g.columnWidth(c) - margins) {
                    EXPECT_EQ(item->toolTip(), item->text()) << "row " << r << " column " << c;
                }
            }
        }
    EXPECT_GT(names, 0);
}

// A window fits the screen of 1366 x 768.
void ExpectFitsTheScreen(const QWidget& w)
{
    EXPECT_LE(w.frameGeometry().width(), 1366) << w.objectName().toStdString();
    EXPECT_LE(w.frameGeometry().height(), 768) << w.objectName().toStdString();
}

class LongNames : public testing::Test {
protected:
    testsupport::TempProgramFolder folder{true};
    frmMain* main = nullptr;
    frmTrack* track = nullptr;

    void SetUp() override
    {
        vdata::ResetGlobals();
        folder.AcceptAgreement();
        main = StartMainWindow();
        ASSERT_NE(main, nullptr);
    }

    void TearDown() override
    {
        platform::Unload<frmMain>();
        Flush();
    }

    // A race of four cars with the longest names, car 1 a person's, on the manual grid in car order.
    void SetUpRace(int laps, bool computerOnly = false)
    {
        main->mnuModeSingleRace_Click();
        g_CarCount = 4;
        g_RaceLaps = static_cast<int16_t>(laps);
        g_CarMoveDelay = 0;
        g_WeatherOn = false;
        g_PitLaneOpen = true;
        g_QualifyingMethod = "Manually Set Starting Grid";
        platform::Randomize(4242);
        for (int car = 1; car <= 4; ++car) {
            g_DriverName[car] = LongName(car, false);
            g_CarTeam[car] = LongName(car, true);
            if (computerOnly)
                g_CarIsComputer[car] = true;
        }
        g_SelectedTrackFile = folder.File("Tracks/Ashcombe Park.trk");
        main->mnuTrackLoadTrack_Click();
        ASSERT_TRUE(IsTrackWindowLoaded());
        track = &platform::Form<frmTrack>();
        Script().ScriptModal("frmQualifyingManual", [](QDialog& d) {
            testsupport::ShowForTour(d, "manual grid of the longest names");
            ExpectFitsTheScreen(d);
            for (auto* g : d.findChildren<platform::FlexGrid*>())
                ExpectNameCellsShown(*g, 1, -1, 1, 2);
            d.findChild<QPushButton*>("Command1")->click();
        });
        QTest::mouseClick(track->cmdStartRaceButton, Qt::LeftButton);
    }

    void ShowTab(int index, const QString& shot)
    {
        track->SSTab2->setTabVisible(index, true);
        track->SSTab2->setCurrentIndex(index);
        QCoreApplication::processEvents();
        testsupport::TourShot(shot, main);
    }
};

}  // namespace

// The person's car on the dashboard, its pop-up and the panels below the track.
TEST_F(LongNames, TheRaceWindowShowsTheLongestNamesCutWithinTheirPlaces)
{
    SetUpRace(3);
    ASSERT_TRUE(g_SpeedPhase);
    ASSERT_EQ(g_CurrentCar, 1);
    testsupport::TourShot("dashboard of a driver of the longest name", main);
    ExpectShownWithin(track->lblDriver, g_DriverName[1]);
    EXPECT_LE(track->lblDriver->geometry().right(), track->Label7->geometry().left());
    ShowTab(1, "standings of the longest names");
    ExpectNameCellsShown(*track->fgLeaderBoard, 1, 1, 1, -1);
    track->SSTab2->setCurrentIndex(0);

    // The pop-up of a car behind two others names three drivers and a team.
    QLabel* car = track->Car[3];
    ASSERT_TRUE(car->isVisible());
    QTest::mousePress(car, Qt::LeftButton, {}, car->rect().center());
    ASSERT_TRUE(platform::IsLoaded<frmHover>());
    frmHover& hover = platform::Form<frmHover>();
    testsupport::TourShot("pop-up of a car of the longest names", &hover);
    ExpectShownWithin(hover.lblDriverName, g_DriverName[3].toUpper());
    ExpectShownWithin(hover.lblTeam, g_CarTeam[3]);
    for (QLabel* l : {hover.LblIDriver, hover.lblBDriver, hover.lblADriver})
        if (!theme::WholeText(l).trimmed().isEmpty())
            ExpectShownWithin(l, theme::WholeText(l));
    EXPECT_EQ(theme::WholeText(hover.lblADriver), g_DriverName[4]);
    QTest::mouseRelease(car, Qt::LeftButton, {}, car->rect().center());
}

// The panels below the track behind the final standings of a race the computer runs.
TEST_F(LongNames, ThePanelsShowTheLongestNamesCutWithinTheirColumns)
{
    SetUpRace(2, true);
    Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
        // Out of the way of the panels' photographs.
        const QPoint at = d.pos();
        d.move(2000, 0);
        ExpectNameCellsShown(*track->fgLeaderBoardRS, 1, -1, 0, 0);
        ShowTab(2, "setup of the longest names");
        ExpectNameCellsShown(*track->fgRatings, 1, -1, 0, 0);
        ShowTab(4, "lap history of the longest names");
        ExpectNameCellsShown(*track->fgLH, 1, -1, 1, -1);
        ExpectShownWithin(track->lblFastestLap, theme::WholeText(track->lblFastestLap));
        ShowTab(3, "highlights of the longest names");
        g_PitTable[1][0] = 2;
        g_PitTable[1][1] = 3;
        ShowTab(5, "pit lane of the longest names");
        ExpectNameCellsShown(*track->fgPitLane, 1, -1, 0, 0);
        d.move(at);
        testsupport::TourShot("final standings of the longest names", &d);
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "OK")
                b->click();
    });
    ASSERT_TRUE(track->cmdFinishRace->isVisible());
    QTest::mouseClick(track->cmdFinishRace, Qt::LeftButton);
}

// A crash notice names the car in a dialog no wider than it needs for a name of a usual length.
TEST_F(LongNames, TheCrashNoticeCutsTheLongestName)
{
    g_DriverName[2] = LongName(2, false);
    g_CurrentCar = 2;
    frmCollision& notice = platform::Form<frmCollision>();
    notice.Form_Load();
    notice.adjustSize();
    testsupport::TourShot("crash notice of the longest name", &notice);
    const QLabel* label = notice.Label1;
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
    EXPECT_TRUE(label->text().endsWith(" has crashed.")) << label->text().toStdString();
    EXPECT_EQ(label->toolTip(), g_DriverName[2] + " has crashed.");
    EXPECT_LE(notice.width(), 700);
    platform::Unload<frmCollision>();
    Flush();
}
