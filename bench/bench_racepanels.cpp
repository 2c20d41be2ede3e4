#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <chrono>

#include "platform/Forms.h"
#include "BenchRace.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/engine/RaceView.h"
#include "velmora/raceview/frmTrack.h"

namespace {

// A 40-car, 20-lap computer race moved one car's action at a time, the engine silent; after every car's move
// the race window (offscreen) refreshes its leaderboard and lap history, and only that is timed. The tab
// argument is the one selected: 4 "Lap History" fills the lap grid, 1 "Standings" the standings table.
void BM_LeaderBoardAndLapHistoryAfterEveryMove(benchmark::State& state)
{
    PrepareBenchRace("Ashcombe Park.trk", 20);
    frmTrack& track = platform::Form<frmTrack>();
    auto restart = [&track, &state] {
        if (g_RaceOver)
            PrepareBenchRace("Ashcombe Park.trk", 20);
        SetRaceView(nullptr);
        track.SetLapHistoryTabEnabled(true);
        track.SSTab2->setCurrentIndex(static_cast<int>(state.range(0)));
        BeginRaceTurns();
    };
    restart();
    track.resize(1366, 700);
    track.show();
    for (auto _ : state) {
        // On to the next car's move.
        bool moved = false;
        while (!moved) {
            if (g_RaceOver)
                restart();
            const int16_t car = g_CurrentCar;
            PrepareCarAction(car);
            moved = g_MovementPhase && !g_SpeedPhase;
            if (moved)
                RunComputerMove(car);
            CarActionDone();
        }
        const auto start = std::chrono::steady_clock::now();
        track.RefreshLeaderBoard();
        track.RefreshLapHistory();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    platform::Unload<frmTrack>();
}
BENCHMARK(BM_LeaderBoardAndLapHistoryAfterEveryMove)
    ->Arg(4)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(15000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return WindowBenchMain(argc, argv); }
