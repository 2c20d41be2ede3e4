/*
 * Tests the race-information report in each of its forms: the whole page line by line for a single
 * race, the pit-status sentence with the minimum stops it stores, the title for each race mode,
 * the box-score and snapshot blocks with escaped names, the rich-text block, and the fastest-lap
 * text. Every test starts from the globals SetUpRace sets and changes only the fields it tests.
 * BuildRaceInfoPage writes to the shared temporary page and also sets g_MinPitStops, so a test
 * reads both after the build.
 */
#include <gtest/gtest.h>

#include "ReportsFixture.h"
#include "platform/HtmlView.h"
#include "platform/RichTextBox.h"
#include "velmora/reports/RaceInfo.h"
#include "velmora/reports/RaceInfoPage.h"

namespace {

// A single race of 10 laps on a 1.5-mile track with an open pit lane.
void SetUpRace()
{
    g_RaceMode = "Single";
    g_TrackName = "Corran Hill";
    g_TrackCity = "Corran";
    g_TrackCountry = "Scotland";
    g_TrackMiles = 1.5;
    g_RaceLaps = 10;
    g_CarCount = 12;
    g_SetupPoints = 60;
    g_QualifyingMethod = "Start Speed";
    g_PitLaneOpen = true;
    g_StartAllotment = 3;
    g_PitReplenishment = 2;
    g_MinPitDuration = 2;
    g_BlueFlag = true;
    g_WeatherOn = true;
    // Zero cycles still print, as "Weather Enabled, 0 Cycles".
    g_WeatherCycles = 0;
    g_PolePoints = 1;
    g_PointStructure[1] = 10;
    g_PointStructure[2] = 8;
    // Zero points for third leave that place out of the list, so the page shows 1st, 2nd and 4th.
    g_PointStructure[3] = 0;
    g_PointStructure[4] = 5;
}

}  // namespace

TEST_F(ReportsTest, RaceInformationPageGolden)
{
    SetUpRace();
    ASSERT_TRUE(BuildRaceInfoPage());
    const QString b2 = g_HtmlTimes2Black;
    // Opens a grey sub-heading row across the full width; every section heading starts this way.
    const QString sub = "<TD WIDTH= 700 COLSPAN= 4 bgcolor=#CCCCCC>" + b2;
    // The race distance is laps times track length with one decimal: 10 × 1.5 gives 15.0 miles.
    const QStringList expected = {
        "<HTML><HEAD>",
        "<TITLE>Velmora 2007 - Race Results</TITLE>",
        ReportPage::kFitStyle,
        "<BODY>",
        "<TABLE BORDER= 4  CELLPADDING= 2   CELLSPACING= 2  WIDTH= 700 >",
        "<TR >",
        "<TD bgcolor=#003366>" + g_HtmlTimes2White + "<B>Race Information - Single Race</B></TD>",
        "</TR>",
        "<TR>",
        "<TD>",
        g_HtmlTimes5Black,
        "<B>Corran Hill</B><BR>",
        b2,
        "Corran<BR>",
        "Scotland<BR>",
        "Track Length:  1.5 miles<BR><BR>",
        b2,
        "</TD>",
        "<TR>",
        sub + "<B>Race Setup</B></TD>",
        "</TR>",
        "<TD>",
        b2 + "Race Distance: 10 laps, 15.0 miles<BR>",
        b2 + "Cars: 12<BR>",
        b2 + "Setup Points: 60<BR>",
        b2 + "Qualifying Method: Start Speed<BR>",
        b2 + "Pit Status: Minimum Required Stops = 4, Start Allotment = 3 laps, Pit Replenishment = 2 laps, "
             "Minimum Pit Duration = 2 race turns<BR>",
        "<BR>",
        "</TD>",
        "<TR>",
        sub + "<B>Game Options</B></TD>",
        "</TR>",
        "<TD>",
        b2 + "Prevent Curve Entry as a result of Slipstream<BR>",
        b2 + "Prevent Acceleration from Curve Exit Space<BR>",
        b2 + "Blue Flag cars being lapped<BR>",
        b2 + "Prevent Slipstreaming in Curves<BR>",
        b2 + "Allow Lane Changes in Curves<BR>",
        b2 + "Weather Enabled, 0 Cycles<BR>",
        "<BR>",
        "</TD>",
        "</TR>",
        "<TR>",
        sub + "<B>Point Structure</B></TD>",
        "</TR>",
        "<TD>",
        b2 + "Pole: 1<BR>",
        "<BR>",
        b2 + "1st: 10<BR>",
        b2 + "2nd: 8<BR>",
        b2 + "4th: 5<BR>",
        "<BR>",
        "</TD>",
        "</TR>",
        "</TABLE>",
        "</FONT></BODY></HEAD></HTML>",
    };
    EXPECT_EQ(Lines(g_HtmlTempFile), expected);
    // The minimum stops are stored as a side effect of building the page; here 10 laps, an
    // allotment of 3 and a replenishment of 2 give 4.
    EXPECT_EQ(g_MinPitStops, 4);
}

// The three pit cases, the divisions that could fail, and the stops stored for the rest of the race.
TEST_F(ReportsTest, PitSentences)
{
    struct Case {
        bool open, repairOnly;
        int laps, allotment, replenishment, duration;
        const char* sentence;
        int stops;
    };
    const Case cases[] = {
        {false, false, 10, 3, 2, 2, "Pit Status:  Closed", 4},
        {true, true, 10, 3, 0, 5, "Pit Status: Repair Only, Minimum Pit Duration = 5", 0},
        {true, false, 50, 17, 16, 3,
         "Pit Status: Minimum Required Stops = 2, Start Allotment = 17 laps, Pit Replenishment = 16 laps, Minimum "
         "Pit Duration = 3 race turns",
         2},
        // No wear given back at a stop: no stops worked out, and nothing divided by zero.
        {true, false, 10, 3, 0, 2,
         "Pit Status: Minimum Required Stops = 0, Start Allotment = 3 laps, Pit Replenishment = 0 laps, Minimum Pit "
         "Duration = 2 race turns",
         0},
    };
    for (const Case& c : cases) {
        SetUpRace();
        // A value no case expects, so a case that expects 0 shows that the build really wrote the
        // field.
        g_MinPitStops = 99;
        g_PitLaneOpen = c.open;
        g_PitRepairOnly = c.repairOnly;
        // The race globals are 16-bit, hence the casts.
        g_RaceLaps = static_cast<int16_t>(c.laps);
        g_StartAllotment = static_cast<int16_t>(c.allotment);
        g_PitReplenishment = static_cast<int16_t>(c.replenishment);
        g_MinPitDuration = static_cast<int16_t>(c.duration);
        ASSERT_TRUE(BuildRaceInfoPage());
        const QStringList lines = Lines(g_HtmlTempFile);
        // The closed sentence keeps two blanks after the colon.
        EXPECT_TRUE(lines.contains(g_HtmlTimes2Black + c.sentence + "<BR>")) << c.sentence;
        EXPECT_EQ(g_MinPitStops, c.stops) << c.sentence;
    }
}

TEST_F(ReportsTest, TitleFollowsTheModeAndPageIsRebuiltEachTime)
{
    SetUpRace();
    platform::HtmlView view;
    const std::pair<const char*, const char*> modes[] = {{"Practice", "Race Information - Practice Session"},
                                                         {"Single", "Race Information - Single Race"},
                                                         {"Season", "Race Information - Season Race"}};
    for (const auto& [mode, title] : modes) {
        g_RaceMode = mode;
        // The cycle count changes on each pass, so a page left over from the previous pass would
        // fail the check.
        g_WeatherCycles = static_cast<int16_t>(g_WeatherCycles + 2);
        ShowRaceInfoPage(view);
        EXPECT_EQ(view.LocationPath(), g_HtmlTempFile);
        const QString shown = view.PageText();
        EXPECT_TRUE(shown.contains(title)) << mode;
        EXPECT_TRUE(shown.contains(QString("Weather Enabled, %1 Cycles").arg(g_WeatherCycles))) << mode;
        // The plain page form never carries the fastest-lap row.
        EXPECT_FALSE(shown.contains("Fastest Lap")) << mode;
    }
}

// Names from the race are escaped; the box score and snapshot forms keep their own differences.
TEST_F(ReportsTest, BlockFormsAndEscaping)
{
    SetUpRace();
    g_TrackName = "Spa <Ring> & \"Co\"";
    // Turning this option on changes the wording from Prevent to Allow, and the two forms word
    // that line differently.
    g_AccelFromExitSpace = true;
    const RaceInfoFacts facts = CurrentRaceInfoFacts();
    auto build = [&](RaceInfoForm form, const QString& fastest) {
        ReportPage page;
        EXPECT_TRUE(page.Open());
        WriteRaceInfoBlock(page, facts, form, fastest);
        EXPECT_TRUE(page.Close());
        return Lines(g_HtmlTempFile);
    };
    const QStringList box = build(RaceInfoForm::BoxScore, "Fastest Lap: A<B> 123.46 MPH (Lap 3)");
    EXPECT_EQ(box[0], "<TABLE BORDER= 4  CELLPADDING= 2   CELLSPACING= 2  WIDTH= 800 >");
    EXPECT_EQ(box[2], "<TD bgcolor=#003366>" + g_HtmlTimes2White + "<B>Race Information</B></TD>");
    // The fastest-lap text is escaped like any other text from the race.
    EXPECT_EQ(box[5], "<TD>" + g_HtmlTimes2Black + "<B>Fastest Lap: A&lt;B&gt; 123.46 MPH (Lap 3)</B></TD>");
    EXPECT_TRUE(box.contains("<B>Spa &lt;Ring&gt; &amp; &quot;Co&quot;</B><BR>"));
    EXPECT_TRUE(box.contains(g_HtmlTimes2Black + "Allow Acceleration from Curve Exit Space<BR>"));
    // The box-score form ends its point list with an extra line break; the snapshot form ends on
    // the last point line.
    EXPECT_EQ(box.mid(box.size() - 6),
              (QStringList{"<BR>", "</TD>", "</TR>", "</TABLE>", "<BR><BR>", "</FONT></BODY></HEAD></HTML>"}));

    const QStringList snap = build(RaceInfoForm::Snapshot, QString());
    EXPECT_EQ(snap[0], box[0]);
    EXPECT_EQ(snap[2], box[2]);
    // The snapshot form leaves out the fastest-lap row, so row 5 opens the track cell directly.
    EXPECT_EQ(snap[5], "<TD>");  // no fastest-lap row
    EXPECT_TRUE(snap.contains(g_HtmlTimes2Black + "Allow Acceleration from curve exit<BR>"));
    EXPECT_EQ(snap.mid(snap.size() - 6), (QStringList{g_HtmlTimes2Black + "4th: 5<BR>", "</TD>", "</TR>",
                                                      "</TABLE>", "<BR><BR>", "</FONT></BODY></HEAD></HTML>"}));
}

TEST_F(ReportsTest, BoxScoreRichText)
{
    SetUpRace();
    g_TrackMiles = 2;
    g_PitRepairOnly = true;
    platform::RichTextBox box;
    // The colour set before writing must carry into the first run of the block.
    box.SetSelColor(platform::QBColor(1));
    WriteRaceInfoRichText(box, CurrentRaceInfoFacts());
    const QStringList lines = box.Text().split("\r\n");
    // The rich text has no "Track Length:" label, prints the length without decimals (2 miles) but
    // the distance with one (20.0), says "Pit Setup" in place of "Pit Status", and has neither the
    // weather line nor the point list; the text ends in two line breaks, which split into the two
    // empty strings at the end.
    const QStringList expected = {"Corran Hill",
                                  "Corran",
                                  "Scotland",
                                  "2 miles",
                                  "Race Distance: 10 laps, 20.0 miles",
                                  "Cars: 12",
                                  "Pit Setup: Repair Only, Minimum Pit Duration = 2",
                                  "Prevent Curve Entry as a result of Slipstream",
                                  "Prevent Acceleration from Curve Exit",
                                  "Blue Flag cars being lapped",
                                  "Prevent Slipstreaming in Curves",
                                  "Allow Lane Changes in Curves",
                                  "",
                                  ""};
    EXPECT_EQ(lines, expected);
    const auto& runs = box.Runs();
    ASSERT_FALSE(runs.empty());
    EXPECT_TRUE(runs.front().bold);
    // The first run, the track name, is bold at size 14.
    EXPECT_EQ(runs.front().fontSize, 14);
    EXPECT_EQ(runs.front().color, platform::QBColor(1));
    EXPECT_FALSE(runs.back().bold);
    // The block ends with plain text and resets the colour.
    EXPECT_EQ(runs.back().color, platform::QBColor(0));
}

TEST_F(ReportsTest, FastestLap)
{
    // Speeds are indexed by lap first and then by car.
    vdata::LapCar<double> speeds{};
    vdata::PerCar<QString> names{};
    names[3] = "Ann";
    names[7] = "Bo";
    // With every speed zero, there is no fastest lap and the text is empty.
    EXPECT_EQ(FastestLapText(5, speeds, names), "");
    speeds[2][7] = 120.5;
    speeds[4][3] = 120.5;    // equal: the lower car stands
    speeds[1][3] = 100.0;
    speeds[6][7] = 150.0;    // beyond the race's laps
    // Speeds print with two decimals, followed by the lap they were set on.
    EXPECT_EQ(FastestLapText(5, speeds, names), "Fastest Lap: Ann 120.50 MPH (Lap 4)");
    speeds[5][3] = 120.5;    // equal laps of one car: the earlier
    EXPECT_EQ(FastestLapText(5, speeds, names), "Fastest Lap: Ann 120.50 MPH (Lap 4)");
}
