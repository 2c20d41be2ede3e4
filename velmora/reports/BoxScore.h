#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "velmora/data/Globals.h"
#include "velmora/reports/RaceInfo.h"
#include "velmora/reports/SeasonStandings.h"

namespace platform {
class FlexGridModel;
class RichTextBox;
}  // namespace platform

// The most laps led by one car (g_CarLapsLed holds each car's), counted by every box score build.
VT_GLOBAL(int16_t, g_MostLapsLed, 0);
// The pole car and the fastest-lap car of the last race whose box score was built; the season stores them.
VT_GLOBAL(int16_t, g_BonusPoleRef, 0);
VT_GLOBAL(int16_t, g_BonusFastLapRef, 0);

// Everything a box score reads of a race: the race just run (from the game state) or a stored season race
// (from its result file). The builder reads nothing else, so both windows share it.
struct BoxScoreRace {
    QString mode;  // "Practice", "Single", "Season"
    // A stored race read back from its result file: its window lays some sections out in its own way.
    bool archived = false;
    QString seasonName;
    int16_t seasonRaceNo = 0;
    int16_t raceLaps = 0, carCount = 0, carsOut = 0, finishedCars = 0, trackSpeedRows = 0;
    vdata::PerCar<int16_t> finishOrder{}, runningOrder{}, carLap{};
    vdata::LapCar<int16_t> lapOrder{}, lapWearUsed{};
    vdata::LapCar<double> lapSpeed{}, lapInterval{};
    vdata::PerCar<double> carMoves{}, qualTime{};
    // Teams, profiles and risks are the cars' loaded now, by car number, for a stored race as well.
    vdata::PerCar<QString> driverName, carTeam, planCode, risks;
    // The teams a stored race was run with, as its result file holds them: its season standings count these.
    vdata::PerCar<QString> storedTeam;
    // Setup values at the start of the race, and as the race left them.
    vdata::PerCar<int16_t> baseStart{}, baseAccel{}, baseDecel{}, baseTop{}, baseWear{}, baseDRM{};
    vdata::PerCar<int16_t> start{}, accel{}, decel{}, top{}, wear{}, drm{};
    QString qualifyingMethod;
    std::array<int16_t, 51> pointStructure{};
    int16_t polePoints = 0, leadLapPoints = 0, fastLapPoints = 0, leadMostPoints = 0;
    RaceInfoFacts facts;
    QStringList highlights;
    // The result tables the race was run with: a stored race keeps its own, and the tables in force stay as
    // they are while it is looked at.
    ResultRows resultTables{};
};

// The race just run, from the game state; `highlights` are the race log's lines in order.
BoxScoreRace CurrentBoxScoreRace(const QStringList& highlights);

// What one build found: laps led, the fastest lap and the bonus holders.
struct BoxScoreOutcome {
    vdata::PerCar<int16_t> lapsLed{};
    int16_t mostLapsLed = 0, fastLapCar = 0, poleCar = 0;
    QString fastestLapCaption;
};

// The sections a build writes besides the fixed ones. A season section, when given, is written after the
// lap-by-lap standings (the season standings of a season race).
struct BoxScoreOptions {
    bool lapByLap = true;
    bool resultTables = true;
    // The window's lap history grid, when it has one: the starting order and, with the lap-by-lap standings,
    // every lap's first twenty cars with their speeds.
    platform::FlexGridModel* lapHistory = nullptr;
};

// The season standings of a season race: called once the laps led and bonus holders are known (the race can
// be booked there); gives the standings the section shows.
using SeasonSection = std::function<SeasonStandings(const BoxScoreRace&, const BoxScoreOutcome&)>;

// Writes the box score of `race` into the page file and the text view (emptied first). The race's last lap
// order is set to its finishing order. False when the page file could not be written (the player was told).
bool BuildBoxScore(BoxScoreRace& race, const BoxScoreOptions& options, platform::RichTextBox& box,
                   BoxScoreOutcome& outcome, const SeasonSection& season = {});

// The points of a classified car at `place`: place points and the four bonuses it holds.
int PlacePoints(const BoxScoreRace& race, const BoxScoreOutcome& outcome, int place, int16_t car);
