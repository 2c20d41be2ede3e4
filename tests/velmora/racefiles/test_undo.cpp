#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "RaceFilesFixture.h"
#include "platform/SeqFile.h"
#include "support/ScriptedDialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/racefiles/modUndoFile.h"

using racefilestest::RaceFilesTest;
using testsupport::Script;

namespace {

// One movement phase more, then the undo files written, as the race window does at the end of each phase.
void CycleAndSaveUndo()
{
    ASSERT_EQ(RaceTurnLoop(1), TurnLoopResult::CycleLimit);
    SaveUndoFile();
}

}  // namespace

TEST_F(RaceFilesTest, UndoFilesRotateAndUndoRestoresThePreviousPhase)
{
    StartRace(20, 5, 6);
    g_Highlights = QStringList{"first, with a comma"};
    SaveUndoFile();
    const QString a = File("UFA.rip");
    const QString b = File("UFB.rip");
    ASSERT_EQ(Lines(a).size(), 564 + 1);
    EXPECT_FALSE(QFile::exists(b));
    // One write alone leaves nothing of this race to go back to.
    EXPECT_FALSE(UndoAvailable());
    const QByteArray previous = Read(a);
    const int16_t delayThen = g_CarMoveDelay;

    const int16_t lapsThen = g_RaceLaps;
    g_Highlights << "second";
    CycleAndSaveUndo();
    EXPECT_EQ(Read(b), previous);
    EXPECT_TRUE(UndoAvailable());
    g_RaceLaps = 9;

    g_CarMoveDelay = 999;
    g_Highlights.clear();  // the track window empties its list when the track reload closes it
    ASSERT_TRUE(RestoreUndoFile(LoadTrack));
    EXPECT_FALSE(g_LoadError);
    EXPECT_EQ(g_CarMoveDelay, delayThen);
    EXPECT_EQ(g_RaceLaps, lapsThen);
    EXPECT_EQ(g_RaceLapsSetting, lapsThen);
    EXPECT_EQ(g_Highlights, QStringList{"first, with a comma"});
    // The restored race is the one of the previous phase, item for item.
    platform::SeqWriter out(File("again.rip"));
    WriteUndoFile(out);
    out.Close();
    EXPECT_EQ(Read(File("again.rip")), previous);
}

TEST_F(RaceFilesTest, UndoIsOfferedOnlyForAPhaseOfThisRaceWrittenWithoutError)
{
    // A "UFA.rip" left by an earlier race: the first write of this race moves it to "UFB.rip", but that is not
    // this race's previous phase.
    QFile stale(File("UFA.rip"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("\"old race\"\r\n");
    stale.close();
    StartRace(10, 5, 3);
    SaveUndoFile();
    EXPECT_TRUE(QFile::exists(File("UFB.rip")));
    EXPECT_FALSE(UndoAvailable());
    CycleAndSaveUndo();
    EXPECT_TRUE(UndoAvailable());

    // "UFB.rip" cannot be replaced: the rotation fails, and "UFB.rip" is not the previous phase.
    QFile::remove(File("UFB.rip"));
    ASSERT_TRUE(QDir().mkpath(File("UFB.rip/locked")));
    CycleAndSaveUndo();
    EXPECT_FALSE(UndoAvailable());
    EXPECT_TRUE(QFileInfo(File("UFA.rip")).isFile());
}

TEST_F(RaceFilesTest, UndoStaysOffWhenDisabledJustRestoredOrACarIsNotRacing)
{
    StartRace(10, 5, 3);
    SaveUndoFile();
    CycleAndSaveUndo();
    ASSERT_TRUE(UndoAvailable());

    g_UndoDisabled = true;
    const QByteArray before = Read(File("UFA.rip"));
    CycleAndSaveUndo();
    EXPECT_FALSE(UndoAvailable());
    EXPECT_NE(Read(File("UFA.rip")), before);  // still written every phase
    EXPECT_EQ(Read(File("UFB.rip")), before);
    g_UndoDisabled = false;

    g_StateJustLoaded = true;
    CycleAndSaveUndo();
    EXPECT_FALSE(UndoAvailable());
    g_StateJustLoaded = false;

    g_CarLap[3] = 0;
    SaveUndoFile();
    EXPECT_FALSE(UndoAvailable());
    g_CarLap[3] = 1;
    g_FinishedCars = 1;
    SaveUndoFile();
    EXPECT_FALSE(UndoAvailable());
}

TEST_F(RaceFilesTest, MissingUndoFileIsReportedAndChangesNothing)
{
    StartRace(6, 5, 2);
    g_UndoFileB = File("UFB.rip");
    const auto lanes = g_CarLane;
    Script().AnswerMsgBox(1, "UFB.rip");
    EXPECT_FALSE(RestoreUndoFile(LoadTrack));
    EXPECT_TRUE(g_LoadError);
    EXPECT_EQ(g_CarLane, lanes);
    EXPECT_FALSE(g_LoadingRace);
}

TEST_F(RaceFilesTest, HeldPhasesLeaveTheFilesWritingEveryPhaseWould)
{
    StartRace(10, 5, 3);
    SaveUndoFile();
    std::vector<QByteArray> phases;
    const auto expectPhase = [&] {
        platform::SeqWriter out(File("expected.rip"));
        WriteUndoFile(out);
        out.Close();
        phases.push_back(Read(File("expected.rip")));
    };
    {
        const UndoFilesHeld hold;
        const QByteArray before = Read(File("UFA.rip"));
        for (int phase = 0; phase < 4; ++phase) {
            g_Highlights << QString("phase %1").arg(phase);
            CycleAndSaveUndo();
            expectPhase();
        }
        EXPECT_EQ(Read(File("UFA.rip")), before);  // nothing written yet
        EXPECT_TRUE(UndoAvailable());
        {
            const UndoFilesHeld nested;
            CycleAndSaveUndo();
            expectPhase();
        }
        EXPECT_EQ(Read(File("UFA.rip")), before);  // only the outermost hold writes
    }
    EXPECT_EQ(Read(File("UFA.rip")), phases[4]);
    EXPECT_EQ(Read(File("UFB.rip")), phases[3]);
    EXPECT_TRUE(UndoAvailable());

    // The undo command does not wait for the hold: it goes back to the phase before the last one held.
    {
        const UndoFilesHeld hold;
        CycleAndSaveUndo();
        expectPhase();
        g_Highlights.clear();
        ASSERT_TRUE(RestoreUndoFile(LoadTrack));
    }
    expectPhase();
    EXPECT_EQ(phases.back(), phases[4]);
    EXPECT_EQ(Read(File("UFA.rip")), phases[5]);
    EXPECT_EQ(Read(File("UFB.rip")), phases[4]);
}

TEST_F(RaceFilesTest, UnreadableUndoFileTurnsTheUndoCommandOff)
{
    StartRace(10, 5, 3);
    SaveUndoFile();
    CycleAndSaveUndo();
    ASSERT_TRUE(UndoAvailable());
    // "UFA.rip" cannot be opened: "UFB.rip" stays two phases back, and going back to it would skip one.
    QFile::remove(File("UFA.rip"));
    ASSERT_TRUE(QDir().mkpath(File("UFA.rip")));
    CycleAndSaveUndo();
    EXPECT_FALSE(UndoAvailable());
    ASSERT_TRUE(QDir().rmdir(File("UFA.rip")));
    CycleAndSaveUndo();
    EXPECT_FALSE(UndoAvailable());
    CycleAndSaveUndo();
    EXPECT_TRUE(UndoAvailable());
}
