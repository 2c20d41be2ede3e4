#pragma once

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "platform/HtmlView.h"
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

// The temporary program folder of a report benchmark, made by ReportBenchMain.
inline QTemporaryDir* g_ReportBenchFolder = nullptr;

// The 40-car race run to the flag of its 50th lap, once per benchmark program.
inline void RunFinishedReportRace()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    StartReportRace(g_ReportBenchFolder->path() + "/", 50, -1);
}

// The highlights of a long race: 200 lines.
inline QStringList BoxScoreHighlights()
{
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QString("Lap %1: car %2 spins in turn %3").arg(i / 4 + 1).arg(i % 40 + 1).arg(i % 7 + 1);
    return lines;
}

// The main of a report benchmark: offscreen windows, page views ready, a temporary program folder.
inline int ReportBenchMain(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::PrepareHtmlViews();
    QApplication app(argc, argv);
    QTemporaryDir folder;
    g_ReportBenchFolder = &folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
