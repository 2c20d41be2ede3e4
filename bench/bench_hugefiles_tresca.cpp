// Tresca's readers given hostile files of 100 MB: one line with no end where a track design or a piece's plotting
// file is expected (see HugeFiles.h). Run by hand: build/bench/bench_hugefiles_tresca.
#include "HugeFiles.h"

#include <QGuiApplication>

#include "tresca/designer/TrackDesign.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/plotter/modPiecePlot.h"
#include "tresca/trackfiles/modTrackDesignFile.h"

namespace {

const std::vector<hugefiles::Case> kCases = {
    {"DesignFileOneLine", "tdf", nullptr, "1",
     [](const QString& p) {
         tresca::TrackDesign design;
         return hugefiles::Reported([&] { return tresca::LoadDesignFile(design, p); });
     }},
    {"PieceFileOneLine", "tpi", nullptr, "1",
     [](const QString& p) {
         tresca::PiecePlot plot(tresca::kPlotTrackRows);
         return hugefiles::Throws([&] { tresca::LoadPieceFile(p, plot); });
     }},
};

}  // namespace

int main(int argc, char** argv)
{
    // A design holds pictures and fonts: it needs the GUI side of Qt, if no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tresca::g_AppFolder = hugefiles::kProgram;
    return hugefiles::Main(argc, argv, kCases);
}
