// Velmora's readers given files no writer of the game makes: more lines than any race or team list holds, or an
// item longer than any of its kind. Each is refused with the usual message and changes nothing; the files the
// game ships and writes, the largest race's included, still load.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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
#include "velmora/racefiles/RaceRecords.h"
#include "velmora/racefiles/modRaceFiles.h"
#include "velmora/racefiles/modUndoFile.h"
#include "velmora/reports/BoxScore.h"
#include "velmora/reports/RaceResultFile.h"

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

}  // namespace

// The race files keep a line per highlight with no count before them: a file of more lines than any race posts
// is damaged and refused at the bound, before every line of it is kept. A race in progress, the undo file and the
// stored race result alike.
TEST_F(RaceFilesTest, RaceFilesOfMoreHighlightsThanAnyRaceAreRefused)
{
    StartRace(40, 5, 2);
    struct Kind {
        const char* what;
        std::function<bool(const QString&)> save;
        // Loads the file; the highlights it read, or nothing when it was refused (and changed nothing).
        std::function<std::optional<QStringList>(const QString&)> load;
    };
    const Kind kinds[] = {
        {"race in progress", SaveRaceInProgress,
         [](const QString& path) -> std::optional<QStringList> {
             g_Highlights.clear();
             if (LoadRaceInProgress(path, LoadTrack))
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
         [](const QString& path) -> std::optional<QStringList> {
             g_UndoFileB = path;
             g_Highlights.clear();
             if (RestoreUndoFile(LoadTrack))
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
    const RaceImage race = RaceImage::Capture();
    for (const Kind& k : kinds) {
        // The most a file may hold (some thirty times what a 100-lap race of 40 cars on a default track posts),
        // and one more.
        for (const int count : {racefiles::kMaxHighlightLines, racefiles::kMaxHighlightLines + 1}) {
            SCOPED_TRACE(testing::Message() << k.what << ", " << count << " highlights");
            race.Apply();
            g_Highlights = RaceHighlights(count);
            const QString path = File("race.file");
            ASSERT_TRUE(k.save(path));
            const bool refused = count > racefiles::kMaxHighlightLines;
            if (refused)
                Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt");
            const std::optional<QStringList> read = k.load(path);
            ASSERT_EQ(read.has_value(), !refused);
            if (read) {
                EXPECT_EQ(read->size(), count);
                EXPECT_EQ(read->last(), RaceHighlights(count).last());
            }
        }
    }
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
