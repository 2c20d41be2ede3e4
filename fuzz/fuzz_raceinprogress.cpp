// libFuzzer target: the race-in-progress reader on arbitrary bytes. A file it cannot use must be refused with a
// FileError before anything changes; a file it takes must put a race in force that indexes nothing out of range.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "platform/FileError.h"
#include "platform/SeqFile.h"
#include "velmora/data/Globals.h"
#include "velmora/racefiles/RaceImage.h"
#include "velmora/racefiles/modRaceFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool once = [] {
        g_AppFolder = "/nonexistent-velmora/";
        g_CarsFolder = g_AppFolder + "Cars/";
        g_TracksFolder = g_AppFolder + "Tracks/";
        return true;
    }();
    (void)once;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::SeqReader in = platform::SeqReader::FromText(platform::DecodeText(bytes), "fuzz.rip");
    try {
        RaceImage s = ReadRaceInProgress(in);
        s.RebuildOccupancy();
        s.DeriveCounts();
        s.Apply();
    } catch (const platform::FileError&) {
    }
    return 0;
}
