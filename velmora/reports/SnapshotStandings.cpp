/*
 * Builds the "Standings" table of a race snapshot as HTML lines on a ReportPage.
 * SnapshotStandingsRows picks the order of cars from the global finish and running orders.
 * WriteSnapshotStandings writes a heading row and a row of column titles from kColumns, then one
 * row per car, with cells taken from per-car globals. StandingsIntervalText and
 * StandingsStatusText fill the interval and status cells. Every running car's interval is measured
 * from the first running car in that order.
 */
#include "velmora/reports/SnapshotStandings.h"

#include <algorithm>

#include "velmora/data/Globals.h"
#include "velmora/engine/Interval.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/reports/modReportFormat.h"
#include "velmora/tables/Highlights.h"

namespace {

// One column of the table: its title, the WIDTH given to its title cell, and whether its title and
// data cells use the centred openers.
struct Column {
    const char* heading;
    int width;
    bool centred;
};
// Fifteen columns, in the same order as the cells built for each car in WriteSnapshotStandings.
// The heading's COLSPAN of 15 and the cells array must keep this count and order, because each
// data cell takes its alignment from the entry with the same index.
constexpr Column kColumns[] = {{"Place", 30, true},    {"Driver", 165, false}, {"Speed", 30, true},
                               {"Wear", 30, true},     {"Interval", 50, true}, {"Start", 30, true},
                               {"Acc", 30, true},      {"Dec", 30, true},      {"Top", 30, true},
                               {"Wear", 30, true},     {"DRM", 30, true},      {"Profile", 100, true},
                               {"S/A/D/T/Ch/C", 140, true}, {"Team", 130, false}, {"Status", 100, false}};

// Car numbers run 1..kMaxCars; 0 and anything outside that range are skipped as empty slots.
bool ValidCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }

}  // namespace

std::vector<StandingsRow> SnapshotStandingsRows()
{
    // A negative car count gives no rows; a count above kMaxCars is capped.
    const int count = std::clamp<int>(g_CarCount, 0, vdata::kMaxCars);
    std::vector<StandingsRow> rows;
    // Marks cars that already have a row, so a car found in both orders, or twice in one order, is
    // listed once.
    PerCar<bool> listed{};
    // Finishers come first, in finishing order, and both loops stop once count rows exist.
    // Example: count 3, finish order starting 5, running order starting 2, 5, 7 gives rows 5
    // (finished), 2, 7.
    for (int place = 1; place <= vdata::kMaxCars && static_cast<int>(rows.size()) < count; ++place) {
        const int car = g_FinishOrder[place];
        if (ValidCar(car) && !listed[car]) {
            rows.push_back({static_cast<int16_t>(car), true});
            listed[car] = true;
        }
    }
    // The remaining rows come from the running order, skipping cars already listed as finished.
    for (int pos = 1; pos <= vdata::kMaxCars && static_cast<int>(rows.size()) < count; ++pos) {
        const int car = g_RunningOrder[pos];
        if (ValidCar(car) && !listed[car]) {
            rows.push_back({static_cast<int16_t>(car), false});
            listed[car] = true;
        }
    }
    return rows;
}

QString StandingsIntervalText(const StandingsRow& row, int16_t reference, bool isReference)
{
    QString text;
    // Finished is tested first, so a finished car never reads "Leader" even when it equals the
    // reference.
    if (row.finished) {
        text = "Finished";
    } else if (isReference) {
        text = "Leader";
    } else {
        double r = 0.0;
        // r is read after the call as the gap: 4.5 becomes "-4.50", and 100002.0 becomes "2 laps".
        IntervalBetweenCars(reference, row.car, r);
        // A gap of 100000 and more counts whole laps down.
        text = r >= 100000.0 ? GapText(0.0, static_cast<int>(r - 100000.0)) : GapText(r);
    }
    // Padded or cut to 8 characters, so "Leader" becomes "Leader  ".
    return FixedWidth(text, 8);
}

QString StandingsStatusText(int16_t car)
{
    // Every flag that holds is appended in this fixed order, so a car with engine damage in the
    // pit reads " &nbsp -Eng Damage -In Pit ".
    QString status = g_CarApexCurve[car] != 0 ? "-In Apex " : " &nbsp ";
    if (g_CarEngineDamage[car])
        status += "-Eng Damage ";
    if (g_CarBrakeDamage[car])
        status += "-Brk Damage ";
    // Status codes 1 and 4 both print as a spin.
    if (g_CarStatus[car] == 1 || g_CarStatus[car] == 4)
        status += "-Spin ";
    if (g_CarStatus[car] == 2)
        status += "-Crash ";
    if (g_CarStatus[car] == 5)
        status += "-Stall ";
    if (g_CarInPit[car])
        status += "-In Pit ";
    return status;
}

void WriteSnapshotStandings(ReportPage& page)
{
    // The heading cell spans all 15 columns.
    page.TableOpen(1100);
    page.Line("<TR>");
    page.Line({"<TD WIDTH=", 150, "COLSPAN=", 15, "bgcolor=", "#003366",
               ">" + g_HtmlTimes2White + "<B>Standings</B></TD>"});
    page.Line("</TR>");
    page.Line("<TR>");
    for (const Column& c : kColumns)
        page.Line({"<TD WIDTH=", c.width,
                   (c.centred ? g_HtmlAlignCenter + ">" : QString(">")) + g_HtmlTimes2Black + "<B>" + c.heading +
                       "</B></TD>"});
    page.Line("</TR>");

    const std::vector<StandingsRow> rows = SnapshotStandingsRows();
    // Intervals are measured from the first car still running: the leader on the road.
    const auto firstRunning = std::find_if(rows.begin(), rows.end(), [](const StandingsRow& r) { return !r.finished; });
    // With no running row, every row is finished, so the reference 0 is never passed to
    // IntervalBetweenCars.
    const int16_t reference = firstRunning == rows.end() ? int16_t(0) : firstRunning->car;
    for (size_t i = 0; i < rows.size(); ++i) {
        const StandingsRow& row = rows[i];
        const int16_t car = row.car;
        QString plan, lapWord, raceWord, risks;
        DescribeAIPlan(car, plan, lapWord, raceWord, risks);
        const QString speed = QString::number(g_CarPrevSpeed[car]) + (g_CarSlipTarget[car] != 0 ? "s" : "");
        // Place is the row's index plus one, not a value from the finish order. Names and teams
        // are escaped, and the plan and risks texts are cut or padded to 9 and 20 characters.
        const QString cells[] = {QString::number(i + 1),
                                 HtmlText(g_DriverName[car]),
                                 speed,
                                 QString::number(g_CarWearsLeft[car]),
                                 StandingsIntervalText(row, reference, car == reference),
                                 QString::number(g_CarStartSpeed[car]),
                                 QString::number(g_CarAccel[car]),
                                 QString::number(g_CarDecel[car]),
                                 QString::number(g_CarTopSpeed[car]),
                                 QString::number(g_CarWearPerLap[car]),
                                 QString::number(g_CarDRM[car]),
                                 FixedWidth(plan, 9),
                                 FixedWidth(risks, 20),
                                 HtmlText(g_CarTeam[car]),
                                 StandingsStatusText(car)};
        page.Line("<TR>");
        // The index runs over kColumns, so cells must hold exactly one entry per column.
        for (size_t c = 0; c < std::size(kColumns); ++c)
            page.Line((kColumns[c].centred ? g_HtmlCellCenter : g_HtmlCell) + cells[c] + "</TD>");
        page.Line("</TR>");
    }
    page.Line("</TABLE>");
    page.Line("<BR><BR>");
}
