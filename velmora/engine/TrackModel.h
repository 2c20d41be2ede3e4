#pragma once

#include <QString>
#include <cstdint>

#include "platform/SeqFile.h"
#include "platform/TypedText.h"
#include "velmora/data/Globals.h"

// The track model: loading a track file into the shared track arrays, and the look-ups the race
// engine makes on them.

// The leading items of a track file, as the track chooser and the set-up windows show them.
struct TrackHeader {
    double miles = 0.0;
    QString name;
    QString city;
    QString country;
    QString shortName;  // cut or padded to 6 characters
    int16_t speedRows = 0;
};

// The longest description text a track file holds: as much as each of the track builder's description boxes
// takes. A longer one is no track the builder wrote, and the file is refused as corrupt.
constexpr qsizetype kLongestTrackText = platform::kMaxTypedTextLength;
// The name of the car file of recommended set-ups a track may end with: a file name, no longer than a folder holds.
constexpr qsizetype kLongestTrackSetupName = 255;
// The pairs of an apex group.
constexpr int kMaxApexPairs = 15;

// The largest track file the model takes: its description (the miles and four texts at their longest), the five
// recommended set-up values, the counts of lanes, speed rows and spaces, a line of seven values for each space of
// five lanes of 600, the most apex groups of the most pairs, the podium, the pit lane, and the lines a track may
// end with (the name of its car file, five values and the wear factor). The track builder writes no more (at most
// 2,400 spaces, its texts no longer); a larger file is damaged, and is refused before it is read (some 970 KB).
inline constexpr qsizetype kMaxTrackFileBytes =
    platform::ValueItemsBytes(1) + 4 * platform::TextItemBytes(kLongestTrackText) + platform::ValueItemsBytes(5 + 3) +
    qsizetype(vdata::kMaxLanes) * vdata::kMaxSpaces * platform::ValueItemsBytes(7) + platform::ValueItemsBytes(1) +
    vdata::kMaxApexCurves * platform::ValueItemsBytes(2 + 2 * kMaxApexPairs) + platform::ValueItemsBytes(2 + 2) +
    platform::TextItemBytes(kLongestTrackSetupName) + platform::ValueItemsBytes(5 + 1);

// The short name as the game holds it: the first 6 characters, padded with blanks.
QString FitShortName(const QString& shortName);
// The track picture: the track file with its extension, in whatever case, replaced by ".gif".
QString TrackPictureName(const QString& trackFile);
// Reads line 1 and the speed rows of a track file; throws platform::FileError.
TrackHeader ReadTrackHeader(const QString& path);

// The car file of recommended set-ups a track file names (inside the tracks folder), "" when it names none;
// the track model is left as it is. Throws platform::FileError.
QString ReadTrackSetupFile(const QString& path);

// Loads the track file into the model (the engine's part of the main window's "Load Track"). The whole
// file is read and checked before anything is stored: a file that cannot be opened, ends early, holds an
// item of the wrong kind or does not fit the model's tables is reported as missing or corrupt, sets
// g_LoadError and leaves the loaded track as it was. Returns true when the track was loaded.
bool LoadTrackModel(const QString& path);
// The same from an open reader; throws platform::FileError and then stores nothing.
void LoadTrackModelFrom(platform::SeqReader& in, const QString& path);
// What a load does with the track's recommended set-ups while g_LoadOptimumSetup is on: it is called with the
// path of the track just read, noRandomize 0 and includeHumans 0. The main window installs the car set-up
// module's; with none installed (the headless race) a load applies none.
using OptimumSetupHook = void (*)(QString& trackFile, int16_t noRandomize, int16_t includeHumans);
void SetOptimumSetupHook(OptimumSetupHook hook);
// While one lives, a track load leaves the cars' set-ups alone: the race being loaded (a saved race, an undone
// turn, a race configuration, a joined race's state) brings its own, chosen under its own design points. Scopes
// nest.
class StoredSetupsScope {
public:
    StoredSetupsScope();
    ~StoredSetupsScope();
    StoredSetupsScope(const StoredSetupsScope&) = delete;
    StoredSetupsScope& operator=(const StoredSetupsScope&) = delete;
};

// The space a car reaches with one more step straight on (along its apex line when it is on one).
void GetNextSpace(int16_t car, bool& isStraight, int16_t& space, int16_t& lane, int16_t& cornerLimit);
// The apex line position (curve 1..30, entry 1..15) of a cell; both 0 when it is on none.
void FindApexEntry(int16_t lane, int16_t space, int16_t& curve, int16_t& entry);
// While one lives, FindApexEntry answers from an index of the apex table instead of scanning the table: the
// planning and the moves look cells up at every step. The table must not change meanwhile; scopes nest.
class ApexLookupScope {
public:
    ApexLookupScope();
    ~ApexLookupScope();
    ApexLookupScope(const ApexLookupScope&) = delete;
    ApexLookupScope& operator=(const ApexLookupScope&) = delete;
};
// Sets g_NullSpaceAhead for g_CurrentCar: its inner lane closes a little way into the corner ahead.
void CheckNullSpaceAhead();
// The same for a car on (lane, space).
bool NullSpaceAheadOf(int lane, int space);
void ScanInnerLaneAhead(bool& result);
// Sets the effective corner limits for the tyres of the car about to act.
void ApplyTrackCondition(int16_t car);

// Cell reads that treat anything outside the track arrays as an empty null cell, and the lap wrap.
// Cell look-ups that read nothing outside the tables (they run in every step of every trial move, so they
// live here to be inlined).
namespace track {
inline bool InTable(int lane, int space)
{
    return lane >= 0 && lane <= vdata::kMaxLanes && space >= 0 && space <= vdata::kMaxSpaces;
}
inline int16_t MaxSpeed(int lane, int space) { return InTable(lane, space) ? g_SpaceMaxSpeed[lane][space] : 0; }
inline bool IsNull(int lane, int space) { return InTable(lane, space) ? g_SpaceNull[lane][space] : true; }
inline int16_t LaneIndex(int lane, int space) { return InTable(lane, space) ? g_SpaceLaneIndex[lane][space] : 0; }
inline int16_t CarOn(int lane, int space)
{
    if (lane < 0 || lane > 6 || space < 0 || space > vdata::kMaxSpaces)
        return 0;
    return g_SpaceCar[lane][space];
}
// A space number brought back into 1..g_TrackSpaces (stepping past the end of the lap leads to space 1).
inline int Wrap(int space)
{
    const int n = g_TrackSpaces;
    if (n < 1 || (space >= 1 && space <= n))
        return space;
    return ((space - 1) % n + n) % n + 1;
}
// The lane index of the cell a car stands on (0 when it is on none).
int16_t CarCellLaneIndex(int16_t car);
}  // namespace track
