#pragma once

#include <QDir>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "platform/Random.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/reports/modReportFormat.h"
#include "velmora/engine/ComputerRace.h"

// The race the report benchmarks build their pages from: 40 computer cars on Vennstadt Ring, with the report
// folder in `appFolder` (ends with "/"); `cycles` < 0 runs it to the flag.
inline void StartReportRace(const QString& appFolder, int16_t laps, int cycles)
{
    vdata::ResetGlobals();
    const QString program = QString(VT_PROGRAM_DIR) + "/";
    g_TracksFolder = program + "Tracks/";
    g_CarsFolder = program + "Cars/";
    g_CarFileFolder = g_CarsFolder;
    if (!LoadComputerRaceFiles(program, program + "Tracks/Vennstadt Ring.trk")) {
        std::fprintf(stderr, "cannot load the race files from %s\n", VT_PROGRAM_DIR);
        std::exit(1);
    }
    g_AppFolder = appFolder;
    QDir().mkpath(g_AppFolder + "Reports");
    WriteReportLogo(ReportLogoPath());
    HtmlFontCell();
    g_RaceMode = "Single";
    g_PitLaneOpen = true;
    g_StartAllotment = 10;
    g_PitReplenishment = 8;
    g_CarMoveDelay = 0;
    platform::Randomize(20240601);
    PrepareComputerRace(40, laps);
    BeginRaceTurns();
    RaceTurnLoop(cycles);
}
