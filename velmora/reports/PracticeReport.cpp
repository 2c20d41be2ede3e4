/*
 * Builds the practice-session report twice over from the game state: as an HTML page through
 * ReportPage and as formatted runs at the caret of the text view. BuildPracticeReport opens the
 * page, writes the title, the track and setup block, the car configuration table and one lap table
 * per car, and returns the result of closing the page. The first lap scan produces the fastest-lap
 * line, which both outputs reuse. ShowPracticeResults hands this build to the practice box score
 * window as its builder.
 */
#include "velmora/reports/PracticeReport.h"

#include <QColor>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/VbNum.h"
#include "velmora/common/modFileError.h"
#include "velmora/data/Globals.h"
#include "velmora/reports/BoxScoreWindow.h"
#include "velmora/reports/RaceSnapshot.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/reports/modReportFormat.h"
#include "velmora/tables/Highlights.h"

namespace {

const QColor kDarkBlue(0, 0, 128);
const QColor kBlack(0, 0, 0);

QString Num(int value) { return QString::number(value); }
QString Speed(double mph) { return FixedDecimals(mph, 2) + " MPH"; }

// One bold header cell of the page's tables; `centred` adds the centring attribute before the tag
// closes, otherwise the tag closes straight away.
void HeadCell(ReportPage& page, int width, bool centred, const QString& label)
{
    page.Line({"<TD WIDTH=", width,
               (centred ? g_HtmlAlignCenter + ">" : QString(">")) + g_HtmlTimes2Black + "<B>" + label + "</B></TD>"});
}

// Sets every selection attribute on each call, so a run never inherits bold, underline or colour
// from earlier text; for example, the underline turned on for the "Results:" line is cleared by
// the next Run.
void Run(platform::RichTextBox& box, double size, bool bold, const QString& text)
{
    box.SetSelFontName("Times New Roman");
    box.SetSelFontSize(size);
    box.SetSelBold(bold);
    box.SetSelUnderline(false);
    box.SetSelColor(kBlack);
    box.SetSelText(text);
}

// Writes the setup block on the page only; the text view gets its own track lines from
// BuildPracticeReport.
void WriteSetup(ReportPage& page)
{
    const QString b2 = g_HtmlTimes2Black;
    page.TableOpen(800);
    page.Line("<TR >");
    page.Line({"<TD bgcolor=", "#003366", ">" + g_HtmlTimes2White + "<B>Race Information</B></TD>"});
    page.Line("</TR>");
    page.Line("<TR>");
    page.Line("<TD>");
    page.Line(g_HtmlTimes5Black);
    page.Line("<B>" + HtmlText(g_TrackName) + "</B><BR>");
    page.Line(b2);
    page.Line(HtmlText(g_TrackCity) + "<BR>");
    page.Line(HtmlText(g_TrackCountry) + "<BR>");
    page.Line("Track Length:  " + platform::FormatGeneral(g_TrackMiles) + " miles<BR><BR>");
    page.Line(b2);
    page.Line("</TD>");
    page.Line("<TR>");
    page.Line({"<TD WIDTH=", 800, "COLSPAN=", 4, "bgcolor=", "#CCCCCC",
               ">" + b2 + "<B>Practice Session Setup</B></TD>"});
    page.Line("</TR>");
    page.Line("<TD>");
    page.Line(b2 + "Cars: " + Num(g_CarCount) + "<BR>");
    page.Line(b2 + "Setup Points: " + Num(g_SetupPoints) + "<BR>");
    // Each rule pairs a flag with two sentences: the first is printed when the flag is set, the
    // second when it is clear.
    const std::pair<bool, std::pair<const char*, const char*>> rules[] = {
        {g_NoSlipstreamCurveEntry,
         {"Allow Curve Entry as a result of Slipstream", "Prevent Curve Entry as a result of Slipstream"}},
        {g_AccelFromExitSpace, {"Allow Acceleration from curve exit", "Prevent Acceleration from curve exit"}},
        {g_BlueFlag, {"Blue Flag cars being lapped", "Do not Blue Flag cars being lapped"}},
        {g_SlipstreamInCurves, {"Allow Slipstreaming in Curves", "Prevent Slipstreaming in Curves"}},
        {g_NoLaneChangeInCurves, {"Prevent Lane Changes in Curves", "Allow Lane Changes in Curves"}},
    };
    for (const auto& [set, texts] : rules)
        page.Line(b2 + (set ? texts.first : texts.second) + "<BR>");
    page.Line(b2 + (g_WeatherOn ? "Weather Enabled, " + Num(g_WeatherCycles) + " Cycles" : QString("Weather Disabled")) +
              "<BR>");
    for (const char* line : {"<BR>", "</TD>", "</TR>", "</TABLE>", "<BR><BR>"})
        page.Line(line);
}

}  // namespace

bool BuildPracticeReport(platform::RichTextBox& box, QString& fastestLap)
{
    // Replaces the text view's contents with one space and puts the caret at the end, so every
    // later SetSelText appends to it.
    box.SetText(" ");
    box.SetSelStart(box.Text().size());
    ReportPage page;
    // When the page cannot be opened, the build stops here and the text view holds only the space.
    if (!page.Open())
        return false;
    // The whole report is in Times New Roman, its title too (not the text view's own font).
    box.SetSelFontName("Times New Roman");
    box.SetSelFontSize(16);
    box.SetSelBold(true);
    box.SetSelUnderline(false);
    box.SetSelColor(kDarkBlue);
    box.SetSelText(kVelmoraTitle + "\r\n");
    page.Head("Practice Results");
    page.LogoTable();
    page.HeadingFontLine();
    page.Line("<B>Practice</B><BR>");
    page.Line("<BR><BR>");
    box.SetSelFontSize(12);
    box.SetSelText("Practice Session\r\n");
    WriteSetup(page);

    // Reads the time once, so the date line and the time line come from the same moment.
    const QDateTime now = ReportNow();
    Run(box, 10, true, "\r\n" + platform::FormatLongDate(now.date()) + "\r\n");
    Run(box, 10, false, platform::FormatTimeAmPm(now.time()) + "\r\n");
    Run(box, 10, false, "\r\n");
    for (const QString& line : {g_TrackName, g_TrackCity, g_TrackCountry})
        Run(box, 14, true, line + "\r\n");
    Run(box, 14, true, platform::FormatGeneral(g_TrackMiles) + " miles\r\n\r\n");
    Run(box, 10, false, "\r\n");

    // Clamping keeps g_RaceLaps inside the lap rows. The scan covers all kMaxCars cars, not only
    // g_CarCount. Because the comparison is strict, equal speeds keep the lower car and then the
    // earlier lap. `fastestLap` is rewritten only when a speed above 0 is found, so with no speeds
    // it keeps the value the caller passed in.
    const int laps = std::clamp<int>(g_RaceLaps, 0, vdata::kMaxLaps);
    double best = 0.0;
    for (int car = 1; car <= vdata::kMaxCars; ++car)
        for (int lap = 1; lap <= laps; ++lap)
            if (g_LapSpeed[lap][car] > best) {
                best = g_LapSpeed[lap][car];
                fastestLap = "Fastest Lap: " + g_DriverName[car] + " " + FixedDecimals(best, 2) + " MPH (Lap " +
                             Num(lap) + ")";
            }
    Run(box, 10, true, fastestLap + "\r\n");
    Run(box, 10, false, "\r\n");

    // Car configuration: the text view shows the setup the session started with, the page the one it ended with.
    const int cars = std::clamp<int>(g_CarCount, 0, vdata::kMaxCars);
    Run(box, 10, true, "Car Settings\tAcc\tDec\tTop\tStart\tWear\tDRM\tTeam\r\n");
    page.TableOpen(800);
    page.Line("<TR>");
    // The caption spans the table's 10 columns: driver, six settings, profile, the S/A/D/T/Ch/C
    // column and team.
    page.Line({"<TD WIDTH=", 150, "COLSPAN=", 10, "bgcolor=", "#003366",
               ">" + g_HtmlTimes2White + "<B>Car Configuration</B></TD>"});
    page.Line("</TR>");
    page.Line("<TR>");
    HeadCell(page, 200, false, "Driver");
    for (const char* label : {"Acc", "Dec", "Top", "Start", "Wear", "DRM"})
        HeadCell(page, 35, true, label);
    HeadCell(page, 100, true, "Profile");
    HeadCell(page, 140, true, "S/A/D/T/Ch/C");
    HeadCell(page, 150, false, "Team");
    page.Line("</TR>");
    for (int car = 1; car <= cars; ++car) {
        // One tab-separated line per car, with the values in the same order as the text header:
        // Acc, Dec, Top, Start, Wear, DRM, then the team.
        QString text = FixedWidth(g_DriverName[car], 17) + "\t";
        for (int16_t v : {g_CarBaseAccel[car], g_CarBaseDecel[car], g_CarBaseTopSpeed[car], g_CarBaseStart[car],
                          g_CarBaseWearPerLap[car], g_CarBaseDRM[car]})
            text += Num(v) + "\t";
        Run(box, 10, false, text + g_CarTeam[car] + "\r\n");
        QString plan, lapWord, raceWord, risks;
        // Of the four outputs, only `plan` (the Profile column, at FixedWidth 9) and `risks` (the
        // S/A/D/T/Ch/C column) reach the page.
        DescribeAIPlan(static_cast<int16_t>(car), plan, lapWord, raceWord, risks);
        page.Line("<TR>");
        page.Line(g_HtmlCell + HtmlText(g_DriverName[car]) + "</TD>");
        for (int16_t v : {g_CarAccel[car], g_CarDecel[car], g_CarTopSpeed[car], g_CarStartSpeed[car],
                          g_CarWearPerLap[car], g_CarDRM[car]})
            page.Line(g_HtmlCellCenter + Num(v) + "</TD>");
        page.Line(g_HtmlCellCenter + HtmlText(FixedWidth(plan, 9)) + "</TD>");
        page.Line(g_HtmlCellCenter + HtmlText(risks) + "</TD>");
        page.Line(g_HtmlCell + HtmlText(g_CarTeam[car]) + "</TD>");
        page.Line("</TR>");
    }
    Run(box, 10, false, "\r\n");
    page.Line("</TABLE>");
    page.Line("<BR><BR>");
    Run(box, 10, false, "\r\n");

    box.SetSelUnderline(true);
    box.SetSelBold(true);
    box.SetSelText("Results:\t\tLap\tWear\t    Speed  \t  \r\n");
    page.TableOpen(400);
    page.Line("<TR>");
    page.Line({"<TD WIDTH=", 150, "COLSPAN=", 3, "bgcolor=", "#003366",
               ">" + g_HtmlTimes2White + "<B>Practice Results</B></TD>"});
    page.Line("</TR>");
    page.Line("<TR>");
    page.Line({"<TD WIDTH=", 150, "COLSPAN=", 3, ">" + g_HtmlTimes2Black + "<B>" + HtmlText(fastestLap) + "</B></TD>"});
    page.Line("</TR>");
    // The number of laps listed for every car is one less than the lap counter of the car first in
    // g_RunningOrder. For example, a counter of 11 lists laps 1 to 10. The car index and the
    // result are both clamped, so an empty running order or a counter of 0 or 1 lists no laps.
    const int listed = std::clamp<int>(g_CarLap[std::clamp<int>(g_RunningOrder[1], 0, vdata::kMaxCars)] - 1, 0,
                                       vdata::kMaxLaps);
    for (int car = 1; car <= cars; ++car) {
        // First pass finds the car's best lap. The comparison is strict, so the earliest of equal
        // speeds wins. bestLap stays 0 when no lap is above 0, and then no lap is marked.
        int bestLap = 0;
        double bestSpeed = 0.0;
        for (int lap = 1; lap <= listed; ++lap)
            if (g_LapSpeed[lap][car] > bestSpeed) {
                bestSpeed = g_LapSpeed[lap][car];
                bestLap = lap;
            }
        for (int lap = 1; lap <= listed; ++lap) {
            // The driver heading is written on lap 1 before the speed check. A car whose first lap
            // has no speed still gets a heading, as long as at least one lap is listed.
            if (lap == 1) {
                Run(box, 10, true, g_DriverName[car] + "\r\n");
                page.Line({"<TD WIDTH=", 400, "COLSPAN=", 4, "bgcolor=", "#CCCCCC",
                           ">" + g_HtmlTimes2Black + "<B>" + HtmlText(g_DriverName[car]) + "</B></TD>"});
                page.Line("<TR>");
                HeadCell(page, 100, true, "Lap");
                HeadCell(page, 100, true, "Wear");
                HeadCell(page, 200, true, "Speed");
                page.Line("</TR>");
            }
            // Skips zero, negative and NaN speeds; written as a negated comparison so NaN is also
            // skipped.
            if (!(g_LapSpeed[lap][car] > 0))
                continue;
            // The best lap is bold in both outputs and gets a trailing tab and asterisk in the
            // text view.
            const bool marked = lap == bestLap;
            const QString values[] = {Num(lap), Num(g_LapWearUsed[lap][car]), Speed(g_LapSpeed[lap][car])};
            Run(box, 10, marked, "\t\t" + values[0] + "\t" + values[1] + "\t" + values[2] +
                                     (marked ? QString("\t*") : QString()) + "\r\n");
            page.Line("<TR>");
            for (const QString& v : values)
                page.Line(g_HtmlCellCenter + (marked ? "<B>" + v + "</B></TD>" : v + "</TD>"));
            page.Line("</TR>");
        }
        // A blank line follows each car's block, whether or not any of its laps were written.
        Run(box, 10, false, "\r\n");
    }
    page.Line("</TABLE>");
    page.DateFooter();
    // The page's close result is the build's result; the text view has been fully written either
    // way.
    return page.Close();
}

void ShowPracticeResults()
{
    // The lambda captures its own copy of `fastestLap` and is mutable, so each rebuild updates
    // that copy while this local stays empty. The options are ignored because the practice report
    // has no views to switch.
    QString fastestLap;
    frmBoxScore window(frmBoxScore::Kind::Practice,
                       [fastestLap](const BoxScoreOptions&, platform::RichTextBox& box) mutable {
                           return BuildPracticeReport(box, fastestLap);
                       });
    // Blocks until the player closes the window, which lives on this stack frame.
    platform::Dialogs().RunModal(window);
}
