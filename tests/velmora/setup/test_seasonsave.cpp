// A season file that cannot be written: on a disk that is full or read-only, or in a folder that has gone.
#include <QDir>
#include <QFile>

#include "SetupTestSupport.h"
#include "support/SmallDisk.h"
#include "velmora/setup/modSeasonFile.h"
#include "velmora/tables/ResultTableFile.h"

using testsupport::Script;
using testsupport::SmallDisk;

namespace {

struct SeasonSave : SetupTest {
    void SetUp() override
    {
        SetupTest::SetUp();
        g_FilePath = File("Default.rst");
        LoadResultTableFile();
    }

    // A new season of one race and four drivers from the cars in force.
    static SeasonFileImage NewSeason()
    {
        SeasonFileImage s;
        s.TakeHeaderFromGlobals();
        s.name = "Winter Cup";
        s.races = 1;
        s.drivers = 4;
        s.nextRace = 1;
        SeasonRace race;
        race.trackFile = "Tracks/A.trk";
        race.laps = "5";
        race.abbrev = "AAAAAA";
        race.milesPerLap = 1.5;
        race.turnsInPit = 1;
        s.schedule = {race};
        s.TakeCarsFromGlobals();
        s.places.assign(1, {});
        s.bonus.assign(1, {});
        s.tables = g_ResultRow;
        s.tail = SeasonTail::FromGlobals();
        return s;
    }

    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

// The player is told the season was not saved, not that a file is missing or corrupt; the old file stays.
TEST_F(SeasonSave, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    const QString expected = "Cup.sea '  could not be saved.  ";

    Script().AnswerMsgBox(platform::vbOK, expected);
    EXPECT_FALSE(WriteSeasonFile(File("No Such Folder/Cup.sea"), NewSeason(), SeasonWriteStyle::NewSeason));

    SmallDisk full;
    if (full.Mounted()) {
        const QString path = full.Path() + "Cup.sea";
        ASSERT_TRUE(WriteSeasonFile(path, NewSeason(), SeasonWriteStyle::NewSeason));
        const QByteArray old = Bytes(path);
        full.Fill();
        SeasonFileImage bigger = NewSeason();
        bigger.name = QString(4000, 'W');
        Script().AnswerMsgBox(platform::vbOK, expected);
        EXPECT_FALSE(WriteSeasonFile(path, bigger, SeasonWriteStyle::NewSeason));
        EXPECT_EQ(Bytes(path), old);
    }

    // After a race: the season reads well, but the disk takes nothing; the season stays where it was.
    SmallDisk readOnly;
    if (readOnly.Mounted()) {
        g_SeasonFile = readOnly.Path() + "Cup.sea";
        ASSERT_TRUE(WriteSeasonFile(g_SeasonFile, NewSeason(), SeasonWriteStyle::NewSeason));
        const QByteArray old = Bytes(g_SeasonFile);
        ASSERT_TRUE(readOnly.MakeReadOnly());
        g_SeasonRaceNo = 1;
        g_FinishOrder[1] = 2;
        Script().AnswerMsgBox(platform::vbOK, expected);
        EXPECT_FALSE(UpdateSeasonFile());
        EXPECT_EQ(Bytes(g_SeasonFile), old);
        EXPECT_EQ(g_SeasonRaceNo, 1);
    }
    for (const testsupport::ShownMessage& m : Script().messages)
        EXPECT_FALSE(m.prompt.contains("missing or corrupt")) << m.prompt.toStdString();
    if (!full.Mounted())
        GTEST_SKIP() << "cannot mount a small disk here (not root): only the missing folder was tried";
}
