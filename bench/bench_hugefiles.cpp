// Velmora's readers given hostile files of 100 MB: one line with no end where a car or track file is expected;
// a race in progress, a stored race result and a team list padded with short lines; a team list of names of a
// mebibyte; and a race in progress and a stored race result, each whole, with highlight lines of a mebibyte or
// as many lines as a race file may hold, each of a thousand letters. Then, for comparison, the largest files of
// the last three kinds that are still read: the longest race's race in progress and stored result (40 cars of the
// longest names, the most highlight lines a race posts, each of the longest, of letters of three bytes; one line
// more is refused), and the most teams of the longest names. Their files are smaller (see HugeFiles.h).
// Run by hand: build/bench/bench_hugefiles.
#include "HugeFiles.h"

#include "platform/Random.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/ComputerRace.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/racefiles/RaceRecords.h"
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

// A letter of three bytes.
const QChar kEuro(0x20AC);

// A sound race file around where its highlight lines go: what the writer writes for a race without highlights,
// cut before its "ResultTable" line; the rest is the tail, or nothing when `whole` is false. With `longestNames`
// every driver and team has a name of the longest, of letters of three bytes.
hugefiles::Ends AroundHighlights(const QString& path, const std::function<bool(const QString&)>& save, bool whole,
                                 bool longestNames = false)
{
    PrepareRace();
    if (longestNames) {
        for (int car = 1; car <= vdata::kMaxCars; ++car)
            g_DriverName[car] = g_CarTeam[car] = QString(kMaxNameLength, kEuro);
    }
    g_Highlights.clear();
    if (!save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    const qsizetype at = bytes.indexOf("\"ResultTable\"\r\n");
    return {bytes.left(at), whole ? bytes.mid(at) : QByteArray()};
}

bool SaveResult(const QString& path) { return SaveRaceResultFile(path, {}); }

bool TeamFileRefused(const QString& path)
{
    QStringList teams;
    return !ReadTeamFile(path, teams);
}

bool RaceInProgressRefused(const QString& path)
{
    const bool refused = Reported([&] { return LoadRaceInProgress(path, [] {}); });
    g_Highlights.clear();  // what a file that loads added
    return refused;
}

bool RaceResultRefused(const QString& path)
{
    BoxScoreRace race;
    return Reported([&] { return LoadRaceResultFile(path, race); });
}

// A quoted line of `letters` letters.
QByteArray QuotedLine(qsizetype letters) { return '"' + QByteArray(letters, 'x') + "\"\r\n"; }
// A quoted line of `letters` letters of three bytes.
QByteArray QuotedEuros(qsizetype letters) { return ('"' + QString(letters, kEuro) + "\"\r\n").toUtf8(); }

// The longest highlight line a race posts, at its most bytes: two names of the longest, of letters of three bytes,
// and the race's own words, one byte a letter.
QByteArray QuotedLongestHighlight()
{
    return ('"' + QString(2 * kMaxNameLength, kEuro) + QString(vdata::kMaxHighlightWords, 'w') + "\"\r\n").toUtf8();
}

hugefiles::Ends AroundLongestRace(const QString& path, const std::function<bool(const QString&)>& save)
{
    return AroundHighlights(path, save, true, true);
}

constexpr qsizetype kMiB = 1 << 20;

const std::vector<hugefiles::Case> kCases = {
    {"CarFileOneLine", "crs", nullptr, "1",
     [](const QString& p) { return Reported([&] { return LoadCarFile(p); }); }},
    {"TrackFileOneLine", "trk", nullptr, "1",
     [](const QString& p) { return Reported([&] { return LoadTrackModel(p); }); }},
    // What the track chooser reads of the track it previews.
    {"TrackHeaderOneLine", "trk", nullptr, "1", [](const QString& p) { return Throws([&] { ReadTrackHeader(p); }); }},
    {"TeamFileOneLine", "tms", [](const QString&) { return hugefiles::Ends{"\"", {}}; }, "x", TeamFileRefused},
    {"TeamFileShortLines", "tms", nullptr, "x\n", TeamFileRefused},
    // A hundred teams of names of a mebibyte, quoted and bare.
    {"TeamFileMiBNames", "tms", nullptr, QuotedLine(kMiB - 4), TeamFileRefused},
    {"TeamFileMiBDigitLines", "tms", nullptr, QByteArray(kMiB - 2, '1') + "\r\n", TeamFileRefused},
    {"RaceInProgressShortLines", "rip",
     [](const QString& scratch) { return AroundHighlights(scratch, SaveRaceInProgress, false); }, "\"x\"\r\n",
     RaceInProgressRefused},
    {"RaceInProgressMiBHighlights", "rip",
     [](const QString& scratch) { return AroundHighlights(scratch, SaveRaceInProgress, true); },
     QuotedLine(kMiB - 4), RaceInProgressRefused},
    {"RaceInProgressMostHighlightsOf1000Letters", "rip",
     [](const QString& scratch) { return AroundHighlights(scratch, SaveRaceInProgress, true); }, QuotedLine(1000),
     RaceInProgressRefused, racefiles::kMaxHighlightLines},
    {"RaceResultShortLines", "res", [](const QString& scratch) { return AroundHighlights(scratch, SaveResult, false); },
     "\"x\"\r\n", RaceResultRefused},
    {"RaceResultMiBHighlights", "res",
     [](const QString& scratch) { return AroundHighlights(scratch, SaveResult, true); }, QuotedLine(kMiB - 4),
     RaceResultRefused},
    {"RaceResultMostHighlightsOf1000Letters", "res",
     [](const QString& scratch) { return AroundHighlights(scratch, SaveResult, true); }, QuotedLine(1000),
     RaceResultRefused, racefiles::kMaxHighlightLines},
    // The largest that are read: the longest race's files, and the most teams of the longest names.
    {"TeamFileLargestRead", "tms", nullptr, QuotedEuros(kMaxNameLength), TeamFileRefused, kMaxTeams},
    {"RaceInProgressLongestRaceRead", "rip",
     [](const QString& scratch) { return AroundLongestRace(scratch, SaveRaceInProgress); },
     QuotedLongestHighlight(), RaceInProgressRefused, racefiles::kMaxHighlightLines},
    {"RaceInProgressLongestRaceOneLineMore", "rip",
     [](const QString& scratch) { return AroundLongestRace(scratch, SaveRaceInProgress); },
     QuotedLongestHighlight(), RaceInProgressRefused, racefiles::kMaxHighlightLines + 1},
    {"RaceResultLongestRaceRead", "res", [](const QString& scratch) { return AroundLongestRace(scratch, SaveResult); },
     QuotedLongestHighlight(), RaceResultRefused, racefiles::kMaxHighlightLines},
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return hugefiles::Main(argc, argv, kCases);
}
