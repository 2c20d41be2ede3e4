// Loading a car file of 40 cars whose pictures are named by another installation's paths
// ("C:\Program Files\Velmora\Cars\Open Wheel\Gifs\Car7"), in a cars folder whose picture folder holds 20,000 files:
// once as a player's folder stands, unchanged for a while, and once with the picture folder changed a moment before
// each load. "listings" counts the folders listed per load. Run by hand: build/bench/bench_carpictures.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/Paths.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/data/Globals.h"

namespace {

constexpr int kPictureFiles = 20000;

// The cars folder, its picture folder full, and the car file; empty when the folder cannot be made.
QString PrepareCarFile(const QTemporaryDir& dir)
{
    const QString cars = dir.path() + "/Cars/";
    const QString gifs = cars + "Open Wheel/Gifs/";
    if (!QDir().mkpath(gifs))
        return {};
    for (int i = 0; i < kPictureFiles; ++i) {
        QFile f(gifs + QString("Picture %1_%2.gif").arg(i / 24).arg(i % 24, 2, 10, QChar('0')));
        if (!f.open(QIODevice::WriteOnly))
            return {};
    }
    vdata::ResetGlobals();
    g_CarsFolder = cars;
    if (!LoadCarFile(QString(VT_PROGRAM_DIR) + "/Default.crs") || g_CarFileCount < 1)
        return {};
    const int shipped = g_CarFileCount;
    for (int car = 1; car <= kMaxCarFileCars; ++car) {
        CarRecord::FromCar((car - 1) % shipped + 1).ToCar(car);
        g_CarGraphic[car] = QString("C:\\Program Files\\Velmora\\Cars\\Open Wheel\\Gifs\\Picture %1").arg(car);
    }
    g_CarFileCount = kMaxCarFileCars;
    const QString file = dir.path() + "/Forty.crs";
    return SaveCarFile(file) ? file : QString();
}

void SetFolderTime(const QString& folder, std::filesystem::file_time_type when)
{
    std::filesystem::last_write_time(QFile::encodeName(folder).toStdString(), when);
}

void LoadForty(benchmark::State& state, bool changedJustBefore)
{
    QTemporaryDir dir;
    const QString file = PrepareCarFile(dir);
    if (file.isEmpty()) {
        state.SkipWithError("cannot make the cars folder");
        return;
    }
    // A player's folders have not changed for a while.
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const QString& folder : {dir.path(), g_CarsFolder, g_CarsFolder + "Open Wheel", g_CarsFolder + "Open Wheel/Gifs"})
        SetFolderTime(folder, anHourAgo);
    const qint64 listingsBefore = platform::FolderListingsMade();
    for (auto _ : state) {
        if (changedJustBefore) {
            state.PauseTiming();
            SetFolderTime(g_CarsFolder + "Open Wheel/Gifs", std::filesystem::file_time_type::clock::now());
            state.ResumeTiming();
        }
        if (!LoadCarFile(file) || !g_CarGraphic[40].endsWith("/Picture 40")) {
            state.SkipWithError("the car file did not load as written");
            return;
        }
    }
    state.counters["listings"] = benchmark::Counter(double(platform::FolderListingsMade() - listingsBefore),
                                                    benchmark::Counter::kAvgIterations);
}

void BM_LoadFortyForeignPicturesSettledFolder(benchmark::State& state) { LoadForty(state, false); }
BENCHMARK(BM_LoadFortyForeignPicturesSettledFolder)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_LoadFortyForeignPicturesFolderJustChanged(benchmark::State& state) { LoadForty(state, true); }
BENCHMARK(BM_LoadFortyForeignPicturesFolderJustChanged)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
