/*
 * Turns the season file into the per-race tables the season window shows, and derives the
 * standings from them. ReloadSeasonTables copies the schedule and outcomes into a SeasonHubTables
 * and puts the header, cars and result tables into shared state. ComputeStandingsTables must run
 * after it: it reads finish orders and laps led and, through SeasonPlacePoints, fills the per-car
 * and per-team points. The grid fills read those derived tables with the shared driver names and
 * teams, one column per race already run. ReadRaceSummary stands alone on one race file, whose
 * name SeasonRaceResultFile builds.
 */
#include "velmora/seasondisplay/SeasonTables.h"

#include <QColor>
#include <algorithm>
#include <cmath>

#include "platform/FileError.h"
#include "platform/FlexGrid.h"
#include "platform/SeqFile.h"
#include "velmora/common/modFileError.h"
#include "velmora/data/Globals.h"
#include "velmora/racefiles/RaceRecords.h"
#include "velmora/reports/RaceResultFile.h"
#include "velmora/reports/modReportFormat.h"
#include "velmora/setup/modSeasonFile.h"

namespace {

const QColor kComputerCell(192, 192, 192);
const QColor kHumanCell(255, 255, 255);

// Races finished, held to 0..g_SeasonRaces: with g_SeasonRaceNo at 5, four races have been run; at
// 1, none. Every race column and total counts only these.
int RacesRun() { return std::clamp<int>(g_SeasonRaceNo - 1, 0, g_SeasonRaces); }

// Empties a grid to its heading row and one blank row, then sets its columns.
void ResetGrid(platform::FlexGridModel& grid, const QString& format)
{
    // Rows past the first two go from the end, and a smaller grid is grown to two, so the heading
    // and one blank row always remain ahead of the rows the fills append.
    while (grid.Rows() > 2)
        grid.RemoveItem(grid.Rows() - 1);
    if (grid.Rows() < 2)
        grid.SetRows(2);
    grid.Clear();
    // One column per field: "Driver|Team|Total| R1| R2" has four bars and so five columns.
    grid.SetCols(static_cast<int>(format.count('|')) + 1);
    grid.SetFormatString(format);
}

// Drops the blank row kept by ResetGrid and sorts the rows by `col`, highest first.
void FinishStandings(platform::FlexGridModel& grid, int col)
{
    // When rows were added, row 1 is the blank row ResetGrid left, and it is removed; with none
    // added, a blank row 1 would show as an empty entry, so the grid shrinks to its heading.
    if (grid.Rows() > 2)
        grid.RemoveItem(1);
    else if (grid.Rows() == 2 && grid.TextMatrix(1, 0).isEmpty())
        grid.SetRows(1);
    grid.SetRow(1);
    grid.SetCol(col);
    grid.Sort(platform::flexSortGenericDescending);
    grid.Refresh();
}

QString RaceColumns()
{
    QString s;
    for (int r = 1; r <= RacesRun(); ++r)
        s += "| " + g_SeasonRaceAbbrev[r];
    return s;
}

}  // namespace

bool ReloadSeasonTables(SeasonHubTables& t)
{
    SeasonFileImage s;
    // A failed read returns before anything is applied, so neither shared state nor `t` changes.
    if (!ReadSeasonImageFile(g_SeasonFile, s))
        return false;
    ApplySeasonHeader(s);
    for (int car = 1; car <= 40; ++car)
        s.cars[car].ToCar(car);
    g_ResultRow = s.tables;

    // `t` is cleared first, so a shorter season keeps nothing of a longer one loaded before it.
    t = SeasonHubTables{};
    for (int r = 1; r <= s.races; ++r) {
        const SeasonRace& race = s.schedule[static_cast<size_t>(r - 1)];
        t.raceTrackFile[r] = race.trackFile;
        t.raceLaps[r] = race.laps;
        t.raceAbbrev[r] = race.abbrev.left(6).leftJustified(6, ' ');
        t.racePitLogic[r] = race.pitLaneOpen;
        t.raceStartAllot[r] = race.startAllot;
        t.raceReplenish[r] = race.replenish;
        t.raceMiles[r] = race.milesPerLap;
        t.raceRepairOnly[r] = race.repairOnly;
        t.raceTurnsInPit[r] = race.turnsInPit;
        const auto& places = s.places[static_cast<size_t>(r - 1)];
        const auto& bonus = s.bonus[static_cast<size_t>(r - 1)];
        // Each bonus list holds the pole car at 1, the fastest-lap car at 2, the car leading most
        // laps at 3, and the laps led by place p at p + 3.
        t.racePoleCar[r] = bonus[1];
        t.raceFastLapCar[r] = bonus[2];
        t.raceMostLapsLed[r] = bonus[3];
        for (int p = 1; p <= 40; ++p) {
            t.raceFinishOrder[r][p] = places[p];
            t.raceLapsLed[r][p] = bonus[p + 3];
        }
    }
    return true;
}

int SeasonPlacePoints(const SeasonHubTables& t, int race, int place)
{
    const int car = t.raceFinishOrder[race][place];
    // The most laps any place led; every place equal to it gets the lead-most bonus, so a tie pays
    // each of them.
    int maxLed = 0;
    for (int p = 1; p <= 40; ++p)
        maxLed = std::max<int>(maxLed, t.raceLapsLed[race][p]);
    // Place points plus bonuses; pole and fastest lap match on car number, the laps-led bonuses on
    // place. Example: car 7 wins from pole and led the most laps, so it scores the place-1 points
    // plus the pole, lead-most and lead-lap points.
    int points = g_PointStructure[place];
    if (car == t.raceFastLapCar[race])
        points += g_FastLapPoints;
    if (car == t.racePoleCar[race])
        points += g_PolePoints;
    if (t.raceLapsLed[race][place] == maxLed)
        points += g_LeadMostPoints;
    if (t.raceLapsLed[race][place] > 0)
        points += g_LeadLapPoints;
    return points;
}

void ComputeStandingsTables(SeasonHubTables& t)
{
    // Everything is zeroed first, so a car missing from a race keeps place 0 and no points, which
    // the driver grid shows as "DNF".
    for (int r = 1; r <= 40; ++r)
        for (int i = 1; i <= 40; ++i)
            t.driverRacePlace[r][i] = t.driverRacePoints[r][i] = t.teamRacePoints[r][i] = 0;
    const int drivers = std::clamp<int>(g_SeasonDrivers, 0, 40);
    for (int r = 1; r <= g_SeasonRaces; ++r) {
        for (int d = 1; d <= drivers; ++d) {
            const int car = t.raceFinishOrder[r][d];
            // Place order becomes car order here: if car 12 finished third, driverRacePlace[r][12]
            // is 3.
            t.driverRacePlace[r][car] = static_cast<int16_t>(d);
            t.driverRacePoints[r][car] = static_cast<int16_t>(SeasonPlacePoints(t, r, d));
        }
    }
    // Teams are collected without duplicates, in the order their first car appears; std::find
    // searches only the names gathered so far, slots 1 to teamCount.
    t.teamCount = 1;
    t.teamName[1] = g_CarTeam[1];
    for (int i = 2; i <= drivers; ++i) {
        const auto end = t.teamName.begin() + t.teamCount + 1;
        if (std::find(t.teamName.begin() + 1, end, g_CarTeam[i]) == end)
            t.teamName[++t.teamCount] = g_CarTeam[i];
    }
    for (int r = 1; r <= g_SeasonRaces; ++r)
        for (int d = 1; d <= drivers; ++d) {
            const int car = t.raceFinishOrder[r][d];
            for (int team = 1; team <= t.teamCount; ++team)
                if (t.teamName[team] == g_CarTeam[car])
                    t.teamRacePoints[r][team] = static_cast<int16_t>(t.teamRacePoints[r][team] + SeasonPlacePoints(t, r, d));
        }
}

void FillDriverStandingsGrid(platform::FlexGridModel& grid, const SeasonHubTables& t)
{
    ResetGrid(grid, "Driver|Team|Total" + RaceColumns());
    const int races = RacesRun();
    // Driver i lands on row i + 1 while ResetGrid's blank row still sits at row 1; FinishStandings
    // removes that row afterwards.
    for (int i = 1; i <= g_SeasonDrivers; ++i) {
        int total = 0;
        for (int r = 1; r <= races; ++r)
            total += t.driverRacePoints[r][i];
        QStringList cells{g_DriverName[i], g_CarTeam[i], QString::number(total)};
        for (int r = 1; r <= races; ++r) {
            // "3(6)" means third place with six points; a place without points shows alone, and
            // place 0 shows "DNF".
            if (t.driverRacePoints[r][i] > 0)
                cells << QString("%1(%2)").arg(t.driverRacePlace[r][i]).arg(t.driverRacePoints[r][i]);
            else if (t.driverRacePlace[r][i] != 0)
                cells << QString::number(t.driverRacePlace[r][i]);
            else
                cells << "DNF";
        }
        grid.AddItem(cells.join('\t'));
        grid.SetRow(i + 1);
        grid.SetCol(0);
        grid.SetCellBackColor(g_CarIsComputer[i] ? kComputerCell : kHumanCell);
    }
    grid.SetColWidth(0, 1500);
    grid.SetColWidth(1, 1500);
    for (int c = 2; c < grid.Cols(); ++c) {
        grid.SetColWidth(c, 750);
        grid.SetColAlignment(c, platform::flexAlignCenterCenter);
    }
    grid.SetColAlignment(0, platform::flexAlignLeftCenter);
    grid.SetColAlignment(1, platform::flexAlignLeftCenter);
    FinishStandings(grid, 2);
}

void FillTeamStandingsGrid(platform::FlexGridModel& grid, const SeasonHubTables& t)
{
    ResetGrid(grid, "Team|Total" + RaceColumns());
    const int races = RacesRun();
    for (int team = 1; team <= t.teamCount; ++team) {
        int total = 0;
        for (int r = 1; r <= races; ++r)
            total += t.teamRacePoints[r][team];
        QStringList cells{t.teamName[team], QString::number(total)};
        for (int r = 1; r <= races; ++r)
            cells << (t.teamRacePoints[r][team] > 0 ? QString::number(t.teamRacePoints[r][team]) : QString("- "));
        grid.AddItem(cells.join('\t'));
    }
    grid.SetColWidth(0, 1500);
    grid.SetColAlignment(0, platform::flexAlignLeftCenter);
    for (int c = 1; c < grid.Cols(); ++c) {
        grid.SetColWidth(c, 750);
        grid.SetColAlignment(c, platform::flexAlignCenterCenter);
    }
    FinishStandings(grid, 1);
}

int MinStops(const QString& laps, int startAllot, int replenish)
{
    // A pit lane that replenishes nothing cannot make a stop count.
    if (replenish == 0)
        return 0;
    // Rounded half up: 60 laps, 20 at the start and 15 per stop give 40 / 15 = 2.67, and adding
    // 0.5 then flooring gives 3. Laps that are not a number count as 0.
    return static_cast<int>(std::floor((laps.toDouble() - startAllot) / replenish + 0.5));
}

RaceSummary ReadRaceSummary(const QString& path)
{
    RaceSummary s;
    QString date;
    int16_t laps = 0, cars = 0;
    std::array<QString, 41> driver, team;
    std::array<int16_t, 41> finish{};
    std::array<double, 41> interval{};
    try {
        // Fields are read in record order: date, laps, car count, forty car records, then one
        // block for each lap from 0 to 100. Every block is read to the end, so a file cut short
        // throws and counts as a race not run.
        platform::SeqReader in(path, racefiles::kMaxRaceFileBytes);
        date = in.ReadString();
        in.Skip(6);
        laps = in.ReadInt();
        cars = in.ReadInt();
        in.Skip(11);
        for (int car = 1; car <= 40; ++car) {
            in.Skip(10);
            driver[car] = in.ReadString();
            in.Skip(1);
            team[car] = in.ReadString();
            in.Skip(42 - 13);
        }
        in.Skip(40 * 25);
        for (int lap = 0; lap <= 100; ++lap) {
            for (int p = 1; p <= 40; ++p) {
                const int16_t car = in.ReadInt();
                // Only the block of the final lap is kept: finish holds car numbers by place,
                // interval the gaps by car.
                if (lap == laps)
                    finish[p] = car;
            }
            for (int car = 1; car <= 40; ++car) {
                const double g = in.ReadDouble();
                if (lap == laps)
                    interval[car] = g;
            }
            in.Skip(40);
        }
        in.Skip(101 * 40);
    } catch (const platform::FileError&) {
        // A race not run has no result file; a damaged one is shown as not run rather than half read.
        return s;
    }
    // Lap or car counts out of range leave the summary empty, just as an unreadable file does.
    if (laps < 0 || laps > 100 || cars < 0 || cars > 40)
        return s;
    s.raceDate = date;
    for (int k = 1; k <= cars; ++k) {
        const int car = std::clamp<int>(finish[k], 0, 40);
        const double g = car ? interval[car] : 0.0;
        s.placeDriver[k] = car ? driver[car] : QString();
        s.placeTeam[k] = car ? team[car] : QString();
        s.placeInterval[k] = GapText(g) + " sec.";
    }
    // The gap carries its own sign; a second one in front of it read "--4.50 sec.".
    s.firstLine = "\t\tFirst: \t" + s.placeDriver[1] + " (" + s.placeTeam[1] + ")";
    s.secondLine = "\t\tSecond: \t" + s.placeDriver[2] + " (" + s.placeTeam[2] + ")  " + s.placeInterval[2];
    s.thirdLine = "\t\tThird: \t" + s.placeDriver[3] + " (" + s.placeTeam[3] + ")  " + s.placeInterval[3];
    return s;
}

QString SeasonRaceResultFile(int race)
{
    // Joined with no separator: race 3 of a season titled "Spring" gives the folder followed by
    // "SpringRace3.res".
    return g_SeasonFolder + g_SeasonTitle + "Race" + QString::number(race) + ".res";
}
