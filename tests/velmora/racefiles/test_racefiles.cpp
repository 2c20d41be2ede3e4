/*
 * Tests the race file module: race configurations (.rac), races in progress (.rip), the turn files
 * of online play (.tip), and the main window commands that save and load them. Most fixture tests
 * set up a race with StartRace, write a file, and check its line layout. They then reset the
 * program with FreshProgram, load the file back, and compare globals, or write the loaded race
 * again and compare the bytes. Damaged files are made by rewriting or cutting the CRLF-separated
 * lines of a good copy, to check that a refused load leaves the standing race as it was. Dialogs
 * and message boxes are answered in advance through Script().
 */
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>

#include "RaceFilesFixture.h"
#include "platform/SeqFile.h"
#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/racefiles/RaceImage.h"
#include "velmora/racefiles/RaceRecords.h"
#include "velmora/racefiles/modRaceFiles.h"
#include "velmora/racefiles/modUndoFile.h"

using racefilestest::RaceFilesTest;
using testsupport::Script;

namespace {

// Replaces one line (1-based) of a file.
void EditLine(const QString& path, int line, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A file that ends in CRLF splits into a trailing empty piece, which the join below turns back
    // into the final CRLF, so the terminator survives the edit.
    QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
    f.close();
    lines[line - 1] = text;
    // Truncate makes the new text replace the old completely, whether it is shorter or longer. A
    // failing ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lines.join("\r\n").toUtf8());
}

// Keeps the first count lines, so the file reads as if it had been cut short at a line boundary; a
// count beyond the file keeps every line.
void KeepLines(const QString& path, int count)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
    f.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // mid drops the trailing empty piece along with the cut lines, so the final CRLF is added back
    // by hand.
    f.write((lines.mid(0, count).join("\r\n") + "\r\n").toUtf8());
}

}  // namespace

// ---- race configuration ----

TEST_F(RaceFilesTest, ConfigurationHas88LinesAndEqualsRaceConfigSlq)
{
    StartRace(8, 5, 0);
    g_CarMoveDelay = 250;
    g_QualifyingMethod = "Single Lap";
    g_LeaderHistoryCount = 3;
    g_LeaderSpaceHistory[100] = 9;
    // The same race is saved to a chosen path and, through SaveRaceConfig, to RaceConfig.slq, and
    // the two files are then compared byte for byte.
    ASSERT_TRUE(SaveRaceConfigFile(File("Race Configurations/a.rac")));
    SaveRaceConfig();
    const QStringList lines = Lines(File("Race Configurations/a.rac"));
    // The count holds whatever the number of cars, because every car slot is written. Indexes are
    // 0-based, so lines[4] is the fifth line.
    EXPECT_EQ(lines.size(), 88);
    EXPECT_EQ(Read(File("Race Configurations/a.rac")), Read(File("RaceConfig.slq")));
    EXPECT_EQ(lines[0], '"' + m_track + '"');
    EXPECT_EQ(lines[4], "250");
    EXPECT_EQ(lines[61], "\"ResultTable\"");
    // Eight cars race, forty are written; each car line has 39 items.
    EXPECT_EQ(lines[11 + 39].split(',').size(), 39);
    // The last item of line index 60 is the 9 that was put into g_LeaderSpaceHistory[100].
    EXPECT_TRUE(lines[60].endsWith(",9"));
    // Qualifying waits for every car.
    EXPECT_EQ(g_QualTime[7], 9007.0);
    EXPECT_EQ(g_QualSpeed[7], 0.0);
    EXPECT_EQ(g_QualIndex, 1);
    EXPECT_EQ(g_QualCarCount, 8);
}

TEST_F(RaceFilesTest, LoadingConfigurationRestoresEverythingButTheMovementDelay)
{
    StartRace(12, 7, 3);
    g_CarMoveDelay = 250;
    g_WeatherOn = true;
    g_TrackCondition = "Wet";
    g_PointStructure[3] = 77;
    g_CarGraphic[2] = g_CarsFolder + "Set1/Gifs/Blue";
    g_CarGraphic[3] = "";
    g_ResultRowChanceSpin = {0, 4, 9};
    const QString a = File("a.rac");
    ASSERT_TRUE(SaveRaceConfigFile(a));

    FreshProgram();
    // A delay that differs from the saved 250 shows that the load keeps the delay already in
    // force.
    g_CarMoveDelay = 40;
    ASSERT_TRUE(LoadRaceConfig(a, LoadTrack));
    EXPECT_FALSE(g_LoadError);
    EXPECT_FALSE(g_LoadingRace);
    EXPECT_EQ(g_CarMoveDelay, 40);
    EXPECT_EQ(g_CarGraphic[2], g_CarsFolder + "Set1/Gifs/Blue");
    EXPECT_EQ(g_CarGraphic[3], g_CarsFolder + " ");
    EXPECT_EQ(g_CarStintLaps[5], 7);
    EXPECT_EQ(g_CarStintLapsLeft[5], 7);
    EXPECT_EQ(g_CarPrevSpeed[5], 0);
    EXPECT_EQ(g_MinPitStops, 1);  // (7 - 4) / 4 + 0.5
    // Written again, the loaded configuration gives the same file, but for the delay in force.
    g_CarMoveDelay = 250;
    ASSERT_TRUE(SaveRaceConfigFile(File("b.rac")));
    EXPECT_EQ(Read(a), Read(File("b.rac")));
}

TEST(RaceFileRules, MinimumPitStops)
{
    struct Case {
        // The arguments are 16-bit values, like the results of MinimumPitStops.
        int16_t laps, allotment, replenishment, stops;
    };
    // The cases fit (laps − allotment) / replenishment + 0.5 cut to a whole number: (50 − 25) / 10
    // + 0.5 = 3.0 gives 3, while (50 − 26) / 10 + 0.5 = 2.9 gives 2. With no replenishment the
    // answer is 0.
    for (const Case c : {Case{50, 20, 20, 2}, Case{50, 25, 10, 3}, Case{50, 26, 10, 2}, Case{50, 20, 0, 0}})
        EXPECT_EQ(MinimumPitStops(c.laps, c.allotment, c.replenishment), c.stops) << c.laps << "/" << c.allotment;
}

TEST(RaceFileRules, SeasonRaceFileNeverNamesTheSeasonFile)
{
    // Only a final .sea extension, in any case, is replaced by .rip; any other name gets .rip
    // appended, and a folder named like the extension is left alone.
    const std::pair<QString, QString> cases[] = {
        {"/p/Season/Cup.sea", "/p/Season/Cup.rip"},
        {"/p/Season/Cup.SEA", "/p/Season/Cup.rip"},
        {"/p/Season/Cup.Sea", "/p/Season/Cup.rip"},
        {"/p/Season/Cup.season", "/p/Season/Cup.season.rip"},
        {"/p/Season/Cup.rip", "/p/Season/Cup.rip.rip"},
        {"/p/sea.sea/Cup.sea", "/p/sea.sea/Cup.rip"},
    };
    for (const auto& [season, race] : cases) {
        EXPECT_EQ(SeasonRaceFile(season), race);
        // Checked for every case, so a season file already named .rip becomes Cup.rip.rip rather
        // than being overwritten.
        EXPECT_NE(SeasonRaceFile(season), season);
    }
}

// ---- race in progress ----

// The race state's numbers are written by a fast path of their own: each must read as the file item of that
// number does, or a saved race would no longer load as it was.
TEST(RaceFileRules, NumbersAreWrittenAsFileItemsWriteThem)
{
    QTemporaryDir dir;
    const QString fast = dir.filePath("fast.txt"), items = dir.filePath("items.txt");
    // Negative zero, a tiny value, a large value, an extreme exponent and a repeating fraction are
    // the values whose text forms are most likely to differ.
    const double d[] = {0.0, -0.0, 0.1, 1e-7, 123456789.25, -2.5e300, 1.0 / 3.0};
    const float f = 0.1f;
    const int16_t small = -32768;
    const int32_t big = 2147483647;
    {
        platform::SeqWriter out(fast);
        racefiles::RecordWriter w(out);
        w.Line(d[0], d[1], d[2], d[3], d[4], d[5], d[6], f, small, big, true);
        out.Close();
    }
    {
        platform::SeqWriter out(items);
        // The items writer gets the float widened to double, so the fast path must write 0.1f as
        // that double would be written.
        out.WriteItems(d[0], d[1], d[2], d[3], d[4], d[5], d[6], static_cast<double>(f), small, big, true);
        out.Close();
    }
    QFile a(fast), b(items);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(RaceFilesTest, RaceInProgressRoundTrip)
{
    StartRace(40, 5, 6);
    // Commas inside a highlight test the quoting. The second highlight begins like the ResultTable
    // marker, so the reader must not take it for the marker.
    g_Highlights << "(Lap 1/Move 2) Spin -  Ann, with, commas" << "ResultTables are not the end";
    g_CarBaseTopSpeed[4] = 220;
    g_CarTopSpeed[4] = 200;
    g_LeaderSpaceHistory[100] = 11;
    g_CarOutOfRace[9] = true;
    g_CarMoveDelay = 30;
    // Counting starts at index 1, since car arrays are indexed from 1.
    const int out = static_cast<int>(std::count(g_CarOutOfRace.begin() + 1, g_CarOutOfRace.end(), true));
    const SpaceCarGrid grid = g_SpaceCar;
    const auto highlights = g_Highlights;
    const QString a = File("Races In Progress/a.rip");
    ASSERT_TRUE(SaveRaceInProgress(a));
    EXPECT_EQ(g_CarsOut, out);  // recounted by the save
    const QStringList lines = Lines(a);
    // With two highlights, they take indexes 566 and 567 and the "ResultTable" marker takes 568,
    // that is 566 + n.
    ASSERT_EQ(lines.size(), 593 + highlights.size());
    EXPECT_EQ(lines[566 + highlights.size() - 2], "\"(Lap 1/Move 2) Spin -  Ann, with, commas\"");
    EXPECT_EQ(lines[566 + highlights.size()], "\"ResultTable\"");
    // In a race file the delay sits at index 7; in a configuration it sits at index 4.
    EXPECT_EQ(lines[7], "30");

    FreshProgram();
    // A delay and a highlight already in place show that the load keeps the delay in force and
    // appends the file's highlights to the list instead of replacing it.
    g_CarMoveDelay = 5;
    g_Highlights << "already listed";
    ASSERT_TRUE(LoadRaceInProgress(a, LoadTrack));
    EXPECT_FALSE(g_LoadError);
    EXPECT_TRUE(g_LoadingRace);
    EXPECT_EQ(g_CarMoveDelay, 5);
    EXPECT_EQ(g_Highlights, QStringList{"already listed"} + highlights);
    for (int lane = 1; lane <= 6; ++lane)
        EXPECT_EQ(g_SpaceCar[lane], grid[lane]) << "lane " << lane;
    EXPECT_EQ(g_CarBaseTopSpeed[4], 220);
    EXPECT_EQ(g_CarTopSpeed[4], 200);
    EXPECT_EQ(g_CarsOut, out);
    EXPECT_EQ(g_FinishedCars, 0);
    // Every item comes back: the file written from the loaded race is the file it was loaded from.
    g_CarMoveDelay = 30;
    g_Highlights = highlights;
    ASSERT_TRUE(SaveRaceInProgress(File("b.rip")));
    EXPECT_EQ(Read(a), Read(File("b.rip")));
}

TEST_F(RaceFilesTest, ResumingCountsFinishedAndRetiredCarsAndKeepsStoredSetups)
{
    StartRace(10, 3, 4);
    g_CarLap[5] = 4;  // took the flag
    g_CarLap[2] = 4;
    // One move more than car 5 puts car 2 second in the finishing order.
    g_CarMoves[2] = g_CarMoves[5] + 1;  // after car 5
    g_CarOutOfRace[7] = true;
    g_CarInPit[3] = true;
    g_CarTopSpeed[1] = 160;
    ASSERT_TRUE(SaveRaceInProgress(File("a.rip")));
    FreshProgram();
    // A track whose recommended set-ups would replace the cars' (the optimum set-up setting on).
    const auto trackWithSetups = [] {
        LoadTrack();
        for (int car = 1; car <= 40; ++car)
            g_CarTopSpeed[car] = 240;
    };
    ASSERT_TRUE(LoadRaceInProgress(File("a.rip"), trackWithSetups));
    EXPECT_EQ(g_CarTopSpeed[1], 160);
    EXPECT_EQ(g_FinishedCars, 2);
    EXPECT_EQ(g_FinishOrder[1], 5);
    EXPECT_EQ(g_FinishOrder[2], 2);
    EXPECT_EQ(g_CarsOut, 1);
    // The one car in the pits, car 3, is counted again on load.
    EXPECT_EQ(g_PitCarCount, 1);
    EXPECT_TRUE(g_CarIsComputerAtStart[1]);
}

TEST_F(RaceFilesTest, DamagedRaceInProgressChangesNothing)
{
    StartRace(6, 3, 2);
    const QString good = File("good.rip");
    ASSERT_TRUE(SaveRaceInProgress(good));
    struct Damage {
        const char* what;
        std::function<void(const QString&)> apply;
    };
    // Each case damages one CRLF line (1-based) or cuts the file; the edited line numbers locate
    // the laps, a car number, a lane and space pair, and the pit settings.
    const Damage damages[] = {
        {"short", [](const QString& p) { KeepLines(p, 560); }},
        {"no result tables", [](const QString& p) { KeepLines(p, 567); }},
        {"lane outside the grid", [](const QString& p) { EditLine(p, 502, "9,1"); }},
        {"space outside the grid", [](const QString& p) { EditLine(p, 503, "1,601"); }},
        {"text for a number", [](const QString& p) { EditLine(p, 5, "\"many\""); }},
        {"laps out of range", [](const QString& p) { EditLine(p, 5, "101"); }},
        {"car out of range", [](const QString& p) { EditLine(p, 57, "41"); }},
        {"track outside the folder", [](const QString& p) { EditLine(p, 1, "\"../..\""); }},
        {"a NUL in the track name",
         [](const QString& p) { EditLine(p, 1, QString("\"Tracks/Oval") + QChar(0) + ".trk\""); }},
        // The minimum pit stops derived from these would not fit in 16 bits.
        {"start allotment below 0", [](const QString& p) { EditLine(p, 542, "#TRUE#,1,-32768,#FALSE#,1"); }},
        {"replenishment beyond the laps", [](const QString& p) { EditLine(p, 542, "#TRUE#,-101,1,#FALSE#,1"); }},
    };
    // Each damage starts from a fresh copy of the good file and a fresh program. The values 33 and
    // 17 and the "kept" list are sentinels that would show any part of the bad file being applied.
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        const QString bad = File(QString("bad %1.rip").arg(d.what));
        QFile::copy(good, bad);
        d.apply(bad);
        FreshProgram();
        g_RaceLaps = 33;
        g_SpaceCar[1][1] = 17;
        g_Highlights = QStringList{"kept"};
        // The refused load must show a message containing this text.
        Script().AnswerMsgBox(1, "is missing or corrupt");
        EXPECT_FALSE(LoadRaceInProgress(bad, LoadTrack));
        EXPECT_TRUE(g_LoadError);
        EXPECT_FALSE(g_LoadingRace);
        EXPECT_EQ(g_RaceLaps, 33);
        EXPECT_EQ(g_SpaceCar[1][1], 17);
        EXPECT_EQ(g_Highlights, QStringList{"kept"});
    }
}

// A race file whose track fails to load leaves the race that stands as it was: its highlights are not added,
// and no value of the file stays in force. The second case is a track that reads but whose window cannot be
// built (its picture), which the track command reports after the model has loaded.
TEST_F(RaceFilesTest, ARaceWhoseTrackFailsChangesNothing)
{
    StartRace(6, 3, 2);
    g_Highlights = QStringList{"from the file"};
    ASSERT_TRUE(SaveRaceInProgress(File("good.rip")));
    ASSERT_TRUE(SaveRaceConfigFile(File("good.rac")));
    for (const char* name : {"no track.rip", "no track.rac"}) {
        // The good file with the matching extension is copied, and its first line, the track path,
        // is pointed at a track that does not exist.
        QFile::copy(File(QString("good") + (QString(name).endsWith("rip") ? ".rip" : ".rac")), File(name));
        EditLine(File(name), 1, "\"Tracks/Nowhere.trk\"");
    }
    // This callback loads the track, changes a car value, then reports an error as a failing
    // window would, after the model has loaded. The before/after comparison shows the 141 does not
    // stay.
    const auto windowFails = [] {
        LoadTrack();
        g_CarTopSpeed[1] = 141;
        g_LoadError = true;
    };
    struct Case {
        const char* what;
        std::function<bool()> load;
        const char* message;
    };
    const Case cases[] = {
        {"race, track missing", [&] { return LoadRaceInProgress(File("no track.rip"), LoadTrack); }, "Nowhere.trk"},
        {"race, window fails", [&] { return LoadRaceInProgress(File("good.rip"), windowFails); }, nullptr},
        {"configuration, track missing", [&] { return LoadRaceConfig(File("no track.rac"), LoadTrack); },
         "Nowhere.trk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProgram();
        StartRace(4, 5, 1, 99);
        g_Highlights = QStringList{"kept"};
        // The standing race is saved before the load, so that a save after the failed load can be
        // compared with it byte for byte.
        ASSERT_TRUE(SaveRaceInProgress(File("before.rip")));
        // Only a missing track is announced here; the window-failure case expects no message.
        if (c.message)
            Script().AnswerMsgBox(1, c.message);
        EXPECT_FALSE(c.load());
        EXPECT_TRUE(g_LoadError);
        EXPECT_FALSE(g_LoadingRace);
        EXPECT_EQ(g_Highlights, QStringList{"kept"});
        ASSERT_TRUE(SaveRaceInProgress(File("after.rip")));
        EXPECT_EQ(Read(File("after.rip")), Read(File("before.rip")));
    }
}

TEST_F(RaceFilesTest, MissingRaceFileIsReported)
{
    // The message must name the missing file.
    Script().AnswerMsgBox(1, "nothere.rip");
    EXPECT_FALSE(LoadRaceInProgress(File("nothere.rip"), LoadTrack));
    EXPECT_TRUE(g_LoadError);
}

TEST_F(RaceFilesTest, ForeignTrackPathIsFoundInsideTheProgramFolder)
{
    StartRace(4, 3, 1);
    ASSERT_TRUE(SaveRaceInProgress(File("a.rip")));
    // A Windows absolute path with backslashes and an upper-case name; the load finds the track in
    // the program's own Tracks folder and ends with the fixture's track name.
    EditLine(File("a.rip"), 1, "\"C:\\Games\\Velmora\\Tracks\\VENNSTADT RING.TRK\"");
    FreshProgram();
    ASSERT_TRUE(LoadRaceInProgress(File("a.rip"), LoadTrack));
    EXPECT_FALSE(g_LoadError);
    EXPECT_EQ(g_TrackFileName, m_track);
}

// ---- turn files of online play ----

TEST_F(RaceFilesTest, SavedTurnFileRotatesAndLeavesTheDashboardAloneOffline)
{
    StartRace(8, 3, 2);
    g_Highlights = QStringList{"one", "two"};
    // Offline, the first save writes only the A file and leaves the dashboard enabled.
    SaveTIP();
    const QString a = File("Online Files/OnlineA0.tip");
    const QString b = File("Online Files/OnlineB0.tip");
    EXPECT_EQ(g_OnlineTipFileA, a);
    // 564 lines plus one line per highlight.
    EXPECT_EQ(Lines(a).size(), 564 + 2);
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_TRUE(m_view.dashboardEnabled);
    const QByteArray first = Read(a);

    g_OnlineGame = true;
    // Online with local car 0, the save disables the dashboard.
    g_OnlineLocalCar = 0;
    g_Highlights << "three";
    SaveTIP();
    // The second save moves the previous A content into the B file before writing the new A.
    EXPECT_EQ(Read(b), first);
    EXPECT_EQ(Lines(a).size(), 564 + 3);
    EXPECT_FALSE(m_view.dashboardEnabled);
    // The first line begins with the number of the car whose turn it is.
    EXPECT_TRUE(Lines(a)[0].startsWith(QString::number(g_CurrentCar) + ","));
}

TEST_F(RaceFilesTest, LetteredTurnFileHas560LinesAndBothNamesAgree)
{
    StartRace(8, 3, 2);
    g_Highlights = QStringList{"one"};
    {
        platform::SeqWriter out(File("send.tip"));
        // SendTIP and RcvTIP are given their own writers, and their outputs must be the same
        // bytes.
        SendTIP(out);
        out.Close();
        platform::SeqWriter again(File("rcv.tip"));
        RcvTIP(again);
        again.Close();
    }
    const QStringList lines = Lines(File("send.tip"));
    EXPECT_EQ(lines.size(), 560 + 1);
    EXPECT_EQ(lines[0], "\"A\"");
    // The line after the "A" marker holds 18 comma-separated items.
    EXPECT_EQ(lines[1].split(',').size(), 18);
    EXPECT_EQ(lines[lines.size() - 2], "\"Q\"");
    EXPECT_EQ(Read(File("send.tip")), Read(File("rcv.tip")));
}

// ---- the main window's commands ----

TEST_F(RaceFilesTest, MainWindowSavesAndResumesARace)
{
    StartRace(8, 5, 3);
    frmMain w;
    g_RaceMode = "Single";
    const QString path = File("Races In Progress/x.rip");
    // The scripted dialog answers with this path; the save writes there and status panel 2 shows
    // it.
    Script().AnswerFileDialog(path);
    w.mnuRaceSave_Click();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(w.Panel(2)->text(), path);
    const auto lanes = g_CarLane;

    // nullopt stands for a cancelled dialog, which leaves "Cancel" in g_DialogChoice.
    Script().AnswerFileDialog(std::nullopt);
    w.mnuFileLoadSavedRace_Click();
    EXPECT_EQ(g_DialogChoice, "Cancel");

    FreshProgram();
    g_RaceMode = "Single";
    Script().AnswerFileDialog(path);
    w.mnuFileLoadSavedRace_Click();
    EXPECT_FALSE(g_LoadError);
    EXPECT_TRUE(g_ResumeRace);
    EXPECT_EQ(g_CarLane, lanes);
    EXPECT_EQ(g_FilePath, m_track);
    EXPECT_FALSE(g_StartingRound);

    // In a season the race lies beside the season file, whatever the case of its extension; no dialog.
    g_RaceMode = "Season";
    g_SeasonFile = File("Cup.SEA");
    w.mnuRaceSave_Click();
    EXPECT_TRUE(QFile::exists(File("Cup.rip")));
    EXPECT_TRUE(g_SeasonRaceInProgress);
}

// The status bar names the file of the race on the screen: the file it was loaded from or saved to, never one that
// was refused or could not be written; a configuration's race is saved in no race file yet.
TEST_F(RaceFilesTest, TheStatusBarNamesTheFileOfTheRaceShown)
{
    StartRace(8, 5, 3);
    frmMain w;
    g_RaceMode = "Single";
    const QString path = File("Races In Progress/x.rip");
    Script().AnswerFileDialog(path);
    w.mnuRaceSave_Click();
    ASSERT_EQ(w.Panel(2)->text(), path);
    const auto lanes = g_CarLane;

    // A folder that does not exist makes the write fail, and the panel must keep the last good
    // path.
    Script().AnswerFileDialog(File("No Such Folder/y.rip"));
    Script().AnswerMsgBox(platform::vbOK, "could not be saved");
    w.mnuRaceSave_Click();
    EXPECT_EQ(w.Panel(2)->text().toStdString(), path.toStdString()) << "a file that does not hold the race";

    const QString bad = File("Races In Progress/bad.rip");
    QFile damaged(bad);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // A two-line file whose track line is valid but which breaks off after the second line.
    damaged.write("\"Tracks/Ashcombe Park.trk\"\r\n#TRUE#,\r\n");
    damaged.close();
    Script().AnswerFileDialog(bad);
    Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt");
    w.mnuFileLoadSavedRace_Click();
    EXPECT_TRUE(g_LoadError);
    EXPECT_EQ(g_CarLane, lanes);
    EXPECT_EQ(w.Panel(2)->text().toStdString(), path.toStdString())
        << "the refused file, over the race still on the screen";

    // A good copy loads and moves the panel to the copy's path.
    const QString copy = File("Races In Progress/copy.rip");
    ASSERT_TRUE(QFile::copy(path, copy));
    Script().AnswerFileDialog(copy);
    w.mnuFileLoadSavedRace_Click();
    ASSERT_FALSE(g_LoadError);
    EXPECT_EQ(w.Panel(2)->text().toStdString(), copy.toStdString());

    // Saving and loading a configuration clears the panel, since that race is held in no race
    // file.
    const QString configuration = File("Race Configurations/c.rac");
    Script().AnswerFileDialog(configuration);
    w.mnuFileSaveRace_Click();
    Script().AnswerFileDialog(configuration);
    w.mnuFileLoadRace_Click();
    ASSERT_FALSE(g_LoadError);
    EXPECT_EQ(w.Panel(2)->text(), "");
}

TEST_F(RaceFilesTest, MainWindowSavesAndLoadsAConfiguration)
{
    StartRace(8, 5, 0);
    frmMain w;
    g_CarMoveDelay = 120;
    const QString path = File("Race Configurations/c.rac");
    Script().AnswerFileDialog(path);
    w.mnuFileSaveRace_Click();
    ASSERT_TRUE(QFile::exists(path));

    FreshProgram();
    // A cancelled configuration load must clear this flag and load no cars.
    g_ResumeRace = true;
    Script().AnswerFileDialog(std::nullopt);
    w.mnuFileLoadRace_Click();
    EXPECT_EQ(g_DialogChoice, "Cancel");
    EXPECT_FALSE(g_ResumeRace);
    EXPECT_EQ(g_CarCount, 0);

    Script().AnswerFileDialog(path);
    w.mnuFileLoadRace_Click();
    EXPECT_FALSE(g_LoadError);
    EXPECT_EQ(g_CarCount, 8);
    // The 120 that was saved is not applied by the load.
    EXPECT_EQ(g_CarMoveDelay, 0);
    EXPECT_EQ(g_TrackSpaces > 0, true);
}

TEST_F(RaceFilesTest, UndoCommandDoesNothingWhenUndoIsDisabled)
{
    StartRace(8, 5, 2);
    frmMain w;
    // With undo disabled, the command must return before it touches the race or shows anything.
    g_UndoDisabled = true;
    const auto lanes = g_CarLane;
    w.mnuRaceUndo_Click();  // any message would fail the test
    EXPECT_EQ(g_CarLane, lanes);
    EXPECT_FALSE(g_LoadError);
}

// A race brought back (an undone turn, a saved race, a configuration) keeps the set-ups and the design points it
// was stored with, even with the track's recommendation in force and dearer than those points: nothing is fitted
// to the points and nothing is said of it (any message would fail the test).
TEST_F(RaceFilesTest, ARaceBroughtBackKeepsItsSetupsAndSaysNothingOfTheRecommendation)
{
    StartRace(8, 5, 2);
    g_SetupPoints = 1;  // below what any recommendation costs
    g_CarTopSpeed[3] = 240;
    g_CarAccel[3] = 0;
    // An undo file is saved both before and after one turn cycle, so that UndoAvailable holds.
    SaveUndoFile();
    ASSERT_EQ(RaceTurnLoop(1), TurnLoopResult::CycleLimit);
    SaveUndoFile();
    ASSERT_TRUE(UndoAvailable());
    ASSERT_TRUE(SaveRaceInProgress(File("Races In Progress/x.rip")));
    ASSERT_TRUE(SaveRaceConfigFile(File("Race Configurations/c.rac")));
    const auto top = g_CarTopSpeed;
    const auto accel = g_CarAccel;

    frmMain w;
    g_RaceMode = "Single";
    // The optimum set-up is on and not randomized, so any fitting to the single point would show
    // at once in the compared speeds.
    g_LoadOptimumSetup = true;
    g_RandomizeOptimumSetup = false;
    const auto broughtBack = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(g_LoadError);
        EXPECT_EQ(g_SetupPoints, 1);
        EXPECT_EQ(g_CarTopSpeed, top);
        EXPECT_EQ(g_CarAccel, accel);
    };
    // Undo, then the saved race, then the configuration are loaded in turn, each checked against
    // the set-ups captured before the window was built.
    w.LoadUndoFile();
    broughtBack("undo");
    Script().AnswerFileDialog(File("Races In Progress/x.rip"));
    w.mnuFileLoadSavedRace_Click();
    broughtBack("saved race");
    Script().AnswerFileDialog(File("Race Configurations/c.rac"));
    w.mnuFileLoadRace_Click();
    broughtBack("configuration");
}
