#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/SeqFile.h"
#include "velmora/data/RaceBounds.h"

// Car records as the setup files store them, and the car and team files built on them.
// A car is an index 1..40 into the per-car arrays; a record is one line of items per car.

inline constexpr int kCarSetupLineItems = 41;
inline constexpr int kSeasonCarLineItems = 42;

// The longest name a player can type into the driver and team boxes (RaceBounds.h). A longer name in a file is
// damage.
using vdata::kMaxNameLength;

// The 22 items of a car record that carry data (the reserved tail is written blank and read and dropped).
struct CarRecord {
    int16_t startSpeed = 0, accel = 0, decel = 0, topSpeed = 0, wearPerLap = 0;
    bool isComputer = false;
    int16_t extraProfile = 0, raceProfile = 0, lapProfile = 0;
    QString picture;  // relative to the cars folder, as stored (item 10)
    QString driver;
    int16_t drm = 0;
    QString team;
    int16_t riskStartSpeed = 0, riskCornering = 0, riskDecel = 0, riskCollisionAvoid = 0, riskAccel = 0,
            riskTopSpeed = 0;
    bool rainTyres = false;  // season records only
    int16_t pitStrategy = 0;
    double profileA = 0, profileB = 0;

    static CarRecord FromCar(int car);
    // Stores the record in car `car`'s arrays; the picture path gets the cars folder in front again.
    void ToCar(int car) const;
};

// Item 10 of car `car`: its picture path after the cars folder, or " " when it has none.
QString CarPictureItem(int car);
// The same for a picture path.
QString CarPictureItem(const QString& path);
// The full picture path for a stored item 10; a name that would leave the cars folder becomes no picture.
QString CarPicturePath(const QString& item);

// CarSetupLine (41 items) and SeasonCarLine (42 items: rain tyres inserted as item 20).
void WriteCarSetupLine(platform::SeqWriter& out, int car);
void WriteSeasonCarLine(platform::SeqWriter& out, int car);
void WriteSeasonCarLine(platform::SeqWriter& out, const CarRecord& record);
// Read one whole record before anything is stored, so a damaged line leaves the car as it was.
// Throws platform::FileError.
CarRecord ReadCarSetupLine(platform::SeqReader& in);
CarRecord ReadSeasonCarLine(platform::SeqReader& in);
void ReadCarSetupLine(platform::SeqReader& in, int car);
void ReadSeasonCarLine(platform::SeqReader& in, int car);

// Clears the race state a car carries over from an earlier race (car file loaders).
void ClearCarRaceState(int car, bool withSpeedMovedAndStints);

// The number of cars a car file may hold at most.
inline constexpr int kMaxCarFileCars = 40;

// The reserved tail of a car line: nine 0s and ten blank texts, written so and read and dropped.
inline constexpr int kCarLineReservedValues = 9;
inline constexpr int kCarLineReservedTexts = 10;
// The longest car line the game writes: its 19 numbers and Booleans (a season line's rain tyres make 20) and the
// reserved 0s, the picture path, the driver's and the team's names at their longest and the reserved blanks.
inline constexpr qsizetype kMaxCarLineBytes =
    platform::ValueItemsBytes(19 + kCarLineReservedValues) + platform::kMaxPathItemBytes +
    2 * platform::TextItemBytes(kMaxNameLength) + kCarLineReservedTexts * platform::TextItemBytes(1);
inline constexpr qsizetype kMaxSeasonCarLineBytes = kMaxCarLineBytes + platform::ValueItemsBytes(1);
// The largest car file the game writes: its design points and count, and 40 car lines at their longest (212 KB;
// some 25 KB of it but for the picture paths). A larger file is damaged, and is refused before it is read.
inline constexpr qsizetype kMaxCarFileBytes = platform::ValueItemsBytes(2) + kMaxCarFileCars * kMaxCarLineBytes;

// The first two items of a car file: its design points and the cars it lists. Neither is below 0 in a file the
// game writes; a negative one is damage, and throws platform::FileError.
struct CarFileHead {
    int16_t points = 0;
    int16_t listed = 0;
};
CarFileHead ReadCarFileHead(platform::SeqReader& in);

// A car file as read, before anything of it is stored: its design points, its car count (a count above 40
// reads 40 cars) and a record for each car line the file has, up to that count.
struct CarFile {
    int16_t points = 0;
    int16_t count = 0;   // the count the file states, held to 0..40
    int listed = 0;      // the count the file states
    std::vector<CarRecord> cars;
};
// Reads and checks a whole car file of at most kMaxCarFileBytes; throws platform::FileError and changes nothing.
CarFile ReadCarFile(const QString& path);
CarFile ReadCarFile(platform::SeqReader& in);
// Puts a car file in force: each car that has a line, the field counted by them, and the race state of every
// slot up to the stated count cleared.
void StoreCarFile(const CarFile& file, bool withSpeedMovedAndStints);

// Writes a car file (design points, count, one CarSetupLine per car) safely; false after reporting a failure.
bool SaveCarFile(const QString& path);
// Loads a car file chosen by the player: its points replace g_SetupPoints. False after reporting a failure
// (g_LoadError set); a file that cannot be opened changes nothing. A file listing more than 40 cars loads the
// first 40, and one listing more cars than it holds loads those it holds; either tells the player so.
bool LoadCarFile(const QString& path);

// More teams than a list made by hand for any number of races would hold (a race has at most 40 cars): a team
// file with more is damaged.
inline constexpr int kMaxTeams = 10000;
// Nor is a list larger than that many of the longest names, each of letters of the most bytes, in quotes on a line
// of its own (some 3 MB): a larger team file is damaged too, and refused before its names fill a Team list.
inline constexpr qsizetype kMaxTeamFileBytes =
    qsizetype(kMaxTeams) * (vdata::kMaxBytesPerLetter * kMaxNameLength + 4);
// Reads a team file (one quoted name per line, none longer than a name box holds) into `teams`, emptied first;
// a file that cannot be read whole leaves it empty. False then; the caller decides how to report it.
bool ReadTeamFile(const QString& path, QStringList& teams);
