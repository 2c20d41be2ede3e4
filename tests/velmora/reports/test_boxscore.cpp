#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

#include "ReportsFixture.h"
#include "platform/FlexGrid.h"
#include "platform/HtmlView.h"
#include "platform/RichTextBox.h"
#include "support/PageCompare.h"
#include "support/ScriptedDialogs.h"
#include "support/SmallDisk.h"
#include "support/TourCamera.h"
#include "velmora/reports/BoxScore.h"
#include "velmora/reports/BoxScoreWindow.h"
#include "velmora/reports/PracticeReport.h"
#include "velmora/reports/RaceResultFile.h"
#include "velmora/seasondisplay/SeasonTables.h"
#include "velmora/setup/modSeasonFile.h"
#include "platform/SeqFile.h"
#include "velmora/tables/ResultTableFile.h"
#include "platform/Random.h"
#include "velmora/engine/HeadlessRace.h"

namespace {

// A finished 3-lap single race of four cars: Ann wins from pole and leads laps 1-2, Bob leads lap 3 and sets
// the fastest lap, Cid is third, Dee crashed on lap 2 from second on the grid.
void SetUpFinishedRace()
{
    g_RaceMode = "Single";
    g_TrackName = "Corran Hill";
    g_TrackMiles = 1.5;
    g_TrackSpeedRows = 60;
    g_RaceLaps = 3;
    g_CarCount = 4;
    g_CarsOut = 1;
    g_FinishedCars = 3;
    g_QualifyingMethod = "Single Lap";
    const char* names[] = {"", "Ann <A&B>", "Bob", "Cid", "Dee Longname Racer"};
    for (int car = 1; car <= 4; ++car) {
        g_DriverName[car] = names[car];
        g_CarTeam[car] = "Team " + QString::number(car);
        g_CarBaseTopSpeed[car] = 200;
        g_CarTopSpeed[car] = 200;
        g_QualTime[car] = 60.0 + car;
    }
    g_CarTopSpeed[2] = 180;  // damaged in the race
    g_QualTime[4] = 9000;
    g_FinishOrder[1] = 1;
    g_FinishOrder[2] = 2;
    g_FinishOrder[3] = 3;
    g_RunningOrder[1] = 4;
    g_CarLap[4] = 2;
    g_CarMoves[1] = 40.0;
    g_CarMoves[2] = 40.5;
    g_CarMoves[3] = 42.0;
    const int order[4][5] = {{0, 1, 4, 2, 3}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 0}, {0, 2, 1, 3, 0}};
    for (int lap = 0; lap <= 3; ++lap)
        for (int p = 1; p <= 4; ++p)
            g_LapOrder[lap][p] = static_cast<int16_t>(order[lap][p]);
    for (int lap = 1; lap <= 3; ++lap)
        for (int car = 1; car <= 3; ++car) {
            g_LapSpeed[lap][car] = 100.0 + car;
            g_LapInterval[lap][car] = 1.5 * (car - 1);
            g_LapWearUsed[lap][car] = 1;
        }
    g_LapSpeed[2][2] = 130.456;
    // Cid crossed the line at the end of lap 2 with more of his turn left than the leader had used: a hair
    // "ahead" of a leader he is level with.
    g_LapInterval[2][3] = -0.41;
    g_LapSpeed[1][4] = 90.0;
    g_PointStructure[1] = 10;
    g_PointStructure[2] = 6;
    g_PointStructure[3] = 0;
    g_PointStructure[4] = 3;
    g_PolePoints = 1;
    g_FastLapPoints = 2;
    g_LeadLapPoints = 5;
    g_LeadMostPoints = 20;
}

QStringList Between(const QStringList& lines, const QString& from, int count)
{
    const int at = lines.indexOf(from);
    return at < 0 ? QStringList() : lines.mid(at, count);
}

}  // namespace

TEST_F(ReportsTest, BoxScoreFinalStandingsGolden)
{
    SetUpFinishedRace();
    platform::RichTextBox box;
    ASSERT_TRUE(BuildRaceBoxScore({"Lap 1: Dee <spins>"}, {true, true}, box));
    const QStringList page = Lines(g_HtmlTempFile);
    EXPECT_EQ(page.mid(0, 4), QStringList({"<HTML><HEAD>", "<TITLE>Velmora 2007 - Race Results</TITLE>",
                                           ReportPage::kFitStyle, "<BODY>"}));
    EXPECT_TRUE(page.contains("<B>Single Race</B><BR>"));

    const QString c = g_HtmlCellCenter, l = g_HtmlCell;
    const QStringList winner = Between(page, "<TR bgcolor=#FFFF66>", 10);
    EXPECT_EQ(winner, QStringList({"<TR bgcolor=#FFFF66>", c + "1</TD>", l + "Ann &lt;A&amp;B&gt;</TD>",
                                   c + "90.00 MPH</TD>", c + "03:00  </TD>", c + "3</TD>", c + "101.00 MPH(1)</TD>",
                                   // place 10, pole 1, led a lap 5, led most 20
                                   c + "36</TD>", l + "Team 1</TD>", "</TR>"}));
    // Bob: place 6 and the fast lap 2; the last lap's leader is the winner, so he led none. He is 1.5 s behind,
    // shown with its minus sign as every gap of the reports.
    EXPECT_TRUE(page.contains(c + "-1.50  </TD>"));
    EXPECT_TRUE(page.contains(c + "8</TD>"));
    // Dee is out: no colour, "Crash", her lap, no points even in a paying place.
    const QStringList dee = Between(page, c + "4</TD>", 8);
    ASSERT_EQ(dee.size(), 8);
    EXPECT_EQ(dee[1], l + "Dee Longname Racer</TD>");
    EXPECT_EQ(dee[2], c + "Crash</TD>");
    EXPECT_EQ(dee[3], c + "Lap 2</TD>");
    EXPECT_EQ(dee[5], c + "90.00 MPH(1)</TD>");
    EXPECT_EQ(dee[6], c + "</TD>");
    EXPECT_EQ(g_BonusPoleRef, 1);
    EXPECT_EQ(g_BonusFastLapRef, 2);
    EXPECT_EQ(g_MostLapsLed, 3);

    const QString text = box.Text();
    EXPECT_TRUE(text.startsWith("Velmora 2007\r\nSingle Race\r\n\r\nCorran Hill\r\n"));
    EXPECT_TRUE(text.contains("Ann <A&B>        \t90.00 MPH \t03:00     3\t\t101.00 MPH(1)   36\t\tTeam 1\r\n"));
    EXPECT_TRUE(text.contains("Cid              \t85.71 MPH \t-3.00       \t\t103.00 MPH(1)     \t\tTeam 3\r\n"));
    EXPECT_TRUE(text.contains("Dee Longname Race\tCrash - Lap 2\t\t\t\t\t\t\t\tTeam 4\r\n"));
    EXPECT_TRUE(text.endsWith("\r\n\r\nMonday, Mar 5 2007\t02:07:09 PM\r\n"));
    EXPECT_TRUE(text.contains("Fastest Lap: Bob 130.46 MPH (Lap 2)"));
}

TEST_F(ReportsTest, BoxScoreGridLapsAndHighlights)
{
    SetUpFinishedRace();
    platform::RichTextBox box;
    ASSERT_TRUE(BuildRaceBoxScore({"Lap 1: Dee <spins>"}, {true, true}, box));
    QStringList page = Lines(g_HtmlTempFile);
    const QString c = g_HtmlCellCenter, l = g_HtmlCell;
    EXPECT_TRUE(page.contains(g_HtmlTimes2Black + "Lap 1: Dee &lt;spins&gt;<BR>"));
    EXPECT_TRUE(page.contains("<TD>" + g_HtmlTimes2Black + "<B>Fastest Lap: Bob 130.46 MPH (Lap 2)</B></TD>"));
    // Grid: the single-lap column, bands, current values on the page, a crash in qualifying.
    EXPECT_TRUE(page.contains(R"(<TD WIDTH= 80 ALIGN="CENTER">)" + g_HtmlTimes2Black + "<B>Qual Time</B></TD>"));
    EXPECT_TRUE(page.contains("<TD WIDTH= 150 COLSPAN= 11 bgcolor=#CCCCCC>" + g_HtmlTimes2Black + "<B>Row 2</B></TD>"));
    EXPECT_EQ(page.count(c + "Crash</TD>"), 2);  // qualifying and the standings
    EXPECT_TRUE(page.contains(c + "180</TD>"));
    // One font line per lap pass (laps 0..3) besides the two of the race information.
    EXPECT_EQ(page.count(g_HtmlTimes2Black), 6);
    // Lap 3 is the finishing order: Ann leads with "0.00 sec.", Cid 3.00 behind; the empty fourth place is
    // left out.
    const QStringList lap3 = Between(page, "<TD WIDTH= 200 COLSPAN= 4 bgcolor=#CCCCCC>" + g_HtmlTimes2Black +
                                               "<B>Lap: 3</B></TD>", 40);
    ASSERT_FALSE(lap3.isEmpty());
    EXPECT_TRUE(lap3.contains(c + "0.00 sec.</TD>"));
    EXPECT_TRUE(lap3.contains(c + "-3.00 sec.</TD>"));
    EXPECT_TRUE(lap3.contains(c + "   1</TD>"));
    // No interval is shown below 0, nor in the text view.
    EXPECT_FALSE(page.join("\n").contains("-0.41"));
    EXPECT_TRUE(box.Text().contains("Cid              \t   1\t 103.00 MPH  \t0.00 sec.\r\n"));
    EXPECT_TRUE(box.Text().contains("Lap: 3   \t\tWear\t   Speed     \tInterval\r\n"
                                    "Ann <A&B>        \t   1\t 101.00 MPH\r\n"
                                    "Bob              \t   1\t 102.00 MPH  \t-1.50 sec.\r\n"
                                    "Cid              \t   1\t 103.00 MPH  \t-3.00 sec.\r\n\r\n"));

    // Lap-by-lap off: no lap blocks, the font line of every pass stays.
    ASSERT_TRUE(BuildRaceBoxScore({}, {false, true}, box));
    page = Lines(g_HtmlTempFile);
    EXPECT_FALSE(page.join("\n").contains("Lap By Lap Standings"));
    EXPECT_EQ(page.count(g_HtmlTimes2Black), 6);
}

// A car lapped on lap 1 reads its real time behind the leader, growing lap by lap, where the recorded gap
// (the leader's progress on its next lap) said "level".
TEST_F(ReportsTest, LappedCarShowsItsRealGap)
{
    SetUpFinishedRace();
    for (int lap = 1; lap <= 3; ++lap) {
        g_LapSpeed[lap][1] = 100.0;  // 60 rows: 54 s a lap
        g_LapSpeed[lap][3] = 40.0;   // 135 s a lap: Ann ends lap 2 before Cid ends lap 1
        g_LapInterval[lap][3] = 0.0;
    }
    g_LapInterval[2][3] = 81.0;  // what the engine made of it a lap later
    platform::RichTextBox box;
    ASSERT_TRUE(BuildRaceBoxScore({}, {true, false}, box));
    const QString text = box.Text();
    EXPECT_TRUE(text.contains("Cid              \t   1\t 40.00 MPH  \t-81.00 sec.\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Cid              \t   1\t 40.00 MPH  \t-162.00 sec.\r\n"));
    // Bob is on the lead lap: his recorded gap stands.
    EXPECT_TRUE(text.contains("Bob              \t   1\t 102.00 MPH  \t-1.50 sec.\r\n"));
}

// The box score of the race just run differs from a stored race's where each window's own report does: no
// fastest-lap row in its race information, "curve exit", no blank line after the place points.
TEST_F(ReportsTest, FinishedRaceInformationBlock)
{
    SetUpFinishedRace();
    g_AccelFromExitSpace = true;
    platform::RichTextBox box;
    ASSERT_TRUE(BuildRaceBoxScore({}, {false, false}, box));
    const QStringList page = Lines(g_HtmlTempFile);
    const QString b2 = g_HtmlTimes2Black;
    EXPECT_EQ(page.filter("<B>Fastest Lap: ").size(), 1);  // the highlights' row alone
    EXPECT_TRUE(page.contains(b2 + "Allow Acceleration from curve exit<BR>"));
    EXPECT_TRUE(box.Text().contains("Allow Acceleration from curve exit\r\n"));
    const int last = static_cast<int>(page.indexOf(b2 + "4th: 3<BR>"));
    ASSERT_GT(last, 0);
    EXPECT_EQ(page[last + 1], "</TD>");
    EXPECT_TRUE(box.Text().contains("Final Standings:\tAvg Speed\tTime\tLaps Led\tFast Lap\t  Points\tTeam\r\n"));
}

TEST_F(ReportsTest, BoxScoreWidensLongTimesAndRisks)
{
    SetUpFinishedRace();
    g_CarMoves[1] = 900.0;  // 4050 s: over an hour
    g_CarMoves[2] = 901.0;
    g_CarMoves[3] = 902.0;
    platform::RichTextBox box;
    ASSERT_TRUE(BuildRaceBoxScore({}, {false, false}, box));
    EXPECT_TRUE(Lines(g_HtmlTempFile).contains(g_HtmlCellCenter + "01:07:30</TD>"));

    // Six three-digit risks are 23 characters: shown whole, not cut to 20.
    g_CarIsComputer[1] = true;
    g_CarLapProfile[1] = g_CarRaceProfile[1] = 1;
    g_RiskStartSpeed[1] = g_RiskAccel[1] = g_RiskDecel[1] = g_RiskTopSpeed[1] = g_RiskCornering[1] =
        g_RiskCollisionAvoid[1] = 100;
    ASSERT_TRUE(BuildRaceBoxScore({}, {false, false}, box));
    EXPECT_TRUE(Lines(g_HtmlTempFile).contains(g_HtmlCellCenter + "100/100/100/100/100/100</TD>"));
    EXPECT_TRUE(box.Text().contains("\tLP-E/RP-E\t100/100/100/100/100/100\tTeam 1"));
}

TEST_F(ReportsTest, BoxScoreWindowSavesAndSwitches)
{
    SetUpFinishedRace();
    QDir().mkpath(g_AppFolder + "Reports");
    testsupport::ScriptedDialogs& dialogs = testsupport::Script();
    frmBoxScore window(frmBoxScore::Kind::FinalStandings, [](const BoxScoreOptions& o, platform::RichTextBox& b) {
        return BuildRaceBoxScore({"Lap 2: Something"}, o, b);
    });
    EXPECT_TRUE(window.mnuFormatHTML->isChecked());
    EXPECT_FALSE(window.mnuFormatHTML->isEnabled());
    // The lap history grid is drawn once it is full: its widget shows the rows.
    EXPECT_TRUE(window.fgLH->Redraw());
    ASSERT_NE(window.fgLH->item(2, 0), nullptr);
    EXPECT_EQ(window.fgLH->item(2, 0)->text(), "Start");
    const QString html1 = g_AppFolder + "Reports/one.html", html2 = g_AppFolder + "Reports/two.html";
    dialogs.AnswerFileDialog(html1);
    window.SaveBoxScore();
    dialogs.AnswerFileDialog(html2);
    window.SaveBoxScore();
    EXPECT_TRUE(QFile::exists(html1));
    EXPECT_TRUE(QFile::exists(html2));
    EXPECT_TRUE(QFile::exists(g_AppFolder + "TempHTML.html"));
    window.mnuFormatRTF->trigger();
    EXPECT_TRUE(window.mnuFormatRTF->isChecked());
    EXPECT_FALSE(window.WebBrowser1->isVisibleTo(&window));
    const QString rtf = g_AppFolder + "Reports/box.rtf";
    dialogs.AnswerFileDialog(rtf);
    window.SaveBoxScore();
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    EXPECT_TRUE(saved.startsWith("{\\rtf"));
    EXPECT_TRUE(saved.endsWith("}\r\n"));
    // Every save asks in the program's Reports folder.
    for (const platform::FileDialogRequest& request : dialogs.fileRequests)
        EXPECT_EQ(request.initDir, g_AppFolder + "Reports/");
    window.mnuViewLapByLap->trigger();
    EXPECT_FALSE(Lines(g_HtmlTempFile).join("\n").contains("Lap By Lap Standings"));
    // OK gives every slot its race-start values back.
    window.cmdOK_Click();
    EXPECT_EQ(g_CarTopSpeed[2], 200);
}

// Without the page view's engine the window says so, and the text view and saving both formats still work.
TEST_F(ReportsTest, BoxScoreWindowWithoutThePageEngine)
{
    SetUpFinishedRace();
    QDir().mkpath(g_AppFolder + "Reports");
    struct Restore {
        ~Restore() { platform::UsePageEngineLibrary({}); }
    } restore;
    platform::UsePageEngineLibrary(g_AppFolder + "libmissing.so");
    testsupport::ScriptedDialogs& dialogs = testsupport::Script();
    dialogs.AnswerMsgBox(platform::vbOK, "could not be loaded");
    frmBoxScore window(frmBoxScore::Kind::FinalStandings, [](const BoxScoreOptions& o, platform::RichTextBox& b) {
        return BuildRaceBoxScore({}, o, b);
    });
    window.mnuViewLapByLap->trigger();  // a rebuild says nothing again
    window.mnuFormatRTF->trigger();
    EXPECT_TRUE(window.rtbBoxScore->isVisibleTo(&window));
    EXPECT_TRUE(window.rtbBoxScore->toPlainText().contains("Ann <A&B>"));
    const QString rtf = g_AppFolder + "Reports/box.rtf", html = g_AppFolder + "Reports/box.html";
    dialogs.AnswerFileDialog(rtf);
    window.SaveBoxScore();
    window.mnuFormatHTML->trigger();
    dialogs.AnswerFileDialog(html);
    window.SaveBoxScore();
    QFile saved(rtf);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("{\\rtf"));
    EXPECT_TRUE(Lines(html).join("\n").contains("Ann &lt;A&amp;B&gt;"));
}

TEST_F(ReportsTest, PracticeReportListsLapsAndMarksTheBest)
{
    g_RaceMode = "Practice";
    g_TrackName = "Corran Hill";
    g_CarCount = 2;
    g_WeatherOn = true;
    g_WeatherCycles = 3;
    g_DriverName[1] = "Ann";
    g_DriverName[2] = "Bob";
    g_RunningOrder[1] = 1;
    g_CarLap[1] = 4;  // three laps listed per car
    g_LapSpeed[1][1] = 100.0;
    g_LapSpeed[2][1] = 110.0;
    g_LapSpeed[3][1] = 110.0;  // a tie: the earlier lap is marked
    g_LapSpeed[1][2] = 90.0;   // Bob skipped lap 2
    g_LapSpeed[3][2] = 95.0;
    g_LapWearUsed[2][1] = 2;
    g_RaceLaps = 3;
    g_CarBaseAccel[1] = 60;
    g_CarAccel[1] = 40;
    platform::RichTextBox box;
    QString fastest;
    ASSERT_TRUE(BuildPracticeReport(box, fastest));
    EXPECT_EQ(fastest, "Fastest Lap: Ann 110.00 MPH (Lap 2)");
    const QStringList page = Lines(g_HtmlTempFile);
    EXPECT_EQ(page[1], "<TITLE>Velmora 2007 - Practice Results</TITLE>");
    EXPECT_TRUE(page.contains(g_HtmlTimes2Black + "Weather Enabled, 3 Cycles<BR>"));
    const QString c = g_HtmlCellCenter;
    EXPECT_TRUE(page.contains(c + "<B>110.00 MPH</B></TD>"));
    EXPECT_EQ(page.count(c + "<B>110.00 MPH</B></TD>"), 1);
    EXPECT_EQ(page.count(c + "110.00 MPH</TD>"), 1);
    EXPECT_TRUE(page.contains(c + "40</TD>"));  // the page shows the damaged value
    const QString text = box.Text();
    EXPECT_TRUE(text.contains("Ann              \t60\t"));
    EXPECT_TRUE(text.contains("Ann\r\n\t\t1\t0\t100.00 MPH\r\n\t\t2\t2\t110.00 MPH\t*\r\n\t\t3\t0\t110.00 MPH\r\n\r\n"));
    EXPECT_TRUE(text.contains("Bob\r\n\t\t1\t0\t90.00 MPH\r\n\t\t3\t0\t95.00 MPH\t*\r\n\r\n"));
    EXPECT_TRUE(text.startsWith(" Velmora 2007\r\nPractice Session\r\n\r\nMonday, Mar 5 2007\r\n02:07:09 PM\r\n"));
}

TEST_F(ReportsTest, RaceResultFileRoundTrip)
{
    SetUpFinishedRace();
    g_FinishOrder[1] = 3;  // Cid won
    g_FinishOrder[3] = 1;
    g_SeasonRaceNo = 10;
    g_SeasonName = "Winter Cup";
    g_CarLap[1] = g_CarLap[2] = g_CarLap[3] = 4;  // past the line of the last lap
    g_FilePath = QString(VT_PROGRAM_DIR) + "/Default.rst";
    LoadResultTableFile();
    ASSERT_FALSE(g_LoadError);
    const QString path = RaceResultFilePath(g_AppFolder + "Season/Winter Cup.sea", 10);
    EXPECT_TRUE(path.endsWith("Season/Winter CupRace10.res"));
    QDir().mkpath(g_AppFolder + "Season");
    ASSERT_TRUE(SaveRaceResultFile(path, {"Lap 1: one", "Lap 2: \"two\""}));
    const QStringList lines = Lines(path);
    ASSERT_EQ(lines.size(), 514 + 2);
    EXPECT_EQ(lines[0], "\"Monday, Mar 5 2007 - 02:07:09 PM\"");
    EXPECT_EQ(lines[42].split(',')[7], "3");  // state line 1, item 8: the winner
    EXPECT_EQ(lines[487], "\"Lap 1: one\"");
    EXPECT_EQ(lines[489], "\"ResultTable\"");

    BoxScoreRace race;
    ASSERT_TRUE(LoadRaceResultFile(path, race));
    EXPECT_EQ(race.highlights, QStringList({"Lap 1: one", "Lap 2: 'two'"}));
    EXPECT_EQ(race.finishOrder[1], 3);
    EXPECT_EQ(race.driverName[4], "Dee Longname Racer");
    EXPECT_EQ(race.runningOrder[1], 4);  // the car out of the race
    EXPECT_EQ(race.lapSpeed[2][2], 130.456);
    EXPECT_EQ(race.carCount, 4);
    // The season's race summary (its order is the stored last lap's) shows a gap with one sign, not "--3.00".
    const RaceSummary summary = ReadRaceSummary(path);
    EXPECT_EQ(summary.thirdLine, "\t\tThird: \tCid (Team 3)  -3.00 sec.");
    EXPECT_EQ(summary.placeInterval[2], "0.00 sec.");
    // Read twice: each highlight once.
    ASSERT_TRUE(LoadRaceResultFile(path, race));
    EXPECT_EQ(race.highlights.size(), 2);

    // The archive's box score from the file, laid out as its own window has it: setup columns Acc first in
    // the text, the drivers' profiles and risks filled in, the fastest lap inside the race information.
    platform::RichTextBox box;
    platform::FlexGridModel history;
    BoxScoreOptions options;
    options.lapHistory = &history;
    ASSERT_TRUE(BuildArchiveBoxScore(path, options, box));
    const QStringList page = Lines(g_HtmlTempFile);
    EXPECT_TRUE(page.contains(g_HtmlTimes2Black + "Lap 2: 'two'<BR>"));
    EXPECT_EQ(page.filter("<B>Fastest Lap: ").size(), 2);
    EXPECT_TRUE(page.contains(g_HtmlCellCenter + "HUMAN    </TD>"));
    EXPECT_TRUE(page.contains(g_HtmlCellCenter + "N/A                 </TD>"));
    const QString text = box.Text();
    EXPECT_TRUE(text.contains("Season: Winter Cup  - Race # 10"));
    EXPECT_TRUE(text.contains(QString(14, ' ') + "\tAcc\tDec\tTop\tStart\tWear\tDRM\tProfile\t"));
    EXPECT_TRUE(text.contains("\tFast Lap\t Points\tTeam\r\n"));
    EXPECT_TRUE(text.contains("Cid              \t0\t0\t200\t0\t0\t0\tHUMAN    \tN/A"));
    // Its lap history: headings, the empty row 1, the start and laps 1 to 3; a column per classified car.
    ASSERT_EQ(history.Rows(), 6);
    EXPECT_EQ(history.Cols(), 4);
    EXPECT_EQ(history.TextMatrix(2, 0), "Start");
    EXPECT_EQ(history.TextMatrix(2, 2), "Dee Longname Racer");
    EXPECT_EQ(history.TextMatrix(4, 0), "2");
    EXPECT_EQ(history.TextMatrix(4, 2), "Bob\r\n130.46 MPH");

    // A damaged file is reported and changes nothing.
    QFile cut(path);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    cut.resize(4000);
    cut.close();
    testsupport::Script().AnswerMsgBox(platform::vbOK, "Winter CupRace10.res");
    BoxScoreRace untouched;
    untouched.carCount = 7;
    EXPECT_FALSE(LoadRaceResultFile(path, untouched));
    EXPECT_EQ(untouched.carCount, 7);
}

// A 40-car race's box score window in both formats (kept in build/tests/report_shots/).
TEST_F(ReportsTest, BoxScoreWindowOfA40CarRace)
{
    LoadShippedRace("Vennstadt Ring.trk");
    g_RaceMode = "Single";
    g_PointStructure[1] = 10;
    g_CarMoveDelay = 0;
    platform::Randomize(7);
    ASSERT_TRUE(PrepareComputerRace(40, 5));
    BeginRaceTurns();
    RaceTurnLoop();
    ASSERT_TRUE(g_RaceOver);
    frmBoxScore window(frmBoxScore::Kind::FinalStandings, [](const BoxScoreOptions& o, platform::RichTextBox& b) {
        return BuildRaceBoxScore({"Lap 1: car 4 leads"}, o, b);
    });
    window.show();
    EXPECT_LE(window.frameGeometry().width(), 1366);
    EXPECT_LE(window.frameGeometry().height(), 768);
    const QString shots = QCoreApplication::applicationDirPath() + "/report_shots/";
    QDir().mkpath(shots);
    EXPECT_TRUE(testsupport::WaitPainted(*window.WebBrowser1));
    EXPECT_TRUE(window.grab().save(shots + "box_score_window_html.png"));
    window.mnuFormatRTF->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.grab().save(shots + "box_score_window_rtf.png"));
}

// The finished race of SetUpFinishedRace as race 3 of a four-race season (once paused), race 1 run with Bob
// first, Ann second, Cid third and Dee fourth; race 2 not run.
void SetUpSeasonRace3()
{
    SetUpFinishedRace();
    g_FilePath = QString(VT_PROGRAM_DIR) + "/Default.rst";
    LoadResultTableFile();
    g_RaceMode = "Season";
    g_SeasonName = "Winter Cup";
    g_SeasonRaceNo = 3;
    QDir().mkpath(g_AppFolder + "Season");
    g_SeasonFile = g_AppFolder + "Season/Winter Cup.sea";
    g_SeasonDrivers = 4;
    SeasonFileImage season;
    season.TakeHeaderFromGlobals();
    season.races = 4;
    season.drivers = 4;
    season.nextRace = 3;
    season.schedule.assign(4, SeasonRace{"Tracks/A.trk", "5", "AAAAAA", false, 5, 5, 1.0, false, 1});
    season.schedule[0].abbrev = "AB";
    season.places.assign(4, {});
    season.places[0][1] = 2;
    season.places[0][2] = 1;
    season.places[0][3] = 3;
    season.places[0][4] = 4;
    season.bonus.assign(4, {});
    season.tables = g_ResultRow;
    season.tail.raceInProgress = true;
    ASSERT_TRUE(WriteSeasonFile(g_SeasonFile, season, SeasonWriteStyle::NewSeason));
    g_SeasonRaceInProgress = true;
    // As reading the season put them in force.
    g_SeasonRaces = 4;
    g_SeasonRaceAbbrev.fill("AAAAAA");
    g_SeasonRaceAbbrev[1] = "AB    ";
}

// A season race is booked by the first build only, and every build shows the race's own number and the
// standings after it.
TEST_F(ReportsTest, SeasonRaceIsBookedOnce)
{
    SetUpSeasonRace3();
    const QString resultFile = g_AppFolder + "Season/Winter CupRace3.res";
    frmBoxScore window(frmBoxScore::Kind::FinalStandings, FinalStandingsBuilder({"Lap 1: one"}));
    ASSERT_TRUE(QFile::exists(resultFile));
    ASSERT_TRUE(QFile::remove(resultFile));
    EXPECT_EQ(g_SeasonRaceNo, 4);  // the season has moved on
    EXPECT_FALSE(g_SeasonRaceInProgress);
    const QString firstText = window.rtbBoxScore->Text();
    window.mnuViewResultTables->trigger();
    window.mnuViewResultTables->trigger();
    EXPECT_FALSE(QFile::exists(resultFile));
    EXPECT_FALSE(QFile::exists(g_AppFolder + "Season/Winter CupRace4.res"));
    EXPECT_EQ(g_SeasonRaceNo, 4);
    EXPECT_EQ(window.rtbBoxScore->Text(), firstText);
    const QStringList page = Lines(g_HtmlTempFile);
    EXPECT_TRUE(page.contains("<B>Season:  Winter Cup  - Race # 3</B><BR>"));
    // Booked in the season file once: the finishing order as race 3, the next race 4.
    platform::SeqReader in(g_SeasonFile, kMaxSeasonFileBytes);
    const SeasonFileImage booked = ReadSeasonImage(in);
    EXPECT_EQ(booked.nextRace, 4);
    EXPECT_FALSE(booked.tail.raceInProgress);
    for (int p = 1; p <= 40; ++p)
        EXPECT_EQ(booked.places[2][p], g_FinishOrder[p]) << p;
    EXPECT_EQ(booked.places[3][1], 0);

    // Standings over races 1 to 3, place points only, highest total first (Ann and Bob tie on 16 and keep car
    // order); a car without a place is "DNF", a team without points "- ".
    EXPECT_TRUE(firstText.contains(
        "Season Standings\r\n\r\nDriver Standings:\r\n"
        "         \t\tAB    \tAAAAAA\tAAAAAA\t Total\r\n"
        "Ann <A&B>        \t 2(6)\t DNF\t 1(10)\t 16\r\n"
        "Bob              \t 1(10)\t DNF\t 2(6)\t 16\r\n"
        "Dee Longname Race\t 4(3)\t DNF\t DNF\t 3\r\n"
        "Cid              \t 3\t DNF\t 3\t 0\r\n\r\nTeam Standings:\r\n"))
        << firstText.toStdString();
    EXPECT_TRUE(firstText.contains("Team 3           \t - \t - \t - \t 0\r\n"));
    const QString c = g_HtmlCellCenter, l = g_HtmlCell;
    const QStringList season = Between(page, "<TABLE BORDER= 4  CELLPADDING= 2   CELLSPACING= 2  WIDTH= 300 >", 40);
    ASSERT_EQ(season.size(), 40);
    EXPECT_EQ(season.mid(11, 8), QStringList({"<TR>", l + "Ann &lt;A&amp;B&gt;</TD>", c + "16</TD>", "</TR>", "<TR>",
                                               l + "Bob</TD>", c + "16</TD>", "</TR>"}));
    EXPECT_TRUE(season.contains(l + "Dee Longname Racer</TD>"));
    EXPECT_TRUE(season.contains("<TD WIDTH= 250 COLSPAN= 4 bgcolor=#CCCCCC>" + g_HtmlTimes2Black +
                                "<B>Team Standings</B></TD>"));

    // The archived race 3: each race's own bonuses count (Ann: pole, led a lap, led most; Bob: fast lap) and a
    // team without points shows "-".
    g_SeasonRaceNo = 3;
    ASSERT_TRUE(SaveRaceResultFile(resultFile, {"Lap 1: one"}));
    platform::RichTextBox archive;
    ASSERT_TRUE(BuildArchiveBoxScore(resultFile, {false, false}, archive));
    EXPECT_TRUE(archive.Text().contains("Ann <A&B>        \t 2(6)\t DNF\t 1(36)\t 42\r\n"
                                        "Bob              \t 1(10)\t DNF\t 2(8)\t 18\r\n"))
        << archive.Text().toStdString();
    EXPECT_TRUE(archive.Text().contains("Team 3           \t -\t -\t -\t 0\r\n"));
}

// A stored race's text lays its standings rows out as its own window always has (a six-character laps-led
// field, a tab before the points) and keeps one empty line between the grid and the season standings; it
// shows the result tables it was run with, and opening and closing it leaves the tables in force alone.
TEST_F(ReportsTest, AnArchivedRaceKeepsItsOwnLayoutAndTables)
{
    SetUpSeasonRace3();
    const ResultRows stored = g_ResultRow;
    const QString resultFile = g_AppFolder + "Season/Winter CupRace3.res";
    ASSERT_TRUE(SaveRaceResultFile(resultFile, {"Lap 1: one"}));
    g_ResultRowStartSafe = {3, 3, 10};
    g_ResultRowStartStall = {0, 11, 18};
    const ResultRows inForce = g_ResultRow;
    ASSERT_NE(stored[0][0], 3);

    platform::RichTextBox box;
    ASSERT_TRUE(BuildArchiveBoxScore(resultFile, {false, true}, box));
    const QString text = box.Text();
    for (const char* row : {
             "Final Standings:\tAvg Speed\tTime\tLaps Led\tFast Lap\t Points\tTeam\r\n",
             // led 3 laps; place 10, pole 1, led a lap 5, led most 20
             "Ann <A&B>        \t90.00 MPH \t03:00     3  \t\t101.00 MPH(1)\t   36\t\tTeam 1\r\n",
             // the fast lap's 2 on place 6
             "Bob              \t88.89 MPH \t-1.50        \t\t130.46 MPH(2)\t   8\t\tTeam 2\r\n",
             // no lap led and no points
             "Cid              \t85.71 MPH \t-3.00        \t\t103.00 MPH(1)\t     \t\tTeam 3\r\n",
             "\tTeam 3\r\n\r\nSeason Standings\r\n",
         })
        EXPECT_TRUE(text.contains(row)) << row << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains("Start Speed (" + QString::number(stored[0][0]) + "D6)\r\n")) << text.toStdString();
    EXPECT_EQ(g_ResultRow, inForce);

    // With the lap-by-lap standings the empty line opens them instead.
    ASSERT_TRUE(BuildArchiveBoxScore(resultFile, {true, false}, box));
    EXPECT_TRUE(box.Text().contains("\tTeam 3\r\n\r\nLap By Lap Standings:\r\nLap: 1 ")) << box.Text().toStdString();
    EXPECT_TRUE(box.Text().contains(" sec.\r\n\r\n\r\nSeason Standings\r\n"));

    // The window, opened and closed as the season display does it.
    // Its lap history shows every name and heading whole.
    bool shown = false;
    testsupport::Script().ScriptModal("frmArchiveBoxscore", [&shown](QDialog& d) {
        shown = true;
        const auto* grid = d.findChild<platform::FlexGrid*>("fgLH");
        ASSERT_NE(grid, nullptr);
        QStringList lines;
        for (int r = 0; r < grid->Rows(); ++r)
            for (int c = 0; c < grid->Cols(); ++c)
                for (const QString& line : grid->TextMatrix(r, c).split("\r\n")) {
                    lines << line;
                    EXPECT_LE(grid->fontMetrics().horizontalAdvance(line), grid->columnWidth(c))
                        << line.toStdString();
                }
        EXPECT_TRUE(lines.contains("Dee Longname Racer"));
        EXPECT_TRUE(lines.contains("Start"));
        testsupport::TourShot("archived box score: its lap history", &d);
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "OK")
                b->click();
    });
    ShowArchiveBoxScoreWindow(resultFile);
    EXPECT_TRUE(shown);
    EXPECT_EQ(g_ResultRow, inForce);
}

// Teams renamed after a race was stored: its Final Standings and Starting Grid show each car number's team of
// the cars loaded now, in the page and in the text, while its season standings count the teams the race was
// run with. The window is photographed in both views for the tour.
TEST_F(ReportsTest, AnArchivedRaceShowsTheLoadedCarsTeams)
{
    SetUpSeasonRace3();
    const QString resultFile = g_AppFolder + "Season/Winter CupRace3.res";
    ASSERT_TRUE(SaveRaceResultFile(resultFile, {"Lap 1: one"}));
    g_CarTeam[1] = "Nova <Racing>";
    g_CarTeam[4] = "Late Entry";  // the car out of the race

    platform::RichTextBox box;
    ASSERT_TRUE(BuildArchiveBoxScore(resultFile, {false, false}, box));
    const QString text = box.Text();
    EXPECT_TRUE(text.contains("\t101.00 MPH(1)\t   36\t\tNova <Racing>\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Dee Longname Race\tCrash - Lap 2\t\t\t\t\t\t\t\tLate Entry\r\n"));
    EXPECT_TRUE(text.contains("Ann <A&B>        \t0\t0\t200\t0\t0\t0\tHUMAN    \tN/A                 \tNova <Racing>\r\n"));
    EXPECT_EQ(text.count("\tLate Entry\r\n"), 2);  // standings and grid
    const QString seasonText = text.mid(text.indexOf("Season Standings"));
    EXPECT_TRUE(seasonText.contains("\r\nTeam 1           \t")) << seasonText.toStdString();
    EXPECT_FALSE(seasonText.contains("Nova"));
    EXPECT_FALSE(text.left(text.indexOf("Season Standings")).contains("Team 1"));
    EXPECT_FALSE(text.left(text.indexOf("Season Standings")).contains("Team 4"));

    const QStringList page = Lines(g_HtmlTempFile);
    const QString l = g_HtmlCell;
    EXPECT_EQ(page.count(l + "Nova &lt;Racing&gt;</TD>"), 2);  // standings and grid
    EXPECT_EQ(page.count(l + "Late Entry</TD>"), 2);
    EXPECT_EQ(page.count(l + "Team 1</TD>"), 1);  // the season's team standings
    EXPECT_EQ(page.count(l + "Team 4</TD>"), 1);

    bool shown = false;
    testsupport::Script().ScriptModal("frmArchiveBoxscore", [&shown](QDialog& d) {
        shown = true;
        auto* window = dynamic_cast<frmBoxScore*>(&d);
        ASSERT_NE(window, nullptr);
        if (testsupport::TourActive()) {
            // Each section with its Team column in sight, in the page and then in the text.
            d.show();
            window->WebBrowser1->WaitLoaded();
            for (const char* section : {"Final Standings", "Starting Grid"}) {
                window->WebBrowser1->Evaluate(
                    QString("{ const t = [...document.querySelectorAll('B')].find(b => b.textContent == '%1');"
                            "window.scrollTo(0, t.getBoundingClientRect().top + window.scrollY - 8); }")
                        .arg(section));
                testsupport::TourShot(QString("archived box score: renamed team, page, %1").arg(section), &d);
            }
            window->mnuFormatRTF->trigger();
            for (const char* section : {"Final Standings:", "Starting Grid:"}) {
                window->rtbBoxScore->moveCursor(QTextCursor::End);
                window->rtbBoxScore->find(section, QTextDocument::FindBackward);
                testsupport::TourShot(QString("archived box score: renamed team, text, %1").arg(section), &d);
            }
        }
        window->cmdOK->click();
    });
    ShowArchiveBoxScoreWindow(resultFile);
    EXPECT_TRUE(shown);
}

// A season file that has gone: the failure is told, no result file stays and the season in memory is
// as it was; nothing is booked by a rebuild.
TEST_F(ReportsTest, FailedBookingLeavesTheSeason)
{
    SetUpSeasonRace3();
    ASSERT_TRUE(QFile::remove(g_SeasonFile));
    testsupport::Script().AnswerMsgBox(0, "is missing or corrupt");
    frmBoxScore window(frmBoxScore::Kind::FinalStandings, FinalStandingsBuilder({}));
    EXPECT_FALSE(QFile::exists(g_AppFolder + "Season/Winter CupRace3.res"));
    EXPECT_EQ(g_SeasonRaceNo, 3);
    EXPECT_TRUE(g_SeasonRaceInProgress);
    window.mnuViewLapByLap->trigger();
    EXPECT_FALSE(QFile::exists(g_AppFolder + "Season/Winter CupRace3.res"));
}

// A stored race result that cannot be written, on a disk that is full or read-only or in a folder that has
// gone: the player is told it was not saved (not that a file is missing or corrupt), the old file stays, and a
// race whose result could not be stored is not booked.
TEST_F(ReportsTest, AFailedResultSaveSaysSoAndKeepsTheOldFile)
{
    SetUpSeasonRace3();
    const QString expected = "Winter CupRace3.res '  could not be saved.  ";
    testsupport::Script().AnswerMsgBox(platform::vbOK, expected);
    EXPECT_FALSE(SaveRaceResultFile(g_AppFolder + "No Such Folder/Winter CupRace3.res", {}));

    testsupport::SmallDisk full;
    if (full.Mounted()) {
        const QString path = full.Path() + "Winter CupRace3.res";
        ASSERT_TRUE(SaveRaceResultFile(path, {"Lap 1: one"}));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray old = f.readAll();
        f.close();
        full.Fill();
        testsupport::Script().AnswerMsgBox(platform::vbOK, expected);
        EXPECT_FALSE(SaveRaceResultFile(path, QStringList(200, QString(100, 'h'))));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old);
    }

    testsupport::SmallDisk readOnly;
    if (readOnly.Mounted()) {
        const QString season = readOnly.Path() + "Winter Cup.sea";
        ASSERT_TRUE(QFile::copy(g_SeasonFile, season));
        g_SeasonFile = season;
        ASSERT_TRUE(readOnly.MakeReadOnly());
        testsupport::Script().AnswerMsgBox(platform::vbOK, expected);
        frmBoxScore window(frmBoxScore::Kind::FinalStandings, FinalStandingsBuilder({}));
        EXPECT_FALSE(QFile::exists(readOnly.Path() + "Winter CupRace3.res"));
        EXPECT_EQ(g_SeasonRaceNo, 3);
        EXPECT_TRUE(g_SeasonRaceInProgress);
    }
    for (const testsupport::ShownMessage& m : testsupport::Script().messages)
        EXPECT_FALSE(m.prompt.contains("missing or corrupt")) << m.prompt.toStdString();
    if (!full.Mounted())
        GTEST_SKIP() << "cannot mount a small disk here (not root): only the missing folder was tried";
}

// The result tables in force, in both outputs; the weather table on the page only.
TEST_F(ReportsTest, BoxScoreResultTables)
{
    SetUpFinishedRace();
    g_ResultRowStartSafe = {2, 0, 0};  // below the dice count: a placeholder, left out
    g_ResultRowStartStall = {0, 2, 12};
    g_ResultRowAccelSafe = {3, 3, 10};
    g_ResultRowAccelEngineDamage = {0, 11, 11};
    g_ResultRowChanceSafe = {1, 1, 4};
    g_ResultRowChanceSpin = {0, 0, 0};
    g_ResultRowWeatherRain = {1, 1, 2};
    platform::RichTextBox box;
    ASSERT_TRUE(BuildRaceBoxScore({}, {false, true}, box));
    const QString text = box.Text();
    EXPECT_TRUE(text.contains("Results Tables Used\r\n\r\nStart Speed (2D6)\r\n2 - 12   \tEngine Stall - 0 MPH\r\n"
                              "\r\nAcceleration / Top Speed (3D6)\r\n3 - 10   \tSpeed Safely Exceeded\r\n"
                              "11 - 11   \tEngine Damage, -20 MPH This Turn AND Category Tested\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Chance Table (1D6)\r\n1 - 4   \tSafely Driven\r\n0 - 0   \tSpin\r\n"));
    EXPECT_FALSE(text.contains("Weather"));
    EXPECT_FALSE(text.contains("Season Standings"));
    const QStringList page = Lines(g_HtmlTempFile);
    const QString c = g_HtmlCellCenter, l = g_HtmlCell;
    const QStringList start = Between(page, "<TD WIDTH= 100 COLSPAN= 2 bgcolor=#CCCCCC>" + g_HtmlTimes2Black +
                                                 "<B>Start Speed (2D6)</B></TD>", 12);
    EXPECT_EQ(start.mid(6, 4), QStringList({"<TR>", c + "2 - 12</TD>", l + "Engine Stall - 0 MPH</TD>", "</TR>"}));
    EXPECT_TRUE(page.contains("<TD WIDTH= 400 COLSPAN= 2 bgcolor=#CCCCCC>" + g_HtmlTimes2Black +
                              "<B>Weather (1D6)</B></TD>"));
    EXPECT_TRUE(page.contains(l + "Move Left</TD>"));
    EXPECT_EQ(page[page.indexOf(l + "Move Right</TD>") + 2], "</TABLE>");

    ASSERT_TRUE(BuildRaceBoxScore({}, {false, false}, box));
    EXPECT_FALSE(box.Text().contains("Results Tables"));
    EXPECT_FALSE(Lines(g_HtmlTempFile).join("\n").contains("Results Tables"));
}

TEST_F(ReportsTest, PracticeWindowCancelAndOk)
{
    g_RaceMode = "Practice";
    g_CarCount = 1;
    g_DriverName[1] = "Ann";
    g_CarBaseAccel[1] = 60;
    g_CarAccel[1] = 40;
    int builds = 0;
    frmBoxScore window(frmBoxScore::Kind::Practice, [&builds](const BoxScoreOptions&, platform::RichTextBox& box) {
        ++builds;
        QString fastest;
        return BuildPracticeReport(box, fastest);
    });
    EXPECT_EQ(window.windowTitle(), "Practice Results");
    EXPECT_FALSE(window.mnuViewLapByLap->isVisible());
    testsupport::Script().AnswerFileDialog(std::nullopt);
    window.SaveBoxScore();
    EXPECT_EQ(builds, 1);  // built once, never again
    window.cmdOK_Click();
    EXPECT_EQ(g_CarAccel[1], 60);
}
