// The host's one send queue over real TCP on 127.0.0.1: what waits for a connection is that connection's alone,
// and what a connection's lines make the host send counts against it for the whole life of its place in the list.
#include <QListWidget>
#include <QTcpSocket>
#include <QTimer>

#include "FloodPeer.h"
#include "OnlineFixture.h"
#include "platform/TcpSocket.h"
#include "support/SecondCopy.h"
#include "velmora/data/Globals.h"
#include "velmora/online/ChatProtocol.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/Snapshot.h"

using namespace onlinetest;
using platform::TcpSocket;

namespace {

// Drawn lines as a peer writes them, `count` of them with `chars` characters of points each.
QByteArray DrawnLines(int count, int chars)
{
    QByteArray lines;
    for (int k = 0; k < count; ++k)
        lines += "[Line]" + QByteArray::number(k) + "," + QByteArray(chars, '1') + "\r\n";
    return lines;
}

}  // namespace

// Carl goes, Bob sends Carl a private line, and Dave connects in Carl's place without joining: Dave is sent only
// what is sent after he came, whether Carl left by himself or was kicked, and whether the line came after Carl had
// gone or was still waiting for him when he went.
TEST_F(OnlineTest, ALineForAMemberWhoHasGoneReachesNobodyElse)
{
    enum class Goes { Leaves, Kicked, LeavesWithTheLineWaiting };
    for (const Goes goes : {Goes::Leaves, Goes::Kicked, Goes::LeavesWithTheLineWaiting}) {
        SCOPED_TRACE(int(goes));
        g_ChatPort = FreeHostPort();
        g_DriverName[1] = "Ann";
        auto host = NewHost();
        RawPeer bob(g_ChatPort);
        bob.Send("[Joined]Bob\r\n");
        ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 2; }));
        auto carl = std::make_unique<RawPeer>(g_ChatPort);
        carl->Send("[Joined]Carl\r\n");
        ASSERT_TRUE(WaitFor([&] { return host->Members().contains("Carl|2"); }));
        const QString privately = "[Private Message]" + online::sFormatSend(1) + online::sFormatSend(2) +
                                  "*Bob*: for Carl only";
        const auto bobSendsIt = [&] {
            bob.Send((privately + "\r\n").toLatin1());
            return WaitFor([&] { return ReceivedLines(*host).contains(privately); });
        };
        if (goes == Goes::LeavesWithTheLineWaiting) {
            host->tmrSendData->stop();
            ASSERT_TRUE(bobSendsIt());
            ASSERT_TRUE(host->QueuedDestinations().contains("sckConnection(2)"));
        }
        if (goes == Goes::Kicked) {
            host->lstConnections->findItems("Carl", Qt::MatchExactly).first()->setSelected(true);
            host->cmdKick_Click();
        } else {
            carl->socket.disconnectFromHost();
        }
        ASSERT_TRUE(WaitFor([&] { return host->ConnectionState(2) == TcpSocket::sckClosed; }));
        ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 2; }));
        if (goes != Goes::LeavesWithTheLineWaiting) {
            ASSERT_TRUE(bobSendsIt());
        }
        EXPECT_FALSE(host->QueuedDestinations().contains("sckConnection(2)"));
        host->tmrSendData->start();

        RawPeer dave(g_ChatPort);
        ASSERT_TRUE(WaitFor([&] { return host->ConnectionState(2) == TcpSocket::sckConnected; }));
        bob.Send("[Message]Bob: hello\r\n");
        ASSERT_TRUE(WaitFor([&] { return dave.got.contains("hello"); }));
        EXPECT_EQ(dave.got.toStdString(), "[Message]Bob: hello\r\n");
    }
}

// A peer that comes back again and again, each time writing drawn lines until the host holds it and then leaving:
// what it made the host send still counts against its place in the list, so whoever takes that place is held
// until those lines are down to half its share. Ahead of a line to a reading member wait at most one share.
TEST_F(OnlineTest, APeerThatReconnectsStillWaitsBehindItsShare)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    RawPeer bob(g_ChatPort);
    bob.Send("[Joined]Bob\r\n");
    ASSERT_TRUE(WaitFor([&] { return bob.got.contains("[People]0000000001Bob\r\n"); }));
    // Each drawn line goes to Bob and back to the peer: two queued lines, the last of which may pass the share.
    const int most = frmChatMain::kRelayShareLines + 2;
    const QByteArray lines = DrawnLines(400, 20);
    int longest = 0;
    const auto track = [&] { longest = std::max(longest, host->QueueLength()); };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        RawPeer peer(g_ChatPort);
        ASSERT_EQ(peer.socket.state(), QAbstractSocket::ConnectedState);
        ASSERT_TRUE(WaitFor([&] { track(); return host->ConnectionState(2) == TcpSocket::sckConnected; }));
        peer.Send(lines);
        ASSERT_TRUE(WaitFor([&] { track(); return host->ReadingHeld(2); }, 60000));
        peer.socket.disconnectFromHost();
        ASSERT_TRUE(WaitFor([&] { track(); return host->ConnectionState(2) == TcpSocket::sckClosed; }, 60000));
    }
    EXPECT_LE(longest, most);
    host->SendToPerson("[Message]for Bob", 1);
    EXPECT_LE(host->QueueLength() - 1, most);
    ASSERT_TRUE(testsupport::WaitWhileMoving([&] { return bob.got.contains("[Message]for Bob\r\n"); },
                                             [&] { return QString::number(bob.got.size()); }, nullptr, 60000));
    // Once what it left has gone, whoever comes next in that place is read as anyone is.
    RawPeer next(g_ChatPort);
    next.Send("[Message]Cy: here\r\n");
    ASSERT_TRUE(WaitFor([&] { return bob.got.contains("[Message]Cy: here\r\n"); }, 60000));
}

// A peer leaves while what it made the host send still counts past half its share, and another connects in its place
// and writes at once. The host reads nothing of the newcomer, and acts on nothing of it, until those lines are down
// to half: its writes wait in the system's buffers, and TCP holds it back as it held back the one before. The queue
// stands still meanwhile, so the old lines stay as they are for as long as the newcomer writes.
TEST_F(OnlineTest, APeerInAPlaceStillPastHalfItsShareIsHeldFromItsFirstLine)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    RawPeer bob(g_ChatPort);
    bob.Send("[Joined]Bob\r\n");
    ASSERT_TRUE(WaitFor([&] { return bob.got.contains("[People]0000000001Bob\r\n"); }));
    host->tmrSendData->stop();
    {
        // Its chat goes to Bob alone: all of it is still queued once it has gone.
        RawPeer before(g_ChatPort);
        QByteArray chat;
        for (int k = 0; k < 2 * frmChatMain::kRelayShareLines; ++k)
            chat += "[Message]before " + QByteArray::number(k) + "\r\n";
        before.Send(chat);
        ASSERT_TRUE(WaitFor([&] { return host->ReadingHeld(2); }, 60000));
        before.socket.disconnectFromHost();
        ASSERT_TRUE(WaitFor([&] { return host->ConnectionState(2) == TcpSocket::sckClosed; }, 60000));
    }
    ASSERT_GT(2 * host->RelaysWaiting(2), frmChatMain::kRelayShareLines);

    FloodPeer next(g_ChatPort, "Cy", true);
    ASSERT_TRUE(next.Connected());
    ASSERT_TRUE(WaitFor([&] { return host->ConnectionState(2) == TcpSocket::sckConnected; }));
    next.Flood(true);
    // Its writes stop once the buffers on the way are full, a few MiB for a socket nobody reads: far short of this,
    // which is past what the system lets a connection's buffers grow to at the most (32 MiB received and 4 MiB sent
    // where this was written; 6 MiB received is the usual).
    const qint64 wellPast = qint64(64) << 20;
    const auto written = [&] { return QString::number(next.Written()); };
    testsupport::WaitWhileMoving([&] { return next.Written() > wellPast; }, written, nullptr, 3000);
    EXPECT_LE(next.Written(), wellPast) << "the host read on from a connection it holds";
    EXPECT_FALSE(ReceivedLines(*host).contains("[Joined]Cy"));
    EXPECT_EQ(host->Members(), (QStringList{"HOST: Ann|-1", "Bob|1"}));

    // Once the old lines are down to half, it is read as anyone is, behind them.
    host->tmrSendData->start();
    ASSERT_TRUE(testsupport::WaitWhileMoving([&] { return bob.got.contains("[Joined]Cy\r\n"); },
                                             [&] { return QString::number(bob.got.size()); }, nullptr, 60000));
    next.Flood(false);
    EXPECT_LT(bob.got.lastIndexOf("[Message]before "), bob.got.indexOf("[Joined]Cy\r\n"));
}

// The host reads a held connection again only once its lines waiting are down to half its share, in lines or in
// characters, not as soon as they fall below the share: it takes a run of lines at a time, not one each time a
// line goes out. The queue is served here by hand, one line a tick.
TEST_F(OnlineTest, AHeldConnectionIsReadAgainAtHalfItsShare)
{
    struct Case {
        const char* name;
        int lines, chars;
    };
    for (const Case& c : {Case{"short lines", 1000, 20}, Case{"long lines", 60, 60000}}) {
        SCOPED_TRACE(c.name);
        g_ChatPort = FreeHostPort();
        g_DriverName[1] = "Ann";
        auto host = NewHost();
        host->tmrSendData->stop();
        RawPeer peer(g_ChatPort);
        peer.Send(DrawnLines(c.lines, c.chars));
        ASSERT_TRUE(WaitFor([&] { return host->ReadingHeld(1); }, 60000));
        // Its drawn lines, each sent back to it alone, are all the queue holds.
        const auto underHalf = [&] {
            qsizetype chars = 0;
            for (const QString& text : host->QueuedTexts())
                chars += text.size();
            return 2 * host->QueueLength() <= frmChatMain::kRelayShareLines &&
                   2 * chars <= frmChatMain::kRelayShareChars;
        };
        ASSERT_FALSE(underHalf());
        const int full = host->QueueLength();
        for (int tick = 0; tick < full && host->ReadingHeld(1); ++tick) {
            ASSERT_FALSE(underHalf()) << "still held at half its share, with " << host->QueueLength() << " lines";
            host->tmrSendData_Timer();
        }
        EXPECT_FALSE(host->ReadingHeld(1));
        EXPECT_TRUE(underHalf()) << "read again with " << host->QueueLength() << " of " << full << " lines waiting";
        // It is read again until it is past its share once more.
        ASSERT_TRUE(WaitFor([&] { return host->ReadingHeld(1); }, 60000));
        EXPECT_EQ(host->QueueLength(), full);
    }
}

// What a player's race data makes the host send, the race's next snapshot to every player, is the race's own: it
// counts against nobody's share, from the speed block that ends the speed phase to the move that ends his turn,
// while his chat counts against his.
TEST_F(OnlineTest, TheRacesSnapshotsCountAgainstNoPlayersShare)
{
    // Ann's car 2 leads, Bob's car 3 follows, the host's car 1 is last.
    ASSERT_NO_FATAL_FAILURE(PlaceThreeCars({0, 1, 2, 1}, {0, 50, 60, 55}));
    g_RunningOrder[1] = 2;
    g_RunningOrder[2] = 3;
    g_RunningOrder[3] = 1;
    auto host = NewHost();
    RawPeer ann(g_ChatPort), bob(g_ChatPort);
    ann.Send("[Joined]Ann\r\n");
    bob.Send("[Joined]Bob\r\n");
    ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 3; }));
    ASSERT_TRUE(WaitFor([&] { return host->QueueLength() == 0; }));
    host->RaceStarted();
    g_SpeedPhase = true;
    g_CarSpeedReceived[1] = g_CarSpeedReceived[3] = true;
    // The queue stands still while it is looked at.
    host->tmrSendData->stop();
    ann.SendLines(online::SpeedBlockLines(2));
    ASSERT_TRUE(WaitFor([&] { return host->AwaitedCar() == 2; }))
        << host->StatusText().toStdString() << " awaited " << host->AwaitedCar() << " speed in "
        << g_CarSpeedReceived[2] << " movement " << g_MovementPhase;
    ASSERT_GT(host->QueueLength(), 0);
    EXPECT_EQ(host->RelaysWaiting(1), 0);
    EXPECT_FALSE(host->ReadingHeld(1));

    host->tmrSendData->start();
    ASSERT_TRUE(WaitFor([&] { return host->QueueLength() == 0; }, 60000));
    host->tmrSendData->stop();
    g_CarLane[2] = 3;
    const QStringList move = online::EndOfCycleLines(2);
    g_CarLane[2] = 2;
    ann.SendLines(move + QStringList{"[Message]Ann: moved"});
    ASSERT_TRUE(WaitFor([&] { return host->DialogText().endsWith("Ann: moved"); })) << host->StatusText().toStdString();
    EXPECT_EQ(host->AwaitedCar(), 3);
    EXPECT_EQ(g_CarLane[2], 3);
    ASSERT_GT(host->QueueLength(), 1) << host->StatusText().toStdString() << " awaited " << host->AwaitedCar();
    // Only her chat line, to Bob, is hers; the snapshot that hands Bob his move is the race's.
    EXPECT_EQ(host->RelaysWaiting(1), 1);
    EXPECT_FALSE(host->ReadingHeld(1));
}
