/*
 * Builds the season report in two forms in one pass: an HTML page through ReportPage, and
 * formatted text typed into a RichTextBox through the Text helper. BuildSeasonReport fixes the
 * order: page head, text title, standings, point structure, game options, race schedule with each
 * race's setup and results, results tables, then the date in both forms. The one grid is refilled
 * for drivers and teams twice, first for the text and again for the page. RaceSchedule overwrites
 * the track globals, g_MinPitStops and g_ArchiveResultFile race by race, and a track file it
 * cannot read ends the whole report with false. MoveReportPageTo saves the finished working page
 * under a chosen name.
 */
#include "velmora/seasondisplay/SeasonReport.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>

#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/FlexGrid.h"
#include "platform/RichTextBox.h"
#include "platform/SafeSave.h"
#include "platform/SeqFile.h"
#include "platform/VbNum.h"
#include "velmora/common/modFileError.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/reports/modReportFormat.h"
#include "velmora/seasondisplay/SeasonTables.h"

namespace {

const QColor kDarkBlue(0, 0, 128);
const QColor kBlack(0, 0, 0);
const QString CRLF = "\r\n";

// The text version: formatting set at the insertion point, then text appended.
class Text {
public:
    // Holds the box by reference, so the box must outlive the Text.
    explicit Text(platform::RichTextBox& box) : m_box(box) {}
    // Each setter changes the attributes for the text inserted next and returns the helper, so in
    // a chain like Bold(true).Add(x) the format is set before the text; calls take effect in the
    // order they appear in the chain.
    Text& Bold(bool on) { m_box.SetSelBold(on); return *this; }
    Text& Underline(bool on) { m_box.SetSelUnderline(on); return *this; }
    Text& Size(double points) { m_box.SetSelFontSize(points); return *this; }
    Text& Colour(const QColor& c) { m_box.SetSelColor(c); return *this; }
    // Text goes in at the insertion point with whatever format was set last; nothing resets the
    // format between Adds.
    Text& Add(const QString& text) { m_box.SetSelText(text); return *this; }

private:
    platform::RichTextBox& m_box;
};

QString Esc(const QString& s) { return HtmlText(s); }

// A heading row of the page's tables: one cell across `span` columns on a coloured ground.
void Heading(ReportPage& page, int width, int span, const char* colour, const QString& font, const QString& text)
{
    page.Line("<TR>");
    page.Line({"<TD WIDTH=", width, "COLSPAN=", span, "bgcolor=", colour, ">" + font + "<B>" + text + "</B></TD>"});
    page.Line("</TR>");
}

QString Abbreviations()
{
    // Nine blanks and two tabs move "Total" past the name column of the rows that follow.
    QString s = QString(9, ' ') + "\t\tTotal";
    // One abbreviation per race numbered below g_SeasonRaceNo, never past g_SeasonRaces: with
    // g_SeasonRaceNo 4 and 10 races, this lists races 1 to 3.
    for (int r = 1; r < g_SeasonRaceNo && r <= g_SeasonRaces; ++r)
        s += "\t" + g_SeasonRaceAbbrev[r];
    return s + CRLF;
}

// The standings in the text version: name column, then the columns from `firstCol` on.
void TextStandings(Text& text, const platform::FlexGridModel& grid, const QString& title, int firstCol)
{
    text.Add(CRLF + CRLF).Bold(true).Underline(true).Add(title + CRLF);
    text.Add(Abbreviations());
    // Row 0 holds the grid's headings and is skipped; column 0 is the name, cut or padded to 17
    // characters.
    for (int r = 1; r < grid.Rows(); ++r) {
        QString line = FixedWidth(grid.TextMatrix(r, 0), 17);
        // firstCol is 2 for drivers and 1 for teams, as BuildSeasonReport passes them.
        for (int c = firstCol; c < grid.Cols(); ++c)
            line += "\t " + grid.TextMatrix(r, c);
        text.Add(line + CRLF);
    }
}

void PageStandingRows(ReportPage& page, const platform::FlexGridModel& grid, int pointsCol)
{
    for (int r = 1; r < grid.Rows(); ++r) {
        page.Line("<TR>");
        // The place shown is the grid row number, so the rows must already be in standing order
        // from the fill that precedes this call.
        page.Line(g_HtmlCellCenter + QString::number(r) + "</TD>");
        page.Line(g_HtmlCell + Esc(grid.TextMatrix(r, 0)) + "</TD>");
        // The points text is taken from the grid as it stands, without escaping; only the name is
        // escaped.
        page.Line(g_HtmlCellCenter + grid.TextMatrix(r, pointsCol) + "</TD>");
        page.Line("</TR>");
    }
}

void PlacePointsHeading(ReportPage& page, const char* nameCaption)
{
    page.Line("<TR>");
    page.Line({"<TD WIDTH=", 50, g_HtmlAlignCenter + ">" + g_HtmlTimes2Black + "<B>Place</B></TD>"});
    page.Line({"<TD WIDTH=", 250, ">" + g_HtmlTimes2Black + "<B>" + nameCaption + "</B></TD>"});
    page.Line({"<TD WIDTH=", 50, g_HtmlAlignCenter + ">" + g_HtmlTimes2Black + "<B>Points</B></TD>"});
    page.Line("</TR>");
}

void PointStructure(ReportPage& page)
{
    // Continues the table BuildSeasonReport opened for the standings, and ends it with "</TABLE>"
    // below.
    Heading(page, 300, 4, "#CCCCCC", g_HtmlTimes2Black, "Point Structure");
    page.Line({"<TD WIDTH=", 300, "COLSPAN=", 4, ">"});
    const std::pair<const char*, int> bonuses[] = {{"Pole: ", g_PolePoints},
                                                   {"Lead 1+ Laps: ", g_LeadLapPoints},
                                                   {"Lead Most Laps: ", g_LeadMostPoints},
                                                   {"Fast Lap: ", g_FastLapPoints}};
    bool any = false;
    // Only bonuses above zero get a line, and the blank line after them appears only when at least
    // one was written.
    for (const auto& [label, value] : bonuses)
        if (value > 0) {
            page.Line(g_HtmlTimes2Black + label + QString::number(value) + "<BR>");
            any = true;
        }
    if (any)
        page.Line("<BR>");
    const char* labels[] = {"1st: ", "2nd: ", "3rd: ", "4th: ", "5th: ", "6th: ", "7th: ", "8th: ", "9th: ", "10th: "};
    // Places 1 to 10 with points above zero are listed; labels is indexed from 0, hence k - 1.
    for (int k = 1; k <= 10; ++k)
        if (g_PointStructure[k] > 0)
            page.Line(g_HtmlTimes2Black + labels[k - 1] + QString::number(g_PointStructure[k]) + "<BR>");
    for (const char* line : {"<BR>", "</TD>", "</TR>", "</TABLE>", "<BR><BR>"})
        page.Line(line);
}

// The game options: the five driving rules, and the weather for the page.
QStringList OptionTexts()
{
    return {g_NoSlipstreamCurveEntry ? "Allow Curve Entry as a result of Slipstream"
                                     : "Prevent Curve Entry as a result of Slipstream",
            g_AccelFromExitSpace ? "Allow Acceleration from curve exit" : "Prevent Acceleration from curve exit",
            g_BlueFlag ? "Blue Flag cars being lapped" : "Do not Blue Flag cars being lapped",
            g_SlipstreamInCurves ? "Allow Slipstreaming in Curves" : "Prevent Slipstreaming in Curves",
            g_NoLaneChangeInCurves ? "Prevent Lane Changes in Curves" : "Allow Lane Changes in Curves"};
}

void GameOptions(ReportPage& page)
{
    page.TableOpen(300);
    Heading(page, 300, 3, "#003366", g_HtmlTimes2White, "Game Options");
    page.Line("<TD>");
    QStringList texts = OptionTexts();
    // The weather line goes only on the page; the text version prints the five rule texts alone.
    texts << (g_WeatherOn ? "Weather Enabled, " + QString::number(g_WeatherCycles) + " Cycles" : "Weather Disabled");
    for (const QString& t : texts)
        page.Line(g_HtmlTimes2Black + t + "<BR>");
    for (const char* line : {"</TD>", "</TABLE>", "<BR><BR>"})
        page.Line(line);
}

// Both forms of a race's pit line: the page's and the text's.
std::pair<QString, QString> PitLines(const SeasonHubTables& t, int i)
{
    // Returns the page form first and the text form second; the text form has wider spacing after
    // its label.
    if (!t.racePitLogic[i])
        return {"Pit Status:  Closed", "Pit Setup:  Closed"};
    const QString turns = QString::number(t.raceTurnsInPit[i]);
    if (t.raceRepairOnly[i])
        return {"Pit Status: Repair Only, Minimum Pit Duration = " + turns,
                "Pit Setup:   Repair Only, Minimum Pit Duration = " + turns + " race turns"};
    // Side effect: each call for a race with open pits and no repair-only rule stores that race's
    // minimum stops in g_MinPitStops.
    g_MinPitStops = static_cast<int16_t>(MinStops(t.raceLaps[i], t.raceStartAllot[i], t.raceReplenish[i]));
    const QString rest = "Minimum Required Stops = " + QString::number(g_MinPitStops) +
                         ", Start Allotment = " + QString::number(t.raceStartAllot[i]) +
                         " laps , Pit Replenishment = " + QString::number(t.raceReplenish[i]) +
                         " laps, Minimum Pit Duration = " + turns + " race turns";
    return {"Pit Status: " + rest, "Pit Setup:   " + rest};
}

// The race schedule; false when a track file could not be read (reported).
bool RaceSchedule(const SeasonHubTables& t, ReportPage& page, Text& text)
{
    text.Add(CRLF + CRLF).Bold(true).Underline(true).Add("Race Schedule:" + CRLF);
    page.TableOpen(600);
    page.Line("<TR>");
    page.Line({"<TD WIDTH=", 600, "COLSPAN=", 5, "bgcolor=", "#003366", ">"});
    page.Line(g_HtmlTimes4White);
    page.Line("<B>Race Schedule</B></TD>");
    page.Line("</TR>");
    for (int i = 1; i <= g_SeasonRaces; ++i) {
        // The track globals are set only for a race that names a track file; only such races get
        // the text's week heading and place lines.
        if (!t.raceTrackFile[i].isEmpty()) {
            try {
                const TrackHeader h = ReadTrackHeader(t.raceTrackFile[i]);
                g_TrackMiles = h.miles;
                g_TrackName = h.name;
                g_TrackCity = h.city;
                g_TrackCountry = h.country;
            } catch (const platform::FileError& e) {
                // On a read error the page table stays open and the text is left half written;
                // BuildSeasonReport then closes the page and returns false.
                ReportFileError(static_cast<int16_t>(e.Number()), t.raceTrackFile[i]);
                g_LoadError = true;
                return false;
            }
            text.Bold(true).Add("Week: " + QString::number(i) + "\t" + g_TrackName + "  (" + t.raceAbbrev[i] + ")" + CRLF);
            text.Bold(false);
            // A single blank marks a missing city or country, and that line is left out of the
            // text.
            if (g_TrackCity != " ")
                text.Add("\t\t" + g_TrackCity + CRLF);
            if (g_TrackCountry != " ")
                text.Add("\t\t" + g_TrackCountry + CRLF);
        }
        // Example: "50" laps on a 1.5-mile track gives "Race Distance:   50 laps, 75.0 miles".
        const QString distance = "Race Distance:   " + t.raceLaps[i] + " laps, " +
                                 FixedDecimals(t.raceLaps[i].toDouble() * g_TrackMiles, 1) + " miles";
        // The page always shows the distance; the text shows it only when a track file was read
        // and its length is not zero.
        if (!t.raceTrackFile[i].isEmpty() && g_TrackMiles != 0)
            text.Add("\t\t" + distance + CRLF);

        // The summary is read for every race, including those with no results yet.
        const RaceSummary summary = ReadRaceSummary(SeasonRaceResultFile(i));
        g_ArchiveResultFile = SeasonRaceResultFile(i);

        page.Line("<TR>");
        page.Line({"<TD WIDTH=", 600, "COLSPAN=", 5, "bgcolor=", "#003366", ">"});
        page.Line(g_HtmlTimes3White);
        page.Line("<B>Race # " + QString::number(i) + " - " + Esc(g_TrackName) + "</B></TD>");
        page.Line("</TR>");
        page.Line("<TR>");
        page.Line({"<TD WIDTH=", 600, "COLSPAN=", 5, ">"});
        page.Line(g_HtmlTimes2Black);
        page.Line(Esc(g_TrackCity) + "<BR>");
        page.Line(Esc(g_TrackCountry) + "<BR>");
        page.Line("Track Length:  " + QString::number(g_TrackMiles) + " miles" + "<BR>");
        page.Line("Race Date: " + Esc(summary.raceDate));
        page.Line(g_HtmlTimes2Black);
        page.Line("</TD>");
        page.Line("<TR>");
        page.Line({"<TD WIDTH=", 600, "COLSPAN=", 5, "bgcolor=", "#CCCCCC", ">" + g_HtmlTimes2Black + "<B>Race Setup</B></TD>"});
        page.Line("</TR>");
        page.Line({"<TD WIDTH=", 600, "COLSPAN=", 5, ">"});
        page.Line(g_HtmlTimes2Black + distance + "<BR>");
        page.Line(g_HtmlTimes2Black + "Cars: " + QString::number(g_CarCount) + "<BR>");
        page.Line(g_HtmlTimes2Black + "Setup Points: " + QString::number(g_SetupPoints) + "<BR>");
        page.Line(g_HtmlTimes2Black + "Qualifying Method: " + Esc(g_QualifyingMethod) + "<BR>");
        // Both forms come from one call, so g_MinPitStops is set once per race.
        const auto [pagePit, textPit] = PitLines(t, i);
        page.Line(g_HtmlTimes2Black + pagePit + "<BR>");
        page.Line("</TD>");
        page.Line("</TR>");
        text.Bold(false).Add("\t\t" + textPit + CRLF);
        // The text version repeats the five rule texts under each race.
        for (const QString& option : OptionTexts())
            text.Add("\t\t" + option + CRLF);

        page.Line("<TR>");
        page.Line({"<TD WIDTH=", 20, "COLSPAN=", 5, "bgcolor=", "#CCCCCC", ">" + g_HtmlTimes2Black + "<B>Results</B></TD>"});
        page.Line("</TR>");

        // Results appear only for races numbered below g_SeasonRaceNo whose summary date is not a
        // single blank. Other races print "Race Date: -" in the text and only the "Results"
        // heading on the page.
        if (summary.raceDate != " " && i < g_SeasonRaceNo) {
            text.Add("\t\tRace Date: " + summary.raceDate + CRLF + CRLF + "\t\t");
            text.Bold(true).Underline(true).Add("Results" + QString(42, ' ') + CRLF).Bold(false).Underline(false);
            text.Add(summary.firstLine + CRLF + summary.secondLine + CRLF + summary.thirdLine + CRLF);
            const QString head = g_HtmlTimes2Black + "<B>";
            page.Line("<TR>");
            page.Line({"<TD WIDTH=", 20, g_HtmlAlignCenter + ">" + head + "Place</B></TD>"});
            page.Line({"<TD WIDTH=", 200, ">" + head + "Driver</B></TD>"});
            page.Line({"<TD WIDTH=", 140, ">" + head + "Team</B></TD>"});
            page.Line({"<TD WIDTH=", 70, g_HtmlAlignCenter + ">" + head + "Interval</B></TD>"});
            page.Line({"<TD WIDTH=", 30, g_HtmlAlignCenter + ">" + head + "Points</B></TD>"});
            page.Line("</TR>");
            // At most 40 places, and never more than g_CarCount.
            for (int k = 1; k <= std::min<int>(g_CarCount, 40); ++k) {
                // A place whose driver text is empty or sorts at or below a single blank is
                // skipped, but k still counts it, so later places keep their numbers.
                if (summary.placeDriver[k] <= " ")
                    continue;
                // Places 1 to 3 get the strong yellow; any other place that scores points gets the
                // pale one.
                if (k <= 3)
                    page.Line({"<TR bgcolor=", "#FFFF66>"});
                else if (g_PointStructure[k] >= 1)
                    page.Line({"<TR bgcolor=", "#FFFFCC>"});
                else
                    page.Line("<TR>");
                page.Line({"<TD WIDTH=", 20, g_HtmlAlignCenter + ">" + g_HtmlTimes2Black + QString::number(k) + "</TD>"});
                page.Line({"<TD WIDTH=", 140, ">" + g_HtmlTimes2Black + Esc(summary.placeDriver[k]) + "</TD>"});
                page.Line({"<TD WIDTH=", 140, ">" + g_HtmlTimes2Black + Esc(summary.placeTeam[k]) + "</TD>"});
                page.Line({"<TD WIDTH=", 70, g_HtmlAlignCenter + ">" + g_HtmlTimes2Black + summary.placeInterval[k] + "</TD>"});
                // Points are shown by place from g_PointStructure, not read from the summary.
                page.Line({"<TD WIDTH=", 30, g_HtmlAlignCenter + ">" + g_HtmlTimes2Black +
                                                 QString::number(g_PointStructure[k]) + "</TD>"});
                page.Line("</TR>");
            }
        } else {
            text.Add("\t\tRace Date: - " + CRLF);
        }
        text.Add(CRLF + CRLF);
    }
    // Closes the schedule table opened at the top with its 600-wide heading.
    page.Line("</TABLE><BR><BR>");
    return true;
}

// An entry names a results table, where its rows start in g_ResultRow, whether the text version
// shows it, and the result text for each of its rows in order.
struct TableUsed {
    const char* name;
    int first, rows;
    bool inText;
    std::initializer_list<const char*> results;
};

// Each table's start is the previous start plus the previous count of results, giving 0, 2, 4, 6,
// 9, 12 and 16. Weather appears only on the page.
const TableUsed kTablesUsed[] = {
    {"Start Speed", 0, 2, true, {"Start Speed Safely Exceeded, +20 MPH", "Engine Stall - 0 MPH"}},
    {"Acceleration / Top Speed", 2, 2, true, {"Speed Safely Exceeded", "Engine Damage, -20 MPH This Turn AND Category Tested"}},
    {"Test Brakes", 4, 2, true, {"Speed Safely Decreased", "Brakes Fail, Use 1 Wear AND Brake Damage"}},
    {"Chance Table", 6, 3, true, {"Safely Driven", "Spin", "Crash, Out Of Race"}},
    {"Collision Avoidance", 9, 3, true, {"Safely Driven", "Spin", "Crash, Out Of Race"}},
    {"Spin Damage", 12, 4, true,
     {"No Additional Damage", "Engine Damage, -20 MPH Acceleration", "Brake Damage, -20 MPH Deceleration",
      "Engine Damage, -20 MPH Top Speed"}},
    {"Weather", 16, 3, false, {"Move Left", "Steady", "Move Right"}},
};

// The rows of a table that are shown: a first row that no roll gives is left out.
template <class F>
void ForShownRows(const TableUsed& table, F&& f)
{
    // n walks the result texts, so the number of rows read equals the number of results listed.
    int n = 0;
    for (const char* result : table.results) {
        const ResultRow& row = g_ResultRow[static_cast<size_t>(table.first + n)];
        // Columns 1 and 2 of a row print as the low and high roll. A first row of 3 to 2 would
        // hide "Start Speed Safely Exceeded"; later rows always print.
        if (n > 0 || row[1] <= row[2])
            f(QString::number(row[1]) + " - " + QString::number(row[2]), QString(result));
        ++n;
    }
}

void TablesUsed(ReportPage& page, Text& text)
{
    // The title is set in 14-point dark blue, then the table bodies in 8.5 points.
    text.Add(CRLF + CRLF).Size(14).Colour(kDarkBlue).Bold(true).Add("Results Tables Used" + CRLF + CRLF);
    text.Size(8.5).Bold(true).Underline(true);
    bool firstText = true;
    for (const TableUsed& table : kTablesUsed) {
        if (!table.inText)
            continue;
        // The first table needs no leading line break; each later one gets one, and its heading
        // re-sets bold and underline.
        if (!firstText)
            text.Add(CRLF).Bold(true).Underline(true);
        firstText = false;
        // Column 0 of a table's first row is printed before "D6" in its heading.
        const QString dice = QString::number(g_ResultRow[static_cast<size_t>(table.first)][0]);
        text.Add(QString(table.name) + " (" + dice + "D6)" + CRLF);
        ForShownRows(table, [&](const QString& range, const QString& result) {
            text.Add(range + "   \t" + result + CRLF);
        });
    }
    page.TableOpen(500);
    Heading(page, 100, 2, "#003366", g_HtmlTimes2White, "Results Tables");
    bool firstPage = true;
    for (const TableUsed& table : kTablesUsed) {
        const QString dice = QString::number(g_ResultRow[static_cast<size_t>(table.first)][0]);
        page.Line("<TR>");
        // The first table's heading cell gets WIDTH 100, and every later one gets 400.
        page.Line({"<TD WIDTH=", firstPage ? 100 : 400, "COLSPAN=", 2, "bgcolor=", "#CCCCCC",
                   ">" + g_HtmlTimes2Black + "<B>" + table.name + " (" + dice + "D6)" + "</B></TD>"});
        page.Line("</TR>");
        firstPage = false;
        page.Line("<TR>");
        page.Line({"<TD WIDTH=", 100, ">" + g_HtmlTimes2Black + "<B>Dice Roll</B></TD>"});
        page.Line({"<TD WIDTH=", 400, ">" + g_HtmlTimes2Black + "<B>Result</B></TD>"});
        page.Line("</TR>");
        ForShownRows(table, [&](const QString& range, const QString& result) {
            page.Line("<TR>");
            page.Line(g_HtmlCellCenter + range + "</TD>");
            page.Line(g_HtmlCell + result + "</TD>");
            page.Line("</TR>");
        });
    }
    page.Line("</TABLE>");
}

}  // namespace

bool BuildSeasonReport(const SeasonHubTables& t, platform::FlexGridModel& grid, platform::RichTextBox& box)
{
    // Cleared here so that only a failure in this build leaves it set.
    g_LoadError = false;
    ReportPage page;
    // When the page cannot be opened, nothing is written to either form.
    if (!page.Open())
        return false;
    // The week counts races below g_SeasonRaceNo: race number 4 of 10 reads "Week: 3 of 10".
    const QString week = "Week: " + QString::number(g_SeasonRaceNo - 1) + " of " + QString::number(g_SeasonRaces);
    page.Head("Season Standings");
    page.LogoTable();
    page.Line("<B>Season: " + Esc(g_SeasonName) + "</B><BR>");
    page.Line("<B>" + week + "</B><BR><BR>");

    // Cleared first, so each build replaces the previous text rather than adding to it.
    box.SetText(QString());
    box.SetFontName("Courier New");
    Text text(box);
    text.Underline(false).Bold(true).Size(18).Colour(kDarkBlue).Add(kVelmoraTitle + CRLF);
    text.Size(12).Add("Season: " + g_SeasonName + CRLF);
    text.Add(week + CRLF);
    text.Size(8.5);

    // The grid is refilled before each use: the team fill overwrites the driver rows, so the page
    // half has to fill drivers again below.
    FillDriverStandingsGrid(grid, t);
    TextStandings(text, grid, "Driver Standings:", 2);
    FillTeamStandingsGrid(grid, t);
    TextStandings(text, grid, "Team Standings:", 1);

    // One table holds the season heading, both standings lists and the point structure;
    // PointStructure closes it.
    page.TableOpen(300);
    Heading(page, 300, 3, "#003366", g_HtmlTimes3White, "Season Standings");
    Heading(page, 300, 3, "#CCCCCC", g_HtmlTimes2Black, "Driver Standings");
    PlacePointsHeading(page, "Driver");
    FillDriverStandingsGrid(grid, t);
    PageStandingRows(page, grid, 2);
    FillTeamStandingsGrid(grid, t);
    Heading(page, 300, 4, "#CCCCCC", g_HtmlTimes2Black, "Team Standings");
    PlacePointsHeading(page, "Team");
    PageStandingRows(page, grid, 1);
    PointStructure(page);
    GameOptions(page);

    // The page is closed even on failure, but the result of closing is not used and false is
    // returned.
    if (!RaceSchedule(t, page, text)) {
        page.Close();
        return false;
    }
    TablesUsed(page, text);

    const QDateTime now = ReportNow();
    text.Size(10).Colour(kBlack).Underline(false).Bold(true);
    text.Add(CRLF + platform::FormatLongDate(now.date()) + "\t\t" + platform::FormatTimeAmPm(now.time()) + CRLF);
    page.DateFooter();
    return page.Close();
}

bool MoveReportPageTo(const QString& target)
{
    const QString page = g_HtmlTempFile;
    // canonicalFilePath is empty for a path that does not exist, so the canonical test applies
    // only to existing targets; the absolute-path test covers the rest.
    const QString canonical = QFileInfo(target).canonicalFilePath();
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(page).absoluteFilePath() ||
        (!canonical.isEmpty() && canonical == QFileInfo(page).canonicalFilePath())) {
        platform::MsgBox("The report cannot be saved over its own working page \"" + QFileInfo(page).fileName() +
                             "\". Please choose another file name.",
                         platform::vbOKOnly + platform::vbExclamation, kVelmoraTitle);
        return false;
    }
    // Saved as every other report page is, not renamed: so the save works onto any file system, and replaces nothing
    // but a regular file.
    if (!SaveReportPageAs(target))
        return false;
    // No window shows this page: once saved it leaves the program folder, as a move would have taken it.
    if (platform::SaveMayReplace(page))
        QFile::remove(page);
    return true;
}
