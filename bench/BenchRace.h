#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "platform/Random.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/ComputerRace.h"

// What a race writes as it goes (the undo files, the race page) goes to a folder of the benchmarks' own: in the
// program folder the game would find it at its next start.
inline QString BenchWorkFolder()
{
    static const QTemporaryDir dir;
    return dir.path() + "/";
}

// A fresh 40-car race on a default track of the program folder, every car computer-driven, the pit lane open,
// no movement delay, the same dice every time.
inline void PrepareBenchRace(const char* trackFile, int laps)
{
    vdata::ResetGlobals();
    const QString program = QString(VT_PROGRAM_DIR) + "/";
    g_CarsFolder = program + "Cars/";  // where the cars' pictures are looked for
    if (!LoadComputerRaceFiles(program, program + "Tracks/" + trackFile)) {
        std::fprintf(stderr, "cannot load the race files of %s from %s\n", trackFile, VT_PROGRAM_DIR);
        std::exit(1);
    }
    g_AppFolder = BenchWorkFolder();
    g_PitLaneOpen = true;
    g_StartAllotment = 20;
    g_PitReplenishment = 15;
    g_MinPitDuration = 2;
    g_BlueFlag = true;
    g_CarMoveDelay = 0;
    platform::Randomize(20240601);
    PrepareComputerRace(40, static_cast<int16_t>(laps));
}
