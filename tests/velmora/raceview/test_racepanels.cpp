#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <algorithm>

#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "support/Contrast.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/HighlightList.h"
#include "velmora/raceview/LapHistory.h"
#include "velmora/raceview/SetupPanels.h"
#include "velmora/raceview/frmHover.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/raceview/frmWeatherHover.h"

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

const QColor kRed(255, 0, 0), kBlue(0, 0, 255);

// The race window over a loaded track, its race state then set by hand: a 100-space lap, every space of
// lane 1 a straight, and a leader that has moved 6 spaces a turn for the last 21 turns.
class RacePanels : public testing::Test {
protected:
    testsupport::TempProgramFolder folder{true};

    void SetUp() override
    {
        vdata::ResetGlobals();
        folder.AcceptAgreement();
        main = StartMainWindow();
        ASSERT_NE(main, nullptr);
        main->mnuModeSingleRace_Click();
        g_CarCount = 8;
        g_RaceLaps = 10;
        g_CarMoveDelay = 0;
        g_WeatherOn = false;
        g_QualifyingMethod = "Start Speed";
        g_SelectedTrackFile = folder.File("Tracks/Ashcombe Park.trk");
        main->mnuTrackLoadTrack_Click();
        ASSERT_TRUE(IsTrackWindowLoaded());
        track = &platform::Form<frmTrack>();
        g_TrackSpaces = 100;
        for (int s = 0; s <= 100; ++s)
            g_SpaceMaxSpeed[1][s] = 999;
        g_LeaderHistoryCount = 20;
        for (int i = 0; i <= 20; ++i)
            g_LeaderSpaceHistory[i] = 6;
        for (int car = 1; car <= 8; ++car) {
            g_RunningOrder[car] = static_cast<int16_t>(car);
            g_LapOrder[0][car] = static_cast<int16_t>(car);
            g_CarLane[car] = 1;
            g_CarSpace[car] = static_cast<int16_t>(60 - car);
            g_CarLap[car] = 3;
            g_CarStatus[car] = 0;
            g_CarOutOfRace[car] = false;
        }
    }

    void TearDown() override
    {
        platform::Unload<frmMain>();
        Flush();
    }

    // Car `car` at running position `position`, `lap` and `space`.
    static void Place(int position, int car, int lap, int space)
    {
        g_RunningOrder[position] = static_cast<int16_t>(car);
        g_CarLap[car] = static_cast<int16_t>(lap);
        g_CarSpace[car] = static_cast<int16_t>(space);
    }

    QStringList Column(platform::FlexGrid* g, int col) const
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, col);
        return out;
    }

    void ChooseColumns(int set)
    {
        QTest::mouseClick(track->optLBD[set], Qt::LeftButton, {}, QPoint(6, track->optLBD[set]->height() / 2));
        ASSERT_TRUE(track->optLBD[set]->isChecked());
    }

    void SelectTab(int tab)
    {
        track->SSTab2->setTabVisible(tab, true);
        track->SSTab2->setTabEnabled(tab, true);
        track->SSTab2->setCurrentIndex(tab);
    }

    void ClickRow(int row)
    {
        platform::FlexGrid* g = track->fgLeaderBoardRS;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(row, 0)).center());
    }

    frmMain* main = nullptr;
    frmTrack* track = nullptr;
};

TEST_F(RacePanels, IntervalsCountTimeThenLapsAndNeverGoBelowZero)
{
    // Leader at 250 spaces; the others behind it by 3, exactly a lap, a lap and a space, two and a half laps,
    // and one car ahead of it on the road.
    Place(1, 1, 3, 50);
    Place(2, 2, 3, 47);
    Place(3, 3, 2, 50);
    Place(4, 4, 2, 49);
    Place(5, 5, 1, 0);
    Place(6, 6, 3, 55);
    Place(7, 7, 0, 90);
    Place(8, 8, 3, 40);
    g_CarStatus[8] = 2;
    g_CarInPit[3] = true;
    g_CarSlipTarget[4] = 3;
    g_CarPrevSpeed[4] = 140;
    ChooseColumns(1);
    track->RefreshLeaderBoard();
    EXPECT_EQ(track->fgLeaderBoardRS->TextMatrix(0, 1), "Interval");
    EXPECT_EQ(Column(track->fgLeaderBoardRS, 1),
              QStringList({" ", "2.25 sec", "75.00 sec", "1 lap", "2 laps", "0.00 sec", "N/A", "Crash"}));

    ChooseColumns(0);
    EXPECT_EQ(track->fgLeaderBoardRS->TextMatrix(0, 1), "Speed");
    const QStringList speeds = Column(track->fgLeaderBoardRS, 1);
    EXPECT_EQ(speeds[2], "Pit");
    EXPECT_EQ(speeds[3], "140s");
    EXPECT_EQ(speeds[7], "Crash");

    // The leader's interval stays blank even before the line and crashed.
    g_CarLap[1] = 0;
    g_CarStatus[1] = 2;
    ChooseColumns(1);
    EXPECT_EQ(track->fgLeaderBoardRS->TextMatrix(1, 1), " ");
}

// The board keeps its name column; a name it cuts short is read whole in the tip of its cell, as the status bar's
// panels do, and a name that fits carries no tip.
TEST_F(RacePanels, ANameTheBoardCutsShortIsReadWholeInItsTip)
{
    const QString longName = "Owen Fairbrother-Llewellyn";
    g_DriverName[2] = longName;
    g_DriverName[3] = "Al Hart";
    platform::FlexGrid* g = track->fgLeaderBoardRS;
    for (int set : {0, 1, 2}) {
        ChooseColumns(set);
        ASSERT_EQ(g->TextMatrix(2, 0), longName);
        ASSERT_LT(g->columnWidth(0), g->fontMetrics().horizontalAdvance(longName)) << "the name must be cut";
        EXPECT_EQ(g->item(2, 0)->toolTip(), longName) << set;
        EXPECT_EQ(g->item(3, 0)->toolTip(), "") << set;
        EXPECT_EQ(g->item(2, 1)->toolTip(), "") << set;
    }
    // The grid offers the tip where the pointer rests on the cut name.
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    const QPoint at = g->visualItemRect(g->item(2, 0)).center();
    QHelpEvent help(QEvent::ToolTip, at, g->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(g->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), longName);
    testsupport::TourShot("the leader board's tip on a cut name");
    QToolTip::hideText();
    // Renamed to fit, the tip goes.
    g_DriverName[2] = "Owen";
    track->RefreshLeaderBoard();
    EXPECT_EQ(g->item(2, 0)->toolTip(), "");
}

// In a 40-car race the Standings tab (a name per column) and the Setup tab (a name per row) cut long names too:
// each offers a cut name whole in its tip, as the board does, and a name that fits carries none.
TEST_F(RacePanels, NamesTheStandingsAndSetupTabsCutShortAreReadWholeInTheirTips)
{
    g_CarCount = 40;
    for (int car = 1; car <= 40; ++car) {
        g_RunningOrder[car] = static_cast<int16_t>(car);
        g_LapOrder[0][car] = static_cast<int16_t>(car);
        g_CarLane[car] = 1;
        g_CarSpace[car] = static_cast<int16_t>(90 - car);
        g_CarLap[car] = 3;
        g_CarBaseStart[car] = g_CarStartSpeed[car];
        g_CarBaseAccel[car] = g_CarAccel[car];
        g_CarBaseDecel[car] = g_CarDecel[car];
        g_CarBaseTopSpeed[car] = g_CarTopSpeed[car];
    }
    const QString longName = "Jonah Whitcombe-Ashworth";
    g_DriverName[2] = longName;
    g_DriverName[3] = "Al Hart";
    struct Page {
        int tab;
        platform::FlexGrid* grid;
        QPoint cut, fits, other;  // (column, row) of car 2's name, car 3's name and a cell that is no name
        const char* shot;
    };
    const Page pages[] = {{1, track->fgLeaderBoard, {2, 1}, {3, 1}, {2, 2}, "the standings tab's tip on a cut name"},
                          {2, track->fgRatings, {0, 2}, {0, 3}, {1, 2}, "the setup tab's tip on a cut name"}};
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    for (const Page& p : pages) {
        SelectTab(p.tab);
        platform::FlexGrid* g = p.grid;
        auto item = [g](QPoint cell) { return g->item(cell.y(), cell.x()); };
        ASSERT_NE(item(p.cut), nullptr) << p.tab;
        ASSERT_EQ(item(p.cut)->text(), longName) << p.tab;
        ASSERT_LT(g->columnWidth(p.cut.x()), g->fontMetrics().horizontalAdvance(longName)) << "the name must be cut";
        EXPECT_EQ(item(p.cut)->toolTip(), longName) << p.tab;
        EXPECT_EQ(item(p.fits)->toolTip(), "") << p.tab;
        EXPECT_EQ(item(p.other)->toolTip(), "") << p.tab;
        // The grid offers the tip where the pointer rests on the cut name.
        const QPoint at = g->visualItemRect(item(p.cut)).center();
        QHelpEvent help(QEvent::ToolTip, at, g->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(g->viewport(), &help);
        EXPECT_EQ(QToolTip::text(), longName) << p.tab;
        testsupport::TourShot(p.shot);
        QToolTip::hideText();
    }
    // Renamed to fit, the tips go.
    g_DriverName[2] = "Jo";
    for (const Page& p : pages) {
        SelectTab(p.tab);
        EXPECT_EQ(p.grid->item(p.cut.y(), p.cut.x())->toolTip(), "") << p.tab;
    }
}

TEST_F(RacePanels, ClassShowsPlacesGainedAndLostAndFinishersComeFirst)
{
    // Car 3 has won from third on the grid; car 1 runs second from pole, car 2 third from second, car 5
    // fourth from fifth.
    g_FinishOrder[1] = 3;
    g_FinishOrderCount = 1;
    g_FinishedCars = 1;
    const int order[] = {1, 2, 5, 4, 6, 7, 8};
    for (int i = 0; i < 7; ++i)
        g_RunningOrder[i + 1] = static_cast<int16_t>(order[i]);
    g_RunningOrder[8] = 0;
    g_CarStatus[3] = 2;  // whatever became of it after the flag, a finisher is no crash
    ChooseColumns(2);
    platform::FlexGrid* g = track->fgLeaderBoardRS;
    EXPECT_EQ(g->FormatString(), "Driver|Start|Chnge");
    EXPECT_EQ(g->Rows(), 9);
    EXPECT_EQ(Column(g, 0).first(), g_DriverName[3]);
    EXPECT_EQ(Column(g, 1).mid(0, 4), QStringList({"3", "1", "2", "5"}));
    EXPECT_EQ(Column(g, 2).mid(0, 4), QStringList({"+2", "-1", "-1", "+1"}));
    EXPECT_EQ(Column(g, 2)[4], "-1");
    EXPECT_EQ(Column(g, 2)[5], "-");
    ChooseColumns(1);
    EXPECT_EQ(g->TextMatrix(1, 1), "Finish");
    ChooseColumns(0);
    EXPECT_NE(g->TextMatrix(1, 1), "Crash");

    // A click on a finisher selects nothing.
    g_SelectedCar = 0;
    ClickRow(1);
    EXPECT_EQ(g_SelectedCar, 0);
    EXPECT_FALSE(track->shapeSelectedCircle->isVisible());
}

TEST_F(RacePanels, OneCarOrNoneSizeAndHideTheGrid)
{
    g_CarCount = 1;
    track->RefreshLeaderBoard();
    EXPECT_EQ(track->fgLeaderBoardRS->Rows(), 2);
    EXPECT_EQ(track->fgLeaderBoardRS->TextMatrix(1, 0), g_DriverName[1]);
    EXPECT_TRUE(track->fgLeaderBoardRS->isVisible());
    g_CarCount = 0;
    track->RefreshLeaderBoard();
    EXPECT_FALSE(track->fgLeaderBoardRS->isVisible());
}

TEST_F(RacePanels, AClickOnARunningCarCirclesItAndScrollsToIt)
{
    g_CarCount = 8;
    g_CurrentPosition = 2;
    g_CurrentCar = 2;
    // Car 6 far round the lap from the others.
    g_CarLane[6] = 1;
    g_CarSpace[6] = 20;
    track->RefreshLeaderBoard();
    const QPoint before = track->Picture2->pos();
    ClickRow(6);
    EXPECT_EQ(g_SelectedCar, 6);
    ASSERT_TRUE(track->shapeSelectedCircle->isVisible());
    const QPoint centre = track->shapeSelectedCircle->geometry().center();
    EXPECT_NEAR(centre.x(), g_SpaceX[1][20] / 15, 2);
    EXPECT_NEAR(centre.y(), g_SpaceY[1][20] / 15, 2);
    EXPECT_NE(track->Picture2->pos(), before);
    platform::FlexGrid* g = track->fgLeaderBoardRS;
    g->SetRow(6);
    EXPECT_EQ(g->CellForeColor(), kRed);
    // The row of the car whose turn it is is blue, even when it is the one clicked.
    ClickRow(2);
    g->SetRow(2);
    EXPECT_EQ(g->CellForeColor(), kBlue);
    g->SetRow(6);
    EXPECT_EQ(g->CellForeColor(), QColor(0, 0, 0));
    // The next change of the board takes the colours away.
    track->RefreshLeaderBoard();
    for (int row : {2, 6}) {
        g->SetRow(row);
        EXPECT_FALSE(g->CellForeColor().isValid()) << row;
    }
}

TEST_F(RacePanels, StandingsListEveryCarStillRacingPastACrash)
{
    g_CarCount = 5;
    g_CarStatus[2] = 2;
    g_CarOutOfRace[2] = true;
    g_CarsOut = 1;
    g_SpeedPhase = true;
    g_CarSpeed[5] = 120;
    g_CarLap[5] = 1;
    track->RefreshLeaderBoard();
    // Not on its tab: the heading and one blank row.
    EXPECT_EQ(track->fgLeaderBoard->Rows(), 2);
    SelectTab(1);
    platform::FlexGrid* g = track->fgLeaderBoard;
    ASSERT_EQ(g->Cols(), 5);
    EXPECT_EQ(g->Rows(), 6);
    const QStringList labels = {"Driver", "Curr Speed", "Wear", "Last Lap", "Trailing By"};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(g->TextMatrix(r, 0), labels[r - 1]);
    EXPECT_EQ(g->TextMatrix(0, 4), "4th");
    EXPECT_EQ(g->TextMatrix(1, 2), g_DriverName[3]);
    EXPECT_EQ(g->TextMatrix(1, 4), g_DriverName[5]);
    EXPECT_EQ(g->TextMatrix(2, 4), "120");
    EXPECT_EQ(g->TextMatrix(4, 4), "N/A");
}

TEST_F(RacePanels, LapHistoryRowsAndTheFastestLap)
{
    g_CarCount = 3;
    for (int car = 1; car <= 3; ++car) {
        g_RunningOrder[car] = static_cast<int16_t>(car);
        g_LapOrder[0][car] = static_cast<int16_t>(4 - car);
    }
    g_CarLap[1] = 0;
    SelectTab(4);
    // The leader still before the line: no rows; on lap 1 only the grid.
    EXPECT_EQ(track->fgLH->Rows(), 1);
    EXPECT_EQ(track->lblFastestLap->text(), "N/A");
    g_CarLap[1] = 1;
    track->RefreshLapHistory();
    ASSERT_EQ(track->fgLH->Rows(), 2);
    EXPECT_EQ(track->fgLH->Cols(), 4);
    EXPECT_EQ(track->fgLH->TextMatrix(1, 0), "Start");
    EXPECT_EQ(track->fgLH->TextMatrix(1, 1), g_DriverName[3]);

    // Lap 2 under way: car 2 crossed first, car 1 second, and car 3 has not finished lap 1 yet.
    g_CarLap[1] = 3;
    g_CarLap[2] = 3;
    g_CarLap[3] = 2;
    g_LapOrder[1][1] = 2, g_LapOrder[1][2] = 1, g_LapOrder[1][3] = 0;
    g_LapSpeed[1][2] = 101.5;
    g_LapSpeed[1][1] = 99.25;
    g_LapSpeed[2][1] = 102.0;
    g_LapOrder[2][1] = 1;
    g_LapSpeed[2][2] = 102.0;
    g_CarLap[2] = 3;
    SelectTab(0);
    SelectTab(4);
    platform::FlexGrid* g = track->fgLH;
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->TextMatrix(2, 0), "1");
    EXPECT_EQ(g->TextMatrix(2, 1), g_DriverName[2] + "\r\n101.50 MPH");
    EXPECT_EQ(g->TextMatrix(2, 2), g_DriverName[1] + "\r\n99.25 MPH");
    EXPECT_EQ(g->TextMatrix(2, 3), "\r\n ");
    EXPECT_EQ(g->TextMatrix(3, 1), g_DriverName[1] + "\r\n102.00 MPH");
    EXPECT_EQ(g->RowHeight(0), 250);
    EXPECT_EQ(g->RowHeight(2), 500);
    // Equal best speeds: the lower car number keeps the caption.
    EXPECT_EQ(track->lblFastestLap->text(), g_DriverName[1] + " 102.00 MPH (Lap 2)");
}

TEST_F(RacePanels, LapHistoryShowsTwentyPlacesOfAFortyCarRace)
{
    g_CarCount = 40;
    for (int car = 1; car <= 40; ++car) {
        g_RunningOrder[car] = static_cast<int16_t>(car);
        g_LapOrder[0][car] = static_cast<int16_t>(car);
        g_CarLap[car] = 1;
    }
    SelectTab(4);
    EXPECT_EQ(track->fgLH->Cols(), 41);
    EXPECT_EQ(track->fgLH->TextMatrix(0, 20), "20th");
    EXPECT_EQ(track->fgLH->TextMatrix(0, 21), "");
    EXPECT_EQ(track->fgLH->TextMatrix(1, 21), "");
}

TEST_F(RacePanels, SetupGridShowsFinishersFirstAndMarksDamage)
{
    g_CarCount = 3;
    g_FinishedCars = 1;
    g_FinishOrder[1] = 3;
    g_RunningOrder[1] = 1;
    g_RunningOrder[2] = 2;
    g_CarIsComputer[1] = false;
    g_CarIsComputer[2] = true;
    g_CarLapProfile[2] = 1;
    g_CarRaceProfile[2] = 3;
    for (int car = 1; car <= 3; ++car) {
        g_CarBaseStart[car] = g_CarStartSpeed[car];
        g_CarBaseAccel[car] = g_CarAccel[car];
        g_CarBaseDecel[car] = g_CarDecel[car];
        g_CarBaseTopSpeed[car] = g_CarTopSpeed[car];
    }
    g_CarTopSpeed[2] = static_cast<int16_t>(g_CarBaseTopSpeed[2] - 20);
    SelectTab(2);
    platform::FlexGrid* g = track->fgRatings;
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(Column(g, 0), QStringList({g_DriverName[3], g_DriverName[1], g_DriverName[2]}));
    EXPECT_EQ(g->TextMatrix(2, 8), " ");
    EXPECT_EQ(g->TextMatrix(2, 9), " ");
    EXPECT_EQ(g->TextMatrix(2, 10), "N/A  ");
    EXPECT_EQ(g->TextMatrix(3, 8), "Early");
    EXPECT_EQ(g->TextMatrix(3, 9), "Late");
    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col <= 4; ++col) {
            g->SetRow(row);
            g->SetCol(col);
            EXPECT_EQ(g->CellBackColor() == kRed, row == 3 && col == 4) << row << "," << col;
        }
    }
}

TEST_F(RacePanels, HiddenSetupAndPitPagesShowTheRaceAsItIsWhenChosen)
{
    // The race refreshes these pages on every change of the running order; a page out of sight may wait, but
    // must never show an older race once it is chosen again.
    g_CarCount = 2;
    g_RunningOrder[1] = 1, g_RunningOrder[2] = 2;
    SelectTab(2);
    g_DriverName[1] = "Seen Live";
    track->RefreshCarSetup();
    EXPECT_EQ(track->fgRatings->TextMatrix(1, 0), "Seen Live");
    SelectTab(0);
    g_DriverName[1] = "Changed Unseen";
    g_PitTable[1][0] = 2, g_PitTable[1][1] = 3, g_PitTable[1][2] = 9;
    track->RefreshCarSetup();
    track->RefreshPitLane();
    SelectTab(2);
    EXPECT_EQ(track->fgRatings->TextMatrix(1, 0), "Changed Unseen");
    SelectTab(5);
    ASSERT_EQ(track->fgPitLane->Rows(), 2);
    EXPECT_EQ(track->fgPitLane->TextMatrix(1, 0), g_DriverName[2]);
    EXPECT_EQ(track->fgPitLane->TextMatrix(1, 1), "3");
}

TEST_F(RacePanels, PitLaneServicesAndRules)
{
    g_CarEngineDamage[4] = g_CarBrakeDamage[4] = true;
    g_CarEngineDamage[5] = true;
    struct Case {
        int code, car;
        bool weather;
        QString text;
    };
    const Case cases[] = {
        {2, 4, false, "Damage Repair - Engine Damage, Brake Damage"},
        {7, 4, true, "Wear Replenishment and Damage Repair - Engine Damage, Brake Damages, Rain Tires"},
        {3, 4, false, "Wear Replenishment and Damage Repair - Engine Damage, Brake Damages"},
        {6, 5, false, "Damage Repair - Engine Damage"},
        {1, 4, true, "Wear Replenishment Only - Full Stop, Dry Tires"},
        {9, 4, false, "Change Tires Only"},
        {4, 1, false, "Wear Replenishment Only - Splash and Go"},
    };
    for (const Case& c : cases) {
        g_WeatherOn = c.weather;
        EXPECT_EQ(PitInformation(c.code, static_cast<int16_t>(c.car)), c.text) << c.code;
    }

    g_WeatherOn = false;
    g_PitRepairOnly = true;
    g_MinPitDuration = 5;
    SelectTab(5);
    EXPECT_EQ(track->lblStartAllotment->text(), "Open for REPAIR only     Minimum turns in Pit per stop = 5");
    EXPECT_EQ(track->fgPitLane->Rows(), 2);
    EXPECT_EQ(track->fgPitLane->TextMatrix(0, 2), "Pit Information");

    g_PitRepairOnly = false;
    g_MinPitStops = 1, g_StartAllotment = 20, g_PitReplenishment = 15;
    g_PitTable[3] = {4, 2, 2};
    g_PitTable[7] = {5, 1, 6};
    track->RefreshPitLane();
    EXPECT_EQ(track->lblStartAllotment->text(),
              "Open for REPAIR AND WEAR     Min turns in Pit/stop = 5     Required Stops = 1     Start Allot = 20 laps"
              "     Pit Replen = 15 laps");
    ASSERT_EQ(track->fgPitLane->Rows(), 3);
    EXPECT_EQ(track->fgPitLane->TextMatrix(1, 0), g_DriverName[4]);
    EXPECT_EQ(track->fgPitLane->TextMatrix(1, 1), "2");
    EXPECT_EQ(track->fgPitLane->TextMatrix(2, 2), "Damage Repair - Engine Damage");
}

// ---- the car information pop-up ----

class CarPopup : public RacePanels {
protected:
    frmHover& Press(int car, Qt::MouseButton button = Qt::LeftButton)
    {
        track->Car_MouseDown(car, button);
        return platform::Form<frmHover>();
    }
    static QStringList ColumnTexts(QLabel* a, QLabel* b, QLabel* c) { return {a->text(), b->text(), c->text()}; }
};

TEST_F(CarPopup, LeaderSecondAndLappedCars)
{
    g_CarCount = 4;
    Place(1, 1, 3, 50);
    Place(2, 2, 3, 47);
    Place(3, 3, 3, 41);
    Place(4, 4, 1, 10);
    g_CarIsComputer[1] = true;
    g_CarLapProfile[1] = 1;
    g_CarRaceProfile[1] = 3;
    frmHover& h = Press(1);
    EXPECT_TRUE(h.isVisible());
    EXPECT_EQ(h.windowTitle(), "Car Information - Computer Driver");
    EXPECT_EQ(h.lblP->text(), "Leader");
    EXPECT_EQ(h.lblLapProfile->text(), "Lap AI: Early");
    EXPECT_EQ(h.lblRaceProfile->text(), "Race AI: Late");
    EXPECT_EQ(ColumnTexts(h.LblIDriver, h.lblLeaderPos, h.lblI), QStringList({" ", " ", " "}));
    EXPECT_EQ(ColumnTexts(h.lblBDriver, h.lblBehindPos, h.lblIBehind), QStringList({" ", " ", " "}));
    EXPECT_EQ(ColumnTexts(h.lblADriver, h.lblAheadPos, h.lblIAhead), QStringList({g_DriverName[2], "(2nd)", "+2.25 sec"}));
    track->Car_MouseUp(1, Qt::LeftButton);
    EXPECT_FALSE(h.isVisible());

    Press(2);
    EXPECT_EQ(h.lblP->text(), "2nd Place");
    EXPECT_EQ(ColumnTexts(h.LblIDriver, h.lblLeaderPos, h.lblI), QStringList({g_DriverName[1], "(Leader)", "-2.25 sec"}));
    EXPECT_EQ(ColumnTexts(h.lblBDriver, h.lblBehindPos, h.lblIBehind), QStringList({" ", " ", " "}));

    Press(3);
    EXPECT_EQ(ColumnTexts(h.lblBDriver, h.lblBehindPos, h.lblIBehind), QStringList({g_DriverName[2], "(2nd)", "4.50 sec"}));
    EXPECT_EQ(ColumnTexts(h.lblADriver, h.lblAheadPos, h.lblIAhead), QStringList({g_DriverName[4], "(4th)", "+2 Laps"}));

    Press(4);
    EXPECT_EQ(h.lblI->text(), "-2 Laps");
    // The last car has nobody behind it.
    EXPECT_EQ(ColumnTexts(h.lblADriver, h.lblAheadPos, h.lblIAhead), QStringList({" ", " ", " "}));
}

TEST_F(CarPopup, DamageSpeedAndLapSpeeds)
{
    g_CarBaseAccel[2] = 60;
    g_CarAccel[2] = 40;
    g_CarBaseTopSpeed[2] = g_CarTopSpeed[2] = 200;
    g_CarBaseDecel[2] = g_CarDecel[2] = 60;
    g_CarSlipTarget[2] = 1;
    g_CarPrevSpeed[2] = 140;
    g_SpeedPhase = true;
    g_MovementPhase = false;
    g_CarIsComputer[2] = false;
    // Before the leader has completed a lap there are no lap speeds.
    g_CarLap[1] = 1;
    Press(2);
    EXPECT_EQ(platform::Form<frmHover>().lblFL->text(), "-");
    EXPECT_EQ(platform::Form<frmHover>().lblLL->text(), "-");
    g_CarLap[1] = 4;
    g_CarLap[2] = 3;
    g_LapSpeed[1][2] = 150.5;
    g_LapSpeed[2][2] = 152.375;
    frmHover& h = Press(2, Qt::RightButton);
    EXPECT_EQ(h.lblA->palette().color(QPalette::WindowText), kRed);
    EXPECT_EQ(h.lblT->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_EQ(h.lblSP->text(), "Speed: 140s MPH");
    EXPECT_EQ(h.lblLL->text(), "Last Lap:152.38 MPH");
    EXPECT_EQ(h.lblFL->text(), "Fast Lap:152.38 MPH");
    EXPECT_EQ(h.lblLapProfile->text(), "Lap AI: N/A");
}

TEST_F(CarPopup, CrashedFinishedAndPracticeCars)
{
    g_CarOutOfRace[3] = true;
    g_CarLap[3] = 12;
    frmHover& h = Press(3);
    EXPECT_EQ(ColumnTexts(h.lblBDriver, h.lblBehindPos, h.lblIBehind), QStringList({"CRASH", "ON", "LAP 12"}));

    // A finisher after a running car: its own place, none of the texts of the car pressed before.
    Press(2);
    g_FinishOrder[1] = 5;
    g_FinishOrderCount = 1;
    g_FinishedCars = 1;
    g_RunningOrder[5] = 8;
    g_RunningOrder[8] = 0;
    Press(5);
    EXPECT_EQ(h.lblP->text(), "Finished 1st");
    for (QLabel* l : {h.LblIDriver, h.lblBDriver, h.lblADriver, h.lblI, h.lblIBehind, h.lblIAhead})
        EXPECT_EQ(l->text(), " ");

    g_RaceMode = "Practice";
    Press(1);
    EXPECT_EQ(h.lblP->text(), "Practice");
    EXPECT_FALSE(h.lblADriver->isVisible());

    // A middle button shows nothing; a click on the pop-up closes it.
    track->Car_MouseUp(1, Qt::LeftButton);
    track->Car_MouseDown(1, Qt::MiddleButton);
    EXPECT_FALSE(h.isVisible());
    Press(1);
    QTest::mouseClick(h.lblP, Qt::LeftButton);
    EXPECT_FALSE(platform::IsLoaded<frmHover>());
}

// ---- the weather pop-up ----

TEST_F(RacePanels, WeatherPopupMarksTheWeatherAndCountsTheCycle)
{
    g_WeatherOn = true;
    g_RaceLaps = 50;
    g_WeatherCycles = 3;
    g_WeatherValue = 7;
    g_ResultRowWeatherRain = {1, 2, 4};
    g_ResultRowWeatherCloudy = {1, 5, 8};
    g_ResultRowWeatherClear = {1, 9, 12};
    QLabel* indicator = track->imgTrackConditionsDRY;
    track->WeatherIndicator_MouseDown(Qt::MiddleButton);
    EXPECT_FALSE(platform::IsLoaded<frmWeatherHover>());
    track->WeatherIndicator_MouseDown(Qt::LeftButton);
    frmWeatherHover& w = platform::Form<frmWeatherHover>();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Weather Information");
    EXPECT_EQ(w.lblWeatherCycle->text(), "Weather Cycle: Weather Table Roll Every 16 Laps");
    const QStringList rows = {w.lblWB1->text() + " to " + w.lblWE1->text() + " " + w.lblW1->text(),
                              w.lblWB2->text() + " to " + w.lblWE2->text() + " " + w.lblW2->text(),
                              w.lblWB3->text() + " to " + w.lblWE3->text() + " " + w.lblW3->text()};
    EXPECT_EQ(rows, QStringList({"2 to 4 Move Left", "5 to 8 Steady", "9 to 12 Move Right"}));
    auto marked = [&w] {
        QList<int> out;
        for (int i = 2; i <= 12; ++i)
            if (w.Label1[i]->frameShape() == QFrame::Box)
                out << i;
        return out;
    };
    EXPECT_EQ(marked(), QList<int>({7}));
    track->WeatherIndicator_MouseUp(Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());

    // After a roll to 8 the next press shows the new weather; with no cycle rolls the line says so.
    g_WeatherValue = 8;
    g_WeatherCycles = 0;
    QTest::mousePress(indicator, Qt::LeftButton);
    EXPECT_EQ(marked(), QList<int>({8}));
    EXPECT_EQ(w.lblWeatherCycle->text(), "Weather Cycle: No Weather Table Rolls");
    QTest::mouseClick(w.Label1[5], Qt::LeftButton);
    EXPECT_FALSE(platform::IsLoaded<frmWeatherHover>());
}

// The words of both track-condition pictures stand out from their ground as far as body text must.
TEST_F(RacePanels, TrackConditionWordsReadOnTheirGround)
{
    for (QLabel* picture : {track->imgTrackConditionsDRY, track->imgTrackConditionsWET}) {
        const QImage img = picture->pixmap().toImage();
        ASSERT_FALSE(img.isNull()) << picture->objectName().toStdString();
        const QColor ground = img.pixelColor(1, 1);
        double words = 1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                words = std::max(words, testsupport::ContrastRatio(img.pixelColor(x, y), ground));
        EXPECT_GE(words, testsupport::kReadableContrast) << picture->objectName().toStdString();
    }
}

TEST_F(RacePanels, CheckingTheWeatherFromThePitWaitsForAClick)
{
    testsupport::Script().ScriptModal("frmWeatherHover", [](QDialog& d) {
        QTest::mouseClick(static_cast<frmWeatherHover&>(d).Frame2, Qt::LeftButton);
    });
    ShowWeatherHoverWindow();
    Flush();
    EXPECT_FALSE(platform::IsLoaded<frmWeatherHover>());
}

}  // namespace

TEST(HighlightLines, TakeTheRoomAPlainListGivesThem)
{
    // Lines measured once must still be laid out as a list that measures them every time: none cut short,
    // the long ones reachable by scrolling, and measured again when the font changes.
    const QStringList lines = {"(Lap 1/Move 1) Race Start", "x",
                               "(Lap 12/Move 3) Spin - Collision Table, Engine Damage, Brake Damage - " +
                                   QString(60, 'W')};
    QListWidget plain;
    HighlightList measured;
    for (QListWidget* list : {&plain, static_cast<QListWidget*>(&measured)}) {
        list->resize(300, 120);
        list->show();
    }
    plain.addItems(lines);
    measured.AppendLines(lines.mid(0, 1));
    measured.AppendLine(lines[1]);
    measured.AppendLines(lines.mid(2));
    const auto sameLayout = [&] {
        plain.doItemsLayout();
        measured.doItemsLayout();
        for (int row = 0; row < lines.size(); ++row)
            EXPECT_EQ(measured.visualItemRect(measured.item(row)), plain.visualItemRect(plain.item(row))) << row;
        EXPECT_EQ(measured.horizontalScrollBar()->maximum(), plain.horizontalScrollBar()->maximum());
    };
    sameLayout();
    QFont big = plain.font();
    big.setPointSize(big.pointSize() + 6);
    plain.setFont(big);
    measured.setFont(big);
    sameLayout();
    EXPECT_GT(measured.visualItemRect(measured.item(0)).height(), 0);
}
