// Velmora's readers given files no writer of the game makes: more lines than any race or team list holds, or an
// item longer than any of its kind. Each is refused with the usual message and changes nothing; the files the
// game ships and writes, the largest race's included, still load.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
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
using testsupport::ThrowsMalformed;

namespace {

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
             platform::SeqWriter out(path);
             WriteUndoFile(out);
             out.Close();
             return true;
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

}  // namespace

// The race files keep a line per highlight with no count before them: a file of more lines than any race posts
// is damaged and refused at the bound, before every line of it is kept. A race in progress, the undo file and the
// stored race result alike.
TEST_F(RaceFilesTest, RaceFilesOfMoreHighlightsThanAnyRaceAreRefused)
{
    StartRace(40, 5, 2);
    const RaceImage race = RaceImage::Capture();
    for (const RaceFileKind& k : RaceFileKinds(LoadTrack)) {
        // The most a file may hold (some thirty times what a 100-lap race of 40 cars on a default track posts),
        // and one more.
        for (const int count : {racefiles::kMaxHighlightLines, racefiles::kMaxHighlightLines + 1}) {
            SCOPED_TRACE(testing::Message() << k.what << ", " << count << " highlights");
            race.Apply();
            g_Highlights = RaceHighlights(count);
            const QString path = File("race.file");
            ASSERT_TRUE(k.save(path));
            const bool refused = count > racefiles::kMaxHighlightLines;
            const std::optional<QStringList> read = LoadRaceFileOf(k, path, refused);
            ASSERT_EQ(read.has_value(), !refused);
            if (read) {
                EXPECT_EQ(read->size(), count);
                EXPECT_EQ(read->last(), RaceHighlights(count).last());
            }
        }
    }
}

// A highlight line names two drivers at most, and a name is no longer than a name box holds: a longer line or
// name is damage. A file larger than any race writes is damaged too, and refused before it is read. The longest
// of each, as the race writes it, still loads.
TEST_F(RaceFilesTest, RaceFilesOfLongerLinesOrNamesOrMoreBytesThanAnyRaceAreRefused)
{
    StartRace(40, 5, 2);
    const FixedReportClock clock;
    const RaceImage race = RaceImage::Capture();
    const QString path = File("race.file");
    const auto line = [](qsizetype length) { return QString(length, QChar('h')); };
    for (const RaceFileKind& k : RaceFileKinds(LoadTrack)) {
        // Highlight lines of the longest length that make the file `size` bytes, the last two shared to fit.
        const QString longest = line(racefiles::kMaxHighlightLength);
        const auto fillTo = [&](qsizetype size) {
            ASSERT_TRUE(k.save(path));
            const qsizetype perLine = longest.size() + 4;  // quotes and line end
            for (qsizetype room = size - QFileInfo(path).size(); room > 0;) {
                const qsizetype take = room > 2 * perLine ? perLine : room > perLine ? room / 2 : room;
                g_Highlights << (take == perLine ? longest : line(take - 4));
                room -= take;
            }
        };
        const struct {
            const char* what;
            std::function<void()> make;
            bool refused;
            qsizetype size;  // of the file, when that is the case
        } cases[] = {
            {"the longest highlight line", [&] { g_Highlights = {line(racefiles::kMaxHighlightLength)}; }, false, 0},
            {"a line one letter longer", [&] { g_Highlights = {line(racefiles::kMaxHighlightLength + 1)}; }, true,
             0},
            {"the longest driver's name", [&] { g_DriverName[3] = QString(kMaxNameLength, QChar(0x20AC)); }, false,
             0},
            {"a driver's name one letter longer", [&] { g_DriverName[3] = line(kMaxNameLength + 1); }, true, 0},
            {"a team's name one letter longer", [&] { g_CarTeam[38] = line(kMaxNameLength + 1); }, true, 0},
            {"the largest file", [&] { fillTo(racefiles::kMaxRaceFileBytes); }, false, racefiles::kMaxRaceFileBytes},
            {"a file one byte larger", [&] { fillTo(racefiles::kMaxRaceFileBytes + 1); }, true,
             racefiles::kMaxRaceFileBytes + 1},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << k.what << ", " << c.what);
            race.Apply();
            g_Highlights.clear();
            c.make();
            const QStringList written = g_Highlights;
            ASSERT_TRUE(k.save(path));
            if (c.size) {
                ASSERT_EQ(QFileInfo(path).size(), c.size);
            }
            const std::optional<QStringList> read = LoadRaceFileOf(k, path, c.refused);
            EXPECT_EQ(read.has_value(), !c.refused);
            if (read && !c.refused) {
                EXPECT_EQ(*read, written);
            }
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
// larger than any list made so, is damaged and refused before its names fill a Team list. A name as long as a box
// holds is read whatever its letters.
TEST(HostileFiles, TeamFilesOfLongerNamesOrMoreBytesThanAnyListAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Teams.tms");
    const auto quoted = [](const QString& name) { return ('"' + name + "\"\r\n").toUtf8(); };
    // A list of `size` bytes: names of 200 letters, the last one made up to the size.
    const auto listOf = [&](qsizetype size) {
        const QByteArray team = quoted(QString(200, 't'));
        const qsizetype whole = size / team.size() - 1;
        return team.repeated(whole) + quoted(QString(size - whole * team.size() - 4, 'l'));
    };
    const struct {
        const char* what;
        QByteArray bytes;
        int teams;  // read; none when refused
    } cases[] = {
        {"the longest name", quoted(QString(kMaxNameLength, 'n')), 1},
        {"the longest name of letters of three bytes", quoted(QString(kMaxNameLength, QChar(0x20AC))), 1},
        {"a name one letter longer", quoted(QString(kMaxNameLength + 1, 'n')), 0},
        {"the largest list", listOf(kMaxTeamFileBytes), int(kMaxTeamFileBytes / 204)},
        {"a list one byte larger", listOf(kMaxTeamFileBytes + 1), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        QStringList teams{"old"};
        EXPECT_EQ(ReadTeamFile(path, teams), c.teams > 0);
        EXPECT_EQ(teams.size(), c.teams);
    }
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
    const auto headerMalformed = [](const QString& p) { return ThrowsMalformed([&] { ReadTrackHeader(p); }); };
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
