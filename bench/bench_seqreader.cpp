// Reading a large one-line file item by item: a team file of many names written without line breaks
// must read in time proportional to its length.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/SeqFile.h"

namespace {

// About `bytes` of quoted names separated by commas, all on one line.
QByteArray OneLineFile(qsizetype bytes)
{
    QByteArray text;
    text.reserve(bytes + 32);
    for (int i = 0; text.size() < bytes; ++i)
        text += "\"Team " + QByteArray::number(i) + "\",";
    text += "\"Last\"";
    return text;
}

void BM_ReadOneLineFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.tms");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(OneLineFile(state.range(0)));
    }
    int items = 0;
    for (auto _ : state) {
        platform::SeqReader in(path, 2 * state.range(0));
        items = 0;
        while (!in.Eof()) {
            benchmark::DoNotOptimize(in.ReadString());
            ++items;
        }
    }
    state.counters["items"] = items;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ReadOneLineFile)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
