// The box score of a finished 40-car, 50-lap race (every section, both outputs), and the same shown in its
// window's page view. Run by hand: build/bench/bench_boxscore.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "platform/HtmlView.h"
#include "platform/Random.h"
#include "platform/RichTextBox.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/reports/BoxScoreWindow.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/reports/modReportFormat.h"
#include "velmora/setup/ComputerRace.h"

namespace {

QTemporaryDir* g_Folder = nullptr;

void RunRace()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    vdata::ResetGlobals();
    const QString program = QString(VT_PROGRAM_DIR) + "/";
    g_TracksFolder = program + "Tracks/";
    g_CarsFolder = program + "Cars/";
    g_CarFileFolder = g_CarsFolder;
    if (!LoadComputerRaceFiles(program, program + "Tracks/Vennstadt Ring.trk")) {
        std::fprintf(stderr, "cannot load the race files from %s\n", VT_PROGRAM_DIR);
        std::exit(1);
    }
    g_AppFolder = g_Folder->path() + "/";
    QDir().mkpath(g_AppFolder + "Reports");
    WriteReportLogo(ReportLogoPath());
    HtmlFontCell();
    g_RaceMode = "Single";
    g_PitLaneOpen = true;
    g_StartAllotment = 10;
    g_PitReplenishment = 8;
    g_CarMoveDelay = 0;
    platform::Randomize(20240601);
    PrepareComputerRace(40, 50);
    BeginRaceTurns();
    RaceTurnLoop();
}

QStringList Highlights()
{
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QString("Lap %1: car %2 spins in turn %3").arg(i / 4 + 1).arg(i % 40 + 1).arg(i % 7 + 1);
    return lines;
}

void BM_BoxScore40Cars50Laps(benchmark::State& state)
{
    RunRace();
    const QStringList highlights = Highlights();
    platform::RichTextBox box;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildRaceBoxScore(highlights, {true, true}, box));
}
BENCHMARK(BM_BoxScore40Cars50Laps)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BoxScore40Cars50LapsShown(benchmark::State& state)
{
    RunRace();
    const QStringList highlights = Highlights();
    platform::RichTextBox box;
    platform::HtmlView view;
    view.resize(809, 393);
    for (auto _ : state) {
        BuildRaceBoxScore(highlights, {true, true}, box);
        ShowReportPage(view);
        benchmark::DoNotOptimize(view.document());
    }
}
BENCHMARK(BM_BoxScore40Cars50LapsShown)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    g_Folder = &folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
