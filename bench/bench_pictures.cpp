// The programs' picture reader against Qt's own loader on the same files, alternating in one process: the shipped
// tracks' pictures as the race window and the track chooser read them, and the largest track picture the track
// builder writes (its largest area as a 24-bit bitmap, 52.5 MB), and beside them the way the reader replaced (the
// whole file read into memory, then decoded from there). For each, the time of a read and the most memory it added
// at its peak over what the process held before it, the picture it returns included.
// Run by hand: build/bench/bench_pictures.
#include <QGuiApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>

#include "ProcessMemory.h"
#include "platform/Picture.h"
#include "platform/SeqFile.h"
#include "tresca/designer/TrackDesign.h"

namespace {

const QString kTracks = QString(VT_PROGRAM_DIR) + "/Tracks/";

void ResetPeak()
{
    // Writing 5 sets the process's peak resident memory back to what it holds now.
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Measured {
    double ms = 0;
    double peakMB = 0;
};

Measured Measure(const std::function<QImage()>& read)
{
    ResetPeak();
    const double before = StatusMB("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    QImage picture = read();
    const auto end = std::chrono::steady_clock::now();
    const double peak = StatusMB("VmHWM:");
    if (picture.isNull()) {
        std::fprintf(stderr, "a picture was not read\n");
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), peak - before};
}

const QString& LargestTrackPicture()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("Largest.bmp");
        tresca::TrackDesign design;
        design.SetTrackArea(static_cast<int>(tresca::kTrackAreas.size()) - 1);
        if (!platform::SaveBitmap(design.RenderTrackPicture(), file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            std::exit(1);
        }
        return file;
    }();
    return path;
}

// Each iteration reads the file once with Qt's loader and once with ours, in turns, so that both meet the same
// machine; the counters are the means of an iteration, and the repetitions give their medians.
void ReadAgainstQt(benchmark::State& state, const QString& path)
{
    Measured qt, ours, copied;
    double header = 0;
    const auto add = [](Measured& sum, const Measured& one) {
        sum.ms += one.ms;
        sum.peakMB = std::max(sum.peakMB, one.peakMB);
    };
    for (auto _ : state) {
        add(qt, Measure([&] { return QImage(path); }));
        add(ours, Measure([&] { return platform::ReadPicture(path); }));
        // The way it replaced: the whole file read into memory, then decoded from there.
        add(copied, Measure([&] {
            QImage picture;
            picture.loadFromData(platform::ReadWholeFile(path, platform::kMaxPictureFileBytes));
            return picture;
        }));
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(platform::IsPicture(path));
        header += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    const double n = double(state.iterations());
    state.counters["qt_ms"] = qt.ms / n;
    state.counters["ours_ms"] = ours.ms / n;
    state.counters["ratio"] = ours.ms / qt.ms;
    state.counters["qt_peak_MB"] = qt.peakMB;
    state.counters["ours_peak_MB"] = ours.peakMB;
    state.counters["extra_peak_MB"] = ours.peakMB - qt.peakMB;
    state.counters["copied_ms"] = copied.ms / n;
    state.counters["copied_ratio"] = copied.ms / qt.ms;
    state.counters["copied_peak_MB"] = copied.peakMB;
    state.counters["is_picture_us"] = header / n;
    state.counters["file_MB"] = double(QFile(path).size()) / 1e6;
}

// The race window and the track chooser read a track's GIF picture, and its bitmap where the GIF is missing.
void BM_AshcombeParkGif(benchmark::State& state) { ReadAgainstQt(state, kTracks + "Ashcombe Park.gif"); }
void BM_AshcombeParkBmp(benchmark::State& state) { ReadAgainstQt(state, kTracks + "Ashcombe Park.bmp"); }
void BM_VennstadtRingGif(benchmark::State& state) { ReadAgainstQt(state, kTracks + "Vennstadt Ring.gif"); }
void BM_VennstadtRingBmp(benchmark::State& state) { ReadAgainstQt(state, kTracks + "Vennstadt Ring.bmp"); }
void BM_CorranHillGif(benchmark::State& state) { ReadAgainstQt(state, kTracks + "Corran Hill.gif"); }
void BM_CorranHillBmp(benchmark::State& state) { ReadAgainstQt(state, kTracks + "Corran Hill.bmp"); }
void BM_LargestTrackPicture(benchmark::State& state) { ReadAgainstQt(state, LargestTrackPicture()); }

// Every shipped track's pictures are read alike, so that their rows compare.
void TrackPictureRuns(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(15)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_AshcombeParkGif)->Apply(TrackPictureRuns);
BENCHMARK(BM_AshcombeParkBmp)->Apply(TrackPictureRuns);
BENCHMARK(BM_VennstadtRingGif)->Apply(TrackPictureRuns);
BENCHMARK(BM_VennstadtRingBmp)->Apply(TrackPictureRuns);
BENCHMARK(BM_CorranHillGif)->Apply(TrackPictureRuns);
BENCHMARK(BM_CorranHillBmp)->Apply(TrackPictureRuns);
BENCHMARK(BM_LargestTrackPicture)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    // Every large block is its own mapping, given back when freed: else a freed block is used again and the peak of a
    // later read would not show what it took.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024);
    // The track builder draws the largest picture's information panel with fonts, which need a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
