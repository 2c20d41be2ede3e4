// Opening the final standings of a finished 40-car, 50-lap race, from the click to the page painted in the
// window's page view: the first opening of the run (the page view's engine starts then) and every later one.
// Beside them, what a window holding an unused page view costs against a bare Qt window, so a start-up that
// shows no report is seen to pay nothing for it. Run by hand: build/bench/bench_finalstandings.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>
#include <cstdio>

#include "ReportRace.h"
#include "platform/HtmlView.h"
#include "velmora/reports/BoxScoreWindow.h"

namespace {

// Waits until the view shows more than one colour: the page has been painted.
bool WaitPainted(platform::HtmlView& view)
{
    if (!view.WaitLoaded())
        return false;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        const QImage shot = view.grab().toImage();
        const QRgb first = shot.pixel(0, 0);
        for (int y = 0; y < shot.height(); y += 5)
            for (int x = 0; x < shot.width(); x += 5)
                if (shot.pixel(x, y) != first)
                    return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return false;
}

// The window as the end of the race opens it, shown, until its page is painted; closed again untimed.
void OpenFinalStandings(benchmark::State& state)
{
    RunFinishedReportRace();
    const QStringList highlights = BoxScoreHighlights();
    for (auto _ : state) {
        auto* window = new frmBoxScore(frmBoxScore::Kind::FinalStandings,
                                       [&highlights](const BoxScoreOptions& o, platform::RichTextBox& b) {
                                           return BuildRaceBoxScore(highlights, o, b);
                                       });
        window->show();
        if (!WaitPainted(*window->WebBrowser1))
            state.SkipWithError("the page was not painted");
        state.PauseTiming();
        delete window;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Registered first, so it runs first: the opening that starts the page view's engine.
void BM_FinalStandingsFirstOpening(benchmark::State& state) { OpenFinalStandings(state); }
BENCHMARK(BM_FinalStandingsFirstOpening)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FinalStandingsLaterOpenings(benchmark::State& state) { OpenFinalStandings(state); }
BENCHMARK(BM_FinalStandingsLaterOpenings)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// A main window shown and gone, bare or holding a page view that shows nothing.
void ShowWindow(benchmark::State& state, bool withPageView)
{
    for (auto _ : state) {
        QMainWindow window;
        if (withPageView)
            window.setCentralWidget(new platform::HtmlView);
        window.resize(800, 600);
        window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
    }
}

void BM_StartupBareWindow(benchmark::State& state) { ShowWindow(state, false); }
BENCHMARK(BM_StartupBareWindow)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StartupWindowWithUnusedPageView(benchmark::State& state) { ShowWindow(state, true); }
BENCHMARK(BM_StartupWindowWithUnusedPageView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return ReportBenchMain(argc, argv); }
