// The longest a real player's move waits in an online race, with and without peers that are no players beside it.
// The race is the online tests' own (tests/velmora/online/test_floodedrace.cpp), played by whole programs over
// 127.0.0.1: the host's person at car 1 and a joined player in a second copy at car 2 over two laps, a third copy
// watching, every speed and move left to Auto Pilot; "with_peers" adds a peer that floods the host with drawn lines
// of a kilobyte, sixteen to a write, reading all it is sent back, and one that reads nothing. The time of an
// iteration is the longest the host waited for the joined player's speed or move (longest_wait_ms), from the moment
// the race asked for it to the moment the answer was taken in; turns counts those waits, race_s the whole race.
// Run by hand: build/bench/bench_floodedrace (it runs build/tests/test_velmora_online, or the copy of it that
// VT_ONLINE_TESTS names).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

namespace {

void BM_Race(benchmark::State& state, bool withPeers)
{
    double turns = 0, raceSeconds = 0;
    for (auto _ : state) {
        QProcess race;
        race.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        race.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        race.start(qEnvironmentVariable("VT_ONLINE_TESTS", VT_ONLINE_TESTS), {QString("--gtest_filter=Peers/FloodedRaceWith.RunsToTheFlag/%1").arg(withPeers)});
        race.waitForFinished(-1);
        const QString out = QString::fromLocal8Bit(race.readAll());
        const auto found = QRegularExpression("LONGEST (\\d+) ms of (\\d+) turns").match(out);
        if (race.exitCode() != 0 || !found.hasMatch()) {
            state.SkipWithError(("the race did not run to the flag:\n" + out.right(2000)).toStdString().c_str());
            return;
        }
        state.SetIterationTime(found.captured(1).toDouble() / 1000.0);
        turns = found.captured(2).toDouble();
        raceSeconds = double(clock.elapsed()) / 1000.0;
    }
    state.counters["turns"] = turns;
    state.counters["race_s"] = raceSeconds;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const bool withPeers : {false, true})
        benchmark::RegisterBenchmark(withPeers ? "BM_LongestWait/with_peers" : "BM_LongestWait/alone", BM_Race,
                                     withPeers)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
