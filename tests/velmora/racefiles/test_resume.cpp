// A race saved mid-race and resumed in a fresh process runs on exactly as the race that was never saved: the
// parent test saves, runs its race to the end with a fixed seed and starts this test executable again for the
// child test, which loads the file, runs on with the same seed and writes down its race for the parent to compare.
#include <gtest/gtest.h>

#include <QFile>

#include "RaceFilesFixture.h"
#include "platform/Random.h"
#include "support/SecondCopy.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/racefiles/modRaceFiles.h"

using racefilestest::RaceFilesTest;

namespace {

constexpr uint64_t kSeedAfterSave = 777;

// The race from here to its end, cycle by cycle: every car's lane, space, lap, speed and wears; then the lap
// tables, the finishing order and the highlights.
QString RunToEnd()
{
    QString trace;
    int guard = 0;
    while (!g_RaceOver && ++guard < 5000) {
        RaceTurnLoop(1);
        for (int car = 1; car <= g_CarCount; ++car)
            trace += QString("%1:%2/%3/%4/%5/%6 ").arg(car).arg(g_CarLane[car]).arg(g_CarSpace[car]).arg(g_CarLap[car])
                         .arg(g_CarSpeed[car]).arg(g_CarWearsLeft[car]);
        trace += '\n';
    }
    for (int lap = 0; lap <= g_RaceLaps; ++lap) {
        for (int car = 1; car <= g_CarCount; ++car)
            trace += QString("%1 %2 %3,").arg(g_LapOrder[lap][car]).arg(g_LapSpeed[lap][car], 0, 'g', 17)
                         .arg(g_LapInterval[lap][car], 0, 'g', 17);
        trace += '\n';
    }
    for (int p = 1; p <= g_FinishedCars; ++p)
        trace += QString::number(g_FinishOrder[p]) + ' ';
    trace += '\n' + g_Highlights.join('\n');
    return trace;
}

}  // namespace

TEST_F(RaceFilesTest, ResumedRaceContinuesMoveForMoveInAFreshProcess)
{
    StartRace(40, 4, 6);
    const QString rip = File("Races In Progress/mid.rip");
    ASSERT_TRUE(SaveRaceInProgress(rip));
    platform::Randomize(kSeedAfterSave);
    const QString expected = RunToEnd();
    ASSERT_TRUE(g_RaceOver);

    testsupport::SecondCopy child;
    QProcessEnvironment env;
    env.insert("VT_RESUME_RIP", rip);
    env.insert("VT_RESUME_FOLDER", m_folder);
    env.insert("VT_RESUME_TRACE", File("child.txt"));
    ASSERT_TRUE(child.Start("ResumeChild.*", env));
    ASSERT_TRUE(child.Passed(true));
    EXPECT_EQ(QString::fromUtf8(Read(File("child.txt"))), expected);
}

// The second process of the test above; skipped when run on its own.
TEST(ResumeChild, ContinuesASavedRace)
{
    const QString rip = qEnvironmentVariable("VT_RESUME_RIP");
    if (rip.isEmpty())
        GTEST_SKIP() << "the second process of ResumedRaceContinuesMoveForMoveInAFreshProcess";
    vdata::ResetGlobals();
    g_AppFolder = qEnvironmentVariable("VT_RESUME_FOLDER");
    g_CarsFolder = g_CarFileFolder = g_AppFolder + "Cars/";
    g_TracksFolder = g_AppFolder + "Tracks/";
    racefilestest::RecordingView view;
    SetRaceView(&view);
    ASSERT_TRUE(LoadRaceInProgress(rip, [] { LoadTrackModel(g_TrackFileName); }));
    ASSERT_FALSE(g_LoadError);
    // What the start command does for a resumed race: the next speed phase from the top of the running order.
    // Nobody presses Next Race Turn here either: the race runs on by itself, as the unsaved one did.
    g_AutoRunContinue = true;
    BeginRaceTurns();
    g_StartingRound = true;
    for (int car = 1; car <= vdata::kMaxCars; ++car)
        g_StartingRound = g_StartingRound && g_CarLap[car] <= 0;
    platform::Randomize(kSeedAfterSave);
    const QString trace = RunToEnd();
    SetRaceView(nullptr);
    QFile out(qEnvironmentVariable("VT_RESUME_TRACE"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(trace.toUtf8());
}
