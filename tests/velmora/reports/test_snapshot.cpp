/*
 * Checks the race snapshot report: an HTML page with the race mode line, the given highlights and
 * a standings table of every car, plus the track picture saved beside it under the page's name.
 * Most tests either set the race globals by hand or run a seeded computer race for a few turns.
 * They then read the page back line by line and compare exact HTML strings. Message boxes and the
 * file dialog are answered ahead of time through testsupport::Script, and saves that may touch a
 * FIFO are wrapped in FinishesPromptly so a blocking open cannot hang the run.
 */
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include "ReportsFixture.h"
#include "support/NotAFile.h"
#include "support/ScriptedDialogs.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/mainwindow/frmMain.h"
#include "platform/Random.h"
#include "velmora/reports/RaceSnapshot.h"
#include "velmora/reports/SnapshotStandings.h"
#include "velmora/engine/ComputerRace.h"

namespace {

// 40 computer cars a few turns into a 5-lap race on the loaded track.
void RunRaceAWhile(int cycles)
{
    // An open pit lane, no move delay and a fixed seed give the same race, with cars in the same
    // places, on every run; the pixel and row checks below depend on that.
    g_PitLaneOpen = true;
    g_StartAllotment = 2;
    g_PitReplenishment = 2;
    g_CarMoveDelay = 0;
    g_RaceMode = "Single";
    platform::Randomize(7);
    ASSERT_TRUE(PrepareComputerRace(40, 5));
    BeginRaceTurns();
    RaceTurnLoop(cycles);
}

// Counts whole lines equal to text, not lines that merely contain it, so each expected count below
// is for one exact HTML line.
int CountLines(const QStringList& lines, const QString& text) { return static_cast<int>(lines.count(text)); }

}  // namespace

TEST_F(ReportsTest, SnapshotPageAndPictureBesideIt)
{
    LoadShippedRace("Corran Hill.trk");
    RunRaceAWhile(6);
    // The car in second place gets a name with <, > and & in it, which must come out escaped in
    // its standings cell.
    g_DriverName[g_RunningOrder[2]] = "Max <Fast> & Co";
    const QString pagePath = m_folder.File("Reports/Race One.html");
    // The highlights also carry & and a script tag, and both are expected escaped, so no raw
    // markup from them reaches the page.
    ASSERT_TRUE(SaveRaceSnapshot(pagePath, {"Car 3 spins & stalls", "<script>x</script>"}));

    // The page is copied to its place; the page file stays; the picture sits beside it under its name.
    EXPECT_TRUE(QFileInfo::exists(g_HtmlTempFile));
    // The saved page is a byte-for-byte copy of the page file, and the page file stays in the
    // program folder.
    EXPECT_EQ(m_folder.Read("Reports/Race One.html"), m_folder.Read("TempHTML.html"));
    const QImage picture(m_folder.File("Reports/Race One.bmp"));
    const QImage track(g_TrackPictureFile);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), track.size());  // the whole track picture, at its full size
    EXPECT_FALSE(QFileInfo::exists(m_folder.File("Reports/Temp.bmp")));

    const QStringList lines = Lines(pagePath);
    const QString b2 = g_HtmlTimes2Black;
    // The opening lines sit at fixed indices: the outer table, the font, the mode line for a
    // Single race and a blank break all come before the 800-wide table.
    EXPECT_EQ(lines[4], "<TABLE BORDER= 4  CELLPADDING= 6   CELLSPACING= 2 >");
    EXPECT_EQ(lines[9], R"(<FONT FACE = "Times New Roman"SIZE ="3">)");
    EXPECT_EQ(lines[10], "<B>Single Race</B><BR>");
    EXPECT_EQ(lines[11], "<BR><BR>");
    EXPECT_EQ(lines[12], "<TABLE BORDER= 4  CELLPADDING= 2   CELLSPACING= 2  WIDTH= 800 >");
    EXPECT_EQ(CountLines(lines, "<TABLE BORDER= 4  CELLPADDING= 2   CELLSPACING= 2  WIDTH= 600 >"), 1);
    EXPECT_EQ(CountLines(lines, b2 + "Car 3 spins &amp; stalls<BR>"), 1);
    EXPECT_EQ(CountLines(lines, b2 + "&lt;script&gt;x&lt;/script&gt;<BR>"), 1);
    EXPECT_EQ(CountLines(lines, g_HtmlCell + "Max &lt;Fast&gt; &amp; Co</TD>"), 1);
    EXPECT_EQ(CountLines(lines, "<TABLE BORDER= 4  CELLPADDING= 2   CELLSPACING= 2  WIDTH= 1100 >"), 1);
    EXPECT_EQ(CountLines(lines, "<TD WIDTH= 150 COLSPAN= 15 bgcolor=#003366>" + g_HtmlTimes2White +
                                    "<B>Standings</B></TD>"),
              1);
    EXPECT_EQ(CountLines(lines, "<TD WIDTH= 30 ALIGN=\"CENTER\">" + b2 + "<B>Place</B></TD>"), 1);
    EXPECT_EQ(CountLines(lines, "<TD WIDTH= 165 >" + b2 + "<B>Driver</B></TD>"), 1);
    EXPECT_EQ(CountLines(lines, "<TD WIDTH= 30 ALIGN=\"CENTER\">" + b2 + "<B>Wear</B></TD>"), 2);
    // One row per car, places 1 to 40.
    const qsizetype standings = lines.indexOf("<TD WIDTH= 150 COLSPAN= 15 bgcolor=#003366>" + g_HtmlTimes2White +
                                              "<B>Standings</B></TD>");
    ASSERT_GT(standings, 0);
    // From the Standings heading onward each <TR> opens a row: one row besides the cars' plus one
    // per car, so 41 for the 40 cars.
    EXPECT_EQ(lines.mid(standings).count("<TR>"), 1 + 40);
    EXPECT_EQ(CountLines(lines, g_HtmlCellCenter + "Leader  </TD>"), 1);
    // The page ends with the picture link, where the page name's space is written as %20, then the
    // time line and the closing tags.
    EXPECT_EQ(lines[lines.size() - 3], "<IMG SRC=\"Race%20One.bmp\" BORDER= 0 >");
    EXPECT_EQ(lines[lines.size() - 2], "<BR><BR>" + g_HtmlTimes1Black + "Monday, Mar 5 2007\t02:07:09 PM");
    EXPECT_EQ(lines.back(), "</FONT></BODY></HEAD></HTML>");

    // The leader is circled in blue on the picture; elsewhere the track picture shows through.
    const int leader = g_RunningOrder[1];
    // The leader's track-space coordinates divided by 15 give its pixel on the picture. The point
    // 22 pixels to the right must be strongly blue and weakly red, which puts it on the ring,
    // while the corner pixel still matches the untouched track picture.
    const QPoint at(g_SpaceX[g_CarLane[leader]][g_CarSpace[leader]] / 15,
                    g_SpaceY[g_CarLane[leader]][g_CarSpace[leader]] / 15);
    const QColor ring = picture.pixelColor(at + QPoint(22, 0));
    EXPECT_GT(ring.blue(), 180) << ring.name().toStdString();
    EXPECT_LT(ring.red(), 90);
    EXPECT_EQ(picture.pixelColor(0, 0), track.pixelColor(0, 0));
}

TEST_F(ReportsTest, ModeLines)
{
    g_SeasonName = "Highland <Cup>";
    g_SeasonRaceNo = 3;
    // Each race mode gives its own line: the season line carries the escaped season name and the
    // race number, and Disable gives no line at all.
    const std::pair<const char*, const char*> cases[] = {{"Practice", "<B>Practice</B><BR>"},
                                                         {"Single", "<B>Single Race</B><BR>"},
                                                         {"Season", "<B>Season:  Highland &lt;Cup&gt;  - Race # 3</B><BR>"},
                                                         {"Disable", ""}};
    for (const auto& [mode, line] : cases) {
        g_RaceMode = mode;
        EXPECT_EQ(SnapshotModeLine(), line) << mode;
    }
}

// Cars that have taken the flag are listed first, as finished; a position they left (0) gives no row of car 0.
TEST_F(ReportsTest, FinishedCarsInTheStandings)
{
    g_CarCount = 4;
    // Car 3 has finished, and running position 1 holds 0, so the rows come out 3, 2, 4, 1 with no
    // row for car 0.
    g_FinishOrder[1] = 3;
    g_RunningOrder = {};
    g_RunningOrder[1] = 0;
    g_RunningOrder[2] = 2;
    g_RunningOrder[3] = 4;
    g_RunningOrder[4] = 1;
    const std::vector<StandingsRow> rows = SnapshotStandingsRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].car, 3);
    EXPECT_TRUE(rows[0].finished);
    EXPECT_EQ(rows[1].car, 2);
    EXPECT_FALSE(rows[1].finished);
    EXPECT_EQ(rows[3].car, 1);
    EXPECT_EQ(StandingsIntervalText(rows[0], 2, false), "Finished");

    ReportPage page;
    ASSERT_TRUE(page.Open());
    WriteSnapshotStandings(page);
    ASSERT_TRUE(page.Close());
    const QStringList lines = Lines(g_HtmlTempFile);
    // Besides the four car rows there are two others; only car 3's interval cell reads Finished.
    EXPECT_EQ(CountLines(lines, "<TR>"), 2 + 4);
    EXPECT_EQ(CountLines(lines, g_HtmlCellCenter + "Finished</TD>"), 1);
    EXPECT_EQ(CountLines(lines, g_HtmlCellCenter + "Leader  </TD>"), 1);  // car 2, first still running
}

TEST_F(ReportsTest, IntervalTexts)
{
    // Every space allows speed 999 and the track has 100 spaces. Car 1 is the reference at lap 5,
    // space 50, and the leader's space history holds one entry.
    vdata::FillAll(g_SpaceMaxSpeed, int16_t(999));
    g_TrackSpaces = 100;
    g_LeaderHistoryCount = 1;
    g_LeaderSpaceHistory[1] = 10;
    g_CarLane[1] = g_CarLane[2] = 1;
    g_CarLap[1] = 5;
    g_CarSpace[1] = 50;
    struct Case {
        int lap, space;
        const char* text;
    };
    // Each text is padded to eight characters. The same place gives 0.00, five spaces behind gives
    // -2.25, one and three laps down give lap counts, and a car one lap on but only at space 10
    // gives 0.00 again.
    const Case cases[] = {{5, 50, "0.00    "},  {5, 45, "-2.25   "}, {4, 40, "1 lap   "},
                          {2, 40, "3 laps  "},  {6, 10, "0.00    "}};
    for (const Case& c : cases) {
        g_CarLap[2] = static_cast<int16_t>(c.lap);
        g_CarSpace[2] = static_cast<int16_t>(c.space);
        EXPECT_EQ(StandingsIntervalText({2, false}, 1, false), c.text) << c.lap << "/" << c.space;
    }
    EXPECT_EQ(StandingsIntervalText({1, false}, 1, true), "Leader  ");
    // With no leader history the interval falls back to 0.00, even for the car five spaces behind.
    g_LeaderHistoryCount = 0;
    g_CarLap[2] = 5;
    g_CarSpace[2] = 45;
    EXPECT_EQ(StandingsIntervalText({2, false}, 1, false), "0.00    ");
}

TEST_F(ReportsTest, StatusTexts)
{
    // A car with no flags shows only " &nbsp ". With the apex curve set, that leading filler is
    // dropped and the flags follow, each ending in a space.
    EXPECT_EQ(StandingsStatusText(1), " &nbsp ");
    g_CarApexCurve[2] = 3;
    g_CarEngineDamage[2] = true;
    EXPECT_EQ(StandingsStatusText(2), "-In Apex -Eng Damage ");
    g_CarBrakeDamage[3] = true;
    g_CarInPit[3] = true;
    EXPECT_EQ(StandingsStatusText(3), " &nbsp -Brk Damage -In Pit ");
    // Status codes 1 and 4 both read Spin, 2 reads Crash and 5 reads Stall, each after the filler.
    const std::pair<int, const char*> statuses[] = {{1, " &nbsp -Spin "}, {4, " &nbsp -Spin "},
                                                    {2, " &nbsp -Crash "}, {5, " &nbsp -Stall "}};
    for (const auto& [status, text] : statuses) {
        g_CarStatus[4] = static_cast<int16_t>(status);
        EXPECT_EQ(StandingsStatusText(4), text);
    }
}

TEST_F(ReportsTest, SnapshotProfileCells)
{
    g_CarCount = 2;
    g_RunningOrder[1] = 1;
    g_RunningOrder[2] = 2;
    // Car 1 is human and shows HUMAN with N/A for the risks. Computer car 2 shows its lap and race
    // profiles, all six risks at 50, and 120s in the speed cell.
    g_CarIsComputer[2] = true;
    g_CarLapProfile[2] = 2;
    g_CarRaceProfile[2] = 3;
    for (auto* risk : {&g_RiskStartSpeed, &g_RiskAccel, &g_RiskDecel, &g_RiskTopSpeed, &g_RiskCornering,
                       &g_RiskCollisionAvoid})
        (*risk)[2] = 50;
    g_CarPrevSpeed[2] = 120;
    g_CarSlipTarget[2] = 1;
    ReportPage page;
    ASSERT_TRUE(page.Open());
    WriteSnapshotStandings(page);
    ASSERT_TRUE(page.Close());
    const QStringList lines = Lines(g_HtmlTempFile);
    EXPECT_EQ(CountLines(lines, g_HtmlCellCenter + "HUMAN    </TD>"), 1);
    EXPECT_EQ(CountLines(lines, g_HtmlCellCenter + "N/A                 </TD>"), 1);
    EXPECT_EQ(CountLines(lines, g_HtmlCellCenter + "LP-S/RP-L</TD>"), 1);
    EXPECT_EQ(CountLines(lines, g_HtmlCellCenter + "50/50/50/50/50/50   </TD>"), 1);
    EXPECT_EQ(CountLines(lines, g_HtmlCellCenter + "120s</TD>"), 1);
    // Neither car has a status flag, so both status cells are blank.
    EXPECT_EQ(CountLines(lines, g_HtmlCell + " &nbsp </TD>"), 2);
}

// A track picture that cannot be read gives a page without the picture; a target that cannot be written is
// reported and nothing claims success.
TEST_F(ReportsTest, SnapshotWithoutPictureAndFailedSave)
{
    g_RaceMode = "Single";
    // The picture path names a file that is not there, so the page is saved with no IMG line; no
    // lap has been run yet, so the fastest-lap cell is empty.
    g_TrackPictureFile = m_folder.File("Tracks/None.gif");
    ASSERT_TRUE(SaveRaceSnapshot(m_folder.File("Reports/Plain.html"), {}));
    const QStringList lines = Lines(m_folder.File("Reports/Plain.html"));
    EXPECT_FALSE(lines.join("\n").contains("<IMG SRC=\"Plain"));
    EXPECT_EQ(CountLines(lines, "<TD>" + g_HtmlTimes2Black + "<B></B></TD>"), 1);  // no fastest lap yet

    // Writing into Gone fails here. The scripted OK answers the box whose text holds "could not be
    // written", and the save returns false.
    testsupport::Script().AnswerMsgBox(platform::vbOK, "could not be written");
    EXPECT_FALSE(SaveRaceSnapshot(m_folder.File("Gone/Plain.html"), {}));
}

// A track picture that is a FIFO or a device, or a link to one, gives a page without the picture, at once.
TEST_F(ReportsTest, SnapshotOfATrackWhosePictureIsNotAFile)
{
    g_RaceMode = "Single";
    const testsupport::NotFiles things("Odd.gif");
    int page = 0;
    for (const auto& thing : things.All()) {
        SCOPED_TRACE(thing.what);
        // Each not-a-file thing in turn stands as the track picture, each with its own page name
        // so earlier pages are not overwritten. Opening a FIFO for reading blocks until a writer
        // comes, hence FinishesPromptly.
        g_TrackPictureFile = thing.path;
        const QString path = m_folder.File(QString("Reports/Odd%1.html").arg(++page));
        bool saved = false;
        testsupport::FinishesPromptly([&] { saved = SaveRaceSnapshot(path, {}); }, {things.Fifo()});
        EXPECT_TRUE(saved);
        EXPECT_FALSE(Lines(path).join("\n").contains("<IMG SRC=\"Odd"));
        EXPECT_TRUE(testsupport::NotFiles::Unchanged(thing));
    }
}

// The picture goes beside the page under the page's name, where a file of that name may already be (a track's
// own picture, when the page is saved among the tracks): it is replaced only when the player says so, and a
// refusal writes nothing at all. With no such file nothing is asked.
TEST_F(ReportsTest, SnapshotAsksBeforeReplacingAPictureBesideThePage)
{
    LoadShippedRace("Corran Hill.trk");
    RunRaceAWhile(2);
    const QByteArray own = "the player's own picture";
    // A file with the picture's name already lies where the page goes, so the save must ask before
    // replacing it.
    m_folder.Write("Reports/Corran Hill.bmp", own);
    const QString pagePath = m_folder.File("Reports/Corran Hill.html");

    // Answering No fails the whole save. The question must be Yes/No (the low three button bits)
    // with the second button, No, as default, and neither the picture nor the page is written.
    testsupport::Script().AnswerMsgBox(platform::vbNo, "Corran Hill.bmp");
    EXPECT_FALSE(SaveRaceSnapshot(pagePath, {}));
    ASSERT_FALSE(testsupport::Script().messages.empty()) << "replaced with no question";
    const auto& question = testsupport::Script().messages.back();
    EXPECT_EQ(question.buttons & 0x7, platform::vbYesNo);
    EXPECT_TRUE(question.buttons & platform::vbDefaultButton2) << "keeping the file is the default";
    EXPECT_EQ(m_folder.Read("Reports/Corran Hill.bmp"), own);
    EXPECT_FALSE(QFileInfo::exists(pagePath));

    // Answering Yes replaces the player's file with the full-size track picture and writes the
    // page.
    testsupport::Script().AnswerMsgBox(platform::vbYes, "Corran Hill.bmp");
    ASSERT_TRUE(SaveRaceSnapshot(pagePath, {}));
    EXPECT_EQ(QImage(m_folder.File("Reports/Corran Hill.bmp")).size(), QImage(g_TrackPictureFile).size());
    EXPECT_TRUE(QFileInfo::exists(pagePath));

    // A page saved where no picture of its name is: no question.
    const std::size_t asked = testsupport::Script().messages.size();
    ASSERT_TRUE(SaveRaceSnapshot(m_folder.File("Reports/Fresh.html"), {}));
    EXPECT_EQ(testsupport::Script().messages.size(), asked);
}

// The main window's command: the player's file dialog, then the snapshot; a cancel writes nothing.
TEST_F(ReportsTest, SnapshotCommandOfTheMainWindow)
{
    LoadShippedRace("Corran Hill.trk");
    RunRaceAWhile(2);
    frmMain main;
    main.cdSaveRaceSnapshot = {"Save Race Snapshot As", "HTML File (*.html)|*.html", ".html", g_AppFolder + "Reports"};
    // A cancelled file dialog (nullopt) must leave no page file in the program folder.
    testsupport::Script().AnswerFileDialog(std::nullopt);
    main.mnuRaceSaveSnapshot_Click();
    EXPECT_FALSE(QFileInfo::exists(g_AppFolder + "TempHTML.html"));

    // The highlights source is set only for this save and cleared right after, so later tests do
    // not see it; its line must appear on the saved page.
    SetRaceSnapshotHighlights([] { return QStringList{"Lap 1 led by car 4"}; });
    testsupport::Script().AnswerFileDialog(m_folder.File("Reports/Snap.html"));
    main.mnuRaceSaveSnapshot_Click();
    SetRaceSnapshotHighlights({});
    // The request must have been a save dialog with the command's title and an overwrite prompt.
    // The wait cursor must have been restored as often as it was set.
    const auto& request = testsupport::Script().fileRequests.back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.title, "Save Race Snapshot As");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_TRUE(Lines(m_folder.File("Reports/Snap.html")).contains(g_HtmlTimes2Black + "Lap 1 led by car 4<BR>"));
    EXPECT_TRUE(QFileInfo::exists(m_folder.File("Reports/Snap.bmp")));
    EXPECT_EQ(testsupport::Script().waitCursorDepth, 0);
}
