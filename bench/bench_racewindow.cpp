#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "BenchRace.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/CarSteps.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/raceview/frmTrack.h"
#include "velmora/engine/ComputerRace.h"

namespace {

void PrepareRace(int laps) { PrepareBenchRace("Ashcombe Park.trk", laps); }

// The player closes the final standings as soon as they open; any other dialog means the race went wrong, and
// waiting for it would hang the run.
class ClosingDialogs : public platform::QtDialogService {
public:
    int MsgBox(const QString& prompt, int, const QString& title) override
    {
        std::fprintf(stderr, "unexpected message box \"%s\": %s\n", qPrintable(title), qPrintable(prompt));
        std::exit(1);
    }
    int RunModal(QDialog& dialog) override
    {
        if (dialog.objectName() != "frmFinalStandings") {
            std::fprintf(stderr, "unexpected dialog %s\n", qPrintable(dialog.objectName()));
            std::exit(1);
        }
        return QDialog::Accepted;
    }
};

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
RaceOutcome g_headlessOutcome;

// The race with no window at all.
void BM_Race40Cars20LapsHeadless(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        PrepareRace(20);
        state.ResumeTiming();
        BeginRaceTurns();
        RaceTurnLoop();
        benchmark::DoNotOptimize(g_FinishedCars);
    }
    g_headlessOutcome = Outcome();
}
BENCHMARK(BM_Race40Cars20LapsHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same race shown in the race window: every step of every car drawn on the track picture, the window
// yielding to its events once per car.
void BM_Race40Cars20LapsInRaceWindow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        PrepareRace(20);
        state.ResumeTiming();
        frmTrack& track = platform::Form<frmTrack>();
        track.show();
        for (int16_t car = 1; car <= g_CarCount; ++car) {
            g_CurrentCar = car;
            g_MoveFromLane = g_CarLane[car];
            g_MoveFromSpace = g_CarSpace[car];
            DrawCurrentCar();
        }
        g_RoundDone = true;
        track.RaceControl();
        benchmark::DoNotOptimize(g_FinishedCars);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (platform::IsLoaded<frmTrack>())
            state.SkipWithError("the race did not reach the flag");
        else if (!g_headlessOutcome.order.empty() && !(Outcome() == g_headlessOutcome))
            state.SkipWithError("the race in the window ended otherwise than the race without one");
    }
}
BENCHMARK(BM_Race40Cars20LapsInRaceWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ClosingDialogs dialogs;
    platform::SetDialogService(&dialogs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
