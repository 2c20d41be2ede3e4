#include "velmora/reports/BoxScore.h"

#include <QColor>
#include <algorithm>
#include <cmath>

#include "platform/FlexGrid.h"
#include "platform/RichTextBox.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/common/modFileError.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/reports/modReportFormat.h"
#include "velmora/tables/Highlights.h"

namespace {

const QColor kDarkBlue(0, 0, 128);
constexpr double kSecondsPerTurn = 4.5;

QString Num(int value) { return QString::number(value); }
QString Two(double value) { return FixedDecimals(value, 2); }

// Each car's time from the start to the end of every lap, from its lap speeds (a lap's time is its length over
// its speed); -1 from the first lap that has no speed on.
vdata::LapCar<double> ElapsedTimes(const BoxScoreRace& race)
{
    vdata::LapCar<double> elapsed{};
    for (int car = 0; car <= vdata::kMaxCars; ++car)
        for (int lap = 1; lap <= race.raceLaps; ++lap) {
            const double speed = race.lapSpeed[lap][car];
            const double before = elapsed[lap - 1][car];
            elapsed[lap][car] = before < 0 || speed <= 0 || race.trackSpeedRows <= 0
                                    ? -1.0
                                    : before + double(race.trackSpeedRows) * 90.0 / speed;
        }
    return elapsed;
}

// A car's gap behind the lap's leader at the end of a lap, as the engine recorded it. That gap counts how far
// the leader has gone on its current lap when the car crosses the line, which leaves out the laps the car is
// down: a lapped car read as close behind (even level), and its gap fell by a lap's time when the leader began
// another. A car that some car had already beaten to the end of the next lap is lapped; it gets the real time
// between its crossing the line and the leader's, from the lap times, wherever those are known.
double LapGap(const BoxScoreRace& race, const vdata::LapCar<double>& elapsed, int lap, int16_t leader, int16_t car)
{
    const double stored = race.lapInterval[lap][car];
    const double mine = elapsed[lap][car], theirs = elapsed[lap][leader];
    if (lap >= race.raceLaps || mine < 0 || theirs < 0)
        return stored;
    bool lapped = false;
    for (int other = 1; other <= vdata::kMaxCars && !lapped; ++other)
        lapped = elapsed[lap + 1][other] >= 0 && elapsed[lap + 1][other] < mine;
    return lapped ? mine - theirs : stored;
}

// A value in a field of `width` characters: filled with blanks, or shown whole where cutting it would
// change what it says (a race time of over an hour, a gap with a thousands separator, six risk figures).
QString WideField(const QString& text, int width) { return text.size() >= width ? text : FixedWidth(text, width); }

// Text view writing: the insertion style is set before each run and stays until set again.
class TextView {
public:
    explicit TextView(platform::RichTextBox& box) : m_box(box) {}
    TextView& Bold(bool on) { m_box.SetSelBold(on); return *this; }
    TextView& Underline(bool on) { m_box.SetSelUnderline(on); return *this; }
    TextView& Size(double points) { m_box.SetSelFontSize(points); return *this; }
    TextView& Color(const QColor& c) { m_box.SetSelColor(c); return *this; }
    TextView& Font(const QString& name) { m_box.SetSelFontName(name); return *this; }
    void Run(const QString& text) { m_box.SetSelText(text); }
    void Line(const QString& text = QString()) { m_box.SetSelText(text + "\r\n"); }

private:
    platform::RichTextBox& m_box;
};

void HeaderCells(ReportPage& page, std::initializer_list<std::tuple<int, bool, const char*>> columns)
{
    for (const auto& [width, centred, label] : columns)
        page.Line({"<TD WIDTH=", width,
                   (centred ? g_HtmlAlignCenter + ">" : QString(">")) + g_HtmlTimes2Black + "<B>" + label +
                       "</B></TD>"});
}

void Cell(ReportPage& page, const QString& text, bool centred)
{
    page.Line((centred ? g_HtmlCellCenter : g_HtmlCell) + text + "</TD>");
}

void TitleRow(ReportPage& page, int width, int span, const char* colour, const QString& fontTag, const QString& title)
{
    page.Line({"<TD WIDTH=", width, "COLSPAN=", span, "bgcolor=", colour, ">" + fontTag + "<B>" + title + "</B></TD>"});
}

QString ModeText(const BoxScoreRace& race)
{
    if (race.mode == "Practice")
        return "Practice";
    if (race.mode == "Single")
        return "Single Race";
    if (race.mode == "Season")
        return "Season: " + race.seasonName + "  - Race # " + Num(race.seasonRaceNo);
    return QString();
}

QString PageModeLine(const BoxScoreRace& race)
{
    if (race.mode == "Practice")
        return "<B>Practice</B><BR>";
    if (race.mode == "Single")
        return "<B>Single Race</B><BR>";
    if (race.mode == "Season")
        return "<B>Season:  " + HtmlText(race.seasonName) + "  - Race # " + Num(race.seasonRaceNo) + "</B><BR>";
    return QString();
}

// The car's own best lap: "<speed> MPH(<lap>)", or a blank when it set no lap speed.
QString OwnFastLap(const BoxScoreRace& race, int16_t car)
{
    double best = 0.0;
    int bestLap = 0;
    for (int lap = 1; lap <= race.raceLaps; ++lap)
        if (race.lapSpeed[lap][car] > best) {
            best = race.lapSpeed[lap][car];
            bestLap = lap;
        }
    return bestLap == 0 ? QString(" ") : Two(best) + " MPH(" + Num(bestLap) + ")";
}

int16_t Clamp(int value, int high) { return static_cast<int16_t>(std::clamp(value, 0, high)); }

void CountLapsLed(BoxScoreRace& race, BoxScoreOutcome& out)
{
    out.lapsLed.fill(0);
    for (int p = 1; p <= vdata::kMaxCars; ++p)
        race.lapOrder[race.raceLaps][p] = race.finishOrder[p];
    for (int lap = 1; lap <= race.raceLaps; ++lap)
        ++out.lapsLed[Clamp(race.lapOrder[lap][1], vdata::kMaxCars)];
    out.mostLapsLed = 0;
    for (int car = 1; car <= vdata::kMaxCars; ++car)
        out.mostLapsLed = std::max(out.mostLapsLed, out.lapsLed[car]);
}

void FindFastestLap(const BoxScoreRace& race, BoxScoreOutcome& out)
{
    double best = 0.0;
    out.fastLapCar = 0;
    for (int car = 1; car <= vdata::kMaxCars; ++car)
        for (int lap = 1; lap <= race.raceLaps; ++lap)
            if (race.lapSpeed[lap][car] > best) {
                best = race.lapSpeed[lap][car];
                out.fastLapCar = static_cast<int16_t>(car);
                out.fastestLapCaption = "Fastest Lap: " + race.driverName[car] + " " + Two(best) + " MPH (Lap " +
                                        Num(lap) + ")";
            }
}

// Where the text views of the two box score windows part: the race just run and a stored race have always
// laid out their standings rows and the gap after the grid each in their own way.
struct TextLayout {
    const char* pointsHeading;
    const char* beforeLapsLed;  // between the time and the laps led
    int lapsLedWidth;           // of the field, blank when the car led no lap
    const char* lapsLedLead;    // before the count, in its field
    bool padLapsLed;            // a count is filled out to the field's width
    const char* beforePoints;   // between the fast lap and the points
    bool fontPerRow;            // each standings row sets its own font
    bool blankAfterGrid;        // else the blank line opens the lap-by-lap standings
};

const TextLayout kFinishedLayout{"  Points", "  ", 3, " ", false, "", false, true};
const TextLayout kArchivedLayout{" Points", "", 6, "   ", true, "\t", true, false};

const TextLayout& LayoutOf(const BoxScoreRace& race) { return race.archived ? kArchivedLayout : kFinishedLayout; }

void WriteFinalStandings(const BoxScoreRace& race, const BoxScoreOutcome& out, ReportPage& page, TextView& tv)
{
    const TextLayout& layout = LayoutOf(race);
    tv.Bold(true).Underline(true).Size(8);
    tv.Line(QString("Final Standings:\tAvg Speed\tTime\tLaps Led\tFast Lap\t") + layout.pointsHeading + "\tTeam");
    page.TableOpen(800);
    page.Line("<TR>");
    TitleRow(page, 150, 8, "#003366", g_HtmlTimes2White, "Final Standings");
    page.Line("</TR>");
    page.Line("<TR>");
    HeaderCells(page, {{30, true, "Pos"}, {200, false, "Driver"}, {100, true, "Avg. Speed"}, {70, true, "Time"},
                       {60, true, "Laps Led"}, {140, true, "Fast Lap"}, {60, true, "Points"}, {140, false, "Team"}});
    page.Line("</TR>");

    const int classified = std::clamp(race.carCount - race.carsOut, 0, int(vdata::kMaxCars));
    for (int i = 1; i <= classified; ++i) {
        const int16_t car = Clamp(race.finishOrder[i], vdata::kMaxCars);
        const double raceSeconds = race.carMoves[car] * kSecondsPerTurn;
        const double distance = double(race.trackSpeedRows) * race.raceLaps;
        const double speed = raceSeconds > 0 ? distance / raceSeconds * 90.0 : 0.0;
        // At the flag the recorded gap is the real time behind the winner, laps down or not.
        const QString time =
            WideField(i == 1 ? FormatTimeMS(raceSeconds) : GapText(race.lapInterval[race.raceLaps][car]), 7);
        const int led = out.lapsLed[car];
        // A count of 100 keeps its last digit rather than being cut to "10".
        const QString ledCount = layout.lapsLedLead + Num(led);
        const QString ledField = led == 0             ? QString(layout.lapsLedWidth, ' ')
                                 : layout.padLapsLed ? WideField(ledCount, layout.lapsLedWidth)
                                                     : ledCount;
        const QString fastLap = OwnFastLap(race, car);
        const int points = PlacePoints(race, out, i, car);
        tv.Bold(false).Underline(false);
        if (layout.fontPerRow)
            tv.Font("Courier New").Size(8);
        tv.Line(FixedWidth(race.driverName[car], 17) + "\t" + Two(speed) + " MPH \t" + time + layout.beforeLapsLed +
                ledField + "\t\t" + fastLap + layout.beforePoints +
                (points > 0 ? "   " + Num(points) : QString("     ")) + "\t\t" + race.carTeam[car]);

        if (i <= 3)
            page.Line("<TR bgcolor=#FFFF66>");
        else if (race.pointStructure[std::min(i, 50)] > 0)
            page.Line("<TR bgcolor=#FFFFCC>");
        else
            page.Line("<TR>");
        Cell(page, Num(i), true);
        Cell(page, HtmlText(race.driverName[car]), false);
        Cell(page, Two(speed) + " MPH", true);
        Cell(page, HtmlText(time), true);
        Cell(page, Num(led), true);
        Cell(page, fastLap, true);
        Cell(page, Num(points), true);
        Cell(page, HtmlText(race.carTeam[car]), false);
        page.Line("</TR>");
    }

    const int out_ = std::clamp(race.carCount - race.finishedCars, 0, int(vdata::kMaxCars));
    for (int k = 1; k <= out_; ++k) {
        const int16_t car = Clamp(race.runningOrder[k], vdata::kMaxCars);
        tv.Bold(false).Underline(false).Font("Courier New").Size(8);
        tv.Line(FixedWidth(race.driverName[car], 17) + "\tCrash - Lap " + Num(race.carLap[car]) +
                "\t\t\t\t\t\t\t\t" + race.carTeam[car]);
        page.Line("<TR>");
        Cell(page, Num(race.finishedCars + k), true);
        Cell(page, HtmlText(race.driverName[car]), false);
        Cell(page, "Crash", true);
        Cell(page, "Lap " + Num(race.carLap[car]), true);
        Cell(page, Num(out.lapsLed[car]), true);
        Cell(page, OwnFastLap(race, car), true);
        // A car out of the race scores nothing, so its points cell stays empty.
        Cell(page, QString(), true);
        Cell(page, HtmlText(race.carTeam[car]), false);
        page.Line("</TR>");
    }
    page.Line("</TABLE>");
    page.Line("<BR><BR>");
    tv.Line();
    tv.Bold(true).Size(10);
    if (race.archived) {
        // The stored race's highlights follow in bold.
        tv.Line(out.fastestLapCaption + "\r\n");
        return;
    }
    tv.Line(out.fastestLapCaption);
    tv.Bold(false);
    tv.Line();
}

void WriteHighlights(const BoxScoreRace& race, const BoxScoreOutcome& out, ReportPage& page, TextView& tv)
{
    tv.Bold(true).Underline(true);
    tv.Line("Race Highlights:");
    page.TableOpen(600);
    page.Line("<TR >");
    page.Line({"<TD bgcolor=", "#003366", ">" + g_HtmlTimes2White + "<B>Race Highlights</B></TD>"});
    page.Line("</TR>");
    page.Line("<TR>");
    page.Line("<TD>" + g_HtmlTimes2Black + "<B>" + HtmlText(out.fastestLapCaption) + "</B></TD>");
    page.Line("</TR>");
    page.Line("<TR>");
    page.Line("<TD>");
    tv.Bold(false).Underline(false);
    for (const QString& line : race.highlights) {
        tv.Line(line);
        page.Line(g_HtmlTimes2Black + HtmlText(line) + "<BR>");
    }
    page.Line("</TD>");
    page.Line("</TR>");
    page.Line("</TABLE>");
    page.Line("<BR><BR>");
    tv.Line();
}

void WriteStartingGrid(const BoxScoreRace& race, ReportPage& page, TextView& tv)
{
    const bool singleLap = race.qualifyingMethod == "Single Lap";
    tv.Bold(true).Underline(true);
    tv.Line("Starting Grid:");
    tv.Underline(false);
    // The stored race's text lists the setup as Acc, Dec, Top, Start; its page keeps Start first.
    if (race.archived)
        tv.Line(QString(14, ' ') + "\tAcc\tDec\tTop\tStart\tWear\tDRM\tProfile\tS/A/D/T/Ch/C        \tTeam");
    else
        tv.Line(QString(13, ' ') + "\t\tStart\tAcc\tDec\tTop\tWear\tDRM\tProfile\tS/A/D/T/Ch/C        \tTeam");
    page.Line({"<TABLE BORDER=", 4, " CELLPADDING=", 2, "  CELLSPACING=", 2, " WIDTH=", 800, ">"});
    page.Line("<TR>");
    TitleRow(page, 150, 11, "#003366", g_HtmlTimes2White, "Starting Grid");
    page.Line("</TR>");
    page.Line("<TR>");
    HeaderCells(page, {{200, false, "Driver"}});
    if (singleLap)
        HeaderCells(page, {{80, true, "Qual Time"}});
    HeaderCells(page, {{35, true, "Start"}, {35, true, "Acc"}, {35, true, "Dec"}, {35, true, "Top"},
                       {35, true, "Wear"}, {35, true, "DRM"}, {100, true, "Profile"}, {140, true, "S/A/D/T/Ch/C"},
                       {150, false, "Team"}});
    page.Line("</TR>");
    const int cars = std::clamp<int>(race.carCount, 0, vdata::kMaxCars);
    for (int i = 1; i <= cars; ++i) {
        const int16_t car = Clamp(race.lapOrder[0][i], vdata::kMaxCars);
        const QString plan = FixedWidth(race.planCode[car], 9);
        const QString risks = WideField(race.risks[car], 20);
        tv.Bold(false).Underline(false);
        const QString start = Num(race.baseStart[car]), acc = Num(race.baseAccel[car]),
                      dec = Num(race.baseDecel[car]), top = Num(race.baseTop[car]);
        const QString setup = race.archived ? acc + "\t" + dec + "\t" + top + "\t" + start
                                            : start + "\t" + acc + "\t" + dec + "\t" + top;
        tv.Line(FixedWidth(race.driverName[car], 17) + "\t" + setup + "\t" + Num(race.baseWear[car]) + "\t" +
                Num(race.baseDRM[car]) + "\t" + plan + "\t" + risks + "\t" + race.carTeam[car]);
        if (i % 2 == 1) {
            page.Line("<TR>");
            TitleRow(page, 150, 11, "#CCCCCC", g_HtmlTimes2Black, "Row " + Num((i + 1) / 2));
            page.Line("</TR>");
        }
        page.Line("<TR>");
        Cell(page, HtmlText(race.driverName[car]), false);
        if (singleLap)
            Cell(page, race.qualTime[car] >= 9000 ? QString("Crash") : FormatTimeMSms(race.qualTime[car]), true);
        for (int16_t v : {race.start[car], race.accel[car], race.decel[car], race.top[car], race.wear[car],
                          race.drm[car]})
            Cell(page, Num(v), true);
        Cell(page, HtmlText(plan), true);
        Cell(page, HtmlText(risks), true);
        Cell(page, HtmlText(race.carTeam[car]), false);
        page.Line("</TR>");
    }
    page.Line("</TABLE>");
    page.Line("<BR><BR>");
    if (LayoutOf(race).blankAfterGrid)
        tv.Line();
}

void WriteLapByLapOpening(const BoxScoreRace& race, ReportPage& page, TextView& tv)
{
    if (!LayoutOf(race).blankAfterGrid)
        tv.Line();
    tv.Bold(true).Underline(true);
    tv.Line("Lap By Lap Standings:");
    page.Line({"<TABLE BORDER=", 4, " CELLPADDING=", 2, "  CELLSPACING=", 2, " WIDTH=", 550, ">"});
    page.Line("<TR>");
    TitleRow(page, 200, 4, "#003366", g_HtmlTimes2White, "Lap By Lap Standings");
    page.Line("</TR>");
}

void WriteLapBlock(const BoxScoreRace& race, const vdata::LapCar<double>& elapsed, int lap, ReportPage& page,
                   TextView& tv)
{
    tv.Bold(true).Underline(false);
    tv.Line("Lap: " + Num(lap) + "   \t\tWear\t   Speed     \tInterval");
    page.Line("<TR>");
    TitleRow(page, 200, 4, "#CCCCCC", g_HtmlTimes2Black, "Lap: " + Num(lap));
    page.Line("</TR>");
    page.Line("<TR>");
    HeaderCells(page, {{200, false, "Driver"}, {100, true, "Wear"}, {100, true, "Speed"}, {150, true, "Interval"}});
    page.Line("</TR>");
    const int cars = std::clamp<int>(race.carCount, 0, vdata::kMaxCars);
    const int16_t leader = Clamp(race.lapOrder[lap][1], vdata::kMaxCars);
    tv.Bold(false);
    for (int p = 1; p <= cars; ++p) {
        const int16_t car = Clamp(race.lapOrder[lap][p], vdata::kMaxCars);
        const double speed = race.lapSpeed[lap][car];
        // No lap recorded at this position: the speed itself is zero (its text can read "0.00" for a tiny
        // speed too, which is a lap all the same).
        if (speed == 0.0)
            continue;
        const QString wear = "   " + Num(race.lapWearUsed[lap][car]);
        const QString speedText = Two(speed) + " MPH";
        const QString interval = GapText(LapGap(race, elapsed, lap, leader, car)) + " sec.";
        const QString name = race.driverName[car];
        tv.Line(FixedWidth(name, 17) + "\t" + wear + "\t " + speedText + (p == 1 ? QString() : "  \t" + interval));
        page.Line("<TR>");
        Cell(page, HtmlText(name), false);
        Cell(page, wear, true);
        Cell(page, speedText, true);
        Cell(page, p == 1 ? QString("0.00 sec.") : interval, true);
        page.Line("</TR>");
    }
    tv.Line();
}

// The lap history grid starts each build with its heading row and an empty row 1 (the row count first set from
// the leader's laps, then cut back to two rows at most).
void ResetLapHistory(const BoxScoreRace& race, platform::FlexGridModel& grid)
{
    const int16_t reference = Clamp(race.archived ? race.finishOrder[1] : race.runningOrder[1], vdata::kMaxCars);
    grid.SetRows(std::max(1, race.carLap[reference] + 1));
    for (int row = grid.Rows() - 1; row >= 2; --row)
        grid.RemoveItem(row);
    grid.Refresh();
    grid.SetFormatString("Lap|1st|2nd|3rd|4th|5th|6th|7th|8th|9th|10th|11th|12th|13th|14th|15th|16th|17th|18th|"
                         "19th|20th");
}

// The starting order (lap 0) or a lap's first twenty cars, each with its lap speed on a second line.
void AddLapHistoryRow(const BoxScoreRace& race, int lap, platform::FlexGridModel& grid)
{
    QString row = lap == 0 ? QString("Start") : Num(lap);
    for (int p = 1; p <= 20; ++p) {
        const int16_t car = Clamp(race.lapOrder[lap][p], vdata::kMaxCars);
        row += "\t" + race.driverName[car];
        if (lap > 0)
            row += "\r\n" + Two(race.lapSpeed[lap][car]) + " MPH";
    }
    grid.AddItem(row);
}

// One column per classified car after the lap column.
void SizeLapHistory(const BoxScoreRace& race, platform::FlexGridModel& grid)
{
    const int classified = std::clamp(race.carCount - race.carsOut, 0, int(vdata::kMaxCars));
    grid.SetCols(classified + 1);
    grid.SetColAlignment(0, platform::flexAlignCenterCenter);
    grid.SetColWidth(0, 500);
    for (int c = 1; c <= classified; ++c) {
        grid.SetColWidth(c, 1200);
        grid.SetColAlignment(c, platform::flexAlignCenterCenter);
    }
    for (int r = 0; r < grid.Rows(); ++r)
        grid.SetRowHeight(r, 500);
    grid.SetRowHeight(0, 250);
    grid.Refresh();
}

void WriteStandingsTable(const StandingsGrid& grid, ReportPage& page, TextView& tv)
{
    const int races = static_cast<int>(grid.header.size()) - 2;
    QString head = QString(9, ' ') + "\t";
    for (int r = 1; r <= races; ++r)
        head += "\t" + FixedWidth(g_SeasonRaceAbbrev[std::clamp(r, 0, 40)], 6);
    tv.Line(head + "\t Total");
    for (const QStringList& row : grid.rows) {
        QString line = FixedWidth(row.front(), 17);
        for (qsizetype j = 1; j < row.size(); ++j)
            line += "\t " + row[j];
        tv.Line(line);
        page.Line("<TR>");
        Cell(page, HtmlText(row.front()), false);
        Cell(page, row.back(), true);
        page.Line("</TR>");
    }
}

void WriteSeasonStandings(const SeasonStandings& standings, ReportPage& page, TextView& tv)
{
    tv.Line();
    tv.Size(16).Color(kDarkBlue).Bold(true);
    tv.Line("Season Standings\r\n");
    page.Line({"<TABLE BORDER=", 4, " CELLPADDING=", 2, "  CELLSPACING=", 2, " WIDTH=", 300, ">"});
    page.Line("<TR>");
    TitleRow(page, 250, 2, "#003366", g_HtmlTimes2White, "Season Standings");
    page.Line("</TR>");
    page.Line("<TR>");
    TitleRow(page, 250, 2, "#CCCCCC", g_HtmlTimes2Black, "Driver Standings");
    page.Line("</TR>");
    page.Line("<TR>");
    HeaderCells(page, {{250, false, "Driver"}, {50, true, "Points"}});
    page.Line("</TR>");
    tv.Size(8.5);
    tv.Bold(true).Underline(true);
    tv.Line("Driver Standings:");
    WriteStandingsTable(standings.drivers, page, tv);
    tv.Line();
    tv.Bold(true).Underline(true);
    tv.Line("Team Standings:");
    page.Line("<TR>");
    // The teams' title spans four columns of the two-column table, as the page has always had it.
    TitleRow(page, 250, 4, "#CCCCCC", g_HtmlTimes2Black, "Team Standings");
    page.Line("</TR>");
    page.Line("<TR>");
    HeaderCells(page, {{250, false, "Team"}, {50, true, "Points"}});
    page.Line("</TR>");
    WriteStandingsTable(standings.teams, page, tv);
    page.Line("</TABLE>");
    page.Line("<BR><BR>");
}

struct ResultTable {
    const char* head;
    int first, count;  // rows of the result-row family
    std::array<const char*, 4> results;
};

const std::array<ResultTable, 7> kResultTables{{
    {"Start Speed", 0, 2, {"Start Speed Safely Exceeded, +20 MPH", "Engine Stall - 0 MPH"}},
    {"Acceleration / Top Speed", 2, 2,
     {"Speed Safely Exceeded", "Engine Damage, -20 MPH This Turn AND Category Tested"}},
    {"Test Brakes", 4, 2, {"Speed Safely Decreased", "Brakes Fail, Use 1 Wear AND Brake Damage"}},
    {"Chance Table", 6, 3, {"Safely Driven", "Spin", "Crash, Out Of Race"}},
    {"Collision Avoidance", 9, 3, {"Safely Driven", "Spin", "Crash, Out Of Race"}},
    {"Spin Damage", 12, 4,
     {"No Additional Damage", "Engine Damage, -20 MPH Acceleration", "Brake Damage, -20 MPH Deceleration",
      "Engine Damage, -20 MPH Top Speed"}},
    {"Weather", 16, 3, {"Move Left", "Steady", "Move Right"}},
}};

// The rows of a table that are listed: a first row whose highest roll is below the table's dice count is a
// placeholder and left out.
template <class Fn>
void ForListedRows(const ResultRows& rows, const ResultTable& t, Fn fn)
{
    const auto& first = rows[static_cast<size_t>(t.first)];
    for (int k = 0; k < t.count; ++k) {
        const auto& row = rows[static_cast<size_t>(t.first + k)];
        if (k == 0 && first[0] > first[2])
            continue;
        fn(Num(row[1]) + " - " + Num(row[2]), QString(t.results[static_cast<size_t>(k)]));
    }
}

void WriteResultTables(const ResultRows& rows, ReportPage& page, TextView& tv)
{
    tv.Line();
    tv.Line();
    tv.Size(14).Color(kDarkBlue).Bold(true);
    tv.Line("Results Tables Used\r\n");
    tv.Size(8.5).Bold(true).Underline(true);
    for (size_t i = 0; i + 1 < kResultTables.size(); ++i) {
        const ResultTable& t = kResultTables[i];
        if (i > 0) {
            tv.Line();
            tv.Bold(true).Underline(true);
        }
        tv.Line(QString(t.head) + " (" + Num(rows[static_cast<size_t>(t.first)][0]) + "D6)");
        ForListedRows(rows, t, [&](const QString& range, const QString& result) { tv.Line(range + "   \t" + result); });
    }

    page.Line({"<TABLE BORDER=", 4, " CELLPADDING=", 2, "  CELLSPACING=", 2, " WIDTH=", 500, ">"});
    page.Line("<TR>");
    TitleRow(page, 100, 2, "#003366", g_HtmlTimes2White, "Results Tables");
    page.Line("</TR>");
    for (size_t i = 0; i < kResultTables.size(); ++i) {
        const ResultTable& t = kResultTables[i];
        page.Line("<TR>");
        TitleRow(page, i == 0 ? 100 : 400, 2, "#CCCCCC", g_HtmlTimes2Black,
                 QString(t.head) + " (" + Num(rows[static_cast<size_t>(t.first)][0]) + "D6)");
        page.Line("</TR>");
        page.Line("<TR>");
        HeaderCells(page, {{100, false, "Dice Roll"}, {400, false, "Result"}});
        page.Line("</TR>");
        ForListedRows(rows, t, [&](const QString& range, const QString& result) {
            page.Line("<TR>");
            Cell(page, range, true);
            Cell(page, result, false);
            page.Line("</TR>");
        });
    }
    page.Line("</TABLE>");
}

}  // namespace

int PlacePoints(const BoxScoreRace& race, const BoxScoreOutcome& out, int place, int16_t car)
{
    int points = race.pointStructure[std::clamp(place, 0, 50)];
    if (car == out.fastLapCar)
        points += race.fastLapPoints;
    if (car == out.poleCar)
        points += race.polePoints;
    if (out.lapsLed[car] == out.mostLapsLed)
        points += race.leadMostPoints;
    if (out.lapsLed[car] > 0)
        points += race.leadLapPoints;
    return points;
}

BoxScoreRace CurrentBoxScoreRace(const QStringList& highlights)
{
    BoxScoreRace r;
    r.mode = g_RaceMode;
    r.seasonName = g_SeasonName;
    r.seasonRaceNo = g_SeasonRaceNo;
    r.raceLaps = Clamp(g_RaceLaps, vdata::kMaxLaps);
    r.carCount = g_CarCount;
    r.carsOut = g_CarsOut;
    r.finishedCars = g_FinishedCars;
    r.trackSpeedRows = g_TrackSpeedRows;
    r.finishOrder = g_FinishOrder;
    r.runningOrder = g_RunningOrder;
    r.carLap = g_CarLap;
    r.lapOrder = g_LapOrder;
    r.lapWearUsed = g_LapWearUsed;
    r.lapSpeed = g_LapSpeed;
    r.lapInterval = g_LapInterval;
    r.carMoves = g_CarMoves;
    r.qualTime = g_QualTime;
    r.driverName = g_DriverName;
    r.carTeam = g_CarTeam;
    for (int16_t car = 0; car <= vdata::kMaxCars; ++car) {
        QString lapWord, raceWord;
        DescribeAIPlan(car, r.planCode[car], lapWord, raceWord, r.risks[car]);
    }
    r.baseStart = g_CarBaseStart;
    r.baseAccel = g_CarBaseAccel;
    r.baseDecel = g_CarBaseDecel;
    r.baseTop = g_CarBaseTopSpeed;
    r.baseWear = g_CarBaseWearPerLap;
    r.baseDRM = g_CarBaseDRM;
    r.start = g_CarStartSpeed;
    r.accel = g_CarAccel;
    r.decel = g_CarDecel;
    r.top = g_CarTopSpeed;
    r.wear = g_CarWearPerLap;
    r.drm = g_CarDRM;
    r.qualifyingMethod = g_QualifyingMethod;
    for (int p = 0; p <= 50; ++p)
        r.pointStructure[p] = g_PointStructure[p];
    r.polePoints = g_PolePoints;
    r.leadLapPoints = g_LeadLapPoints;
    r.fastLapPoints = g_FastLapPoints;
    r.leadMostPoints = g_LeadMostPoints;
    r.facts = CurrentRaceInfoFacts();
    r.highlights = highlights;
    r.resultTables = g_ResultRow;
    return r;
}

bool BuildBoxScore(BoxScoreRace& race, const BoxScoreOptions& options, platform::RichTextBox& box,
                   BoxScoreOutcome& out, const SeasonSection& season)
{
    race.raceLaps = Clamp(race.raceLaps, vdata::kMaxLaps);
    CountLapsLed(race, out);
    out.poleCar = race.lapOrder[0][1];

    box.SetTextRTF(QString());
    box.SetText(QString());
    box.SetFontName("Courier New");
    ReportPage page;
    if (!page.Open())
        return false;
    page.Head("Race Results");

    TextView tv(box);
    tv.Underline(false).Bold(true).Size(18).Color(kDarkBlue);
    tv.Line(kVelmoraTitle);
    tv.Size(12);
    const QString mode = ModeText(race);
    if (!mode.isEmpty())
        tv.Line(mode);
    tv.Line();

    page.LogoTable();
    page.HeadingFontLine();
    const QString modeLine = PageModeLine(race);
    if (!modeLine.isEmpty())
        page.Line(modeLine);
    page.Line("<BR><BR>");

    FindFastestLap(race, out);
    const RaceInfoForm infoForm = race.archived ? RaceInfoForm::BoxScore : RaceInfoForm::FinishedRace;
    WriteRaceInfoBlock(page, race.facts, infoForm, out.fastestLapCaption);
    WriteRaceInfoRichText(box, race.facts, infoForm);

    WriteFinalStandings(race, out, page, tv);
    WriteHighlights(race, out, page, tv);

    const vdata::LapCar<double> elapsed = ElapsedTimes(race);
    platform::FlexGridModel* history = options.lapHistory;
    // The grid is drawn once when it is full, not again for every row and column it gets.
    const bool historyRedraw = history && history->Redraw();
    if (history) {
        history->SetRedraw(false);
        ResetLapHistory(race, *history);
    }
    for (int lap = 0; lap <= race.raceLaps; ++lap) {
        page.Line(g_HtmlTimes2Black);
        if (lap == 0) {
            WriteStartingGrid(race, page, tv);
            if (history)
                AddLapHistoryRow(race, 0, *history);
            if (options.lapByLap)
                WriteLapByLapOpening(race, page, tv);
        } else if (options.lapByLap) {
            if (history)
                AddLapHistoryRow(race, lap, *history);
            WriteLapBlock(race, elapsed, lap, page, tv);
        }
    }
    // The stored race's page closes the section whether or not it was shown.
    if (options.lapByLap || race.archived) {
        page.Line("</TABLE>");
        page.Line("<BR><BR>");
    }
    if (history) {
        SizeLapHistory(race, *history);
        history->SetRedraw(historyRedraw);
    }
    if (season)
        WriteSeasonStandings(season(race, out), page, tv);
    if (options.resultTables)
        WriteResultTables(race.resultTables, page, tv);

    const QDateTime now = ReportNow();
    tv.Line();
    tv.Underline(false).Bold(false).Size(10);
    tv.Line(platform::FormatLongDate(now.date()) + "\t" + platform::FormatTimeAmPm(now.time()));
    page.DateFooter();
    const bool ok = page.Close();
    box.SetSelStart(0);
    return ok;
}
