// Race file benchmarks: saving a 40-car race in progress (the save command and the end-of-phase undo file write
// the same amount). Run by hand: build/bench/bench_racefiles.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/resource.h>

#include "platform/Random.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/racefiles/modRaceFiles.h"
#include "velmora/racefiles/modUndoFile.h"
#include "velmora/racefiles/RaceRecords.h"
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

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Reading a saved race back, as Load Saved Race and every undo do: the race of 40 cars above with as many highlight
// lines again as the argument (2,000 give a file of 182 KB, 7,500 one of 538 KB, 73,000 one of 4.9 MB). A reader
// held to the race files' bound of 88 MB costs what the file holds, not what the bound allows.
void BM_ReadRaceInProgress40Cars(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!MidRace() || !dir.isValid()) {
        state.SkipWithError("program folder not built");
        return;
    }
    for (int i = 0; i < state.range(0); ++i)
        g_Highlights << QString("(Lap %1/Move %2) Lead Change - Driver %1 passes Driver %2").arg(i % 97).arg(i);
    const QString path = dir.path() + "/race.rip";
    if (!SaveRaceInProgress(path)) {
        state.SkipWithError("race not saved");
        return;
    }
    const long faults = MinorFaults();
    for (auto _ : state) {
        platform::SeqReader in(path, racefiles::kMaxRaceFileBytes);
        benchmark::DoNotOptimize(ReadRaceInProgress(in));
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
    state.counters["faults"] =
        benchmark::Counter(double(MinorFaults() - faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadRaceInProgress40Cars)->Arg(2000)->Arg(7500)->Arg(73000)->Unit(benchmark::kMillisecond)
    ->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
