// Velmora's readers given files no writer of the game makes: more lines than any race or team list holds, or an
// item longer than any of its kind. Each is refused with the usual message and changes nothing; the files the
// game ships and writes, the largest race's included, still load.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include "RaceFilesFixture.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/SeqFile.h"
#include "support/LongItems.h"
#include "support/ScriptedDialogs.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/engine/modAIRoutines.h"
#include "velmora/racefiles/RaceRecords.h"
#include "velmora/racefiles/modRaceFiles.h"
#include "velmora/racefiles/modUndoFile.h"
#include "velmora/reports/BoxScore.h"
#include "velmora/reports/RaceResultFile.h"
#include "velmora/reports/ReportPage.h"
#include "velmora/tables/Highlights.h"

using racefilestest::RaceFilesTest;
using testsupport::ExpectLongItemsRefused;
using testsupport::LongItem;
using testsupport::LongNumber;
using testsupport::LongText;
using testsupport::Script;

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Highlight lines as a race words them.
QStringList RaceHighlights(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines << QString("(Lap %1/Move %2) Lead Change - Driver %3 passes Driver %4")
                     .arg(i / 150 + 1)
                     .arg(i % 150)
                     .arg(i % 40 + 1)
                     .arg((i + 7) % 40 + 1);
    return lines;
}

bool ReadsTeams(const QString& path)
{
    QStringList teams;
    return ReadTeamFile(path, teams) && !teams.isEmpty();
}

// The three race files that keep highlight lines: a race in progress, the undo file and the stored race result.
struct RaceFileKind {
    const char* what;
    std::function<bool(const QString&)> save;
    // Loads the file; the highlights it read, or nothing when it was refused (and changed nothing).
    std::function<std::optional<QStringList>(const QString&)> load;
};

std::vector<RaceFileKind> RaceFileKinds(const std::function<void()>& loadTrack)
{
    return {
        {"race in progress", SaveRaceInProgress,
         [loadTrack](const QString& path) -> std::optional<QStringList> {
             g_Highlights.clear();
             if (LoadRaceInProgress(path, loadTrack))
                 return g_Highlights;
             EXPECT_TRUE(g_Highlights.isEmpty());
             return std::nullopt;
         }},
        {"undo file",
         [](const QString& path) {
             // The undo writer tells nobody mid-race: its command stays off.
             try {
                 platform::SeqWriter out(path);
                 WriteUndoFile(out);
                 out.Close();
                 return true;
             } catch (const platform::FileError&) {
                 return false;
             }
         },
         [loadTrack](const QString& path) -> std::optional<QStringList> {
             g_UndoFileB = path;
             g_Highlights.clear();
             if (RestoreUndoFile(loadTrack))
                 return g_Highlights;
             EXPECT_TRUE(g_Highlights.isEmpty());
             return std::nullopt;
         }},
        {"race result", [](const QString& path) { return SaveRaceResultFile(path, g_Highlights); },
         [](const QString& path) -> std::optional<QStringList> {
             BoxScoreRace race;
             race.carCount = 7;
             if (LoadRaceResultFile(path, race))
                 return race.highlights;
             EXPECT_EQ(race.carCount, 7);
             EXPECT_TRUE(race.highlights.isEmpty());
             return std::nullopt;
         }},
    };
}

// The stored result's first line is the time it was written: while this lives, the same in every save.
struct FixedReportClock {
    FixedReportClock() { SetReportClock([] { return QDateTime(QDate(2024, 5, 17), QTime(15, 4, 5)); }); }
    ~FixedReportClock() { SetReportClock({}); }
};

// Loads a race file, answering the message of a refused one; the highlights read, or nothing when it was refused.
std::optional<QStringList> LoadRaceFileOf(const RaceFileKind& kind, const QString& path, bool refused)
{
    if (refused)
        Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt");
    return kind.load(path);
}

// A save that its readers would refuse: it fails and says so (the undo writer silently), and the file saved before
// it is left as it was.
void ExpectSaveRefused(const RaceFileKind& kind, const QString& path)
{
    const QByteArray before = ReadBytes(path);
    if (std::string(kind.what) != "undo file")
        Script().AnswerMsgBox(platform::vbOK, "could not be saved");
    EXPECT_FALSE(kind.save(path));
    EXPECT_TRUE(Script().AllUsed());
    EXPECT_EQ(ReadBytes(path), before);
}

// The file with its last item `"from"` made `"to"`: a file no writer of the game makes.
void Patch(const QString& path, const QString& from, const QString& to)
{
    QByteArray bytes = ReadBytes(path);
    const QByteArray item = ('"' + from + '"').toUtf8();
    const qsizetype at = bytes.lastIndexOf(item);
    ASSERT_GE(at, 0);
    WriteBytes(path, bytes.replace(at, item.size(), ('"' + to + '"').toUtf8()));
}

}  // namespace

// The race files keep a line per highlight with no count before them: a file of more lines than any race posts
// is damaged and refused at the bound, before every line of it is kept. A race in progress, the undo file and the
// stored race result alike; and none of them is written with more.
TEST_F(RaceFilesTest, RaceFilesOfMoreHighlightsThanAnyRaceAreRefused)
{
    StartRace(40, 5, 2);
    const RaceImage race = RaceImage::Capture();
    const QStringList most = RaceHighlights(racefiles::kMaxHighlightLines);
    for (const RaceFileKind& k : RaceFileKinds(LoadTrack)) {
        SCOPED_TRACE(k.what);
        // The most a file may hold, written and read back whole.
        race.Apply();
        g_Highlights = most;
        const QString path = File("race.file");
        ASSERT_TRUE(k.save(path));
        const std::optional<QStringList> read = LoadRaceFileOf(k, path, false);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), most.size());
        EXPECT_EQ(read->last(), most.last());
        // One more is not written,
        race.Apply();
        g_Highlights = most + QStringList{"one more"};
        ExpectSaveRefused(k, path);
        // nor read from a file that holds it.
        Patch(path, most.last(), most.last() + "\"\r\n\"" + most.last());
        EXPECT_FALSE(LoadRaceFileOf(k, path, true).has_value());
    }
}

// A highlight line names two drivers at most, and a name is no longer than a name box holds: a longer line or
// name is damage. A file larger than any race writes is damaged too, and refused before it is read. The longest
// of each, as the race writes it, loads back; one more letter or byte is neither written nor read.
TEST_F(RaceFilesTest, RaceFilesOfLongerLinesOrNamesOrMoreBytesThanAnyRaceAreRefused)
{
    StartRace(40, 5, 2);
    const FixedReportClock clock;
    const RaceImage race = RaceImage::Capture();
    const QString path = File("race.file");
    const auto line = [](qsizetype length) { return QString(length, QChar('h')); };
    const QString euros = QString(kMaxNameLength, QChar(0x20AC)), ns = QString(kMaxNameLength, 'n');
    for (const RaceFileKind& k : RaceFileKinds(LoadTrack)) {
        const QString longest = line(racefiles::kMaxHighlightLength);
        // A first highlight "m", then lines of the longest of letters of three bytes that make the file `size`
        // bytes, the last two shared to fit.
        const auto ofBytes = [](qsizetype bytes) {  // a line of `bytes` bytes, quotes and line end included
            return QString((bytes - 4) / 3, QChar(0x20AC)) + QString((bytes - 4) % 3, 'h');
        };
        const auto fillTo = [&](qsizetype size) {
            g_Highlights = {"m"};
            ASSERT_TRUE(k.save(path));
            const qsizetype perLine = 3 * racefiles::kMaxHighlightLength + 4;
            for (qsizetype room = size - QFileInfo(path).size(); room > 0;) {
                const qsizetype take = room > 2 * perLine ? perLine : room > perLine ? room / 2 : room;
                g_Highlights << ofBytes(take);
                room -= take;
            }
        };
        const struct {
            const char* what;
            std::function<void()> make;   // the longest of its kind
            std::function<void()> more;   // one letter or byte more
            QString from, to;             // the item of the file made so
            qsizetype size;               // of the file, when that is the case
        } cases[] = {
            {"the longest highlight line", [&] { g_Highlights = {longest}; },
             [&] { g_Highlights = {line(racefiles::kMaxHighlightLength + 1)}; }, longest,
             line(racefiles::kMaxHighlightLength + 1), 0},
            {"the longest driver's name", [&] { g_DriverName[3] = euros; },
             [&] { g_DriverName[3] = euros + QChar(0x20AC); }, euros, euros + QChar(0x20AC), 0},
            {"the longest team's name", [&] { g_CarTeam[38] = ns; }, [&] { g_CarTeam[38] = ns + 'n'; }, ns,
             ns + 'n', 0},
            {"the largest file", [&] { fillTo(racefiles::kMaxRaceFileBytes); }, [&] { g_Highlights[0] = "mm"; },
             "m", "mm", racefiles::kMaxRaceFileBytes},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << k.what << ", " << c.what);
            race.Apply();
            g_Highlights.clear();
            c.make();
            const QStringList written = g_Highlights;
            const RaceImage made = RaceImage::Capture();
            ASSERT_TRUE(k.save(path));
            if (c.size) {
                ASSERT_EQ(QFileInfo(path).size(), c.size);
            }
            EXPECT_EQ(LoadRaceFileOf(k, path, false), written);
            made.Apply();
            g_Highlights = written;
            c.more();
            ExpectSaveRefused(k, path);
            Patch(path, c.from, c.to);
            EXPECT_FALSE(LoadRaceFileOf(k, path, true).has_value());
        }
    }
}

// The largest race the game runs: 40 cars of the longest names of letters of the most bytes, picture paths as long
// as a disk names, 100 laps of history with every number at its longest text, and the most highlight lines a race
// posts, each as long as any: two of those names and the most words. Every race file writes it, and reads it back
// whole.
TEST_F(RaceFilesTest, TheLongestRaceSavesAndLoadsBack)
{
    StartRace(40, 5, 2);
    const FixedReportClock clock;
    const double longest = -1.2345678901234567e-300;
    g_RaceLaps = 100;
    g_TrackFileName = m_track;
    const QString name = QString(kMaxNameLength, QChar(0x20AC));
    for (int car = 1; car <= 40; ++car) {
        g_DriverName[car] = name.left(kMaxNameLength - 2) + QString::number(car).rightJustified(2, '0');
        g_CarTeam[car] = name;
        // A path is at most 4,096 bytes.
        g_CarGraphic[car] = g_CarsFolder + QString(1300, QChar(0x20AC));
        g_CarAvgSpeed[car] = g_CarProfileA[car] = g_CarProfileB[car] = longest;
        g_CarProgress[car] = -2147483647;
        g_CarLapTurns[car] = g_CarMoves[car] = longest;
        g_CarStintLaps[car] = g_CarStintLapsLeft[car] = g_CarPitStrategy[car] = -32768;
        g_QualTime[car] = longest;
        for (int f = 1; f < 11; ++f)
            g_PitTable[car][f] = -32768;
        for (int lap = 0; lap <= 100; ++lap) {
            g_LapInterval[lap][car] = g_LapSpeed[lap][car] = longest;
            g_LapWearUsed[lap][car] = -32768;
        }
    }
    const RaceImage race = RaceImage::Capture();
    QStringList highlights;
    highlights.reserve(racefiles::kMaxHighlightLines);
    const QString words = QString(vdata::kMaxHighlightWords - 6, 'w');
    for (int i = 0; i < racefiles::kMaxHighlightLines; ++i)
        highlights << QString::number(i).rightJustified(6, '0') + words + name + name;
    ASSERT_EQ(highlights.last().size(), racefiles::kMaxHighlightLength);
    ASSERT_EQ(highlights.last().toUtf8().size(), vdata::kMaxHighlightBytes);
    const QString path = File("race.file");
    for (const RaceFileKind& k : RaceFileKinds(LoadTrack)) {
        SCOPED_TRACE(k.what);
        race.Apply();
        g_Highlights.clear();
        ASSERT_TRUE(k.save(path));
        const qsizetype state = QFileInfo(path).size();
        EXPECT_LE(state, racefiles::kMaxRaceStateBytes);
        g_Highlights = highlights;
        ASSERT_TRUE(k.save(path));
        const qsizetype size = QFileInfo(path).size();
        EXPECT_LE(size, racefiles::kMaxRaceFileBytes);
        RecordProperty(std::string(k.what) + " bytes", std::to_string(size) + " (race state " +
                                                           std::to_string(state) + ")");
        std::printf("%s: %lld bytes, %lld of them the race state\n", k.what, static_cast<long long>(size),
                    static_cast<long long>(state));
        g_DriverName[40].clear();
        const std::optional<QStringList> read = LoadRaceFileOf(k, path, false);
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(*read == highlights);
        // The stored result is read into its own page, not into the race.
        if (std::string(k.what) != "race result") {
            EXPECT_EQ(g_DriverName[40], race.g_DriverName[40]);
        }
    }
}

// Every highlight line the race words, for drivers of the longest names, loads back from each race file.
TEST_F(RaceFilesTest, TheLongestHighlightLinesARacePostsLoadBack)
{
    StartRace(40, 5, 2);
    const RaceImage race = RaceImage::Capture();
    for (const int car : {1, 2}) {
        g_DriverName[car] = QString(kMaxNameLength, QChar(0x20AC));
        g_CarLap[car] = -32768;
        g_CarMoves[car] = 99999;
        g_CarEngineDamage[car] = g_CarBrakeDamage[car] = true;
    }
    g_WeatherOn = true;
    QString longestPitStop;
    for (int16_t service = 0; service <= 9; ++service)
        longestPitStop = std::max(longestPitStop, PitServiceText(service, 1, -65535),
                                  [](const QString& a, const QString& b) { return a.size() < b.size(); });
    g_Highlights.clear();
    for (int16_t code = 1; code <= 20; ++code) {
        g_HighlightTableName = "Collision Avoidance";
        AddHighlight(code, 1, 2, longestPitStop);
    }
    const QStringList posted = g_Highlights;
    ASSERT_GT(std::max_element(posted.begin(), posted.end(),
                               [](const QString& a, const QString& b) { return a.size() < b.size(); })
                  ->size(),
              2 * kMaxNameLength);
    const QString path = File("race.file");
    for (const RaceFileKind& k : RaceFileKinds(LoadTrack)) {
        SCOPED_TRACE(k.what);
        race.Apply();
        g_Highlights = posted;
        ASSERT_TRUE(k.save(path));
        EXPECT_EQ(LoadRaceFileOf(k, path, false), posted);
    }
}

// Another installation's paths are looked for inside the program folder by their tails, each tail only as deep as
// the folders it names go: a race file whose paths hold hundreds of thousands of names loads as any other.
TEST_F(RaceFilesTest, PathsOfManyNamesAreFollowedOnlyAsDeepAsTheFoldersGo)
{
    StartRace(40, 5, 2);
    // A track under more folders than any disk holds, and car pictures under as many folders named as the cars
    // folder itself.
    g_TrackFileName = "C:/" + QString("a/").repeated(400000) + "Tracks/Vennstadt Ring.trk";
    for (int car = 1; car <= 40; ++car)
        g_CarGraphic[car] = "C:/" + QString("Cars/").repeated(30000) + "Pro";
    ASSERT_TRUE(SaveRaceInProgress(File("far.rip")));
    g_Highlights.clear();
    ASSERT_TRUE(LoadRaceInProgress(File("far.rip"), LoadTrack));
    EXPECT_EQ(g_TrackFileName, m_track);
    EXPECT_EQ(g_CarGraphic[40], g_CarsFolder + "Pro");
}

// A team file has no count either: a list of more teams than any set of races could use is damaged.
TEST(HostileFiles, TeamFilesOfMoreTeamsThanAnyRaceAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Teams.tms");
    const QByteArray line = "\"A Team\"\r\n";
    for (const int count : {kMaxTeams, kMaxTeams + 1}) {
        SCOPED_TRACE(count);
        WriteBytes(path, line.repeated(count));
        QStringList teams{"old"};
        const bool read = ReadTeamFile(path, teams);
        EXPECT_EQ(read, count <= kMaxTeams);
        EXPECT_EQ(teams.size(), read ? count : 0);
    }
}

// Team names are typed by hand, and a team list is made by hand: a name longer than a name box holds, or a file
// larger than the most teams of the longest names, is damaged and refused before its names fill a Team list. A name
// as long as a box holds is read whatever its letters, and so is the largest list.
TEST(HostileFiles, TeamFilesOfLongerNamesOrMoreBytesThanAnyListAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Teams.tms");
    const auto quoted = [](const QString& name) { return ('"' + name + "\"\r\n").toUtf8(); };
    const QByteArray longestTeam = quoted(QString(kMaxNameLength, QChar(0x20AC)));
    const QByteArray largest = longestTeam.repeated(kMaxTeams);
    const struct {
        const char* what;
        QByteArray bytes;
        int teams;  // read; none when refused
    } cases[] = {
        {"the longest name", quoted(QString(kMaxNameLength, 'n')), 1},
        {"the longest name of letters of three bytes", longestTeam, 1},
        {"a name one letter longer", quoted(QString(kMaxNameLength + 1, 'n')), 0},
        {"the largest list: the most teams of the longest names of letters of three bytes", largest, kMaxTeams},
        {"a list one byte larger, a blank after a name", QByteArray(largest).insert(longestTeam.size() - 2, ' '), 0},
    };
    ASSERT_EQ(largest.size(), kMaxTeamFileBytes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        QStringList teams{"old"};
        EXPECT_EQ(ReadTeamFile(path, teams), c.teams > 0);
        EXPECT_EQ(teams.size(), c.teams);
    }
    // A blank after a name is no damage: the same list, one name short, reads.
    WriteBytes(path, QByteArray(largest).insert(longestTeam.size() - 2, ' ').chopped(longestTeam.size()));
    QStringList teams;
    EXPECT_TRUE(ReadTeamFile(path, teams));
    EXPECT_EQ(teams.size(), kMaxTeams - 1);
}

// A shipped file with one item made longer than any of its kind is refused, and reported as any damaged file is,
// by the car, track and team readers and by what the track choosers read of a track. As shipped, each reads.
TEST(HostileFiles, OneItemLongerThanAnyOfItsKindIsRefused)
{
    QTemporaryDir dir;
    const QString program = QString(VT_PROGRAM_DIR) + "/";
    const auto reported = [](const std::function<bool(const QString&)>& load) {
        return [load](const QString& path) {
            Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt");
            return !load(path);
        };
    };
    const auto loadCarFile = [](const QString& p) { return LoadCarFile(p); };
    const auto loadTrack = [](const QString& p) { return LoadTrackModel(p); };
    // A text longer than any is malformed, in a file larger than any track's, refused as such before it is read.
    const auto headerMalformed = [](const QString& p) {
        try {
            ReadTrackHeader(p);
        } catch (const platform::FileError& e) {
            return e.Number() == platform::kErrTypeMismatch || e.Number() == platform::kErrOverflow;
        }
        return false;
    };
    const auto readsTeams = [](const QString& p) { return ReadsTeams(p); };
    const LongItem trackMiles{"3,\"Vennstadt Ring\"", LongNumber("3") + ",\"Vennstadt Ring\""};
    const struct {
        const char* what;
        QString shipped;
        std::vector<LongItem> items;  // one of its numbers and one of its texts
        std::function<bool(const QString&)> reads;
        std::function<bool(const QString&)> refuses;
    } readers[] = {
        {"car file", program + "Default.crs",
         {{"6\r\n20\r\n", LongNumber("6") + "\r\n20\r\n"}, {"\"Marco Vellani\"", LongText("Marco Vellani")}},
         loadCarFile, reported(loadCarFile)},
        {"track file", program + "Tracks/Vennstadt Ring.trk",
         {trackMiles, {"\"Vennstadt Ring\"", LongText("Vennstadt Ring")}}, loadTrack, reported(loadTrack)},
        {"track header", program + "Tracks/Vennstadt Ring.trk", {trackMiles, {"\"VENNST\"", LongText("VENNST")}},
         [&](const QString& p) { return !headerMalformed(p); }, headerMalformed},
        {"team file", program + "Teams.tms", {{"\"Corsa Lumina\"", LongText("Corsa Lumina")}}, readsTeams,
         [&](const QString& p) { return !readsTeams(p); }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        vdata::ResetGlobals();
        g_AppFolder = program;
        ExpectLongItemsRefused(r.shipped, dir.filePath(QFileInfo(r.shipped).fileName()), r.items, r.reads, r.refuses);
    }
}
