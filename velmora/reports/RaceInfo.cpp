/*
 * Writes the race-information block as HTML through ReportPage and as a shorter rich-text version,
 * both from a RaceInfoFacts. CurrentRaceInfoFacts copies those facts from the globals for the race
 * in progress, while other settings (setup points, qualifying method, weather, points) are read
 * straight from the globals. The RaceInfoForm decides the page width, the title, the wording of
 * one rule and the extra rows. Writing the HTML block also stores the computed minimum stops in
 * g_MinPitStops, so anything that reads that value needs the block written first. FastestLapText
 * formats the best lap from any lap-speed table.
 */
#include "velmora/reports/RaceInfo.h"

#include <algorithm>

#include "platform/RichTextBox.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/reports/modReportFormat.h"

namespace {

// The five rule options in their order on the page: the sentence when set and when not.
struct RuleSentence {
    // A pointer to the facts flag this rule reads, so one table serves any RaceInfoFacts instance.
    bool RaceInfoFacts::*option;
    const char* whenSet;
    const char* whenClear;
};
// The order here is the order on the page and in the text view; whenSet is used when the flag is
// true.
constexpr RuleSentence kRules[] = {
    {&RaceInfoFacts::noSlipstreamCurveEntry, "Allow Curve Entry as a result of Slipstream",
     "Prevent Curve Entry as a result of Slipstream"},
    {&RaceInfoFacts::accelFromExitSpace, "Allow Acceleration from Curve Exit Space",
     "Prevent Acceleration from Curve Exit Space"},
    {&RaceInfoFacts::blueFlag, "Blue Flag cars being lapped", "Do not Blue Flag cars being lapped"},
    {&RaceInfoFacts::slipstreamInCurves, "Allow Slipstreaming in Curves", "Prevent Slipstreaming in Curves"},
    {&RaceInfoFacts::noLaneChangeInCurves, "Prevent Lane Changes in Curves", "Allow Lane Changes in Curves"},
};

// Only the curve-exit acceleration rule changes with the form. Snapshot and FinishedRace are
// checked first and get the lowercase "curve exit" text in both outputs. Other forms get "Curve
// Exit" without "Space" in rich text and the table's "Curve Exit Space" text on the page.
QString RuleText(const RaceInfoFacts& facts, const RuleSentence& rule, RaceInfoForm form, bool richText)
{
    const bool set = facts.*(rule.option);
    if (rule.option == &RaceInfoFacts::accelFromExitSpace) {
        if (form == RaceInfoForm::Snapshot || form == RaceInfoForm::FinishedRace)
            return set ? "Allow Acceleration from curve exit" : "Prevent Acceleration from curve exit";
        if (richText)
            return set ? "Allow Acceleration from Curve Exit" : "Prevent Acceleration from Curve Exit";
    }
    return set ? rule.whenSet : rule.whenClear;
}

// Only the track window's title names the mode, matched exactly against g_RaceMode; any other mode
// string falls back to the plain title.
QString TitleFor(RaceInfoForm form)
{
    if (form != RaceInfoForm::TrackWindow)
        return "Race Information";
    if (g_RaceMode == "Practice")
        return "Race Information - Practice Session";
    if (g_RaceMode == "Single")
        return "Race Information - Single Race";
    if (g_RaceMode == "Season")
        return "Race Information - Season Race";
    return "Race Information";
}

// Laps times track length at one decimal; for example, 200 laps of 2.5 miles gives 500 miles.
QString RaceDistance(const RaceInfoFacts& f) { return FixedDecimals(f.raceLaps * f.trackMiles, 1); }
QString Num(int value) { return QString::number(value); }

}  // namespace

RaceInfoFacts CurrentRaceInfoFacts()
{
    RaceInfoFacts f;
    f.trackName = g_TrackName;
    f.trackCity = g_TrackCity;
    f.trackCountry = g_TrackCountry;
    f.trackMiles = g_TrackMiles;
    f.raceLaps = g_RaceLaps;
    f.carCount = g_CarCount;
    f.pitLaneOpen = g_PitLaneOpen;
    f.pitRepairOnly = g_PitRepairOnly;
    f.minPitDuration = g_MinPitDuration;
    f.startAllotment = g_StartAllotment;
    f.pitReplenishment = g_PitReplenishment;
    f.noSlipstreamCurveEntry = g_NoSlipstreamCurveEntry;
    f.accelFromExitSpace = g_AccelFromExitSpace;
    f.blueFlag = g_BlueFlag;
    f.slipstreamInCurves = g_SlipstreamInCurves;
    f.noLaneChangeInCurves = g_NoLaneChangeInCurves;
    return f;
}

// Rounds (laps − start allotment) / replenishment half up. For example, 200 laps, an allotment of
// 50 and a replenishment of 40 give 150/40 = 3.75, plus 0.5 = 4.25, which becomes 4. A
// replenishment of 0 returns 0 before the division.
int16_t MinimumPitStops(const RaceInfoFacts& f)
{
    if (f.pitReplenishment == 0)
        return 0;
    const double stops =
        platform::Int((static_cast<double>(f.raceLaps) - f.startAllotment) / f.pitReplenishment + 0.5);
    return platform::CInt(stops);
}

// Closed is checked first, so a closed pit lane ignores the repair-only flag. Repair-only comes
// next. Only an open lane with full service gets the stops, allotment and replenishment wording.
QString PitSentence(const RaceInfoFacts& f, const QString& lead)
{
    if (!f.pitLaneOpen)
        return lead + ":  Closed";
    if (f.pitRepairOnly)
        return lead + ": Repair Only, Minimum Pit Duration = " + Num(f.minPitDuration);
    return lead + ": Minimum Required Stops = " + Num(MinimumPitStops(f)) + ", Start Allotment = " +
           Num(f.startAllotment) + " laps, Pit Replenishment = " + Num(f.pitReplenishment) +
           " laps, Minimum Pit Duration = " + Num(f.minPitDuration) + " race turns";
}

void WriteRaceInfoBlock(ReportPage& page, const RaceInfoFacts& f, RaceInfoForm form, const QString& fastestLap)
{
    // The track window's page is 700 wide; every other form uses 800.
    const int width = form == RaceInfoForm::TrackWindow ? 700 : 800;
    const QString& b2 = g_HtmlTimes2Black;
    auto subTitle = [&](const char* title) {
        page.Line({"<TD WIDTH=", width, "COLSPAN=", 4, "bgcolor=", "#CCCCCC",
                   ">" + b2 + "<B>" + title + "</B></TD>"});
    };
    auto text = [&](const QString& t) { page.Line(b2 + t + "<BR>"); };

    page.TableOpen(width);
    page.Line("<TR >");
    page.Line({"<TD bgcolor=", "#003366", ">" + g_HtmlTimes2White + "<B>" + TitleFor(form) + "</B></TD>"});
    page.Line("</TR>");
    page.Line("<TR>");
    // The fastest-lap row is written only for a stored race's box score.
    if (form == RaceInfoForm::BoxScore) {
        page.Line("<TD>" + b2 + "<B>" + HtmlText(fastestLap) + "</B></TD>");
        page.Line("</TR>");
        page.Line("<TR>");
    }
    page.Line("<TD>");
    page.Line(g_HtmlTimes5Black);
    page.Line("<B>" + HtmlText(f.trackName) + "</B><BR>");
    page.Line(b2);
    page.Line(HtmlText(f.trackCity) + "<BR>");
    page.Line(HtmlText(f.trackCountry) + "<BR>");
    page.Line("Track Length:  " + platform::FormatGeneral(f.trackMiles) + " miles<BR><BR>");
    page.Line(b2);
    page.Line("</TD>");
    page.Line("<TR>");

    subTitle("Race Setup");
    page.Line("</TR>");
    page.Line("<TD>");
    text("Race Distance: " + Num(f.raceLaps) + " laps, " + RaceDistance(f) + " miles");
    text("Cars: " + Num(f.carCount));
    text("Setup Points: " + Num(g_SetupPoints));
    text("Qualifying Method: " + HtmlText(g_QualifyingMethod));
    // Side effect: g_MinPitStops is set from these facts each time the block is written.
    g_MinPitStops = MinimumPitStops(f);
    text(PitSentence(f, "Pit Status"));
    page.Line("<BR>");
    page.Line("</TD>");
    page.Line("<TR>");

    subTitle("Game Options");
    page.Line("</TR>");
    page.Line("<TD>");
    for (const RuleSentence& rule : kRules)
        text(RuleText(f, rule, form, false));
    text(g_WeatherOn ? "Weather Enabled, " + Num(g_WeatherCycles) + " Cycles" : QString("Weather Disabled"));
    page.Line("<BR>");
    page.Line("</TD>");
    page.Line("</TR>");
    page.Line("<TR>");

    subTitle("Point Structure");
    page.Line("</TR>");
    page.Line("<TD>");
    const std::pair<const char*, int16_t> bonuses[] = {{"Pole: ", g_PolePoints},
                                                        {"Lead 1+ Laps: ", g_LeadLapPoints},
                                                        {"Lead Most Laps: ", g_LeadMostPoints},
                                                        {"Fast Lap: ", g_FastLapPoints}};
    // A blank line separates the bonus points from the place points only when at least one bonus
    // was printed.
    bool anyBonus = false;
    for (const auto& [label, points] : bonuses) {
        if (points > 0) {
            text(label + Num(points));
            anyBonus = true;
        }
    }
    if (anyBonus)
        page.Line("<BR>");
    static const char* const kPlaces[] = {"1st: ", "2nd: ", "3rd: ", "4th: ", "5th: ",
                                          "6th: ", "7th: ", "8th: ", "9th: ", "10th: "};
    // g_PointStructure is 1-based, and kPlaces is offset by one to match; places worth 0 points
    // are left out.
    for (int k = 1; k <= 10; ++k)
        if (g_PointStructure[k] > 0)
            text(kPlaces[k - 1] + Num(g_PointStructure[k]));
    // The blank line after the place points is written only for BoxScore and TrackWindow.
    if (form == RaceInfoForm::BoxScore || form == RaceInfoForm::TrackWindow)
        page.Line("<BR>");
    page.Line("</TD>");
    page.Line("</TR>");
    page.Line("</TABLE>");
    // The track window's page ends right after the table; the other forms add spacing before
    // whatever follows.
    if (form != RaceInfoForm::TrackWindow)
        page.Line("<BR><BR>");
}

// Appends at the caret. The track name is 14-point bold and the rest 10-point. The colour is set
// only after the track lines, so those lines take the selection's current colour. Unlike the page,
// this version has no point structure, weather, setup points or qualifying method, and it ends
// with an empty line.
void WriteRaceInfoRichText(platform::RichTextBox& box, const RaceInfoFacts& f, RaceInfoForm form)
{
    auto line = [&](const QString& t) { box.SetSelText(t + "\r\n"); };
    box.SetSelFontSize(14);
    box.SetSelBold(true);
    line(f.trackName);
    box.SetSelFontSize(10);
    line(f.trackCity);
    line(f.trackCountry);
    line(platform::FormatGeneral(f.trackMiles) + " miles");
    box.SetSelColor(platform::QBColor(0));
    box.SetSelBold(false);
    box.SetSelUnderline(false);
    line("Race Distance: " + Num(f.raceLaps) + " laps, " + RaceDistance(f) + " miles");
    line("Cars: " + Num(f.carCount));
    line(PitSentence(f, "Pit Setup"));
    for (const RuleSentence& rule : kRules)
        line(RuleText(f, rule, form, true));
    line(QString());
}

// Same scan as the practice report: all kMaxCars cars, laps clamped to kMaxLaps, strict
// comparison. bestCar staying 0 means no speed was above 0, which gives the empty string.
QString FastestLapText(int16_t laps, const vdata::LapCar<double>& lapSpeed, const vdata::PerCar<QString>& drivers)
{
    double best = 0.0;
    int bestCar = 0, bestLap = 0;
    const int lastLap = std::clamp<int>(laps, 0, vdata::kMaxLaps);
    for (int car = 1; car <= vdata::kMaxCars; ++car)
        for (int lap = 1; lap <= lastLap; ++lap)
            if (lapSpeed[lap][car] > best) {
                best = lapSpeed[lap][car];
                bestCar = car;
                bestLap = lap;
            }
    if (bestCar == 0)
        return QString();
    return "Fastest Lap: " + drivers[bestCar] + " " + FixedDecimals(best, 2) + " MPH (Lap " + Num(bestLap) + ")";
}
