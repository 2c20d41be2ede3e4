// Velmora's readers given hostile files of 100 MB: one line with no end where a car or track file is expected,
// and a race in progress, a stored race result and a team list padded with short lines (see HugeFiles.h).
// Run by hand: build/bench/bench_hugefiles.
#include "HugeFiles.h"

#include "platform/Random.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/ComputerRace.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/racefiles/modRaceFiles.h"
#include "velmora/reports/BoxScore.h"
#include "velmora/reports/RaceResultFile.h"

namespace {

using hugefiles::kProgram;
using hugefiles::Reported;
using hugefiles::Throws;

// A 40-car race of the program folder, part run, without highlights.
void PrepareRace()
{
    vdata::ResetGlobals();
    if (!LoadComputerRaceFiles(kProgram, kProgram + "Tracks/Vennstadt Ring.trk")) {
        std::fprintf(stderr, "cannot load the race files from %s\n", VT_PROGRAM_DIR);
        std::exit(1);
    }
    g_CarsFolder = kProgram + "Cars/";
    g_PitLaneOpen = true;
    g_StartAllotment = g_PitReplenishment = 4;
    platform::Randomize(11);
    PrepareComputerRace(40, 10);
}

// A sound race file up to where its highlight lines begin: what the writer writes for a race without
// highlights, cut before its "ResultTable" line.
QByteArray UpToHighlights(const QString& path, const std::function<bool(const QString&)>& save)
{
    PrepareRace();
    g_Highlights.clear();
    if (!save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    return bytes.left(bytes.indexOf("\"ResultTable\"\r\n"));
}

bool TeamFileRefused(const QString& path)
{
    QStringList teams;
    return !ReadTeamFile(path, teams);
}

const std::vector<hugefiles::Case> kCases = {
    {"CarFileOneLine", "crs", nullptr, "1",
     [](const QString& p) { return Reported([&] { return LoadCarFile(p); }); }},
    {"TrackFileOneLine", "trk", nullptr, "1",
     [](const QString& p) { return Reported([&] { return LoadTrackModel(p); }); }},
    // What the track chooser reads of the track it previews.
    {"TrackHeaderOneLine", "trk", nullptr, "1", [](const QString& p) { return Throws([&] { ReadTrackHeader(p); }); }},
    {"TeamFileOneLine", "tms", [](const QString&) { return QByteArray("\""); }, "x", TeamFileRefused},
    {"TeamFileShortLines", "tms", nullptr, "x\n", TeamFileRefused},
    {"RaceInProgressShortLines", "rip",
     [](const QString& scratch) { return UpToHighlights(scratch, SaveRaceInProgress); }, "\"x\"\r\n",
     [](const QString& p) { return Reported([&] { return LoadRaceInProgress(p, [] {}); }); }},
    {"RaceResultShortLines", "res",
     [](const QString& scratch) {
         return UpToHighlights(scratch, [](const QString& path) { return SaveRaceResultFile(path, {}); });
     },
     "\"x\"\r\n",
     [](const QString& p) {
         BoxScoreRace race;
         return Reported([&] { return LoadRaceResultFile(p, race); });
     }},
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return hugefiles::Main(argc, argv, kCases);
}
