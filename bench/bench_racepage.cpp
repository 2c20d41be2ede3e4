// What a computer race costs the process in CPU when the race window sits in a main window on a real display,
// before and after its "Settings" page was shown: a 40-car race at no movement delay (the whole race) and at the
// default delay (the first seconds of it). The page view's engine draws through OpenGL, which on a machine
// without a GPU is done in software; only a display shows that cost, so this benchmark needs one:
//     xvfb-run -a -s "-screen 0 1366x768x24" build/bench/bench_racepage
// On the offscreen platform it skips. The races without the page run first: a page shown once may go on costing
// for the rest of the process. Counters give medians: cpu_s the process CPU time of the measured part, wall_s its
// length, cores the two's ratio (CPU seconds per wall second).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <vector>

#include "BenchRace.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/HtmlView.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/frmTrack.h"

namespace {

constexpr int kLaps = 20;
// The default movement delay of the shipped settings, and how long a race at that pace is measured.
constexpr int kDefaultDelayMs = 100;
constexpr int kDelayedSeconds = 6;

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void Pause(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The main window as the game has it during a race: screen-sized, the race window a child in its area.
QMainWindow& MainWindow()
{
    static QMainWindow* main = [] {
        auto* w = new QMainWindow;
        w->setCentralWidget(new QMdiArea);
        // Set outright: under Xvfb no window manager maximises it.
        w->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        w->show();
        Pause(300);
        return w;
    }();
    return *main;
}

frmTrack& ShowRaceWindow()
{
    frmTrack& track = platform::Form<frmTrack>();
    auto* area = static_cast<QMdiArea*>(MainWindow().centralWidget());
    QMdiSubWindow* sub = area->addSubWindow(&track, Qt::SubWindow | Qt::WindowTitleHint);
    sub->setGeometry(QRect(QPoint(0, 0), area->viewport()->size()));
    sub->show();
    track.show();
    DrawCarsOnTheGrid();
    Pause(300);
    return track;
}

// The player looks at the race's settings, then goes back to the standings to watch the race.
bool ShowSettingsPage(frmTrack& track)
{
    QTabWidget* tabs = track.SSTab2;
    int settings = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == "Settings")
            settings = i;
    if (settings < 0)
        return false;
    tabs->setCurrentIndex(settings);
    if (!track.DashWebBrowser1->WaitLoaded(30000))
        return false;
    Pause(1000);
    tabs->setCurrentIndex(0);
    Pause(300);
    return true;
}

struct Measure {
    double cpu = 0, wall = 0;
};

// One race from its start to the flag; at a movement delay only its first seconds are measured, after which
// the delay goes to 0 so that the race ends soon.
bool RunRace(bool showPage, int delayMs, Measure& m)
{
    PrepareBenchRace("Ashcombe Park.trk", kLaps);
    frmTrack& track = ShowRaceWindow();
    if (showPage && !ShowSettingsPage(track))
        return false;
    g_CarMoveDelay = static_cast<int16_t>(delayMs);
    const double cpuStart = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    bool measured = false;
    QTimer stop;
    if (delayMs > 0) {
        stop.setSingleShot(true);
        QObject::connect(&stop, &QTimer::timeout, [&] {
            m = {ProcessCpuSeconds() - cpuStart, static_cast<double>(wall.nsecsElapsed()) / 1e9};
            measured = true;
            g_CarMoveDelay = 0;
        });
        stop.start(kDelayedSeconds * 1000);
    }
    g_RoundDone = true;
    track.RaceControl();
    if (!measured)
        m = {ProcessCpuSeconds() - cpuStart, static_cast<double>(wall.nsecsElapsed()) / 1e9};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !platform::IsLoaded<frmTrack>() && (delayMs == 0 || measured);
}

void BM_RaceCpu(benchmark::State& state, bool showPage, int delayMs)
{
    std::vector<double> cpu, wall, cores;
    for (auto _ : state) {
        Measure m;
        if (!RunRace(showPage, delayMs, m)) {
            state.SkipWithError("the race did not run to its end, or the page was not shown");
            break;
        }
        state.SetIterationTime(m.cpu);
        cpu.push_back(m.cpu);
        wall.push_back(m.wall);
        cores.push_back(m.cpu / m.wall);
    }
    state.counters["cpu_s"] = Median(cpu);
    state.counters["wall_s"] = Median(wall);
    state.counters["cores"] = Median(cores);
}

}  // namespace

int main(int argc, char** argv)
{
    // Without a display the application could not even start: that is a skip too, not a failure.
    const QByteArray platformName = qgetenv("QT_QPA_PLATFORM");
    const bool noDisplay = platformName.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (noDisplay || platformName.startsWith("offscreen") || platformName.startsWith("minimal")) {
        std::printf("bench_racepage: skipped (%s): it measures drawing on a display; run it under xvfb-run.\n",
                    noDisplay ? "no display" : ("the " + platformName + " platform").constData());
        return 0;
    }
    platform::PrepareHtmlViews();
    QApplication app(argc, argv);
    ClosingDialogs dialogs;
    platform::SetDialogService(&dialogs);
    struct Case {
        const char* name;
        bool page;
        int delay;
    };
    // The races without the page come first: after it, every race would pay whatever the page left behind.
    for (const Case& c : {Case{"BM_Race40CarsCpu/NoDelay", false, 0},
                          Case{"BM_Race40CarsCpu/DefaultDelay", false, kDefaultDelayMs},
                          Case{"BM_Race40CarsCpu/NoDelay/AfterSettingsPage", true, 0},
                          Case{"BM_Race40CarsCpu/DefaultDelay/AfterSettingsPage", true, kDefaultDelayMs}}) {
        benchmark::RegisterBenchmark(c.name, BM_RaceCpu, c.page, c.delay)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
