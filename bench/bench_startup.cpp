// Start-up of Velmora and Tresca as whole processes, from the start of the process to its first painted main
// window, each paired with a bare Qt main window started the same way (the order alternating), and
// the memory each holds once started. What the dynamic linker does before main is in it, which no benchmark
// inside a running program can see. Counters, medians over the iterations: ms, the program's time; x_bare, its
// time over its paired bare window's; bare_ms; rss_MB, bare_rss_MB and rss_x_bare, the resident memory 0.3 s
// after the first paint; x_small_bare, small_bare_ms and rss_x_small_bare, the same against a bare window left at
// its own small size (under a window manager it would be maximised; on a bare X server nothing maximises it);
// webengine_libs, how many of the browser engine's libraries the started program maps (none is wanted). Run by hand on a virtual screen:
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bench/bench_startup
// (with no DISPLAY the programs run on the offscreen platform).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "ProcessMemory.h"

namespace {

struct Started {
    double seconds = 0;
    double rssMB = 0;
    int webEngineLibs = 0;
};

// A copy of the build's program folder with the agreement already accepted, so the main window is what
// Velmora paints first.
QString PreparedProgramFolder()
{
    static QTemporaryDir folder;
    static bool ready = false;
    if (ready)
        return folder.path();
    std::filesystem::copy(VT_PROGRAM_DIR, folder.path().toStdString(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    QFile ini(folder.filePath("VLM.ini"));
    if (!ini.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = ini.readAll().split('\n');
    ini.close();
    // The agreement's flag is the second item after the leader-highlight heading.
    for (int i = 0; i + 2 < lines.size(); ++i)
        if (lines[i].contains("-- Highlight Leader in Blue --")) {
            lines[i + 2] = "#TRUE#\r";
            ready = ini.open(QIODevice::WriteOnly) && ini.write(lines.join('\n')) > 0;
            break;
        }
    return ready ? folder.path() : QString();
}

int WebEngineLibraries(qint64 pid)
{
    QFile maps(QString("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QSet<QByteArray> libs;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf("/libQt6WebEngine");
        if (at >= 0)
            libs.insert(line.mid(at));
    }
    return static_cast<int>(libs.size());
}

// Starts the program, waits for the line its first paint writes (see FirstPaintProbe.cpp), looks at its memory
// once the start has settled and ends it.
std::optional<Started> StartOnce(const QString& program, QString& log, const QStringList& arguments = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_PLUGIN_PATH", VT_BENCH_DIR "/plugins");
    env.insert("QT_QPA_GENERIC_PLUGINS", "vtfirstpaint");
    env.insert("VELMORA_HOME", PreparedProgramFolder());
    env.insert("TRESCA_HOME", PreparedProgramFolder());
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", env.contains("DISPLAY") ? "xcb" : "offscreen");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    bool painted = false;
    while (!painted && timer.elapsed() < 30000) {
        if (!process.canReadLine() && !process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
            break;
        while (!painted && process.canReadLine()) {
            const QByteArray line = process.readLine();
            painted = line.startsWith("vt-first-paint");
            if (!painted)
                log += QString::fromLocal8Bit(line);
        }
    }
    Started started;
    started.seconds = timer.nsecsElapsed() / 1e9;
    if (painted) {
        QThread::msleep(300);
        started.rssMB = StatusMB("VmRSS:", process.processId());
        started.webEngineLibs = WebEngineLibraries(process.processId());
    }
    process.kill();
    process.waitForFinished();
    if (!painted)
        return std::nullopt;
    return started;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void Fail(benchmark::State& state, const QString& log)
{
    static std::string message;
    message = ("no first paint: " + log.right(600)).toStdString();
    state.SkipWithError(message.c_str());
}

// Each iteration starts the program, the bare window at the screen's size (as the programs size theirs) and the
// bare window at its own size, in turns of which goes first; the time reported is the program's, the counters
// are medians over the iterations.
void StartToFirstPaint(benchmark::State& state, const char* name)
{
    const QString bare = VT_BENCH_DIR "/bare_window";
    const QString program = PreparedProgramFolder() + "/" + name;
    if (PreparedProgramFolder().isEmpty()) {
        state.SkipWithError("no program folder to start from");
        return;
    }
    QString log;
    const QStringList ownSize{"--own-size"};
    // Once each untimed, so the first timed start does not read its files from the disk.
    if (!StartOnce(bare, log) || !StartOnce(bare, log, ownSize) || !StartOnce(program, log)) {
        Fail(state, log);
        return;
    }
    std::vector<double> ms, ratio, rss, bareMs, bareRss, rssRatio, libs, smallMs, smallRatio, smallRssRatio;
    int turn = 0;
    for (auto _ : state) {
        std::optional<Started> a, b, c;
        for (int i = 0; i < 3; ++i) {
            switch ((turn + i) % 3) {
            case 0: a = StartOnce(program, log); break;
            case 1: b = StartOnce(bare, log); break;
            default: c = StartOnce(bare, log, ownSize); break;
            }
        }
        ++turn;
        if (!a || !b || !c) {
            Fail(state, log);
            return;
        }
        state.SetIterationTime(a->seconds);
        ms.push_back(a->seconds * 1000);
        ratio.push_back(a->seconds / b->seconds);
        bareMs.push_back(b->seconds * 1000);
        rss.push_back(a->rssMB);
        bareRss.push_back(b->rssMB);
        rssRatio.push_back(a->rssMB / b->rssMB);
        libs.push_back(a->webEngineLibs);
        smallMs.push_back(c->seconds * 1000);
        smallRatio.push_back(a->seconds / c->seconds);
        smallRssRatio.push_back(a->rssMB / c->rssMB);
    }
    state.counters["ms"] = Median(ms);
    state.counters["x_bare"] = Median(ratio);
    state.counters["bare_ms"] = Median(bareMs);
    state.counters["rss_MB"] = Median(rss);
    state.counters["bare_rss_MB"] = Median(bareRss);
    state.counters["rss_x_bare"] = Median(rssRatio);
    state.counters["x_small_bare"] = Median(smallRatio);
    state.counters["small_bare_ms"] = Median(smallMs);
    state.counters["rss_x_small_bare"] = Median(smallRssRatio);
    state.counters["webengine_libs"] = *std::max_element(libs.begin(), libs.end());
}

BENCHMARK_CAPTURE(StartToFirstPaint, Velmora, "velmora")->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartToFirstPaint, Tresca, "tresca")->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
