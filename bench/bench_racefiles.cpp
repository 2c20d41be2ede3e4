// Race file benchmarks: saving a 40-car race in progress (the save command and the end-of-phase undo file write
// the same amount). Run by hand: build/bench/bench_racefiles.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "platform/Random.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/racefiles/modRaceFiles.h"
#include "velmora/racefiles/modUndoFile.h"
#include "velmora/engine/ComputerRace.h"

namespace {

const QString kProgram = QString(VT_PROGRAM_DIR) + "/";

bool MidRace()
{
    vdata::ResetGlobals();
    if (!LoadComputerRaceFiles(kProgram, kProgram + "Tracks/Vennstadt Ring.trk"))
        return false;
    g_CarsFolder = kProgram + "Cars/";
    g_PitLaneOpen = true;
    g_StartAllotment = g_PitReplenishment = 4;
    platform::Randomize(11);
    if (!PrepareComputerRace(40, 10))
        return false;
    BeginRaceTurns();
    RaceTurnLoop(40);
    for (int i = 0; i < 60; ++i)
        g_Highlights << QString("(Lap %1/Move %2) Lead Change - Driver %1 passes Driver %2").arg(i % 9).arg(i);
    return true;
}

void BM_SaveRaceInProgress40Cars(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!MidRace() || !dir.isValid()) {
        state.SkipWithError("program folder not built");
        return;
    }
    const QString path = dir.path() + "/race.rip";
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveRaceInProgress(path));
}
BENCHMARK(BM_SaveRaceInProgress40Cars)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_SaveUndoFile40Cars(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!MidRace() || !dir.isValid()) {
        state.SkipWithError("program folder not built");
        return;
    }
    g_AppFolder = dir.path() + "/";
    for (auto _ : state)
        SaveUndoFile();
}
BENCHMARK(BM_SaveUndoFile40Cars)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
