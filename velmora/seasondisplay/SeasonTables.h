#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "velmora/data/GlobalsCore.h"
#include "velmora/data/SettingsGlobals.h"

namespace platform {
class FlexGridModel;
}

// The result file of the stored race the season window shows or describes last.
VT_GLOBAL(QString, g_ArchiveResultFile);

// What the season window knows of the season beyond the shared state: the schedule as the season file gives
// it, the outcome of every race run, and the places and points worked out from them.
struct SeasonHubTables {
    PerRace<QString> raceTrackFile, raceLaps, raceAbbrev;
    PerRace<bool> racePitLogic{}, raceRepairOnly{};
    PerRace<int16_t> raceStartAllot{}, raceReplenish{}, raceTurnsInPit{};
    PerRace<double> raceMiles{};
    PerRace<int16_t> racePoleCar{}, raceFastLapCar{}, raceMostLapsLed{};
    SeasonPlaceTable raceFinishOrder{}, raceLapsLed{};  // [race][place]
    // Worked out by ComputeStandingsTables.
    SeasonPlaceTable driverRacePlace{}, driverRacePoints{};  // [race][car]
    SeasonPlaceTable teamRacePoints{};                       // [race][team]
    std::array<QString, 41> teamName;
    int teamCount = 0;
};

// Reads g_SeasonFile again: its header, points, cars and result tables into the shared state and its schedule
// and outcomes into `t`. The qualifying method, the driving rules and the paused-race flag stay as they are.
// A file that cannot be opened or read is reported, g_LoadError is set and nothing changes; false then.
bool ReloadSeasonTables(SeasonHubTables& t);

// Places and points of every car and team in every race, bonuses included.
void ComputeStandingsTables(SeasonHubTables& t);
// The points the car at `place` of race `race` scored.
int SeasonPlacePoints(const SeasonHubTables& t, int race, int place);

// The standings grid of the drivers or of the teams, one column per race run, best first.
void FillDriverStandingsGrid(platform::FlexGridModel& grid, const SeasonHubTables& t);
void FillTeamStandingsGrid(platform::FlexGridModel& grid, const SeasonHubTables& t);

// The minimum pit stops of a race as the schedule and the report show them ("0" when nothing is replenished).
int MinStops(const QString& laps, int startAllot, int replenish);

// The summary of one stored race: its date, the classified cars and the lines of the first three places.
struct RaceSummary {
    QString raceDate = " ";  // a single blank when the race has no result file
    std::array<QString, 41> placeDriver, placeTeam, placeInterval;
    QString firstLine, secondLine, thirdLine;
};
// Reads the race result file `path`. Every call starts from an empty summary, so a race never shows what an
// earlier race left behind. A file that cannot be read leaves the summary empty, with a blank date.
RaceSummary ReadRaceSummary(const QString& path);

// The result file of race `race` of the loaded season.
QString SeasonRaceResultFile(int race);
