// Race statistics: computer-only races through the headless race, over tracks x seeds x field sizes x laps,
// and what became of the cars: out by cause, spins, pit stops, the finishing spread and races that never
// ended. The same options give the same numbers: every race is seeded. Its options are in kUsage below.

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "velmora/data/Globals.h"
#include "velmora/data/RaceBounds.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/engine/ComputerRace.h"
#include "velmora/engine/RaceView.h"

namespace {

const char* const kUsage =
    "usage: race_stats [--program DIR] [--tracks A.trk,B.trk] [--seeds 1,2,3 | --seeds 1-5] [--cars 10,20,40]\n"
    "                  [--laps 10,25,50] [--tables FILE.rst] [--car-file FILE.crs] [--blue-flag on|off]\n"
    "                  [--pit-lane on|off] [--allotment N] [--replenishment N] [--min-pit N] [--per-race]\n"
    "                  [--risk S,C,D,CA,A,T] [--weather on|off] [--names N]\n"
    "\n"
    "Runs computer-only races over every track, seed, field size and number of laps given (by default every\n"
    "track of the program folder's Tracks, seeds 1-5, 10, 20 and 40 cars, 10, 25 and 50 laps) and prints what\n"
    "became of the cars. A track named without a folder is read from the program folder's Tracks.\n"
    "  --seeds      whole numbers, at most 10000 of them\n"
    "  --allotment, --replenishment, --min-pit\n"
    "               laps of wear at the start and at a pit stop, and the least turns a stop takes, in the race\n"
    "               set-up's ranges: 1..100, 0..100 and 1..10\n"
    "  --per-race   a line a race, with a fingerprint of everything that happened in it, to show that two\n"
    "               builds run the very same races\n"
    "  --risk       every car the same six risks (start speed, cornering, deceleration, collision avoidance,\n"
    "               acceleration, top speed), in the car set-up's ranges: 0..100 for start speed, 0..25 for\n"
    "               the others\n"
    "  --weather on the weather rolls\n"
    "  --names N    every driver named with N letters of its own (at most 64, the longest name the game\n"
    "               takes), so that the words of a highlight line (the line without the names it holds) can be\n"
    "               counted\n"
    "Each race also gives the highlight lines it posted and the longest of their words.\n"
    "Exit status: 0 when every race ended, 3 when one did not, 1 when a file was refused, 2 on a bad option.\n";

// Nobody is there to answer a box: what the game would show (a refused track, car or table file) is printed.
class ConsoleDialogs : public platform::DialogService {
public:
    int MsgBox(const QString& prompt, int, const QString&) override
    {
        std::fprintf(stderr, "race_stats: %s\n", qPrintable(prompt.trimmed()));
        return platform::vbOK;
    }
    int RunModal(QDialog&) override { return 0; }
    std::optional<QString> FileDialog(const platform::FileDialogRequest&) override { return std::nullopt; }
    bool OpenUrl(const QUrl&) override { return false; }
    void SetWaitCursor(bool) override {}
};

struct Options {
    QString program = QString(VT_PROGRAM_DIR) + "/";
    QStringList tracks;
    std::vector<uint64_t> seeds{1, 2, 3, 4, 5};
    std::vector<int> fields{10, 20, 40};
    std::vector<int> laps{10, 25, 50};
    QString tables;
    QString carFile;
    bool blueFlag = true;
    bool pitLane = true;
    int allotment = 20;
    int replenishment = 15;
    int minPit = 2;
    bool perRace = false;
    std::vector<int> risk;  // empty: the car file's own
    bool weather = false;
    int nameLength = 0;     // 0: the car file's own names
};

// Counts by name, printed in the order first seen.
class Tally {
public:
    void Add(const std::string& key, int n = 1)
    {
        if (counts_.find(key) == counts_.end())
            order_.push_back(key);
        counts_[key] += n;
    }
    int Get(const std::string& key) const
    {
        const auto it = counts_.find(key);
        return it == counts_.end() ? 0 : it->second;
    }
    int Total() const
    {
        int sum = 0;
        for (const auto& [key, n] : counts_)
            sum += n;
        return sum;
    }
    const std::vector<std::string>& Keys() const { return order_; }

private:
    std::map<std::string, int> counts_;
    std::vector<std::string> order_;
};

// FNV-1a: a race's fingerprint over every highlight line and the cars' final state, so that two builds can be
// shown to run the very same races.
constexpr uint64_t kFnvBasis = 14695981039346656037ull;
uint64_t Fnv(uint64_t h, const void* data, size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

enum class Line { Other, Spin, BrakeDamage, AccelDamage, TopDamage, Crash, Stall, StalledOut, Pit };

// Watches the highlight lines of a race: every line names the car whose turn it is.
class RecordingView : public NullRaceView {
public:
    Tally events;
    vdata::PerCar<std::string> outCause{};
    uint64_t fingerprint = kFnvBasis;
    int lines = 0;
    qsizetype longestLine = 0, longestWords = 0;

    void AddHighlightLine(const QString& line) override
    {
        fingerprint = Fnv(fingerprint, line.constData(), line.size() * sizeof(QChar));
        ++lines;
        longestLine = std::max(longestLine, line.size());
        // The names given by --names are letters no word of the race uses.
        longestWords = std::max(longestWords, line.size() - std::count_if(line.begin(), line.end(), [](QChar c) {
                                                  return c.unicode() >= kNameLetter;
                                              }));
        const int16_t car = g_CurrentCar;
        if (car < 1 || car > vdata::kMaxCars)
            return;
        const Line kind = Kind(line);
        switch (kind) {
        case Line::Spin:
            events.Add("spins");
            break;
        case Line::BrakeDamage:
            events.Add(SpunJustBefore(car) ? "spin damage: brakes" : "brake failures (test brakes)");
            break;
        case Line::AccelDamage:
        case Line::TopDamage: {
            const char* what = kind == Line::AccelDamage ? "acceleration" : "top speed";
            events.Add(std::string(SpunJustBefore(car) ? "spin damage: engine, " : "engine damage: ") + what);
            break;
        }
        case Line::Stall:
            events.Add("stalls");
            break;
        case Line::StalledOut:
            events.Add("stalls");
            outCause[car] = "stalled from standstill";
            break;
        case Line::Pit:
            events.Add("pit stops");
            break;
        case Line::Crash:
            outCause[car] = CrashCause(car, line);
            break;
        case Line::Other:
            break;
        }
        // The lines just before this one, whatever car they named: a damage line puts a car out only when its
        // crash line follows it at once, not when the car drove on with the damage for laps.
        lineBefore_ = previousLine_;
        previousLine_ = {car, kind};
    }

    static constexpr char16_t kNameLetter = 0x100;

    void Reset()
    {
        fingerprint = kFnvBasis;
        lines = 0;
        longestLine = longestWords = 0;
        events = Tally();
        outCause.fill({});
        previousLine_ = lineBefore_ = {};
    }

private:
    struct Posted {
        int16_t car = 0;
        Line kind = Line::Other;
    };
    Posted previousLine_, lineBefore_;

    bool SpunJustBefore(int16_t car) const { return previousLine_.car == car && previousLine_.kind == Line::Spin; }

    static Line Kind(const QString& line)
    {
        static const struct {
            const char* text;
            Line kind;
        } kinds[] = {
            {") Spin - ", Line::Spin},
            {"Brakes: Deceleration reduced", Line::BrakeDamage},
            {"Engine: Acceleration reduced", Line::AccelDamage},
            {"Engine: Top Speed reduced", Line::TopDamage},
            {") Crash - ", Line::Crash},
            {") Stall - ", Line::Stall},
            {"Out Of Race, Stalled", Line::StalledOut},
            {") Enter Pit - ", Line::Pit},
        };
        for (const auto& k : kinds) {
            if (line.contains(QLatin1String(k.text)))
                return k.kind;
        }
        return Line::Other;
    }

    // Damage that takes a value below its floor posts the damage line and then the crash line at once, naming
    // no table; a crash that names a table is that table's, whatever damage the car carried.
    std::string CrashCause(int16_t car, const QString& line) const
    {
        const QString text = line.section(", ", -1).trimmed();
        if (text == "Chance Table") {
            const QString rule = g_HighlightTableName.trimmed();
            return "chance-table crash after " + (rule.isEmpty() ? QString("a wear shortfall") : rule).toStdString();
        }
        if (text == "Collision Table")
            return "collision-table crash";
        if (text == "Collision Avoidance")
            return "collision-avoidance excess of 60 or more";
        if (text == "Cornering")
            return "corner excess of 80 or more";
        const Line prev = previousLine_.car == car ? previousLine_.kind : Line::Other;
        const bool spunFirst = lineBefore_.car == car && lineBefore_.kind == Line::Spin;
        const std::string afterSpin = spunFirst ? " after a spin" : "";
        if (prev == Line::TopDamage)
            return "engine damage: top speed below 121" + afterSpin;
        if (prev == Line::AccelDamage)
            return "engine damage: acceleration below 1" + afterSpin;
        if (prev == Line::BrakeDamage)
            return "brake damage: deceleration below 1" + afterSpin;
        return "crash: " + text.toStdString();
    }
};

struct RaceResult {
    QString track;
    uint64_t seed = 0;
    int cars = 0;
    int laps = 0;
    bool ended = false;
    int out = 0;
    int finished = 0;
    int spreadCycles = 0;  // cycles of turns from the winner's finish to the last finisher's
    int carefulStarters = 0, carefulOut = 0, riskyStarters = 0, riskyOut = 0;
    uint64_t fingerprint = 0;
    int highlights = 0;
    qsizetype longestLine = 0, longestWords = 0;
};

// A driver's appetite for risk: the sum of the percentages of the excess-speed rules and the engine tables.
int Riskiness(int car)
{
    return g_RiskCornering[car] + g_RiskCollisionAvoid[car] + g_RiskDecel[car] + g_RiskAccel[car] +
           g_RiskTopSpeed[car];
}

bool Fail(const QString& what, const QString& detail)
{
    std::fprintf(stderr, "race_stats: %s %s\n", qPrintable(what), qPrintable(detail));
    return false;
}

bool RunRace(const Options& o, const QString& track, uint64_t seed, int cars, int laps, RecordingView& view,
             RaceResult& r)
{
    vdata::ResetGlobals();
    if (!LoadComputerRaceFiles(o.program, track, o.carFile, o.tables))
        return Fail("cannot load the race files for", track);
    // A table file that cannot be read falls back to the default one: these numbers would not be its own.
    if (!o.tables.isEmpty() && QFileInfo(g_FilePath) != QFileInfo(o.tables))
        return Fail("cannot read the result tables", o.tables);
    g_PitLaneOpen = o.pitLane;
    g_StartAllotment = static_cast<int16_t>(o.allotment);
    g_PitReplenishment = static_cast<int16_t>(o.replenishment);
    g_MinPitDuration = static_cast<int16_t>(o.minPit);
    g_BlueFlag = o.blueFlag;
    g_WeatherOn = o.weather;
    g_CarMoveDelay = 0;
    // Careful and risky drivers: below and from the median riskiness of the roster.
    const int roster = std::clamp<int>(g_CarFileCount, 1, vdata::kMaxCars);
    std::vector<int> risks;
    for (int car = 1; car <= roster; ++car)
        risks.push_back(Riskiness(car));
    std::sort(risks.begin(), risks.end());
    const int median = risks[risks.size() / 2];
    platform::Randomize(seed);
    if (!PrepareComputerRace(static_cast<int16_t>(cars), static_cast<int16_t>(laps)))
        return Fail("cannot prepare the race on", track);
    for (int car = 1; car <= cars; ++car) {
        if (!o.risk.empty()) {
            vdata::PerCar<int16_t>* const risks[] = {&g_RiskStartSpeed, &g_RiskCornering,  &g_RiskDecel,
                                                     &g_RiskCollisionAvoid, &g_RiskAccel, &g_RiskTopSpeed};
            for (int k = 0; k < 6; ++k)
                (*risks[k])[car] = static_cast<int16_t>(o.risk[k]);
        }
        if (o.nameLength > 0)
            g_DriverName[car] = QString(o.nameLength, QChar(char16_t(RecordingView::kNameLetter + car)));
    }
    view.Reset();
    BeginRaceTurns();
    // A field that moves one space a cycle finishes within this many cycles.
    const int limit = laps * std::max<int>(g_TrackSpaces, 1) + 200;
    vdata::PerCar<int> finishedAt{};
    int cycle = 0;
    while (!g_RaceOver && cycle < limit) {
        RaceTurnLoop(1);
        ++cycle;
        for (int car = 1; car <= cars; ++car) {
            if (finishedAt[car] == 0 && g_CarLap[car] > g_RaceLaps)
                finishedAt[car] = cycle;
        }
    }
    r = RaceResult{QFileInfo(track).completeBaseName(), seed, cars, laps, bool(g_RaceOver)};
    int first = 0, last = 0;
    for (int car = 1; car <= cars; ++car) {
        const bool careful = Riskiness(car) < median;
        (careful ? r.carefulStarters : r.riskyStarters) += 1;
        if (g_CarOutOfRace[car]) {
            ++r.out;
            (careful ? r.carefulOut : r.riskyOut) += 1;
        } else if (finishedAt[car] > 0) {
            ++r.finished;
            first = first == 0 ? finishedAt[car] : std::min(first, finishedAt[car]);
            last = std::max(last, finishedAt[car]);
        }
    }
    r.spreadCycles = last - first;
    r.fingerprint = view.fingerprint;
    r.highlights = view.lines;
    r.longestLine = view.longestLine;
    r.longestWords = view.longestWords;
    for (int car = 1; car <= cars; ++car) {
        const int32_t state[] = {g_CarLap[car],       g_CarLane[car],      g_CarSpace[car], g_CarSpeed[car],
                                 g_CarWearsLeft[car], g_CarStatus[car],    g_CarOutOfRace[car],
                                 g_CarAccel[car],     g_CarTopSpeed[car],  g_CarDecel[car], finishedAt[car]};
        r.fingerprint = Fnv(r.fingerprint, state, sizeof state);
    }
    return true;
}

double Percent(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

struct Group {
    int races = 0, notEnded = 0, starters = 0, out = 0;
    void Add(const RaceResult& r)
    {
        ++races;
        notEnded += r.ended ? 0 : 1;
        starters += r.cars;
        out += r.out;
    }
    void Print(const std::string& name) const
    {
        std::printf("  %-22s races %4d  not ended %3d  starters %6d  out %5d  (%5.1f%%)\n", name.c_str(), races,
                    notEnded, starters, out, Percent(out, starters));
    }
};

// One track's line of the per-track table: out by race length, careful against risky drivers, spins.
struct TrackRow {
    std::map<int, Group> byLaps;
    Group all;
    int carefulStarters = 0, carefulOut = 0, riskyStarters = 0, riskyOut = 0, spins = 0;
    void Add(const RaceResult& r, int raceSpins)
    {
        byLaps[r.laps].Add(r);
        all.Add(r);
        carefulStarters += r.carefulStarters;
        carefulOut += r.carefulOut;
        riskyStarters += r.riskyStarters;
        riskyOut += r.riskyOut;
        spins += raceSpins;
    }
    void Print(const QString& track) const
    {
        std::printf("  %-16s", qPrintable(track));
        for (const auto& [laps, g] : byLaps)
            std::printf("  %3d laps %5.1f%%", laps, Percent(g.out, g.starters));
        std::printf("  careful %5.1f%%  risky %5.1f%%  spins %5.1f a race  not ended %d\n",
                    Percent(carefulOut, carefulStarters), Percent(riskyOut, riskyStarters),
                    all.races > 0 ? double(spins) / all.races : 0.0, all.notEnded);
    }
};

// The most seeds one run takes. Every seed is a race for each track, field size and race length given, and every
// race's result is kept for the tables printed at the end. A race of 40 cars over 50 laps takes about 0.3 s, so
// 10,000 seeds are most of an hour for one track, field and length (hours for the default nine of each track): far
// more than the spread of the numbers needs, while a range typed a digit too long would run for days.
constexpr uint64_t kMaxSeeds = 10000;

// A number written in digits alone (no sign, no blanks, nothing after it) that fits in 64 bits.
std::optional<uint64_t> WholeNumber(const QString& text)
{
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const qulonglong n = text.toULongLong(&ok);
    return ok ? std::optional<uint64_t>(n) : std::nullopt;
}

// "1,2,3" or "1-5": the range is built only once its ends are known good and it holds no more than kMaxSeeds.
bool ParseSeeds(const QString& text, std::vector<uint64_t>& seeds)
{
    const auto refuse = [&text](const QString& why) { return Fail("--seeds " + why + ", not", text); };
    seeds.clear();
    if (text.contains('-')) {
        const QStringList ends = text.split('-');
        const auto from = ends.size() == 2 ? WholeNumber(ends[0]) : std::nullopt;
        const auto to = ends.size() == 2 ? WholeNumber(ends[1]) : std::nullopt;
        if (!from || !to)
            return refuse("takes whole numbers, or a range of two");
        if (*from > *to)
            return refuse("takes a range from the lower seed to the higher");
        if (*to - *from >= kMaxSeeds)
            return refuse(QString("takes at most %1 seeds").arg(kMaxSeeds));
        for (uint64_t k = 0; k <= *to - *from; ++k)
            seeds.push_back(*from + k);
        return true;
    }
    // An empty item is a stray comma, refused as any other stray character.
    const QStringList items = text.split(',');
    if (uint64_t(items.size()) > kMaxSeeds)
        return refuse(QString("takes at most %1 seeds").arg(kMaxSeeds));
    for (const QString& item : items) {
        const auto s = WholeNumber(item);
        if (!s)
            return refuse("takes whole numbers, or a range of two");
        seeds.push_back(*s);
    }
    return true;
}

// A list of whole numbers, each from `lowest` to `highest`; `what` names a value outside them. A comma with no
// number on one side of it is refused like any other stray character ("5," is no more 5 than "5x").
bool ParseCounts(const QString& option, const QString& text, int lowest, int highest, const QString& what,
                 std::vector<int>& values)
{
    values.clear();
    for (const QString& item : text.split(',')) {
        const auto n = WholeNumber(item);
        if (!n)
            return Fail(option + " takes whole numbers, not", text);
        if (*n < uint64_t(lowest) || *n > uint64_t(highest))
            return Fail(QString("%1 outside %2..%3:").arg(what).arg(lowest).arg(highest), item);
        values.push_back(int(*n));
    }
    return true;
}

// The least turns a pit stop takes: the race set-up's Minimum Pit Duration box (frmRaceSetup's cmbTurnsInPit)
// offers 1..10.
constexpr int kMaxPitTurns = 10;

// The options of one whole number each, held to what the race set-up allows: the race keeps them in 16 bits, and
// a race of drivers with names of millions of letters would fill the memory.
struct CountOption {
    const char* option;
    int lowest, highest;
    const char* what;
    int Options::*value;
};
constexpr CountOption kCountOptions[] = {
    // The race set-up shares the race's laps out between the start and the stops: each is at most the longest
    // race, the start always has a lap or more of wear, and a stop none with the lane closed or open for repairs
    // only.
    {"--allotment", 1, vdata::kMaxLaps, "start allotment", &Options::allotment},
    {"--replenishment", 0, vdata::kMaxLaps, "pit replenishment", &Options::replenishment},
    {"--min-pit", 1, kMaxPitTurns, "minimum pit duration", &Options::minPit},
    // 0: the car file's own names.
    {"--names", 0, vdata::kMaxNameLength, "name length", &Options::nameLength},
};

bool ParseCount(const CountOption& c, const QString& text, Options& o)
{
    std::vector<int> values;
    if (!ParseCounts(c.option, text, c.lowest, c.highest, c.what, values))
        return false;
    if (values.size() != 1)
        return Fail(QString(c.option) + " takes one whole number, not", text);
    o.*c.value = values.front();
    return true;
}

// The six risks, each in the range the car set-up window offers for it.
bool ParseRisks(const QString& text, std::vector<int>& risks)
{
    static const struct {
        const char* what;
        int highest;
    } kRisks[] = {{"start speed risk", 100}, {"cornering risk", 25}, {"deceleration risk", 25},
                  {"collision avoidance risk", 25}, {"acceleration risk", 25}, {"top speed risk", 25}};
    if (!ParseCounts("--risk", text, 0, 100, "risk", risks))
        return false;
    if (risks.size() != std::size(kRisks))
        return Fail("--risk takes six values:", "start speed, cornering, deceleration, collision avoidance, "
                                                  "acceleration, top speed");
    for (size_t k = 0; k < risks.size(); ++k) {
        if (risks[k] > kRisks[k].highest)
            return Fail(QString("%1 outside 0..%2:").arg(kRisks[k].what).arg(kRisks[k].highest),
                        QString::number(risks[k]));
    }
    return true;
}

bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == "--per-race") {
            o.perRace = true;
            continue;
        }
        static const QStringList withValue{"--program",  "--tracks",    "--seeds",         "--cars",    "--laps",
                                           "--tables",   "--car-file",  "--blue-flag",     "--pit-lane", "--weather",
                                           "--allotment", "--replenishment", "--min-pit", "--risk",     "--names"};
        if (!withValue.contains(arg))
            return Fail("unknown option", arg);
        if (i + 1 >= argc)
            return Fail("missing value after", arg);
        const QString value = QString::fromLocal8Bit(argv[++i]);
        const auto count = std::find_if(std::begin(kCountOptions), std::end(kCountOptions),
                                        [&arg](const CountOption& c) { return arg == c.option; });
        if (count != std::end(kCountOptions)) {
            if (!ParseCount(*count, value, o))
                return false;
        } else if (arg == "--program")
            o.program = QDir(value).absolutePath() + "/";
        else if (arg == "--tracks")
            o.tracks = value.split(',', Qt::SkipEmptyParts);
        else if (arg == "--seeds") {
            if (!ParseSeeds(value, o.seeds))
                return false;
        } else if (arg == "--cars") {
            if (!ParseCounts(arg, value, 1, vdata::kMaxCars, "field size", o.fields))
                return false;
        } else if (arg == "--laps") {
            if (!ParseCounts(arg, value, 1, vdata::kMaxLaps, "laps", o.laps))
                return false;
        }
        else if (arg == "--tables")
            o.tables = QFileInfo(value).absoluteFilePath();
        else if (arg == "--car-file")
            o.carFile = QFileInfo(value).absoluteFilePath();
        else if (arg == "--blue-flag" || arg == "--pit-lane" || arg == "--weather") {
            if (value != "on" && value != "off")
                return Fail(arg + " takes on or off, not", value);
            (arg == "--blue-flag" ? o.blueFlag : arg == "--pit-lane" ? o.pitLane : o.weather) = value == "on";
        } else if (arg == "--risk") {
            if (!ParseRisks(value, o.risk))
                return false;
        }
    }
    if (o.tracks.isEmpty())
        o.tracks = QDir(o.program + "Tracks").entryList({"*.trk"}, QDir::Files, QDir::Name);
    for (QString& t : o.tracks) {
        if (!QFileInfo(t).isAbsolute())
            t = o.program + "Tracks/" + t;
    }
    if (o.tracks.isEmpty() || o.seeds.empty() || o.fields.empty() || o.laps.empty())
        return Fail("nothing to run:", "no tracks, seeds, field sizes or laps");
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    ConsoleDialogs dialogs;
    platform::SetDialogService(&dialogs);
    RecordingView view;
    SetRaceView(&view);
    std::vector<RaceResult> results;
    Tally causes, events;
    std::map<int, Group> byLaps, byField;
    std::map<QString, Group> byTrack;
    std::map<QString, TrackRow> trackRows;
    Group all;
    int carefulStarters = 0, carefulOut = 0, riskyStarters = 0, riskyOut = 0;
    std::vector<int> spreads;
    for (const QString& track : o.tracks) {
        for (const int laps : o.laps) {
            for (const int cars : o.fields) {
                for (const uint64_t seed : o.seeds) {
                    RaceResult r;
                    if (!RunRace(o, track, seed, cars, laps, view, r))
                        return 1;
                    for (int car = 1; car <= cars; ++car) {
                        if (g_CarOutOfRace[car])
                            causes.Add(view.outCause[car].empty() ? "unknown" : view.outCause[car]);
                    }
                    for (const std::string& key : view.events.Keys())
                        events.Add(key, view.events.Get(key));
                    all.Add(r);
                    byLaps[laps].Add(r);
                    byField[cars].Add(r);
                    byTrack[r.track].Add(r);
                    trackRows[r.track].Add(r, view.events.Get("spins"));
                    carefulStarters += r.carefulStarters;
                    carefulOut += r.carefulOut;
                    riskyStarters += r.riskyStarters;
                    riskyOut += r.riskyOut;
                    if (r.ended && r.finished > 0)
                        spreads.push_back(r.spreadCycles);
                    if (o.perRace)
                        std::printf("%-16s seed %3llu cars %2d laps %3d  %s  out %2d  finished %2d  spread %3d  "
                                    "highlights %6d  longest %4lld (words %3lld)  race %016llx\n",
                                    qPrintable(r.track), static_cast<unsigned long long>(seed), cars, laps,
                                    r.ended ? "ended    " : "NOT ENDED", r.out, r.finished, r.spreadCycles,
                                    r.highlights, static_cast<long long>(r.longestLine),
                                    static_cast<long long>(r.longestWords),
                                    static_cast<unsigned long long>(r.fingerprint));
                    std::fflush(stdout);
                    results.push_back(r);
                }
            }
        }
    }
    SetRaceView(nullptr);

    std::printf("Computer-only races: pit lane %s, blue flag %s, weather %s\n", o.pitLane ? "open" : "closed",
                o.blueFlag ? "on" : "off", o.weather ? "on" : "off");
    const auto most = [&results](auto field) {
        return results.empty() ? 0 : (*std::max_element(results.begin(), results.end(), [field](auto& a, auto& b) {
            return a.*field < b.*field;
        })).*field;
    };
    std::printf("Highlight lines: most in a race %d; longest line %lld, longest words of a line %lld\n",
                int(most(&RaceResult::highlights)), static_cast<long long>(most(&RaceResult::longestLine)),
                static_cast<long long>(most(&RaceResult::longestWords)));
    all.Print("all races");
    for (const auto& [laps, g] : byLaps)
        g.Print(std::to_string(laps) + " laps");
    for (const auto& [cars, g] : byField)
        g.Print(std::to_string(cars) + " cars");
    for (const auto& [track, g] : byTrack)
        g.Print(track.toStdString());
    std::printf("Out of the starters by track and race length:\n");
    for (const auto& [track, row] : trackRows)
        row.Print(track);
    std::printf("Careful drivers out: %d of %d (%.1f%%); risky drivers out: %d of %d (%.1f%%)\n", carefulOut,
                carefulStarters, Percent(carefulOut, carefulStarters), riskyOut, riskyStarters,
                Percent(riskyOut, riskyStarters));
    std::printf("Cars out by cause (%d):\n", causes.Total());
    for (const std::string& key : causes.Keys())
        std::printf("  %-58s %5d  (%5.1f%%)\n", key.c_str(), causes.Get(key), Percent(causes.Get(key), causes.Total()));
    std::printf("Events:\n");
    for (const std::string& key : events.Keys())
        std::printf("  %-58s %5d  (%.2f a race)\n", key.c_str(), events.Get(key),
                    all.races > 0 ? double(events.Get(key)) / all.races : 0.0);
    if (!spreads.empty()) {
        std::sort(spreads.begin(), spreads.end());
        const double mean = std::accumulate(spreads.begin(), spreads.end(), 0.0) / spreads.size();
        std::printf("Finishing spread, cycles of turns from the winner to the last finisher: median %d, mean %.1f, "
                    "max %d\n",
                    spreads[spreads.size() / 2], mean, spreads.back());
    }
    return all.notEnded > 0 ? 3 : 0;
}
