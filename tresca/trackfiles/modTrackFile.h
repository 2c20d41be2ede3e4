#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/SeqFile.h"
#include "platform/TypedText.h"
#include "tresca/designer/TrackDesign.h"

// The track file (".trk") the game races on, and the track save that writes it together with the
// design file and the track picture (".bmp", and ".gif", which the game looks for first).
namespace tresca {

constexpr int kGameMaxApexGroups = 30;
constexpr int kGameMaxApexPairs = 15;

// The largest track file the save writes: the miles and the four description texts as long as their boxes take,
// the five set-up values, the lane, speed-row and space counts, a line of seven values for each of the most spaces
// a track file holds, the most apex groups of the most pairs, the podium and the pit lane (some 860 KB). The game
// reads one no larger.
inline constexpr qsizetype kMaxTrackFileBytes =
    platform::ValueItemsBytes(1) + 4 * platform::TextItemBytes(platform::kMaxTypedTextLength) +
    platform::ValueItemsBytes(5 + 3) + qsizetype(kMaxSpaceEntries) * platform::ValueItemsBytes(7) +
    platform::ValueItemsBytes(1) + kGameMaxApexGroups * platform::ValueItemsBytes(2 + 2 * kGameMaxApexPairs) +
    platform::ValueItemsBytes(2 + 2);

// One space of the track, in twips of surface 1; a cleared space is a null space.
struct TrackSpace {
    double x = 0;
    double y = 0;
    double apex = 0;
    double maxSpeed = 0;
    bool isNull = true;
    double laneIndex = 0;
    int16_t carAngle = 0;
};

// Every space of every lane in lap order, and the apex groups as (lane, space) pairs.
struct TrackTable {
    int lanes = 0;
    int rows = 0;  // spaces per lane
    int speedRows = 0;
    std::vector<TrackSpace> spaces;  // (lane - 1) * rows + space - 1
    std::vector<std::vector<std::pair<int, int>>> groups;

    TrackSpace& At(int lane, int space) { return spaces.at(static_cast<size_t>((lane - 1) * rows + space - 1)); }
    const TrackSpace& At(int lane, int space) const
    {
        return spaces.at(static_cast<size_t>((lane - 1) * rows + space - 1));
    }
};

// Reads the plotting file of every placed piece and lays their spaces out in lap order: the first
// piece (the start/finish line) owns space 1 with its last row and the last spaces of the lap with
// its other rows, its apex pairs mapped the same way; the others follow from space 2. Throws
// platform::FileError naming the piece file that cannot be read.
TrackTable BuildTrackTable(const TrackDesign& design);

// Empty when the track fits both the track file and the game; otherwise the reason it does not.
QString CheckTrackTable(const TrackTable& table);

// Empty when every space and the podium lie on the track picture the save will draw; otherwise which does not.
QString CheckSpacesOnPicture(const TrackDesign& design, const TrackTable& table);

// Writes the track file, every position relative to the design's measured box.
void WriteTrackFile(const QString& path, const TrackDesign& design, const TrackTable& table);

// The four files of a track save. The design file and pictures replace the chosen name's extension;
// a chosen name that already has one of their extensions gets ".trk" added, so no file overwrites another.
struct TrackFileNames {
    QString track, design, bitmap, gif;
};
TrackFileNames TrackFileNamesFor(const QString& chosen);

// The track save without its dialog: checks the description, builds and checks the whole track in
// memory, measures the area, writes the design file, the picture and the track file, and puts the
// designer back as it was. Says why and writes nothing when the track cannot be saved.
bool SaveTrack(TrackDesign& design, const QString& chosen);

// The command: asks for the track file's name ("Save VLM Track"), then SaveTrack.
bool cmdSaveTrk_Click(TrackDesign& design);

}  // namespace tresca
