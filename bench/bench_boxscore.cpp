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
#include "ReportRace.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/reports/BoxScoreWindow.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/reports/modReportFormat.h"
#include "velmora/engine/ComputerRace.h"

namespace {

void BM_BoxScore40Cars50Laps(benchmark::State& state)
{
    // The race runs only once per program, so every repetition of both benchmarks times the same
    // finished standings and never the race itself.
    RunFinishedReportRace();
    const QStringList highlights = BoxScoreHighlights();
    platform::RichTextBox box;
    // Each pass rebuilds the whole box score into the one reused box, and its result is kept from
    // being optimised away.
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildRaceBoxScore(highlights, {true, true}, box));
}
BENCHMARK(BM_BoxScore40Cars50Laps)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BoxScore40Cars50LapsShown(benchmark::State& state)
{
    RunFinishedReportRace();
    const QStringList highlights = BoxScoreHighlights();
    platform::RichTextBox box;
    platform::HtmlView view;
    view.resize(809, 393);
    for (auto _ : state) {
        BuildRaceBoxScore(highlights, {true, true}, box);
        // Each pass waits for the view to finish loading, so the time includes the page being laid
        // out, not only handed over.
        ShowReportPage(view);
        view.WaitLoaded();
    }
}
BENCHMARK(BM_BoxScore40Cars50LapsShown)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// ReportBenchMain sets the temporary folder that RunFinishedReportRace writes the race into;
// without it that folder pointer stays null.
int main(int argc, char** argv) { return ReportBenchMain(argc, argv); }
