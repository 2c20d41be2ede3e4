/*
 * Tests the qualifying windows that open between loading a track and the race start: start-speed
 * results, the manual grid, single-lap runs, and the in-race options. Each test starts from reset
 * globals and a fresh main window in a temporary program folder. It drives the windows with mouse
 * clicks, then checks the globals the race reads next, mainly g_RunningOrder, g_LapOrder[0] and
 * the qualifying arrays. Modal windows are answered by lambdas given to Script().ScriptModal, so
 * each lambda must be registered before the click that opens its window. Tests that build a dialog
 * directly with platform::Form unload it and flush before the next case builds it again.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/Random.h"
#include "platform/Twips.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/raceview/frmInRaceOptions.h"
#include "velmora/raceview/frmQualifyingManual.h"
#include "velmora/raceview/frmQualifyingSingleLap.h"
#include "velmora/raceview/frmQualifyingStartSpeed.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/tables/modResultTables.h"

using platform::FlexGrid;
using testsupport::Script;

namespace {

// Destroys the objects queued with deleteLater, so a window closed or unloaded by the last step is
// really gone before the test checks or rebuilds it.
void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Row 0 holds the headings given by FormatString, so reading starts at row 1; a three-car grid
// with Rows() of 4 gives three strings.
QStringList Column(const FlexGrid& grid, int col)
{
    QStringList out;
    for (int r = 1; r < grid.Rows(); ++r)
        out << grid.TextMatrix(r, col);
    return out;
}

// A grid row clicked as the player clicks it: on its driver cell.
void ClickRow(FlexGrid& grid, int row)
{
    // Column 1 is the driver column in the start-speed and manual grids; the click goes to the
    // viewport because item rectangles are in viewport coordinates.
    const QRect cell = grid.visualItemRect(grid.ShownItem(row, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

void Click(QDialog& d, const char* name) { QTest::mouseClick(d.findChild<QPushButton*>(name), Qt::LeftButton); }

class Qualifying : public testing::Test {
protected:
    testsupport::TempProgramFolder folder{true};
    frmMain* main = nullptr;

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

    // A single race of computer cars on the shipped track, the window open and waiting for its start.
    void SetUpRace(int cars, int laps, const QString& method)
    {
        main->mnuModeSingleRace_Click();
        g_CarCount = static_cast<int16_t>(cars);
        g_RaceLaps = static_cast<int16_t>(laps);
        g_CarMoveDelay = 0;
        g_WeatherOn = false;
        g_PitLaneOpen = false;
        g_QualifyingMethod = method;
        for (int car = 1; car <= cars; ++car)
            g_CarIsComputer[car] = true;
        // A fixed seed makes the random draws of the race and its qualifying repeat from run to
        // run, so outcomes such as the crash order below stay the same.
        platform::Randomize(77);
        g_SelectedTrackFile = folder.File("Tracks/Ashcombe Park.trk");
        main->mnuTrackLoadTrack_Click();
        ASSERT_TRUE(IsTrackWindowLoaded());
    }

    static frmTrack& Track() { return platform::Form<frmTrack>(); }

    // A run of computer cars waits between its cycles: Next Turn until the run is over and its window gone.
    static void DriveTheRun()
    {
        // The guard of 300 clicks bounds the loop. It also stops once the track window is gone or
        // the run flag clears. It stops too when Next Turn is hidden, because the run is then
        // waiting on another button such as the start-lap button.
        for (int guard = 0; guard < 300 && IsTrackWindowLoaded() && g_QualifyingLapRun; ++guard) {
            frmTrack& track = Track();
            if (!track.cmdNextTurn->isVisible())
                break;
            QTest::mouseClick(track.cmdNextTurn, Qt::LeftButton);
            Flush();
        }
    }
};

// ---- start speed ----

// While the start-speed results are open, the leader board shows the race being qualified: its grid order, no
// speed yet (the scores are the dialog's own), and the wears each car starts this race with, not those the race
// before left.
TEST_F(Qualifying, TheBoardBehindTheStartSpeedResultsShowsTheRaceBeingQualified)
{
    SetUpRace(5, 3, "Start Speed");
    // A person's car makes the race wait for that car's speed after the results close, so the
    // board can be read before any car moves.
    g_CarIsComputer[1] = false;
    // What a season's race before leaves behind.
    g_SpeedPhase = true;
    // Three wears left and a speed of 120 stand for what a previous race leaves, so the board must
    // show this race's own start values instead.
    for (int car = 1; car <= 5; ++car) {
        g_CarWearsLeft[car] = 3;
        g_CarPrevSpeed[car] = 120;
    }
    QStringList names, speeds, wears;
    Script().ScriptModal("frmQualifyingStartSpeed", [&](QDialog& d) {
        const FlexGrid& board = *Track().fgLeaderBoardRS;
        names = Column(board, 0);
        speeds = Column(board, 1);
        wears = Column(board, 2);
        testsupport::TourShot("the leader board behind the start-speed results", main);
        Click(d, "Command1");
    });
    QTest::mouseClick(Track().cmdStartRaceButton, Qt::LeftButton);
    ASSERT_TRUE(g_SpeedPhase);  // the person's speed is awaited: nobody has moved
    QStringList gridNames, startWears;
    // The expected board is built from the running order at the start, in grid position order, for
    // the same five cars.
    for (int p = 1; p <= 5; ++p) {
        gridNames << g_DriverName[g_RunningOrder[p]];
        startWears << QString::number(g_CarWearsLeft[g_RunningOrder[p]]);
    }
    EXPECT_EQ(names, gridNames);
    EXPECT_EQ(speeds, QStringList(5, "0"));
    EXPECT_EQ(wears, startWears);
}

TEST_F(Qualifying, TheEightyMphStarterIsAlwaysOnPole)
{
    main->mnuModeSingleRace_Click();
    g_CarCount = 3;
    // Allowing requalifying shows cmdSSQual, which redraws the grid on each click; the loop below
    // uses it for forty draws.
    g_AllowRequalify = true;
    g_CarStartSpeed[1] = 60;
    g_CarStartSpeed[2] = 80;
    g_CarStartSpeed[3] = 60;
    for (int car = 1; car <= 3; ++car)
        g_CarProfileB[car] = 0;
    g_CarIsComputer[1] = false;
    g_CarIsComputer[2] = g_CarIsComputer[3] = true;
    // The running order starts as car order for all forty places, so any reordering seen comes
    // from the dialog.
    for (int p = 1; p <= 40; ++p)
        g_RunningOrder[p] = static_cast<int16_t>(p);
    platform::Randomize(1);
    auto& d = platform::Form<frmQualifyingStartSpeed>();
    EXPECT_EQ(d.windowTitle(), "Start Speed Qualifying - Results");
    ASSERT_TRUE(d.cmdSSQual->isVisibleTo(&d));
    FlexGrid& grid = *d.fgSSQual;
    EXPECT_EQ(grid.FormatString(), "Grid|Driver|Team|Start|Adjust");
    QStringList seen;
    for (int draw = 0; draw < 40; ++draw) {
        // On every draw car 2, the only starter at 80, holds pole both in the running order and in
        // the lap order of lap 0, and no car has a speed yet.
        EXPECT_EQ(g_RunningOrder[1], 2);
        EXPECT_EQ(g_LapOrder[0][1], 2);
        EXPECT_EQ(Column(grid, 0), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(grid.TextMatrix(1, 1), g_DriverName[2]);
        EXPECT_EQ(grid.TextMatrix(1, 3), "80");
        for (int car = 1; car <= 3; ++car)
            EXPECT_EQ(g_CarSpeed[car], 0);
        // Second place is recorded per draw to show that the two equal 60 starters each reach it
        // at least once.
        seen << QString::number(g_RunningOrder[2]);
        QTest::mouseClick(d.cmdSSQual, Qt::LeftButton);
    }
    // The draws decide between the equal starters: each of them reaches second place.
    EXPECT_TRUE(seen.contains("1") && seen.contains("3"));
    // A person's driver cell white, the computer's grey.
    const int personRow = g_RunningOrder[2] == 1 ? 2 : 3;
    // CellBackColor reads the current cell, so the row and column are set first; the person's row
    // is whichever of rows 2 and 3 holds car 1.
    grid.SetRow(personRow);
    grid.SetCol(1);
    EXPECT_EQ(grid.CellBackColor(), QColor(255, 255, 255));
    grid.SetRow(1);
    EXPECT_EQ(grid.CellBackColor(), QColor(192, 192, 192));
    Click(d, "Command1");
    EXPECT_FALSE(platform::IsLoaded<frmQualifyingStartSpeed>());
}

TEST_F(Qualifying, AMoreStopsCarGainsByHowMuchEachStopRefills)
{
    main->mnuModeSingleRace_Click();
    g_CarCount = 1;
    g_CarStartSpeed[1] = 60;
    // Each case sets the allotment of wears and the pit refill. With allotment 10 a refill of 5
    // gives two terms of 49, 7 gives 49 and 24, and 8 gives one 49. An allotment of 0 gives a
    // single 49 like refill 8. Every case also carries the fixed 15.
    g_CarProfileB[1] = 0.5;
    g_CarPitStrategy[1] = 1;
    g_PitLaneOpen = true;
    g_RunningOrder[1] = 1;
    struct Case {
        int16_t allotment, replenishment;
        double adjust;
    } cases[] = {{10, 5, 49 + 49 + 15}, {10, 7, 49 + 24 + 15}, {10, 8, 49 + 15}, {0, 5, 49 + 15}};
    for (const Case& c : cases) {
        g_StartAllotment = c.allotment;
        g_PitReplenishment = c.replenishment;
        // Two draws of 0.999 are queued before the form is built, so the adjustment it computes on
        // load is the same in each case.
        platform::QueueRnd({0.999, 0.999});
        auto& d = platform::Form<frmQualifyingStartSpeed>();
        EXPECT_EQ(d.m_StartAdjust[1], c.adjust) << c.allotment << "/" << c.replenishment;
        // The Adjust column shows one decimal, so 113 is listed as "113.0".
        EXPECT_EQ(d.fgSSQual->TextMatrix(1, 4), QString::number(c.adjust, 'f', 1));
        platform::Unload<frmQualifyingStartSpeed>();
        Flush();
    }
}

TEST_F(Qualifying, ReQualifyIsOfferedOnlyOutsideASeasonWhenAllowed)
{
    struct Case {
        const char* mode;
        bool allowed, shown;
    } cases[] = {{"Single", true, true}, {"Single", false, false}, {"Season", true, false}};
    g_CarCount = 2;
    for (const Case& c : cases) {
        g_RaceMode = c.mode;
        g_AllowRequalify = c.allowed;
        auto& d = platform::Form<frmQualifyingStartSpeed>();
        EXPECT_EQ(d.cmdSSQual->isVisibleTo(&d), c.shown) << c.mode << c.allowed;
        platform::Unload<frmQualifyingStartSpeed>();
        Flush();
    }
}

// ---- manual grid ----

TEST_F(Qualifying, TheManualGridMovesTheSelectedCarAndKeepsItSelected)
{
    SetUpRace(3, 2, "Manually Set Starting Grid");
    Script().ScriptModal("frmQualifyingManual", [](QDialog& dialog) {
        auto& d = static_cast<frmQualifyingManual&>(dialog);
        EXPECT_EQ(d.windowTitle(), "Starting Grid - Manual Setup");
        EXPECT_FALSE(d.cmdSSQual->isVisibleTo(&d));
        FlexGrid& grid = *d.fgSSQual;
        EXPECT_EQ(grid.FormatString(), "Grid|Driver|Team|Start");
        // Moving the pole car up or the last car down leaves the order as it was.
        ClickRow(grid, 1);
        QTest::mouseClick(d.cmdMoveCarUp, Qt::LeftButton);  // pole cannot go higher
        EXPECT_EQ(g_RunningOrder[1], 1);
        ClickRow(grid, 3);
        QTest::mouseClick(d.cmdMoveCarDown, Qt::LeftButton);  // nor the last car lower
        EXPECT_EQ(g_RunningOrder[3], 3);
        // Two moves up take car 3 from row 3 to row 1, and the selection follows it, so the second
        // move acts on the same car.
        QTest::mouseClick(d.cmdMoveCarUp, Qt::LeftButton);
        QTest::mouseClick(d.cmdMoveCarUp, Qt::LeftButton);
        EXPECT_EQ(grid.Row(), 1);
        EXPECT_EQ(grid.TextMatrix(1, 1), g_DriverName[3]);
        // Index 0 of the running order is not a grid place; the moves must leave it at 0.
        EXPECT_EQ(g_RunningOrder[0], 0);
        Click(d, "Command1");
    });
    QTest::mouseClick(Track().cmdStartRaceButton, Qt::LeftButton);
    ASSERT_TRUE(IsTrackWindowLoaded());
    EXPECT_EQ(g_LapOrder[0][1], 3);
    EXPECT_EQ(g_LapOrder[0][2], 1);
    EXPECT_EQ(g_LapOrder[0][3], 2);
}

// ---- single lap ----

// Three computer cars qualify one by one; the second crashes on its lap. The race starts in qualifying-speed
// order with the crashed car last.
TEST_F(Qualifying, SingleLapRunsCarByCarAndGridsTheRaceBySpeed)
{
    SetUpRace(3, 3, "Single Lap");
    g_PitLaneOpen = true;
    g_StartAllotment = g_PitReplenishment = 3;
    int dialogs = 0;
    // Registers the window expected after timed cars have run: one "-" per untimed car in the Time
    // column, the hidden column 1 of width 0, the next car's driver cell grey, and cmdQualify
    // until all three are timed, then Command1.
    auto expectBetweenRuns = [&dialogs](int timed) {
        Script().ScriptModal("frmQualifyingSingleLap", [&dialogs, timed](QDialog& dialog) {
            ++dialogs;
            auto& d = static_cast<frmQualifyingSingleLap&>(dialog);
            EXPECT_EQ(d.windowTitle(), "Single Lap Qualifying - Results");
            FlexGrid& grid = *d.fgSSQual;
            EXPECT_EQ(grid.FormatString(), " ||Driver|Team|Time|Speed|Wr Used");
            EXPECT_EQ(grid.ColWidth(1), 0);
            EXPECT_EQ(Column(grid, 4).count("-"), 3 - timed);
            // The next car's row shaded, the others white.
            for (int r = 1; r <= 3; ++r) {
                grid.SetRow(r);
                grid.SetCol(2);
                const bool next = grid.TextMatrix(r, 2) == g_DriverName[g_QualOrder[g_QualIndex]] && timed < 3;
                EXPECT_EQ(grid.CellBackColor(), next ? QColor(192, 192, 192) : QColor(255, 255, 255)) << r;
            }
            EXPECT_EQ(d.cmdQualify->isVisibleTo(&d), timed < 3);
            EXPECT_EQ(d.Command1->isVisibleTo(&d), timed == 3);
            Click(d, timed < 3 ? "cmdQualify" : "Command1");
            if (timed == 3)
                return;
            // The car of the run alone on the track, on the exit of the last corner at that corner's speed.
            const int16_t car = g_QualOrder[g_QualIndex];
            EXPECT_EQ(g_RunningOrder[1], car);
            EXPECT_EQ(g_CarSpeed[car], track::MaxSpeed(g_CarLane[car], g_CarSpace[car]));
            EXPECT_EQ(g_CarPrevSpeed[car], g_CarSpeed[car]);
            int onTrack = 0;
            for (const auto& lane : g_SpaceCar)
                onTrack += static_cast<int>(std::count_if(lane.begin(), lane.end(), [](int16_t c) { return c != 0; }));
            EXPECT_EQ(onTrack, 1);
        });
    };
    // A run sets the car count and laps to 1 and closes the pit lane; the saved lap count checks
    // that the end of qualifying restores them.
    const int16_t fullLaps = g_RaceLaps;

    // The start opens the dialog; the first run begins at once.
    expectBetweenRuns(0);
    QTest::mouseClick(Track().cmdStartRaceButton, Qt::LeftButton);
    Flush();
    ASSERT_TRUE(IsTrackWindowLoaded());
    // The race setup is kept in this file while the runs change the globals; the test that
    // overwrites it shows a file that cannot be read ends the qualifying.
    EXPECT_TRUE(QFile::exists(folder.File("RaceConfig.slq")));
    EXPECT_TRUE(g_QualifyingLapRun);
    EXPECT_EQ(g_CarCount, 1);
    EXPECT_EQ(g_RaceLaps, 1);
    EXPECT_FALSE(g_PitLaneOpen);
    EXPECT_FALSE(main->mnuRaceStartRace->isEnabled());
    EXPECT_FALSE(Track().picStartRace->isVisible());

    expectBetweenRuns(1);
    DriveTheRun();
    EXPECT_EQ(g_QualIndex, 2);
    EXPECT_LT(g_QualTime[1], 9000);
    EXPECT_GT(g_QualSpeed[1], 0);

    // Later runs wait for the start-lap button. Car 2 crashes on its way round.
    ASSERT_TRUE(IsTrackWindowLoaded());
    ASSERT_TRUE(Track().cmdStartLapButton->isVisible());
    expectBetweenRuns(2);
    QTest::mouseClick(Track().cmdStartLapButton, Qt::LeftButton);
    ASSERT_TRUE(g_QualifyingLapRun);
    EXPECT_EQ(g_RunningOrder[1], 2);
    // Puts car 2 out on its lap; a crashed run records 9000 plus the car number as its time, here
    // 9002.
    ApplyTableResult(2, 0, false, true, false, false, false, false, " ");
    DriveTheRun();
    EXPECT_EQ(g_QualTime[2], 9002);

    ASSERT_TRUE(IsTrackWindowLoaded());
    expectBetweenRuns(3);
    QTest::mouseClick(Track().cmdStartLapButton, Qt::LeftButton);
    DriveTheRun();
    Flush();

    EXPECT_EQ(dialogs, 4);
    ASSERT_TRUE(IsTrackWindowLoaded());
    EXPECT_FALSE(g_QualifyingLapRun);
    EXPECT_TRUE(g_QualifyingRaceStart);
    EXPECT_EQ(g_CarCount, 3);
    EXPECT_EQ(g_RaceLaps, fullLaps);
    EXPECT_TRUE(g_PitLaneOpen);
    // The two timed cars are 1 and 3, so the one not on pole is 4 minus the pole car, and the
    // crashed car 2 starts last.
    const int16_t faster = g_QualSpeed[1] >= g_QualSpeed[3] ? 1 : 3;
    EXPECT_EQ(g_LapOrder[0][1], faster);
    EXPECT_EQ(g_LapOrder[0][2], 4 - faster);
    EXPECT_EQ(g_LapOrder[0][3], 2);
    EXPECT_FALSE(main->mnuRaceStartRace->isEnabled());
}

TEST_F(Qualifying, TheResultsListShowsCrashAndSortsTheUntimedLast)
{
    g_QualCarCount = 4;
    g_QualIndex = 5;
    for (int s = 1; s <= 4; ++s) {
        g_QualOrder[s] = static_cast<int16_t>(s);
        // A time of 9000 plus the car number marks a car with no timed lap; both such cars show
        // "Crash" and sort after every real time, car 1 before car 3.
        g_QualTime[s] = 9000 + s;
        g_QualSpeed[s] = 0;
        g_CarWearPerLap[s] = 5;
    }
    g_QualTime[2] = 65.25;
    g_QualSpeed[2] = 98.765;
    g_QualTime[4] = 61.5;
    g_QualSpeed[4] = 104.1;
    auto& d = platform::Form<frmQualifyingSingleLap>();
    const FlexGrid& grid = *d.fgSSQual;
    EXPECT_EQ(Column(grid, 2), (QStringList{g_DriverName[4], g_DriverName[2], g_DriverName[1], g_DriverName[3]}));
    EXPECT_EQ(Column(grid, 4), (QStringList{"1:01.500", "1:05.250", "Crash", "Crash"}));
    // The time of 65.25 s is shown as "1:05.250" and the speed of 98.765 is rounded to two
    // decimals with its unit.
    EXPECT_EQ(grid.TextMatrix(2, 5), "98.77 mph");
    EXPECT_EQ(grid.TextMatrix(2, 6), "5");
    platform::Unload<frmQualifyingSingleLap>();
}

TEST_F(Qualifying, CancellingAsksFirstAndClosingTheWindowAsksToo)
{
    SetUpRace(3, 3, "Single Lap");
    Script().ScriptModal("frmQualifyingSingleLap", [](QDialog& d) {
        // Closing the window asks the same question as the cancel button. Answering No keeps the
        // window open, stores the answer as the text "7", and leaves the start not cancelled.
        Script().AnswerMsgBox(platform::vbNo, "Are you sure you want to RED FLAG this race ?");
        d.close();
        EXPECT_TRUE(platform::IsLoaded<frmQualifyingSingleLap>());
        EXPECT_EQ(g_MsgAnswer, "7");
        EXPECT_FALSE(g_StartCancelled);
        Script().AnswerMsgBox(platform::vbYes, "RED FLAG");
        Click(d, "cmdCancelRace");
    });
    QTest::mouseClick(Track().cmdStartRaceButton, Qt::LeftButton);
    Flush();
    // A confirmed red flag closes the track window and restores the full car count, and the race
    // setup menu is enabled again.
    EXPECT_FALSE(IsTrackWindowLoaded());
    EXPECT_EQ(g_CarCount, 3);
    EXPECT_FALSE(g_QualifyingLapRun);
    EXPECT_FALSE(g_ShowQualifyingLap);
    EXPECT_TRUE(main->mnuRaceSetup->isEnabled());
}

TEST_F(Qualifying, AConfigurationThatCannotBeReadEndsTheQualifying)
{
    SetUpRace(3, 3, "Single Lap");
    Script().ScriptModal("frmQualifyingSingleLap", [this](QDialog& d) {
        // Replacing the saved setup with a single line inside the window makes the next run's read
        // fail; its message box is answered OK, and the qualifying ends with the car count
        // restored.
        folder.Write("RaceConfig.slq", "\"only a name\"\r\n");
        Script().AnswerMsgBox(platform::vbOK, "RaceConfig.slq");
        Click(d, "cmdQualify");
    });
    QTest::mouseClick(Track().cmdStartRaceButton, Qt::LeftButton);
    Flush();
    EXPECT_FALSE(IsTrackWindowLoaded());
    EXPECT_FALSE(g_QualifyingLapRun);
    EXPECT_EQ(g_CarCount, 3);
}

// ---- in-race options ----

TEST_F(Qualifying, InRaceOptionsCircleTheLeaderAtOnceAndKeepTheDelayOnCancel)
{
    SetUpRace(3, 3, "Manually Set Starting Grid");
    Script().ScriptModal("frmQualifyingManual", [](QDialog& d) { Click(d, "Command1"); });
    QTest::mouseClick(Track().cmdStartRaceButton, Qt::LeftButton);
    frmTrack& track = Track();
    g_HighlightLeaderBlue = false;
    // The slider cannot show a delay of 5, so it opens at 10, its lowest value, while the stored
    // delay stays 5.
    g_CarMoveDelay = 5;  // below what the slider offers
    Script().ScriptModal("frmInRaceOptions", [&track](QDialog& dialog) {
        auto& d = static_cast<frmInRaceOptions&>(dialog);
        EXPECT_EQ(d.windowTitle(), "In Race Options");
        EXPECT_EQ(d.HScroll1->value(), 10);
        EXPECT_FALSE(d.chkHighlightLeader->isChecked());
        // Ticking the box takes effect at once and places the ring over the leader's space, within
        // 1.5 pixels after twips are turned into pixels.
        d.chkHighlightLeader->click();
        EXPECT_TRUE(g_HighlightLeaderBlue);
        EXPECT_TRUE(track.shapeLeaderCircle->isVisible());
        // Centred on the leader's space.
        const int16_t leader = g_RunningOrder[1];
        const QRect ring = track.shapeLeaderCircle->geometry();
        EXPECT_NEAR(ring.x() + ring.width() / 2.0,
                    platform::TwipsToPixels(g_SpaceX[g_CarLane[leader]][g_CarSpace[leader]]), 1.5);
        EXPECT_NEAR(ring.y() + ring.height() / 2.0,
                    platform::TwipsToPixels(g_SpaceY[g_CarLane[leader]][g_CarSpace[leader]]), 1.5);
        // Moving the slider and then pressing Command1 leaves the delay at 5, but the leader tick
        // set before stays.
        d.HScroll1->setValue(300);
        Click(d, "Command1");
    });
    main->mnuRaceOptions->trigger();
    EXPECT_EQ(g_CarMoveDelay, 5);
    EXPECT_TRUE(g_HighlightLeaderBlue);  // the tick outlives Cancel

    Script().ScriptModal("frmInRaceOptions", [&track](QDialog& dialog) {
        auto& d = static_cast<frmInRaceOptions&>(dialog);
        EXPECT_TRUE(d.chkHighlightLeader->isChecked());
        d.chkHighlightLeader->click();
        EXPECT_FALSE(track.shapeLeaderCircle->isVisible());
        // With OK the slider value becomes the delay; unticking hides the ring as soon as the box
        // is clicked.
        d.HScroll1->setValue(120);
        Click(d, "cmdOK");
    });
    main->mnuRaceOptions->trigger();
    EXPECT_EQ(g_CarMoveDelay, 120);
    EXPECT_FALSE(g_HighlightLeaderBlue);
}

}  // namespace
