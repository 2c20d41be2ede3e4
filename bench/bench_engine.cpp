#include <benchmark/benchmark.h>

#include <QString>

#include "BenchRace.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/engine/ComputerRace.h"
#include "velmora/engine/modAISpeedPlan.h"

namespace {

const char* const kTracks[] = {"Ashcombe Park.trk", "Vennstadt Ring.trk", "Corran Hill.trk"};

void PrepareRace(int track, int laps)
{
    PrepareBenchRace(kTracks[track], laps);
    BeginRaceTurns();
}

// One speed phase's planning for 40 cars, taken a few laps into a race so that the field is spread out.
void BM_PlanAISpeeds40Cars(benchmark::State& state)
{
    PrepareRace(static_cast<int>(state.range(0)), 50);
    RaceTurnLoop(40);
    for (auto _ : state) {
        PlanAISpeeds();
        benchmark::DoNotOptimize(g_CarSpeed);
    }
    state.SetLabel(kTracks[state.range(0)]);
}
BENCHMARK(BM_PlanAISpeeds40Cars)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A whole 40-car, 50-lap race of computer cars.
void BM_Race40Cars50Laps(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        PrepareRace(static_cast<int>(state.range(0)), 50);
        state.ResumeTiming();
        RaceTurnLoop();
        benchmark::DoNotOptimize(g_FinishedCars);
    }
    state.SetLabel(kTracks[state.range(0)]);
}
BENCHMARK(BM_Race40Cars50Laps)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

// Loading a shipped track file into the track model (goal: well within one frame, 16 ms).
void BM_LoadTrack(benchmark::State& state)
{
    vdata::ResetGlobals();
    g_AppFolder = QString(VT_PROGRAM_DIR) + "/";
    const QString path = g_AppFolder + "Tracks/" + kTracks[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadTrackModel(path));
    state.SetLabel(kTracks[state.range(0)]);
}
BENCHMARK(BM_LoadTrack)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
