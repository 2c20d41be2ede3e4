#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "velmora/data/Globals.h"

// One standings table as the season section reads it: a header row ("Driver" or "Team", " Race i", " Total ")
// and data rows of name, one cell per race shown and the total, highest total first.
struct StandingsGrid {
    QStringList header;
    std::vector<QStringList> rows;
};

struct SeasonStandings {
    StandingsGrid drivers, teams;
};

// What a season stored of one race besides its places: its pole car, fast-lap car, most laps led and the laps
// led by the car in each place.
struct SeasonRaceBonus {
    int16_t pole = 0, fastLap = 0, mostLapsLed = 0;
    std::array<int16_t, 41> lapsLedAtPlace{};
};

// Season standings over races 1..`racesShown` from the season's places (g_SeasonPlaces) and point structure.
// Without `bonuses` (the race just run) only place points count and a team without points shows "- "; with
// them (an archived race, indexed by race - 1) each race's bonuses count and such a team shows "-".
SeasonStandings ComputeSeasonStandings(int racesShown, const vdata::PerCar<QString>& names,
                                       const vdata::PerCar<QString>& teams,
                                       const std::vector<SeasonRaceBonus>* bonuses);

// The bonus records of every race of the season file `path`; empty when it cannot be read.
std::vector<SeasonRaceBonus> ReadSeasonBonuses(const QString& path);
