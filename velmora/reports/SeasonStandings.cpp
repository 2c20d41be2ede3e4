/*
 * Builds the season's driver and team standings tables from the stored finishing places
 * (g_SeasonPlaces), the point structure and, when given, each race's bonus record.
 * ComputeSeasonStandings first scores every race of the season per car and sums each car's points
 * into its team, with teams numbered in order of first appearance among cars 1..drivers. It then
 * makes rows for races 1..shown only and hands them to MakeGrid, which adds the header and orders
 * rows by total. ReadSeasonBonuses turns a season file's bonus records into the list
 * ComputeSeasonStandings takes.
 */
#include "velmora/reports/SeasonStandings.h"

#include <algorithm>

#include "platform/SeqFile.h"
#include "velmora/setup/modSeasonFile.h"

namespace {

// Zero without a list or when `race` is outside 1..size; the laps-led tests look the record up by
// finishing place, not by car.
int BonusPoints(const std::vector<SeasonRaceBonus>* bonuses, int race, int place, int16_t car)
{
    if (!bonuses || race < 1 || race > static_cast<int>(bonuses->size()))
        return 0;
    const SeasonRaceBonus& b = (*bonuses)[static_cast<size_t>(race - 1)];
    int points = 0;
    if (car == b.fastLap)
        points += g_FastLapPoints;
    if (car == b.pole)
        points += g_PolePoints;
    const int led = b.lapsLedAtPlace[static_cast<size_t>(place)];
    // A record without laps led (nobody led, or nothing stored) holds no lead-most-laps bonus.
    if (b.mostLapsLed > 0 && led == b.mostLapsLed)
        points += g_LeadMostPoints;
    // Both lead bonuses can apply at once: with mostLapsLed 12, the car that led 12 laps gets
    // g_LeadMostPoints and g_LeadLapPoints.
    if (led > 0)
        points += g_LeadLapPoints;
    return points;
}

// Rows come in car (or first-appearance) order; equal totals keep it.
StandingsGrid MakeGrid(const QString& first, int races, std::vector<QStringList> rows,
                       const std::vector<int>& totals)
{
    StandingsGrid grid;
    grid.header << first;
    for (int i = 1; i <= races; ++i)
        grid.header << " Race " + QString::number(i);
    grid.header << " Total ";
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indexes, highest total first; stable, so totals 10, 25, 10 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return totals[a] > totals[b]; });
    for (size_t i : order)
        grid.rows.push_back(rows[i]);
    return grid;
}

}  // namespace

SeasonStandings ComputeSeasonStandings(int racesShown, const vdata::PerCar<QString>& names,
                                       const vdata::PerCar<QString>& teams,
                                       const std::vector<SeasonRaceBonus>* bonuses)
{
    // Clamped to 40 because the tables below hold indexes 0..40, with index 0 unused.
    const int races = std::clamp<int>(g_SeasonRaces, 0, 40);
    const int drivers = std::clamp<int>(g_SeasonDrivers, 0, vdata::kMaxCars);
    const int shown = std::clamp(racesShown, 0, 40);
    std::array<std::array<int, 41>, 41> place{}, points{}, teamPoints{};  // [race][car or team]

    QStringList teamNames;
    for (int car = 1; car <= drivers; ++car)
        if (!teamNames.contains(teams[car], Qt::CaseSensitive))
            teamNames << teams[car];

    for (int race = 1; race <= races; ++race)
        for (int p = 1; p <= drivers; ++p) {
            // A place holding no valid car number is skipped, so that car's cell for the race
            // reads "DNF".
            const int16_t car = g_SeasonPlaces[race][p];
            if (car < 1 || car > vdata::kMaxCars)
                continue;
            const int scored = g_PointStructure[p] + BonusPoints(bonuses, race, p, car);
            place[race][car] = p;
            points[race][car] = scored;
            const auto team = teamNames.indexOf(teams[car]);
            if (team >= 0)
                teamPoints[race][static_cast<size_t>(team)] += scored;
        }

    std::vector<QStringList> rows;
    std::vector<int> totals;
    for (int car = 1; car <= drivers; ++car) {
        QStringList row{names[car]};
        int total = 0;
        // Only races up to `shown` count toward the total, though every season race was scored
        // above.
        for (int race = 1; race <= shown; ++race) {
            const int pts = points[race][car];
            total += pts;
            // Third with 8 points gives "3(8)"; a place that scored nothing gives just "3".
            if (pts > 0)
                row << QString::number(place[race][car]) + "(" + QString::number(pts) + ")";
            else if (place[race][car] > 0)
                row << QString::number(place[race][car]);
            else
                row << "DNF";
        }
        row << QString::number(total);
        rows.push_back(row);
        totals.push_back(total);
    }
    SeasonStandings out;
    out.drivers = MakeGrid("Driver", shown, rows, totals);

    rows.clear();
    totals.clear();
    // The two empty-cell forms tell the race just run ("- ") from an archived race ("-").
    const QString none = bonuses ? "-" : "- ";
    for (qsizetype k = 0; k < teamNames.size(); ++k) {
        QStringList row{teamNames[k]};
        int total = 0;
        for (int race = 1; race <= shown; ++race) {
            const int pts = teamPoints[race][static_cast<size_t>(k)];
            total += pts;
            row << (pts > 0 ? QString::number(pts) : none);
        }
        row << QString::number(total);
        rows.push_back(row);
        totals.push_back(total);
    }
    out.teams = MakeGrid("Team", shown, rows, totals);
    return out;
}

std::vector<SeasonRaceBonus> ReadSeasonBonuses(const QString& path)
{
    std::vector<SeasonRaceBonus> out;
    try {
        platform::SeqReader in(path, kMaxSeasonFileBytes);
        const SeasonFileImage season = ReadSeasonImage(in);
        for (const auto& b : season.bonus) {
            SeasonRaceBonus r;
            r.pole = b[1];
            r.fastLap = b[2];
            r.mostLapsLed = b[3];
            // Items 1..3 of a record are pole, fast lap and most laps led; item p + 3 is the laps
            // led by the car in place p.
            for (int p = 1; p <= 40; ++p)
                r.lapsLedAtPlace[static_cast<size_t>(p)] = b[static_cast<size_t>(p + 3)];
            out.push_back(r);
        }
    } catch (const std::exception&) {
        out.clear();
    }
    return out;
}
