/*
 * Builds, for each test, a program folder of its own in a temporary directory: the default track
 * and its picture, links to the shipped car picture sets, and the shipped car and result-table
 * files. SetUp then resets the shared globals, points the folder globals at that folder, attaches
 * the recording view and clears the undo history. StartRace loads the computer's race files from
 * there, sets pit and flag rules, seeds the random numbers and runs the requested cycles.
 */
#include "RaceFilesFixture.h"

#include <QDir>
#include <QFile>

#include "platform/Random.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/racefiles/modUndoFile.h"
#include "velmora/engine/ComputerRace.h"

namespace racefilestest {

namespace {
const QString kProgram = QString(VT_PROGRAM_DIR) + "/";
const QString kTrackName = "Vennstadt Ring.trk";
}  // namespace

void RecordingView::AddHighlightLine(const QString& line) { g_Highlights << line; }

void RaceFilesTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.path() + "/";
    // Without the exported track there is nothing to race on, so the test is skipped rather than
    // failed.
    if (!QFile::exists(kProgram + "Tracks/" + kTrackName))
        GTEST_SKIP() << "default track not exported";
    QDir().mkpath(m_folder + "Tracks");
    for (const char* sub : {"Cars", "Race Configurations", "Races In Progress", "Online Files"})
        QDir().mkpath(m_folder + sub);
    ASSERT_TRUE(QFile::copy(kProgram + "Tracks/" + kTrackName, m_folder + "Tracks/" + kTrackName));
    // The race window shows the cars' pictures and the track's.
    for (const QString& set : QDir(kProgram + "Cars").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ASSERT_TRUE(QFile::link(kProgram + "Cars/" + set, m_folder + "Cars/" + set));
    // Works on a copy, since kTrackName is const: "Vennstadt Ring.trk" gives "Vennstadt Ring.gif".
    const QString picture = QString(kTrackName).replace(".trk", ".gif");
    ASSERT_TRUE(QFile::copy(kProgram + "Tracks/" + picture, m_folder + "Tracks/" + picture));
    ASSERT_TRUE(QFile::copy(QString(VT_ASSETS_DIR) + "/Default.crs", m_folder + "Default.crs"));
    ASSERT_TRUE(QFile::copy(QString(VT_ASSETS_DIR) + "/Default.rst", m_folder + "Default.rst"));
    m_track = m_folder + "Tracks/" + kTrackName;
    FreshProgram();
    SetRaceView(&m_view);
    ForgetUndoHistory();
}

// The shared race view pointed at this fixture's m_view, which dies with the fixture.
void RaceFilesTest::TearDown() { SetRaceView(nullptr); }

void RaceFilesTest::UseFolder()
{
    g_AppFolder = m_folder;
    g_CarsFolder = g_CarFileFolder = m_folder + "Cars/";
    g_TracksFolder = m_folder + "Tracks/";
}

void RaceFilesTest::FreshProgram()
{
    vdata::ResetGlobals();
    UseFolder();
}

void RaceFilesTest::StartRace(int cars, int laps, int cycles, uint64_t seed)
{
    ASSERT_TRUE(LoadComputerRaceFiles(m_folder, m_track));
    UseFolder();
    g_PitLaneOpen = true;
    g_StartAllotment = 4;
    g_PitReplenishment = 4;
    g_MinPitDuration = 1;
    g_BlueFlag = true;
    platform::Randomize(seed);
    // The counts are narrowed to int16_t, so they must fit that range.
    ASSERT_TRUE(PrepareComputerRace(static_cast<int16_t>(cars), static_cast<int16_t>(laps)));
    g_TrackFileName = m_track;
    BeginRaceTurns();
    if (cycles > 0) {
        // A failing ASSERT here ends only StartRace; the calling test goes on.
        ASSERT_EQ(RaceTurnLoop(cycles), TurnLoopResult::CycleLimit);
    }
}

QByteArray RaceFilesTest::Read(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QStringList RaceFilesTest::Lines(const QString& path)
{
    QString text = QString::fromUtf8(Read(path));
    EXPECT_TRUE(text.endsWith("\r\n"));
    // Drops the final line end, so "a\r\nb\r\n" gives ["a","b"] with no empty last item.
    text.chop(2);
    return text.split("\r\n");
}

void RaceFilesTest::LoadTrack() { LoadTrackModel(g_TrackFileName); }

}  // namespace racefilestest
