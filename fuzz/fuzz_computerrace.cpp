// libFuzzer target: a short computer race on any track the loader accepts. The race must end: a track
// that would hold the cars for good has to be refused by the loader.
#include <cstdio>

#include "FuzzSupport.h"
#include "platform/Random.h"
#include "platform/SeqFile.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/engine/ComputerRace.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/tables/ResultTableFile.h"

namespace {
// Far more turn cycles than two laps of the longest track take.
constexpr int kCycleLimit = 20000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString cars = platform::DecodeText(fuzzsupport::ProgramFile("Default.crs"));
    static const QString tables = platform::DecodeText(fuzzsupport::ProgramFile("Default.rst"));
    fuzzsupport::Init();
    vdata::ResetGlobals();
    try {
        platform::SeqReader carFile = platform::SeqReader::FromText(cars, "Default.crs");
        StoreCarFile(ReadCarFile(carFile), true);
        platform::SeqReader tableFile = platform::SeqReader::FromText(tables, "Default.rst");
        g_ResultRow = ReadResultTableSection(tableFile);
        platform::SeqReader in =
            platform::SeqReader::FromText(platform::DecodeText(fuzzsupport::Bytes(data, size)), "fuzz.trk");
        LoadTrackModelFrom(in, "fuzz.trk");
    } catch (const platform::FileError&) {
        return 0;
    }
    g_CarMoveDelay = 0;
    g_PitLaneOpen = true;
    g_StartAllotment = 1;
    g_PitReplenishment = 1;
    g_MinPitDuration = 1;
    platform::Randomize(size);
    if (!PrepareComputerRace(6, 2))
        return 0;
    BeginRaceTurns();
    if (RaceTurnLoop(kCycleLimit) == TurnLoopResult::CycleLimit) {
        std::fprintf(stderr, "the race did not end within %d cycles\n", kCycleLimit);
        __builtin_trap();
    }
    return 0;
}
