// The same 40-car, 20-lap computer race run headless and shown in the race window (offscreen), on each default
// track. Each round runs the two one after the other, so both meet the same load on a shared machine; the
// counters give the medians of each and of the rounds' ratios. Run by hand: build/bench/bench_racewindow.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/HtmlView.h"
#include "BenchRace.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/CarSteps.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/raceview/frmTrack.h"

namespace {

constexpr int kLaps = 20;

// Where each car finished and how many turns it used: the window must run the very race the engine runs alone.
struct RaceOutcome {
    std::vector<int> order;
    std::vector<double> moves;
    bool operator==(const RaceOutcome&) const = default;
};
RaceOutcome Outcome()
{
    RaceOutcome out;
    for (int place = 1; place <= g_FinishedCars; ++place)
        out.order.push_back(g_FinishOrder[place]);
    for (int car = 1; car <= g_CarCount; ++car)
        out.moves.push_back(g_CarMoves[car]);
    return out;
}

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// The race with no window at all.
double RunHeadless(const char* trackFile)
{
    PrepareBenchRace(trackFile, kLaps);
    const auto start = Clock::now();
    BeginRaceTurns();
    RaceTurnLoop();
    benchmark::DoNotOptimize(g_FinishedCars);
    return MsSince(start);
}

// The same race in the race window: every step of every car drawn on the track picture, the window yielding to
// its events as it does for a player who chose no movement delay. False when the race did not reach the flag.
bool RunInWindow(const char* trackFile, double& ms)
{
    PrepareBenchRace(trackFile, kLaps);
    const auto start = Clock::now();
    frmTrack& track = platform::Form<frmTrack>();
    track.show();
    DrawCarsOnTheGrid();
    g_RoundDone = true;
    track.RaceControl();
    benchmark::DoNotOptimize(g_FinishedCars);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ms = MsSince(start);
    return !platform::IsLoaded<frmTrack>();
}

// The iteration time is the window's; the counters give the medians of both runs and of their ratio.
void BM_RaceWindowAgainstHeadless(benchmark::State& state, const char* trackFile)
{
    std::vector<double> headless, window, ratio;
    for (auto _ : state) {
        const double alone = RunHeadless(trackFile);
        const RaceOutcome expected = Outcome();
        double shown = 0;
        if (!RunInWindow(trackFile, shown)) {
            state.SkipWithError("the race did not reach the flag");
            break;
        }
        if (!(Outcome() == expected)) {
            state.SkipWithError("the race in the window ended otherwise than the race without one");
            break;
        }
        state.SetIterationTime(shown / 1000.0);
        headless.push_back(alone);
        window.push_back(shown);
        ratio.push_back(shown / alone);
    }
    state.counters["headless_ms"] = Median(headless);
    state.counters["window_ms"] = Median(window);
    state.counters["ratio"] = Median(ratio);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::PrepareHtmlViews();
    QApplication app(argc, argv);
    ClosingDialogs dialogs;
    platform::SetDialogService(&dialogs);
    for (const char* track : {"Ashcombe Park.trk", "Vennstadt Ring.trk", "Corran Hill.trk"}) {
        benchmark::RegisterBenchmark((std::string("BM_Race40Cars20LapsWindowAgainstHeadless/") + track).c_str(),
                                     BM_RaceWindowAgainstHeadless, track)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(7);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
