// The track chooser, shown offscreen, given a track whose four header texts are as long as the track builder
// writes them, as one unbroken word (the hardest to wrap) or as words, and one whose name is a character longer.
// Each iteration is one click on the file, up to the description laid out and painted or the refusal reported;
// "refused" is the share of clicks that were refused. The race setup's preview of the same longest track is
// timed too. Run by hand: build/bench/bench_trackchooser.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <cstdio>
#include <cstdlib>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/RichTextBox.h"
#include "velmora/common/Theme.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/raceview/frmTrackLoad.h"
#include "velmora/setup/SetupControls.h"

namespace {

const QString kShippedTrack = QString(VT_PROGRAM_DIR) + "/Tracks/Vennstadt Ring";

// Message boxes are answered at once and counted: the chooser reports a refused file through one.
class CountingDialogs : public platform::QtDialogService {
public:
    int shown = 0;
    int MsgBox(const QString&, int, const QString&) override
    {
        ++shown;
        return platform::vbOK;
    }
};
CountingDialogs g_dialogs;

QString OneWord(qsizetype length) { return QString(length, 'x'); }

QString Words(qsizetype length) { return QString("Vennstadt ").repeated(length / 10 + 1).left(length); }

// A folder holding the shipped track alone, with these four texts on its first line, and its picture.
void WriteTrack(const QTemporaryDir& dir, const QStringList& texts)
{
    QFile shipped(kShippedTrack + ".trk");
    if (!shipped.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s.trk\n", qPrintable(kShippedTrack));
        std::exit(1);
    }
    QByteArray rest = shipped.readAll();
    rest.remove(0, rest.indexOf("\r\n"));
    QFile track(dir.filePath("Long.trk"));
    if (!track.open(QIODevice::WriteOnly) ||
        track.write("3,\"" + texts.join("\",\"").toUtf8() + "\"" + rest) < 0 ||
        !QFile::copy(kShippedTrack + ".gif", dir.filePath("Long.gif"))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(track.fileName()));
        std::exit(1);
    }
}

void BM_ChooserPreview(benchmark::State& state, QString (*text)(qsizetype), qsizetype nameLength)
{
    QTemporaryDir dir;
    const qsizetype longest = kLongestTrackText;
    WriteTrack(dir, {text(nameLength), text(longest), text(longest), text(longest)});
    vdata::ResetGlobals();
    g_TracksFolder = dir.path() + "/";
    frmTrackLoad& chooser = platform::Form<frmTrackLoad>();
    chooser.show();
    QApplication::processEvents();
    g_dialogs.shown = 0;  // the first preview, as the chooser opened, is not timed
    for (auto _ : state) {
        chooser.File1->setCurrentRow(0);
        chooser.File1_Click();
        benchmark::DoNotOptimize(chooser.rtbTrackInfo->document()->documentLayout()->documentSize());
        chooser.rtbTrackInfo->viewport()->repaint();
    }
    state.counters["refused"] = static_cast<double>(g_dialogs.shown) / static_cast<double>(state.iterations());
    platform::Unload<frmTrackLoad>();
    QApplication::processEvents();
}

void BM_RaceSetupPreview(benchmark::State& state)
{
    TrackHeader header;
    header.miles = 3;
    header.name = header.city = header.country = OneWord(kLongestTrackText);
    header.shortName = "xxxxxx";
    platform::RichTextBox box;
    box.resize(300, 120);
    box.show();
    QApplication::processEvents();
    for (auto _ : state) {
        ShowTrackPreview(&box, header);
        benchmark::DoNotOptimize(box.document()->documentLayout()->documentSize());
        box.viewport()->repaint();
    }
}

// Five rounds of as many clicks as fit in the default time; the median round is the figure to read.
void Timed(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    theme::Apply();
    platform::SetDialogService(&g_dialogs);
    Timed(benchmark::RegisterBenchmark("BM_ChooserPreview/Longest/OneWord", BM_ChooserPreview, OneWord,
                                       kLongestTrackText));
    Timed(benchmark::RegisterBenchmark("BM_ChooserPreview/Longest/Words", BM_ChooserPreview, Words,
                                       kLongestTrackText));
    Timed(benchmark::RegisterBenchmark("BM_ChooserPreview/OneOver/OneWord", BM_ChooserPreview, OneWord,
                                       kLongestTrackText + 1));
    Timed(benchmark::RegisterBenchmark("BM_RaceSetupPreview/Longest/OneWord", BM_RaceSetupPreview));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
