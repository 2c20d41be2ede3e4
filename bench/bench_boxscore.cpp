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

QTemporaryDir* g_Folder = nullptr;

void RunRace()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    StartReportRace(g_Folder->path() + "/", 50, -1);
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
