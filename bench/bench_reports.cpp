// Report benchmarks: the track window's race-information page (built and shown) and the race snapshot of a
// 40-car race (picture, page and save), on a shipped track. Run by hand: build/bench/bench_reports.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "platform/HtmlView.h"
#include "platform/Random.h"
#include "ReportRace.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/reports/RaceInfoPage.h"
#include "velmora/reports/RaceSnapshot.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/reports/modReportFormat.h"
#include "velmora/engine/ComputerRace.h"

namespace {

// A 40-car race ten cycles in, with its report folder in a temporary program folder.
void PrepareRace()
{
    StartReportRace(g_ReportBenchFolder->path() + "/", 25, 10);
}

QStringList Highlights()
{
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines << QString("Car %1 spins in turn %2 & loses 20 MPH").arg(i % 40 + 1).arg(i % 7 + 1);
    return lines;
}

void BM_RaceInfoPageBuildAndShow(benchmark::State& state)
{
    PrepareRace();
    platform::HtmlView view;
    view.resize(760, 600);
    for (auto _ : state) {
        ShowRaceInfoPage(view);
        view.WaitLoaded();
    }
}
BENCHMARK(BM_RaceInfoPageBuildAndShow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RaceSnapshot40Cars(benchmark::State& state)
{
    PrepareRace();
    const QStringList highlights = Highlights();
    const QString page = g_AppFolder + "Reports/Snapshot.html";
    for (auto _ : state) {
        // Each save is a first one: the picture of an earlier save would be a file to ask the player about.
        state.PauseTiming();
        QFile::remove(SnapshotPicturePath(page));
        state.ResumeTiming();
        benchmark::DoNotOptimize(SaveRaceSnapshot(page, highlights));
    }
}
BENCHMARK(BM_RaceSnapshot40Cars)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The saved snapshot page shown in a report view, as a player opening it in the game would.
void BM_RaceSnapshot40CarsShown(benchmark::State& state)
{
    PrepareRace();
    const QStringList highlights = Highlights();
    const QString page = g_AppFolder + "Reports/Snapshot.html";
    platform::HtmlView view;
    view.resize(1100, 700);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(SnapshotPicturePath(page));
        state.ResumeTiming();
        SaveRaceSnapshot(page, highlights);
        view.Navigate(page);
        view.WaitLoaded();
    }
}
BENCHMARK(BM_RaceSnapshot40CarsShown)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return ReportBenchMain(argc, argv); }
