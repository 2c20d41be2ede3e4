#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "velmora/data/SettingsGlobals.h"
#include "velmora/data/TableGlobals.h"
#include "platform/SeqFile.h"
#include "platform/TypedText.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/tables/ResultTableFile.h"

// The season file (".sea"): the season's name and options, its schedule, the car records of its drivers, the
// outcome of every race run so far, the result tables and, optionally, the qualifying method, the five driving
// rules and whether the current race is paused. A file is read whole and checked before anything of it is put
// in force.

inline constexpr int kSeasonMaxRaces = 40;

// The longest items of a season file besides names and paths: a race's laps (a number, bare or quoted), its
// abbreviation (the box takes six letters), and the qualifying method and the labels (fixed texts of the game).
inline constexpr qsizetype kLongestSeasonLaps = platform::kMaxValueBytes;
inline constexpr qsizetype kLongestSeasonAbbrev = 6;
inline constexpr qsizetype kLongestSeasonLabel = 64;
// The largest season file the game writes: 24 labels, the season's name as long as its box takes, twelve options,
// the 40 place points and four bonuses; for each of the most races its line (track path, laps, abbreviation and six
// values) and its two lines of results (40 places, 43 bonus items); 40 season car lines at their longest; the
// result tables; and the qualifying method with its seven options (some 580 KB). A larger file is damaged, and is
// refused before it is read.
inline constexpr qsizetype kMaxSeasonFileBytes =
    24 * platform::TextItemBytes(kLongestSeasonLabel) + platform::TextItemBytes(platform::kMaxTypedTextLength) +
    platform::ValueItemsBytes(12 + 40 + 4) +
    kSeasonMaxRaces * (platform::kMaxPathItemBytes + platform::TextItemBytes(kLongestSeasonLaps) +
                       platform::TextItemBytes(kLongestSeasonAbbrev) + platform::ValueItemsBytes(6 + 40 + 43)) +
    vdata::kMaxCars * kMaxSeasonCarLineBytes + kMaxResultTableSectionBytes +
    platform::TextItemBytes(kLongestSeasonLabel) + platform::ValueItemsBytes(7);

// One race of the schedule (a SeasonRaceLine).
struct SeasonRace {
    QString trackFile;
    QString laps;          // a number; the file holds it bare or quoted
    QString abbrev;
    bool pitLaneOpen = false;
    int16_t startAllot = 0;
    int16_t replenish = 0;
    double milesPerLap = 0;
    bool repairOnly = false;
    int16_t turnsInPit = 0;
};

struct SeasonTail {
    QString qualifyingMethod;
    bool allowRequalify = false;
    bool noSlipstreamCurveEntry = false, accelFromExitSpace = false, blueFlag = false, slipstreamInCurves = false,
         noLaneChangeInCurves = false;
    bool raceInProgress = false;

    static SeasonTail FromGlobals();
};

// Everything a season file holds.
struct SeasonFileImage {
    QString name;
    int16_t races = 0, drivers = 0, nextRace = 1;
    bool lockCars = false, loadOptimumSetup = false, randomizeOptimumSetup = false;
    int16_t setupPoints = 0;
    bool accumulateDamage = false, undoDisabled = false, manualDice = false, weatherOn = false;
    int16_t weatherCycles = 0;
    PointTable points{};  // places 1..40
    int16_t pole = 0, leadLap = 0, fastLap = 0, leadMost = 0;
    std::vector<SeasonRace> schedule;                  // races 1..races
    std::array<CarRecord, 41> cars{};                  // cars 1..40
    std::vector<std::array<int16_t, 41>> places;       // [race - 1][place 1..40]
    std::vector<std::array<int16_t, 44>> bonus;        // [race - 1][item 1..43]
    ResultRows tables{};
    bool hasTail = false;
    SeasonTail tail;

    // The header and options from the settings in force (everything up to the point lines).
    void TakeHeaderFromGlobals();
    // Cars 1..40 from the per-car arrays.
    void TakeCarsFromGlobals();
};

// Reads a whole season file; throws platform::FileError when an item is missing or malformed, or a value is
// outside what the game can index (counts above 40, a next race beyond the one after the last, laps outside
// 1..100, places naming no car).
SeasonFileImage ReadSeasonImage(platform::SeqReader& in);

// How a season file is written: a new season stores the laps as numbers and the acceleration rule's label as
// "Curve Exit"; a season rewritten after a race stores the laps as text and the label as "curve exit".
enum class SeasonWriteStyle { NewSeason, AfterRace };
void WriteSeasonImage(platform::SeqWriter& out, const SeasonFileImage& season, SeasonWriteStyle style);

// Writes `season` safely to `path`; false after reporting the failure (the old file stays).
bool WriteSeasonFile(const QString& path, const SeasonFileImage& season, SeasonWriteStyle style);

// The minimum pit stops of a race: none for a pit lane for repairs only or a replenishment of 0.
int16_t MinimumPitStops(int laps, int startAllot, int replenish, bool repairOnly);

// Reads g_SeasonFile into the season state: header, schedule, the current race (g_SeasonRaceNo) into the race
// settings, the cars, the places of every race, the result tables and the tail. A file that cannot be opened
// or read is reported, g_LoadError is set and nothing changes; false then.
// The whole season file read into `season`, a failure reported; then its opening lines put in force.
bool ReadSeasonImageFile(const QString& path, SeasonFileImage& season);
void ApplySeasonHeader(const SeasonFileImage& s);
bool ReadSeasonFile();

// Enters the race just ended or paused into g_SeasonFile: its places and bonus items, the cars as they started
// it, and the next race number (advanced only when the race is not paused). False after reporting a failure.
bool UpdateSeasonFile();

// The season folder (ending in "/") and title (the last path component without ".sea", any case) of a path.
QString SeasonFolderOf(const QString& path);
QString SeasonTitleOf(const QString& path);
