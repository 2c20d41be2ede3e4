// The race-state and end-of-cycle snapshots: what is sent, and what a receiver makes of sound and unsound ones.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <map>

#include "platform/Forms.h"
#include "support/ProgramFolder.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/ComputerRace.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/Snapshot.h"
#include "velmora/online/frmChatMain.h"
#include "velmora/raceview/frmTrack.h"

using namespace online;

namespace {

QString Tag(const QString& line) { return line.left(line.indexOf(']') + 1); }
QString Params(const QString& line) { return line.mid(line.indexOf(']') + 1); }

int Count(const QStringList& lines, const QString& tag)
{
    int n = 0;
    for (const QString& l : lines)
        n += Tag(l) == tag ? 1 : 0;
    return n;
}

// What a receiver stores of a snapshot: the parameters of its section lines.
QStringList Stored(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        if (!Tag(l).startsWith("[START") && !Tag(l).startsWith("[END"))
            out << Params(l);
    return out;
}

class Snapshots : public testing::Test {
protected:
    void SetUp() override
    {
        vdata::ResetGlobals();
        g_CarsFolder = "/game/Cars/";
        g_CarCount = 3;
        g_RaceLaps = 5;
        g_TrackFileName = "/game/Tracks/Ashcombe Park.trk";
        for (int car = 1; car <= 3; ++car) {
            g_DriverName[car] = QString("Driver %1").arg(car);
            g_CarGraphic[car] = g_CarsFolder + QString("Car%1.gif").arg(car);
            g_CarStartSpeed[car] = 60;
            g_CarTopSpeed[car] = 200;
            g_CarLane[car] = int16_t(car);
            g_CarSpace[car] = int16_t(10 * car);
            g_SpaceCar[car][10 * car] = int16_t(car);
            g_RunningOrder[car] = int16_t(car);
            g_CarWearsLeft[car] = int16_t(20 - car);
        }
        g_CarIsComputer[3] = true;
        g_CarAvgSpeed[2] = 101.25;
        g_LapInterval[0][2] = 0.1;
        g_PitTable[2][3] = 7;
        g_Highlights = {"Driver 1, car 1, takes the lead", "Driver 3 spins"};
    }
};

}  // namespace

TEST_F(Snapshots, ATurnSnapshotCarriesEveryCarAndReadsBackToTheSameRace)
{
    g_DriverName[2] = "Smith, J";
    g_CarGraphic[3].clear();
    g_CarOutOfRace[3] = true;
    g_CarsOut = 0;
    // Race times a hair apart, as sums of a race's moves come out: the host orders the cars by them, and so must
    // every other machine.
    g_CarMoves[1] = 1234.5678901234567;
    g_CarMoves[2] = std::nextafter(g_CarMoves[1], 2000.0);
    const vdata::PerCar<double> moves = g_CarMoves;
    g_LapSpeed[0][1] = 0.1 + 0.2;
    const QStringList lines = TurnSnapshotLines();
    EXPECT_EQ(lines.first(), "[STARTTIP]");
    EXPECT_EQ(lines.last(), "[ENDTIP]");
    for (const char* tag : {"[TIPB]", "[TIPC]", "[TIPH]"})
        EXPECT_EQ(Count(lines, tag), 40) << tag;
    EXPECT_EQ(Count(lines, "[TIPP]"), 11);
    EXPECT_EQ(Count(lines, "[TIPD]"), 2);  // every car on lap 0: laps 0 and 1
    EXPECT_EQ(Count(lines, "[TIPQ]"), 2);
    EXPECT_EQ(lines.size(), 142 + 4 * 2 + 2);
    // The comma leaves the driver's name for good; a car without a picture sends a blank.
    EXPECT_EQ(g_DriverName[2], "Smith  J");
    EXPECT_TRUE(lines[3].contains(",Smith  J,"));
    EXPECT_EQ(Params(lines[4]).split(',')[9], " ");
    EXPECT_EQ(Params(lines[2]).split(',')[9], "Car1.gif");
    EXPECT_EQ(g_CarsOut, 1);
    EXPECT_EQ(Params(lines[1]).split(',').size(), 18);
    EXPECT_TRUE(lines.contains("[TIPH]2,20"));
    EXPECT_TRUE(lines.contains("[TIPH]0,0"));  // a car the grid does not hold
    EXPECT_TRUE(lines.contains("[TIPQ]Driver 1, car 1, takes the lead"));

    // Another machine's state, overwritten by the snapshot.
    const QStringList stored = Stored(lines);
    vdata::ResetGlobals();
    g_CarsFolder = "/here/Cars/";
    g_SpaceCar[4][4] = 9;
    QString why;
    auto parsed = ParseSnapshot(SnapshotKind::Turn, stored, 0, why);
    ASSERT_TRUE(parsed) << why.toStdString();
    EXPECT_EQ(parsed->trackName, "/game/Tracks/Ashcombe Park.trk");
    ApplySnapshot(*parsed);
    EXPECT_EQ(g_CarCount, 3);
    EXPECT_EQ(g_DriverName[2], "Smith  J");
    EXPECT_EQ(g_CarGraphic[1], "/here/Cars/Car1.gif");
    EXPECT_EQ(g_CarGraphic[3], "/here/Cars/ ");
    EXPECT_DOUBLE_EQ(g_CarAvgSpeed[2], 101.25);
    EXPECT_DOUBLE_EQ(g_LapInterval[0][2], 0.1);
    EXPECT_TRUE(g_CarMoves == moves);
    EXPECT_EQ(g_LapSpeed[0][1], 0.1 + 0.2);
    EXPECT_EQ(g_PitTable[2][3], 7);
    EXPECT_EQ(g_CarWearsLeft[3], 17);
    EXPECT_TRUE(g_CarIsComputer[3]);
    EXPECT_EQ(g_SpaceCar[2][20], 2);
    EXPECT_EQ(g_SpaceCar[4][4], 0);  // the grid is rebuilt
    EXPECT_EQ(g_Highlights.size(), 2);
}

TEST_F(Snapshots, LapRanges)
{
    struct Case {
        int leaderLap, rearLap, first, last, lines;
    };
    for (const Case c : {Case{0, 0, 0, 1, 2}, Case{5, 3, 3, 5, 3}, Case{0, 2, 2, 0, 0}}) {
        g_CarLap[1] = int16_t(c.leaderLap);
        g_CarLap[2] = 0;
        g_CarLap[3] = int16_t(c.rearLap);
        const QStringList lines = TurnSnapshotLines();
        EXPECT_TRUE(lines.contains(QString("[TEPLaps]%1,%2").arg(c.first).arg(c.last))) << c.leaderLap;
        EXPECT_EQ(Count(lines, "[TIPG]"), c.lines) << c.leaderLap;
        QString why;
        EXPECT_TRUE(ParseSnapshot(SnapshotKind::Turn, Stored(lines), 0, why)) << why.toStdString();
    }
    // At the flag the finishers have left the running order and only a car that went out on lap 2 is in it: the
    // race's last snapshot still carries every lap, the last one included.
    g_CarLap[1] = g_CarLap[2] = 6;
    g_CarLap[3] = 2;
    g_CarOutOfRace[3] = true;
    g_RunningOrder = {0, 3};
    g_FinishOrder = {0, 2, 1};
    g_FinishOrderCount = g_FinishedCars = 2;
    g_RaceOver = true;
    const QStringList lines = TurnSnapshotLines();
    EXPECT_TRUE(lines.contains("[TEPLaps]0,5"));
    EXPECT_EQ(Count(lines, "[TIPG]"), 6);
}

TEST_F(Snapshots, AnEndOfCycleSnapshotDescribesOneCar)
{
    g_MovementPhase = true;
    g_CurrentCar = 3;  // the turn has passed on
    g_CarLap[2] = 4;
    g_CarLap[1] = 6;
    QStringList lines = EndOfCycleLines(2);
    EXPECT_EQ(Count(lines, "[TEPB]"), 1);
    EXPECT_EQ(Count(lines, "[TEPH]"), 1);
    EXPECT_TRUE(lines.contains("[TEPLaps]3,4"));
    EXPECT_TRUE(lines.contains("[TEPH]2,20"));
    const QStringList a = Params(lines[1]).split(',');
    EXPECT_EQ(a[0], "2");
    EXPECT_EQ(a[2], "False");
    EXPECT_EQ(a[3], "True");
    EXPECT_TRUE(g_SpeedPhase);
    g_CarLap[2] = 0;
    lines = EndOfCycleLines(2);
    EXPECT_TRUE(lines.contains("[TEPLaps]1,0"));
    EXPECT_EQ(Count(lines, "[TEPD]"), 0);
    EXPECT_EQ(lines.size(), 25 + 2);

    // Read back: car 2 alone changes, and the grid holds car 2 alone.
    g_CarLane[2] = 4;
    g_SpaceCar[2][20] = 0;
    g_SpaceCar[4][20] = 2;
    // A joined player's car finishes a fraction of a move short of a whole one: the host must have his race time to
    // the last bit, or it is not level with another car's equal time there.
    g_CarMoves[2] = 60 - 20.0 * 2 / 180;
    const double raceTime = g_CarMoves[2];
    lines = EndOfCycleLines(2);
    g_CarMoves[2] = 0;
    g_CarWearsLeft[1] = 99;
    g_CarWearsLeft[2] = 1;
    g_DriverName[1] = "Kept";
    QString why;
    auto parsed = ParseSnapshot(SnapshotKind::EndOfCycle, Stored(lines), 2, why);
    ASSERT_TRUE(parsed) << why.toStdString();
    ApplySnapshot(*parsed);
    EXPECT_EQ(g_OnlineTurnCar, 2);
    EXPECT_FALSE(g_OnlineRcvNewRound);
    EXPECT_TRUE(g_OnlineRcvLocalTurn);
    EXPECT_EQ(g_CarWearsLeft[2], 18);
    EXPECT_EQ(g_CarMoves[2], raceTime);
    EXPECT_EQ(g_CarWearsLeft[1], 99);
    EXPECT_EQ(g_DriverName[1], "Kept");
    EXPECT_EQ(g_SpaceCar[4][20], 2);
    EXPECT_EQ(g_SpaceCar[1][10], 0);
    EXPECT_EQ(g_SpaceCar[3][30], 0);
}

// A peer's snapshot with one unsound value is refused whole: nothing of it reaches the race.
TEST_F(Snapshots, UnsoundSnapshotsChangeNothing)
{
    g_CarLap[1] = 1;
    QStringList turn = Stored(TurnSnapshotLines());
    QStringList end = Stored(EndOfCycleLines(2));
    const int h = int(turn.indexOf("2,20"));
    ASSERT_GT(h, 0);
    struct Case {
        const char* what;
        SnapshotKind kind;
        int sender;
        std::function<void(QStringList&)> spoil;
    };
    const auto value = [](QStringList& l, int line, int field, const QString& v) {
        QStringList f = l[line].split(',');
        f[field] = v;
        l[line] = f.join(',');
    };
    const std::vector<Case> cases = {
        {"another car's end of move", SnapshotKind::EndOfCycle, 3, [](QStringList&) {}},
        {"car 99", SnapshotKind::EndOfCycle, 0, [&](QStringList& l) { value(l, 0, 0, "99"); }},
        {"40 cars and more", SnapshotKind::Turn, 0, [&](QStringList& l) { value(l, 0, 9, "41"); }},
        {"lane 9", SnapshotKind::Turn, 0, [&](QStringList& l) { l[h] = "9,20"; }},
        {"space 601", SnapshotKind::Turn, 0, [&](QStringList& l) { l[h] = "2,601"; }},
        {"laps 0 to 30000", SnapshotKind::Turn, 0, [&](QStringList& l) { l[81] = "0,30000"; }},
        {"a race of 30000 laps", SnapshotKind::Turn, 0, [&](QStringList& l) { value(l, 0, 8, "30000"); }},
        {"a running order past 40", SnapshotKind::Turn, 0, [&](QStringList& l) { value(l, 41, 7, "77"); }},
        {"a short line", SnapshotKind::Turn, 0, [&](QStringList& l) { l[3] = "60,80"; }},
        {"a word for a number", SnapshotKind::Turn, 0, [&](QStringList& l) { value(l, 2, 0, "fast"); }},
        {"a file that ends early", SnapshotKind::Turn, 0, [&](QStringList& l) { l = l.mid(0, 100); }},
        {"a lap order naming car 50", SnapshotKind::Turn, 0, [&](QStringList& l) { value(l, 82, 0, "50"); }},
        {"a driver's name longer than a name box takes", SnapshotKind::Turn, 0,
         [&](QStringList& l) { value(l, 2, 10, QString(kMaxNameLength + 1, 'n')); }},
        {"a team's name longer than a name box takes", SnapshotKind::EndOfCycle, 0,
         [&](QStringList& l) { value(l, 1, 12, QString(kMaxNameLength + 1, 't')); }},
    };
    for (const Case& c : cases) {
        QStringList lines = c.kind == SnapshotKind::Turn ? turn : end;
        c.spoil(lines);
        QString why;
        EXPECT_FALSE(ParseSnapshot(c.kind, lines, c.sender ? c.sender : 2, why)) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
    }
    // The sound ones pass, names as long as the boxes take among them.
    g_DriverName[2] = g_CarTeam[2] = QString(kMaxNameLength, 'n');
    turn = Stored(TurnSnapshotLines());
    end = Stored(EndOfCycleLines(2));
    QString why;
    EXPECT_TRUE(ParseSnapshot(SnapshotKind::Turn, turn, 0, why)) << why.toStdString();
    EXPECT_TRUE(ParseSnapshot(SnapshotKind::EndOfCycle, end, 2, why)) << why.toStdString();
}

// A joined copy loads the host's track for a race state it is sent, with the recommendation in force and dearer
// than the design points: the cars are set up as the state says, nothing is fitted to the points and nothing is
// said of it (any message would fail the test).
TEST(JoinedRace, TheTrackLoadedForASentRaceSetsNoCarUp)
{
    testsupport::TempProgramFolder folder{true};
    vdata::ResetGlobals();
    folder.AcceptAgreement();
    frmMain* main = StartMainWindow();
    ASSERT_NE(main, nullptr);
    main->mnuModeSingleRace_Click();
    const QString track = folder.File("Tracks/Corran Hill.trk");
    ASSERT_TRUE(LoadComputerRaceFiles(folder.Path(), track));
    g_AppFolder = folder.Path();
    ASSERT_TRUE(PrepareComputerRace(3, 5));
    g_TrackFileName = track;
    g_SetupPoints = 1;  // below what any recommendation costs
    g_CarTopSpeed[2] = 240;
    ASSERT_TRUE(WriteBlockFile(BlockFile::Turn, 1, Stored(TurnSnapshotLines())));
    const auto top = g_CarTopSpeed;

    g_LoadOptimumSetup = true;
    g_RandomizeOptimumSetup = false;
    ASSERT_FALSE(IsTrackWindowLoaded());  // so the copy loads the track
    EXPECT_TRUE(platform::Form<frmChatMain>().ReadTIP(1));
    EXPECT_TRUE(IsTrackWindowLoaded());
    EXPECT_FALSE(g_LoadError);
    EXPECT_EQ(g_SetupPoints, 1);
    EXPECT_EQ(g_CarTopSpeed, top);

    platform::Unload<frmChatMain>();
    platform::Unload<frmMain>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The largest snapshot a race writes is within what a receiver takes of each letter and of the whole, the turn and
// the end of a move alike: every value at its longest text, a lap history of 100 laps, names as long as the boxes
// take, long paths, and the most highlights a race posts, each as long as any.
TEST_F(Snapshots, TheLargestSnapshotARaceWritesIsWithinWhatAReceiverTakes)
{
    const double longest = -1.23456789012345e-300;
    g_CarCount = 40;
    g_RaceLaps = 100;
    g_MovesLeft = longest;
    g_TrackFileName = "/" + QString(4000, 't') + ".trk";
    for (int car = 1; car <= 40; ++car) {
        g_DriverName[car] = QString(kMaxNameLength, 'd');
        g_CarTeam[car] = QString(kMaxNameLength, 'e');
        g_CarGraphic[car] = g_CarsFolder + QString(250, 'p');
        g_RunningOrder[car] = int16_t(car);
        g_CarLap[car] = int16_t(car == 40 ? 1 : 100);
        g_CarAvgSpeed[car] = g_CarLapTurns[car] = g_CarMoves[car] = longest;
        g_CarProfileA[car] = g_CarProfileB[car] = longest;
        g_CarStintLaps[car] = g_CarStintLapsLeft[car] = g_CarPitStrategy[car] = -32768;
        g_CarCornerLimitHeld[car] = g_CarApexEntrySpeed[car] = g_CarProgress[car] = -32768;
        for (int f = 0; f < 11; ++f)
            g_PitTable[car][f] = -32768;
        for (int lap = 0; lap <= 100; ++lap) {
            g_LapInterval[lap][car] = g_LapSpeed[lap][car] = longest;
            g_LapWearUsed[lap][car] = -32768;
        }
    }
    const QString words = "(Lap 100/Move 1234) Car Damage - ";
    g_Highlights = QStringList(vdata::kMaxHighlightLines,
                               words + QString(vdata::kMaxHighlightLength - words.size(), 'd'));
    for (const bool endOfMove : {false, true}) {
        SCOPED_TRACE(endOfMove ? "end of move" : "turn");
        const QStringList lines = endOfMove ? EndOfCycleLines(40) : TurnSnapshotLines();
        std::map<QString, int> count;
        qsizetype bytes = 0;
        for (const QString& line : lines) {
            bytes += line.size() + 2;
            const QString tag = Tag(line);
            if (tag.startsWith("[START") || tag.startsWith("[END"))
                continue;
            const TurnBlockLetterBound bound = TurnBlockBound(tag == "[TEPLaps]" ? QChar() : tag[4]);
            EXPECT_LE(++count[tag], bound.lines) << tag.toStdString();
            EXPECT_LE(Params(line).size(), bound.lineChars) << tag.toStdString();
        }
        EXPECT_EQ(count[endOfMove ? "[TEPQ]" : "[TIPQ]"], vdata::kMaxHighlightLines);
        if (!endOfMove) {
            EXPECT_EQ(count["[TIPD]"], 100);
        }
        EXPECT_LE(bytes, kMaxTurnBlockBytes);
    }
}
