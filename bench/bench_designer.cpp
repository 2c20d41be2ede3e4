// Designer benchmarks: inserting a piece into a 200-piece design and redrawing the surface in view,
// as the Insert button does it, and a straight put into the middle of the same design, which lays the
// whole track out again. Run by hand: build/bench/bench_designer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

#include "platform/Forms.h"
#include "platform/GifWriter.h"
#include "tresca/designer/DesignSurface.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/designer/frmMain.h"
#include "tresca/plotter/modPiecePlot.h"

using namespace tresca;

namespace {

constexpr int kDesignPieces = 200;

// Two-row pieces 20 pixels long, so 200 of them fit the track's 600 spaces and the largest area.
void WritePiece(const QString& folder, const QString& name, int type)
{
    PiecePlot plot(kPlotPieceRows);
    plot.m_EntryAngle = plot.m_ExitAngle = 1;
    plot.m_PieceType = type;
    plot.m_EntryLanes = plot.m_ExitLanes = plot.m_PlotMaxLanes = 2;
    plot.m_EntryCenterY = plot.m_ExitCenterY = 20;
    plot.m_ExitCenterX = 20;
    plot.m_PlotMaxRows = 2;
    plot.m_PlotSpeedRows = 2;
    for (int lane = 1; lane <= 2; ++lane)
        for (int row = 1; row <= 2; ++row)
            plot.Space(lane, row) = PlotSpace{5.0 + 10 * (row - 1), 10.0 + 20 * (lane - 1), 0, 999, false,
                                              static_cast<double>(lane), 6};
    WritePieceFile(folder + name + ".tpi", plot);
    QImage picture(20, 40, QImage::Format_RGB32);
    picture.fill(QColor(74, 77, 82));
    platform::WriteGif(picture, folder + name + ".gif");
}

struct Designer {
    QTemporaryDir dir;
    frmMain* w = nullptr;

    Designer()
    {
        ResetTrescaGlobals();
        g_AppFolder = dir.path() + "/";
        const QString pieces = g_AppFolder + "Track Pieces/";
        QDir().mkpath(pieces);
        WritePiece(pieces, "SF_B", kTypeStartFinish);
        WritePiece(pieces, "S_2_1_R", kTypeStraight);
        w = &platform::Form<frmMain>();
        w->setGeometry(0, 0, 1366, 768);
        w->show();
        w->optTrackArea_Click(3);
        TrackDesign& d = w->Design();
        d.InsertPieceFile(pieces + "SF_B.tpi");
        for (int i = 1; i < kDesignPieces; ++i)
            d.InsertPieceFile(pieces + "S_2_1_R.tpi");
        w->cmdInsert_Click();  // lays out the window for the design; the straight stays chosen
        w->cmdDeleteLast_Click();
        w->SSTab1->setCurrentIndex(0);
        QApplication::processEvents();
    }
    ~Designer() { platform::Unload<frmMain>(); }
};

void BM_InsertIntoDesignAndRedraw(benchmark::State& state)
{
    Designer designer;
    frmMain& w = *designer.w;
    for (auto _ : state) {
        w.cmdInsert_Click();
        w.Picture4->repaint();
        state.PauseTiming();
        w.cmdDeleteLast_Click();
        state.ResumeTiming();
    }
    state.counters["pieces"] = w.Design().m_PieceCount;
}
BENCHMARK(BM_InsertIntoDesignAndRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StretchInsertMidDesignAndRedraw(benchmark::State& state)
{
    Designer designer;
    frmMain& w = *designer.w;
    for (auto _ : state) {
        w.Design().SelectPiece(kDesignPieces / 2);
        w.StretchInsert("S_", "_R.tpi");
        w.Picture4->repaint();
        state.PauseTiming();
        w.Design().SelectPiece(kDesignPieces / 2);
        w.mnuStretchDelete_Click();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StretchInsertMidDesignAndRedraw)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
