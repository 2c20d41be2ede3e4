// What a joined copy makes of the cars that have taken the flag: its own car's gap as it crosses the line is the one
// the host would give it, though the snapshots it races from carry the running order and no finishers; and at the end
// of the race its finishers stand in the host's order.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "OnlineFixture.h"
#include "platform/Forms.h"
#include "platform/TcpSocket.h"
#include "support/ScriptedDialogs.h"
#include "support/SecondCopy.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/LapCompletion.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/Snapshot.h"
#include "velmora/reports/BoxScoreWindow.h"

using namespace onlinetest;

namespace {

// Car 2 is a joined player's, crossing the line in his move; the host's person is at car 1 and the computer at
// car 3, in a race of two laps.
class JoinedCrossing : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        track = m_folder->Write("Tracks/Loop.trk", "a track");
        copy = NewWindow();
    }

    // The joined copy takes the host's snapshot as it takes one that has come whole over the wire: from the file
    // it has written its lines to, their tags taken off.
    bool Deliver(const QStringList& snapshot)
    {
        QStringList stored;
        for (const QString& line : snapshot)
            if (!line.startsWith("[START") && !line.startsWith("[END"))
                stored << line.mid(line.indexOf(']') + 1);
        return online::WriteBlockFile(online::BlockFile::Turn, 0, stored) && copy->ReadTIP(0);
    }

    // Globals as a program starts with them, in this test's program folder.
    void Fresh() const
    {
        vdata::ResetGlobals();
        g_AppFolder = m_folder->Path();
        g_CarsFolder = g_AppFolder + "Cars/";
        g_TrackFileName = track;
    }

    // The race as both machines hold it before car 2 moves; `finishers` are the cars the host's phase ends have
    // taken off, in their order.
    static void Race(const std::function<void()>& cars, const std::vector<int16_t>& finishers)
    {
        g_CarCount = 3;
        g_RaceLaps = 2;
        g_BonusSpaces = 0;
        for (int car = 1; car <= 3; ++car) {
            g_DriverName[car] = QString("Driver %1").arg(car);
            g_CarSpeed[car] = g_CarPrevSpeed[car] = 100;
        }
        g_CarIsComputer[3] = true;
        cars();
        g_FinishOrder.fill(0);
        g_FinishedCars = g_FinishOrderCount = 0;
        for (const int16_t car : finishers)
            g_FinishOrder[++g_FinishedCars] = car;
        g_FinishOrderCount = g_FinishedCars;
        g_CurrentCar = 2;
        g_MovementPhase = true;
        g_SpeedPhase = false;
    }

    // Car 2 crosses the line with `movesLeft` of its 5 spaces still to go: what the crossing gives it.
    static std::pair<double, vdata::PerCar<int16_t>> Cross(int lap, double movesLeft)
    {
        g_CurrentCar = 2;
        g_MovementPhase = true;
        g_SpeedPhase = false;
        g_MovesLeft = movesLeft;
        RecordLapCompletion();
        return {g_LapInterval[lap][2], g_LapOrder[lap]};
    }

    QString track;
    std::unique_ptr<frmChatMain> copy;
};

}  // namespace

// Each crossing as the host reckons it for a car of its own, and as the joined copy does once it has the host's
// snapshot of the race: equal, whether the copy has followed this race from its start or finished one before it.
TEST_F(JoinedCrossing, AJoinedPlayersGapIsTheOneTheHostWouldGiveHim)
{
    struct Case {
        const char* what;
        int lap;  // the lap car 2 completes
        double movesLeft;
        std::function<void()> cars;
        std::vector<int16_t> finishers;
        double gap;  // what the host gives him
    };
    const std::vector<Case> cases = {
        // The winner took the flag in an earlier phase: his gap is his race time behind the winner's, 51.8 turns
        // (52 less the unused part of his turn but one) against 50.25.
        {"behind a winner taken off before", 2, 2.0,
         [] {
             g_CarLap = {0, 2, 2, 3};
             g_RunningOrder = {0, 2, 1, 0};
             g_CarMoves[3] = 50.25;
             g_CarMoves[2] = 52;
             g_CarLapTurns[2] = 24.6;
             g_CarLapTurns[3] = 2;  // the winner's clock goes on at every phase end
             g_LapOrder[2][1] = 3;
         },
         {3}, (51.8 - 50.25) * 4.5},
        // The winner crossed earlier in this same phase and is still in the running order: no car has finished,
        // and the gap is the part of a turn between the two crossings.
        {"behind a winner who crossed in the same phase", 2, 1.0,
         [] {
             g_CarLap = {0, 2, 2, 3};
             g_RunningOrder = {0, 3, 2, 1};
             g_CarMoves[3] = 51.1;
             g_CarMoves[2] = 52;
             g_CarLapTurns[2] = 24.6;
             g_CarLapTurns[3] = 0.3;
             g_LapOrder[2][1] = 3;
         },
         {}, (0.3 - 0.2) * 4.5},
        // A lap down on a winner who has finished, he completes lap 1: the gap is to the winner, a lap of his own
        // and the winner's clock since.
        {"a lap down on a winner who has finished", 1, 2.0,
         [] {
             g_CarLap = {0, 2, 1, 3};
             g_RunningOrder = {0, 1, 2, 0};
             g_CarMoves[3] = 50.25;
             g_CarMoves[2] = 52;
             g_CarLapTurns[1] = 3;
             g_CarLapTurns[2] = 25.4;
             g_CarLapTurns[3] = 4;
             g_LapOrder[1] = {0, 3, 1};
             g_LapInterval[1][1] = 2.5;
         },
         {3}, (25.0 + 4 - 0.4) * 4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Race(c.cars, c.finishers);
        const QStringList snapshot = online::TurnSnapshotLines();
        const auto host = Cross(c.lap, c.movesLeft);
        EXPECT_NEAR(host.first, c.gap, 1e-9);

        // The joined copy has the race from the host's snapshot; what it knew of finishers before is its own: none
        // in the race it has followed from the start, those of the race it finished before this one.
        const std::vector<int16_t> before[] = {{}, {1, 3, 2}};
        for (const auto& known : before) {
            SCOPED_TRACE(known.empty() ? "following the race from its start" : "after a race of its own");
            Fresh();
            Race([] {}, known);
            ASSERT_TRUE(Deliver(snapshot)) << copy->StatusText().toStdString();
            const auto joined = Cross(c.lap, c.movesLeft);
            EXPECT_EQ(joined.first, host.first);
            EXPECT_TRUE(joined.second == host.second);
            EXPECT_EQ(g_FinishedCars, int16_t(c.finishers.size()));
        }
    }
}

namespace {

// Runs the event loop until `done` holds, giving up once `moving` (when given; else the wait itself) has stood still
// for as long as a copy gives the other side.
bool Await(const std::function<bool()>& done, const std::function<QString()>& moving = nullptr)
{
    return testsupport::WaitWhileMoving(done, moving, nullptr, testsupport::kCopyPatienceMs);
}

// What has come to a peer: the wait for a host's snapshot goes on while its lines arrive.
std::function<QString()> Arrived(const RawPeer& peer)
{
    return [&peer] { return QString::number(peer.got.size()); };
}

// A race's end as a joined copy takes it from its host's last snapshot, in a program started afresh as a second
// machine starts it; the host before it, where a test has one, is this same program.
class JoinedStandings : public testing::Test {
protected:
    testsupport::TempProgramFolder folder{true};

    void SetUp() override
    {
        folder.AcceptAgreement();
        ASSERT_NO_FATAL_FAILURE(Start());
    }

    void TearDown() override
    {
        Close();
        frmChatMain::HostSetup() = [] { return false; };
        frmChatMain::JoinSetup() = [] { return false; };
    }

    static void Start()
    {
        vdata::ResetGlobals();
        frmMain* main = StartMainWindow();
        ASSERT_NE(main, nullptr);
        main->mnuModeSingleRace_Click();
        frmChatMain::HostSetup() = [] { return true; };
        frmChatMain::JoinSetup() = [] { return true; };
    }

    static void Close()
    {
        UnloadTrackWindow();
        platform::Unload<frmChatMain>();
        platform::Unload<frmMain>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // This program hosts a race on Ashcombe Park, with a peer connected that takes in what it sends; none if that
    // could not be done.
    static std::unique_ptr<RawPeer> HostWatched(frmChatMain& chat)
    {
        g_ChatPort = FreeHostPort();
        chat.cmdHost_Click();
        auto watcher = std::make_unique<RawPeer>(g_ChatPort);
        g_TrackFileName = g_AppFolder + "Tracks/Ashcombe Park.trk";
        if (!g_OnlineHost || !LoadTrackModel(g_TrackFileName) ||
            !Await([&] { return chat.ConnectionState(1) == platform::TcpSocket::sckConnected; }))
            return nullptr;
        return watcher;
    }

    // The race of g_CarCount cars set out in the globals starts and the host ends its movement phase, every car
    // having moved: the phase end that takes the finishers off the track and orders them.
    static void EndTheMovementPhase(frmChatMain& chat)
    {
        chat.RaceStarted();
        g_MovementPhase = true;
        g_SpeedPhase = false;
        g_TurnIndex = g_CarCount;
        chat.SteeringSequence();
    }

    static std::vector<int> Finishers()
    {
        return {g_FinishOrder.begin() + 1, g_FinishOrder.begin() + 1 + std::clamp<int>(g_FinishOrderCount, 0, 40)};
    }

    // A program started afresh joins a host that sends it `hostsLines`, and takes them in until `done`.
    static void JoinAHostSending(const QByteArray& hostsLines, const std::function<bool()>& done)
    {
        Close();
        Start();
        QTcpServer host;
        EXPECT_TRUE(host.listen(QHostAddress::LocalHost, quint16(FreeHostPort())));
        QObject::connect(&host, &QTcpServer::newConnection, [&] { host.nextPendingConnection()->write(hostsLines); });
        frmChatMain& chat = platform::Form<frmChatMain>();
        g_ChatPort = host.serverPort();
        chat.txtIP->setText("127.0.0.1");
        chat.cmdConnect_Click();
        const auto taken = [&chat] {
            const QStringList log = chat.ReceivedLog();
            return QString::number(log.size()) + log.value(log.size() - 1);
        };
        EXPECT_TRUE(Await(done, taken)) << chat.StatusText().toStdString();
    }

    // The cars in the order of the joined copy's final standings, once it has joined a host that sends it
    // `hostsLines`.
    static std::vector<int> JoinedFinishOrder(const QByteArray& hostsLines)
    {
        std::vector<int> order;
        testsupport::Script().ScriptModal("frmFinalStandings", [&](QDialog& d) {
            order = Finishers();
            static_cast<frmBoxScore&>(d).cmdOK->click();
        });
        JoinAHostSending(hostsLines, [&] { return !order.empty(); });
        return order;
    }

    // The finishers a joined copy counts from a host's snapshot of a race still running.
    static std::vector<int> JoinedFinishers(const QByteArray& snapshot)
    {
        JoinAHostSending(snapshot, [] { return g_FinishOrderCount > 0; });
        return Finishers();
    }

    static QByteArray Wire(const QStringList& lines) { return (lines.join("\r\n") + "\r\n").toLatin1(); }
};

}  // namespace

// Finishers level on race time, as a joined copy orders them from its host's last snapshot: the slower of the two
// in the last phase first and, of two level on that too, the one its host listed first; a car of less race time
// before them all.
TEST_F(JoinedStandings, FinishersLevelOnRaceTimeGoByTheirLastSpeedThenAsTheHostListedThem)
{
    struct Finisher {
        int car;
        double raceTime;
        int16_t lastSpeed;
    };
    // In the order the host lists them at the end of the last lap.
    const Finisher listed[] = {{1, 31.5, 120}, {2, 31.5, 100}, {4, 33.25, 80}, {3, 33.25, 80}, {5, 30.0, 140}};
    g_TrackFileName = g_AppFolder + "Tracks/Ashcombe Park.trk";
    g_CarCount = 5;
    g_RaceLaps = 1;
    g_RunningOrder.fill(0);
    for (int p = 1; p <= 5; ++p) {
        const Finisher& f = listed[p - 1];
        g_CarLap[f.car] = 2;
        g_CarLane[f.car] = g_CarSpace[f.car] = 0;
        g_CarMoves[f.car] = f.raceTime;
        g_CarSpeed[f.car] = g_CarPrevSpeed[f.car] = f.lastSpeed;
        g_LapOrder[0][f.car] = int16_t(f.car);
        g_LapOrder[1][p] = int16_t(f.car);
        g_LapSpeed[1][f.car] = 100;
    }
    // The race is over: neither phase is open.
    g_MovementPhase = g_SpeedPhase = false;
    EXPECT_EQ(JoinedFinishOrder(Wire(online::TurnSnapshotLines())), (std::vector<int>{5, 2, 1, 4, 3}));
}

// The host's finishing order reaches a joined copy whole: two cars level on race time and on their last speed, that
// crossed the line in one order and left the track in the other at the phase end that ended the race, finish on the
// joined copy as on the host.
TEST_F(JoinedStandings, TheHostsLastSnapshotCarriesItsFinishingOrder)
{
    frmChatMain& chat = platform::Form<frmChatMain>();
    const auto peer = HostWatched(chat);
    ASSERT_TRUE(peer);
    RawPeer& watcher = *peer;
    g_CarCount = 3;
    g_RaceLaps = 1;
    // The last phase: car 3 took the flag first, car 2 beside it at the same speed and on the same race time ended
    // the phase further on, car 1 came in behind both. The host's person drives car 1, the computer the others.
    g_RunningOrder = {0, 3, 2, 1};
    g_LapOrder[0] = {0, 1, 2, 3};
    g_LapOrder[1] = {0, 3, 2, 1};
    const int lane[] = {0, 1, 2, 3}, space[] = {0, 3, 20, 12};
    for (int car = 1; car <= 3; ++car) {
        g_CarLap[car] = 2;
        g_CarLane[car] = int16_t(lane[car]);
        g_CarSpace[car] = int16_t(space[car]);
        g_SpaceCar[lane[car]][space[car]] = int16_t(car);
        g_CarSpeed[car] = g_CarPrevSpeed[car] = 100;
        g_CarMoves[car] = car == 1 ? 41.2 : 40.5;
        g_LapSpeed[1][car] = 100;
        g_CarIsComputer[car] = g_CarIsComputerAtStart[car] = car != 1;
    }
    EndTheMovementPhase(chat);
    ASSERT_TRUE(g_RaceOver);
    const std::vector<int> hosts(g_FinishOrder.begin() + 1, g_FinishOrder.begin() + 4);
    ASSERT_EQ(hosts, (std::vector<int>{2, 3, 1}));
    ASSERT_TRUE(Await([&] { return watcher.got.endsWith("[ENDTIP]\r\n"); }, Arrived(watcher)));
    EXPECT_EQ(JoinedFinishOrder(watcher.got), hosts);
}

// Cars that take the flag while another still runs, as the host's phase end takes them off the track and orders them,
// and as a joined copy counts them from the snapshot the host sends after it: the same order on both. Cars 2 to 4 are
// the computer's and cross the line in the last phase of a race of one lap; the host's person at car 1 runs on.
TEST_F(JoinedStandings, FinishersTakenOffBeforeTheEndStandAsTheHostOrdersThem)
{
    struct Finisher {
        int16_t space;  // where it ended the phase, on its own lane
        double raceTime;
        int16_t lastSpeed;
    };
    struct Case {
        const char* what;
        std::vector<int16_t> crossed;  // the last lap's row: the order the cars crossed the line in
        std::array<Finisher, 3> cars;  // cars 2, 3 and 4
        std::vector<int> order;        // the host's finishing order
    };
    const std::vector<Case> cases = {
        {"level on race time, the slower in the last phase first", {2, 3, 4},
         {{{30, 40.5, 120}, {25, 40.5, 100}, {20, 40.5, 80}}}, {4, 3, 2}},
        {"less race time first, whatever the crossing", {2, 3, 4},
         {{{30, 41.0, 100}, {25, 40.5, 100}, {20, 42.0, 100}}}, {3, 2, 4}},
        {"level on race time and last speed: in the order they left the track", {4, 3, 2},
         {{{30, 40.5, 100}, {25, 40.5, 100}, {20, 40.5, 100}}}, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        ASSERT_NO_FATAL_FAILURE(Start());
        frmChatMain& chat = platform::Form<frmChatMain>();
        const auto peer = HostWatched(chat);
        ASSERT_TRUE(peer);
        RawPeer& watcher = *peer;
        g_CarCount = 4;
        g_RaceLaps = 1;
        g_LapOrder[0] = {0, 1, 2, 3, 4};
        g_LapOrder[1].fill(0);
        std::copy(c.crossed.begin(), c.crossed.end(), g_LapOrder[1].begin() + 1);
        for (int car = 1; car <= 4; ++car) {
            const Finisher f = car == 1 ? Finisher{3, 40.0, 100} : c.cars[std::size_t(car - 2)];
            g_CarLap[car] = int16_t(car == 1 ? 1 : 2);
            g_CarLane[car] = int16_t(car);
            g_CarSpace[car] = f.space;
            g_SpaceCar[car][f.space] = int16_t(car);
            g_CarSpeed[car] = g_CarPrevSpeed[car] = f.lastSpeed;
            g_CarMoves[car] = f.raceTime;
            g_LapSpeed[1][car] = car == 1 ? 0 : 100;
            g_CarIsComputer[car] = g_CarIsComputerAtStart[car] = car != 1;
            g_RunningOrder[car] = int16_t(car);
        }
        const qsizetype before = watcher.got.size();
        EndTheMovementPhase(chat);
        ASSERT_FALSE(g_RaceOver);
        const std::vector<int> hosts = Finishers();
        EXPECT_EQ(hosts, c.order);
        ASSERT_TRUE(Await([&] { return watcher.got.indexOf("[ENDTIP]", before) >= 0; }, Arrived(watcher)));
        const QByteArray snapshot = watcher.got.mid(watcher.got.indexOf("[STARTTIP]", before));
        EXPECT_EQ(JoinedFinishers(snapshot), hosts);
    }
}
