#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "velmora/racefiles/RaceImage.h"

namespace platform {
class SeqReader;
class SeqWriter;
}  // namespace platform

// The race files: race configurations (".rac" and "RaceConfig.slq"), races in progress (".rip"), the saved turn
// file of online play and the lettered turn file. Every reader reads a whole file into a staging copy and checks
// it before anything changes; a file that cannot be opened, is short or holds a bad item is reported through
// ReportFileError (g_LoadError set) and changes nothing.

// Loads the track named by g_TrackFileName with g_LoadingRace set (the main window's track command); g_LoadError
// tells whether it failed.
using TrackLoader = std::function<void()>;

// ---- race configuration ----
// Writes the configuration (88 lines) to `path`; a failure is reported and the old file stays.
bool SaveRaceConfigFile(const QString& path);
// Writes "RaceConfig.slq" in the program folder.
void WriteRaceConfigFile();
// WriteRaceConfigFile, then every car waits for its single-lap qualifying time.
void SaveRaceConfig();
// Single-lap qualifying moves on to its next slot (the race window asks when a qualifying lap has ended).
void IncrementQualifyingCount();
// Reads a configuration whole; throws platform::FileError.
RaceImage ReadRaceConfig(platform::SeqReader& in);
// Loads a configuration: read, track loaded, values put in force (the movement delay excepted), each car's race
// state cleared, the minimum pit stops worked out. False when the file could not be used (reported).
bool LoadRaceConfig(const QString& path, const TrackLoader& loadTrack);

// ---- race in progress ----
void WriteRaceInProgress(platform::SeqWriter& out);
// Saves the race to `path` (the recount of g_CarsOut included); a failure is reported and the old file stays.
bool SaveRaceInProgress(const QString& path);
RaceImage ReadRaceInProgress(platform::SeqReader& in);
// Loads a race in progress into the race state and reloads its track, ready for the start command to resume it:
// the stored set-ups and base values stay in force (the track's recommended set-ups do not replace them), the
// highlights are added to g_Highlights, and cars finished and out of the race are counted again. False when the
// file could not be used (reported; nothing changed).
bool LoadRaceInProgress(const QString& path, const TrackLoader& loadTrack);
// The race in progress beside a season file: its ".sea" extension (any case) becomes ".rip"; a season file
// without one gets ".rip" added, so the race never overwrites the season file.
QString SeasonRaceFile(const QString& seasonFile);

// ---- turn files of online play ----
// The saved turn file of this player's car: "Online Files/OnlineA<car>.tip", the previous one kept as OnlineB.
void WriteSavedTurnFile(platform::SeqWriter& out);
// Saves it from the race as it stands: after each move of an online race (the race window asks) and from the
// "Save TIP" command.
void SaveTIP();
// The lettered turn file, sections "A" to "Q", written to an open file. The two names do the same.
void SendTIP(platform::SeqWriter& out);
void RcvTIP(platform::SeqWriter& out);

// ---- the race state files: race in progress, undo file, saved turn file ----
enum class RaceStateFile { InProgress, Undo, Turn };
// Writes the whole file from the race as it stands (g_CarsOut recounted first).
void WriteRaceStateFile(platform::SeqWriter& out, RaceStateFile kind);
// The race as such a file holds it, taken now to be written later (g_CarsOut recounted first).
struct RaceStateImage {
    RaceImage race;
    QStringList highlights;
};
RaceStateImage CaptureRaceState();
void WriteRaceStateFile(platform::SeqWriter& out, RaceStateFile kind, RaceStateImage& state);
// Reads the whole file into a staging copy of the race and checks it; throws platform::FileError.
RaceImage ReadRaceStateFile(platform::SeqReader& in, RaceStateFile kind);

// ---- shared by the readers ----
// Moves `fileA` to `fileB` when fileA exists: false when fileA exists but cannot be opened (nothing may be
// written then); `rotated` tells whether fileA now lies under fileB's name. What stands at fileB and is not a regular
// file (a FIFO, a device, a folder, a link to one), or a file that may not be written, is left as it is and fileA is not moved: true with `rotated` false,
// as when the delete or the rename fails, so fileA is written again in place.
bool RotateFiles(const QString& fileA, const QString& fileB, bool& rotated);
// A track path read from a file, kept inside the program folder: a path inside it stays, another one is found by
// its longest tail that exists there, else by its name in the tracks folder. Throws platform::FileError when no
// name is left.
QString ResolveTrackPath(const QString& stored, const QString& filePath);
// Loads a race file: read whole and checked, its track file too, then g_LoadingRace set, the track loaded (with
// no recommended set-up: the file brings the cars' own), and the staged values put in force after it, so they win
// over whatever the track load set; with raceState the occupancy grid is rebuilt and the counts the files do not
// carry are derived. The highlights read are added to g_Highlights. False when the file or its track cannot be
// used: reported, g_LoadError set, and the race state, its highlights and g_LoadingRace as they were.
bool LoadRaceFile(const QString& path, const std::function<RaceImage(platform::SeqReader&)>& read,
                  const TrackLoader& loadTrack, bool raceState);
