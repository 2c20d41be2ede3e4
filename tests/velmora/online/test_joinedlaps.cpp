// What the host takes of the lap history in a joined player's end of move: the rows his move can have changed, never
// an older row of his own copy that the host's later crossings have overtaken.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "OnlineFixture.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/LapCompletion.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/Snapshot.h"

using namespace onlinetest;

namespace {

// Four cars over three laps (or `raceLaps`): the host's person at car 1, the joined player whose move it is at
// car 2, the computer at car 3 and a second joined player at car 4.
class JoinedLaps : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        track = m_folder->Write("Tracks/Loop.trk", "a track");
        host = NewHost();
        copy = NewWindow();
    }

    struct Lap {
        vdata::PerCar<int16_t> order;
        vdata::PerCar<double> interval, speed;
        vdata::PerCar<int16_t> wear;
        bool operator==(const Lap&) const = default;
    };
    std::vector<Lap> Laps() const
    {
        std::vector<Lap> laps;
        for (int lap = 0; lap <= raceLaps; ++lap)
            laps.push_back({g_LapOrder[lap], g_LapInterval[lap], g_LapSpeed[lap], g_LapWearUsed[lap]});
        return laps;
    }

    // The race as the host holds it before car 2 moves: each car on its lap, and the order in which the cars
    // completed each lap before, 1.5 seconds apart and at a speed of their own.
    void Host(const vdata::PerCar<int16_t>& lap, const std::vector<std::vector<int16_t>>& completed,
              const vdata::PerCar<int16_t>& running) const
    {
        vdata::ResetGlobals();
        g_AppFolder = m_folder->Path();
        g_CarsFolder = g_AppFolder + "Cars/";
        g_TrackFileName = track;
        g_OnlineLocalCar = 1;
        g_CarCount = 4;
        g_RaceLaps = int16_t(raceLaps);
        g_BonusSpaces = 0;
        for (int car = 1; car <= 4; ++car) {
            g_DriverName[car] = QString("Driver %1").arg(car);
            g_CarSpeed[car] = g_CarPrevSpeed[car] = 100;
            g_CarLapTurns[car] = 10;
        }
        g_CarIsComputer[3] = true;
        g_CarLap = lap;
        g_RunningOrder = running;
        for (int l = 1; l <= raceLaps; ++l) {
            g_LapOrder[l].fill(0);
            g_LapInterval[l].fill(99999);
        }
        for (std::size_t l = 1; l <= completed.size(); ++l) {
            int place = 0;
            for (const int16_t car : completed[l - 1]) {
                g_LapOrder[l][++place] = car;
                g_LapInterval[l][car] = 1.5 * (place - 1);
                g_LapSpeed[l][car] = 150 - place - 10 * double(l);
                g_LapWearUsed[l][car] = int16_t(place);
            }
        }
        g_CurrentCar = 2;
        g_MovementPhase = true;
        g_SpeedPhase = false;
    }

    // Car 2's move: some spaces on, or over the line with 2 of its 5 spaces still to go.
    static void Move(bool crossing)
    {
        g_CarSpace[2] = int16_t(g_CarSpace[2] + 5);
        g_CarMoves[2] += 1;
        if (crossing) {
            g_CurrentCar = 2;
            g_MovementPhase = true;
            g_SpeedPhase = false;
            g_MovesLeft = 2;
            RecordLapCompletion();
        }
        g_MovesLeft = 0;
    }

    static QStringList Stored(const QStringList& lines)
    {
        QStringList stored;
        for (const QString& line : lines)
            if (!line.startsWith("[START") && !line.startsWith("[END"))
                stored << line.mid(line.indexOf(']') + 1);
        return stored;
    }

    QString track;
    std::unique_ptr<frmChatMain> host, copy;
    int raceLaps = 3;
};

}  // namespace

// The joined copy last heard of each lap below the ones it is sent when only its own car had completed it. Whatever
// its copy holds of those laps, the host's lap history after his move is the one it would hold had the move been
// made on the host: every other car's crossings stay, his own are added.
TEST_F(JoinedLaps, AJoinedPlayersMoveKeepsTheOtherCarsCrossings)
{
    struct Case {
        const char* what;
        vdata::PerCar<int16_t> lap;
        std::vector<std::vector<int16_t>> completed;
        vdata::PerCar<int16_t> running;
        bool crossing;
    };
    const std::vector<Case> cases = {
        {"every car on lap 2, the others over the line after his last update", {0, 2, 2, 2, 2},
         {{2, 3, 4, 1}}, {0, 2, 3, 4, 1}, false},
        {"he completes lap 2 as the leader", {0, 2, 2, 2, 2}, {{2, 1, 3, 4}}, {0, 2, 1, 3, 4}, true},
        {"he completes lap 2 behind the others", {0, 3, 2, 3, 3}, {{3, 4, 1, 2}, {3, 4, 1}}, {0, 3, 4, 1, 2},
         true},
        {"the computer car a lap down", {0, 2, 2, 1, 2}, {{2, 1, 4}}, {0, 2, 1, 4, 3}, false},
        {"he is a lap down and completes lap 1 last", {0, 2, 1, 2, 2}, {{1, 3, 4}}, {0, 1, 3, 4, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host(c.lap, c.completed, c.running);
        Move(c.crossing);
        const std::vector<Lap> expected = Laps();

        Host(c.lap, c.completed, c.running);
        const QStringList turn = Stored(online::TurnSnapshotLines());
        // His copy, before the host's snapshot reaches it: of each lap below the ones it is sent, only his own car's
        // crossing.
        int first = 0, last = 0;
        online::TurnLapRange(first, last);
        for (int l = 1; l < first; ++l) {
            for (int car = 1; car <= 4; ++car) {
                if (car != 2) {
                    g_LapInterval[l][car] = 99999;
                    g_LapSpeed[l][car] = 0;
                    g_LapWearUsed[l][car] = 0;
                }
            }
            g_LapOrder[l].fill(0);
            g_LapOrder[l][1] = 2;
        }
        ASSERT_TRUE(online::WriteBlockFile(online::BlockFile::Turn, 2, turn));
        ASSERT_TRUE(copy->ReadTIP(2)) << copy->StatusText().toStdString();
        Move(c.crossing);
        const QStringList end = Stored(online::EndOfCycleLines(2));

        Host(c.lap, c.completed, c.running);
        ASSERT_TRUE(online::WriteBlockFile(online::BlockFile::EndOfCycle, 1, end));
        ASSERT_TRUE(host->ReadTEP(1, 2)) << host->StatusText().toStdString();
        const std::vector<Lap> taken = Laps();
        for (int l = 0; l <= raceLaps; ++l) {
            EXPECT_TRUE(taken[l].order == expected[l].order) << "lap " << l;
            EXPECT_TRUE(taken[l].interval == expected[l].interval) << "lap " << l;
            EXPECT_TRUE(taken[l].speed == expected[l].speed) << "lap " << l;
            EXPECT_TRUE(taken[l].wear == expected[l].wear) << "lap " << l;
        }
        EXPECT_EQ(g_CarSpace[2], 5);
    }
}

// The leader has taken the flag and is still in the running order until the phase ends; the joined player takes it
// in his move, and both sides' lap history of the last lap holds both crossings. Races of every length the set-up
// takes: the longest too, whose cars past the flag are on a lap beyond any lap history.
TEST_F(JoinedLaps, TheFlagIsTakenInARaceOfAnyLength)
{
    for (const int laps : {1, 3, 99, vdata::kMaxLaps}) {
        SCOPED_TRACE(testing::Message() << laps << " laps");
        raceLaps = laps;
        std::vector<std::vector<int16_t>> completed(std::size_t(laps - 1), {1, 2, 3, 4});
        completed.push_back({1});
        const auto last = int16_t(laps), past = int16_t(laps + 1);
        const vdata::PerCar<int16_t> lap{0, past, last, last, last}, running{0, 1, 2, 3, 4};
        Host(lap, completed, running);
        Move(true);
        const std::vector<Lap> expected = Laps();
        ASSERT_EQ(expected[laps].order[2], 2);

        Host(lap, completed, running);
        ASSERT_TRUE(online::WriteBlockFile(online::BlockFile::Turn, 2, Stored(online::TurnSnapshotLines())));
        // His copy last heard of the race before the leader's crossing.
        g_CarLap[1] = last;
        g_LapOrder[laps].fill(0);
        EXPECT_TRUE(copy->ReadTIP(2)) << copy->StatusText().toStdString();
        EXPECT_EQ(g_CarLap[1], past);
        EXPECT_EQ(g_LapOrder[laps][1], 1);
        Move(true);
        EXPECT_EQ(g_CarLap[2], laps + 1);
        const QStringList end = Stored(online::EndOfCycleLines(2));

        Host(lap, completed, running);
        ASSERT_TRUE(online::WriteBlockFile(online::BlockFile::EndOfCycle, 1, end));
        EXPECT_TRUE(host->ReadTEP(1, 2)) << host->StatusText().toStdString();
        EXPECT_EQ(g_CarLap[2], laps + 1);
        EXPECT_TRUE(Laps() == expected);
    }
}
