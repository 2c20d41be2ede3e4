#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/TcpSocket.h"

using namespace platform;

namespace {

// Runs the event loop until `done` holds or the time is up; never longer.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// What one socket raised.
struct Events {
    explicit Events(TcpSocket& s)
    {
        QObject::connect(&s, &TcpSocket::ConnectEvent, [this] { ++connects; });
        QObject::connect(&s, &TcpSocket::CloseEvent, [this] { ++closes; });
        QObject::connect(&s, &TcpSocket::DataArrival, [this](int total) { lastTotal = total; });
        QObject::connect(&s, &TcpSocket::Error, [this](int number, const QString&) { errors.push_back(number); });
    }
    int connects = 0;
    int closes = 0;
    int lastTotal = 0;
    std::vector<int> errors;
};

// A listener on 127.0.0.1 that hands each request to a further socket, as the host's socket array does.
class TcpSocketTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(listener.Bind(0, "127.0.0.1"));
        ASSERT_TRUE(listener.Listen());
        QObject::connect(&listener, &TcpSocket::ConnectionRequest, [this](int id) {
            if (!acceptRequests)
                return;
            for (auto& s : accepted)
                if (s->State() == TcpSocket::sckClosed) {
                    s->Accept(id);
                    return;
                }
            accepted.push_back(std::make_unique<TcpSocket>());
            accepted.back()->Accept(id);
        });
    }

    // Connects a client and waits until both ends are connected.
    void Join(TcpSocket& client, size_t acceptedCount)
    {
        client.SetRemotePort(listener.LocalPort());
        ASSERT_TRUE(client.Connect("127.0.0.1"));
        ASSERT_TRUE(WaitUntil([&] {
            return client.State() == TcpSocket::sckConnected && accepted.size() == acceptedCount &&
                   accepted.back()->State() == TcpSocket::sckConnected;
        }));
    }

    // Connects a peer that speaks plain Qt and waits until this side has accepted it.
    void JoinRaw(QTcpSocket& peer)
    {
        peer.connectToHost(QHostAddress::LocalHost, quint16(listener.LocalPort()));
        ASSERT_TRUE(peer.waitForConnected(5000));
        ASSERT_TRUE(WaitUntil([&] { return !accepted.empty() && accepted[0]->State() == TcpSocket::sckConnected; }));
    }

    TcpSocket listener;
    std::vector<std::unique_ptr<TcpSocket>> accepted;
    bool acceptRequests = true;
};

}  // namespace

TEST_F(TcpSocketTest, ConnectAcceptAndExchangeLatin1Text)
{
    EXPECT_EQ(listener.State(), TcpSocket::sckListening);
    EXPECT_GT(listener.LocalPort(), 0);

    TcpSocket client;
    Events clientEvents(client);
    Join(client, 1);
    TcpSocket& host = *accepted[0];
    Events hostEvents(host);
    EXPECT_EQ(clientEvents.connects, 1);
    EXPECT_EQ(client.RemoteHostIP(), "127.0.0.1");
    EXPECT_EQ(client.RemotePort(), listener.LocalPort());
    EXPECT_EQ(host.RemoteHostIP(), "127.0.0.1");
    EXPECT_EQ(host.RemotePort(), client.LocalPort());
    EXPECT_EQ(listener.State(), TcpSocket::sckListening);

    // One byte per character; text not yet taken adds up.
    const QString joined = QString::fromLatin1("[Joined]Ren\xe9\r\n");
    EXPECT_TRUE(client.SendData(joined));
    EXPECT_TRUE(client.SendData("[Message]x\r\n"));
    const int total = static_cast<int>(joined.size()) + 12;
    ASSERT_TRUE(WaitUntil([&] { return hostEvents.lastTotal == total; }));
    EXPECT_EQ(host.GetData(), joined + "[Message]x\r\n");
    EXPECT_EQ(host.GetData(), "");

    EXPECT_TRUE(host.SendData(QString::fromUtf8("Ω\r\n")));  // beyond Latin-1: one byte all the same
    ASSERT_TRUE(WaitUntil([&] { return clientEvents.lastTotal == 3; }));
    EXPECT_EQ(client.GetData(), "?\r\n");
    EXPECT_TRUE(clientEvents.errors.empty());
    EXPECT_TRUE(hostEvents.errors.empty());
}

TEST_F(TcpSocketTest, FarSideCloseAfterTextAndReuseOfTheClosedSocket)
{
    TcpSocket first;
    Events firstEvents(first);
    Join(first, 1);
    Events hostEvents(*accepted[0]);

    // The last text before a close arrives in full, then the close.
    const QString last = QString(70000, QLatin1Char('x')) + "\r\n";
    accepted[0]->SendData(last);
    accepted[0]->Close();
    EXPECT_EQ(accepted[0]->State(), TcpSocket::sckClosed);
    QString received;
    QObject::connect(&first, &TcpSocket::DataArrival, [&] {
        EXPECT_EQ(firstEvents.closes, 0);
        received += first.GetData();
    });
    ASSERT_TRUE(WaitUntil([&] { return firstEvents.closes == 1; }));
    EXPECT_EQ(received, last);
    EXPECT_EQ(first.State(), TcpSocket::sckClosing);
    first.Close();
    EXPECT_EQ(first.State(), TcpSocket::sckClosed);
    EXPECT_EQ(hostEvents.closes, 0);  // closing raises no event on the side that closes

    // The closed socket takes the next request.
    TcpSocket second;
    Join(second, 1);
    accepted[0]->SendData("hi\r\n");
    ASSERT_TRUE(WaitUntil([&] { return second.GetData() == "hi\r\n"; }));
    EXPECT_TRUE(firstEvents.errors.empty());
    EXPECT_TRUE(hostEvents.errors.empty());
}

TEST_F(TcpSocketTest, UnacceptedRequestIsRefused)
{
    acceptRequests = false;
    TcpSocket client;
    Events events(client);
    client.SetRemotePort(listener.LocalPort());
    ASSERT_TRUE(client.Connect("127.0.0.1"));
    ASSERT_TRUE(WaitUntil([&] { return client.State() == TcpSocket::sckClosing || !events.errors.empty(); }));
    EXPECT_TRUE(accepted.empty());
    EXPECT_EQ(listener.State(), TcpSocket::sckListening);
}

TEST_F(TcpSocketTest, FailuresAreReportedAndLeaveTheSocketClosed)
{
    TcpSocket s;
    Events events(s);
    auto lastError = [&] { return events.errors.empty() ? 0 : events.errors.back(); };

    ASSERT_TRUE(s.Bind(listener.LocalPort(), "127.0.0.1"));
    EXPECT_FALSE(s.Listen());
    EXPECT_EQ(lastError(), TcpSocket::sckAddressInUse);
    EXPECT_EQ(s.State(), TcpSocket::sckClosed);

    s.SetLocalPort(65536);
    EXPECT_FALSE(s.Listen());
    EXPECT_EQ(lastError(), TcpSocket::sckOutOfRange);
    EXPECT_FALSE(s.Connect("127.0.0.1", 0));
    EXPECT_EQ(lastError(), TcpSocket::sckOutOfRange);
    EXPECT_FALSE(s.Connect(" ", listener.LocalPort()));
    EXPECT_EQ(lastError(), TcpSocket::sckInvalidArg);
    EXPECT_FALSE(s.Accept(123456));
    EXPECT_EQ(lastError(), TcpSocket::sckInvalidArg);
    EXPECT_FALSE(s.SendData("x"));
    EXPECT_EQ(lastError(), TcpSocket::sckBadState);
    EXPECT_EQ(s.State(), TcpSocket::sckClosed);

    // A port nobody listens on: refused later, from the event loop.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int unusedPort = probe.serverPort();
    probe.close();
    events.errors.clear();
    ASSERT_TRUE(s.Connect("127.0.0.1", unusedPort));
    EXPECT_NE(s.State(), TcpSocket::sckClosed);
    ASSERT_TRUE(WaitUntil([&] { return !events.errors.empty(); }));
    EXPECT_EQ(events.errors, std::vector<int>{TcpSocket::sckConnectionRefused});
    EXPECT_EQ(s.State(), TcpSocket::sckClosed);
    EXPECT_EQ(events.connects, 0);

    // A call that does not fit the state changes nothing.
    EXPECT_FALSE(listener.Listen());
    EXPECT_FALSE(listener.SetLocalPort(1));
    EXPECT_EQ(listener.State(), TcpSocket::sckListening);
}

// A data handler that opens a box (a nested event loop) while the far side closes, and closes its own socket
// from the close event raised inside that loop: nothing is freed under the handler, and text that comes while
// the box is open is still announced.
TEST_F(TcpSocketTest, HandlerThatWaitsInANestedLoopWhileItsConnectionCloses)
{
    TcpSocket client;
    Events events(client);
    Join(client, 1);
    TcpSocket& host = *accepted[0];
    int arrivals = 0, nestedArrivals = 0;
    bool inBox = false;
    QObject::connect(&client, &TcpSocket::DataArrival, [&] {
        ++arrivals;
        client.GetData();
        if (inBox) {
            ++nestedArrivals;
            return;
        }
        inBox = true;
        host.SendData("more\r\n");
        host.Close();
        QEventLoop box;
        QTimer::singleShot(300, &box, &QEventLoop::quit);
        box.exec();
        inBox = false;
    });
    QObject::connect(&client, &TcpSocket::CloseEvent, [&] {
        client.Close();
        // What a nested loop would do with a socket released here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    host.SendData("first\r\n");
    ASSERT_TRUE(WaitUntil([&] { return events.closes == 1 && !inBox; }));
    EXPECT_EQ(client.State(), TcpSocket::sckClosed);
    EXPECT_EQ(nestedArrivals, 1);
    EXPECT_EQ(arrivals, 2);
}

// A peer that writes megabytes at once while this side is busy: the text is handed over in pieces small enough
// for one event each, whole and in order, and the close only after its last piece.
TEST_F(TcpSocketTest, AFloodIsHandedOverInBoundedPiecesWholeAndBeforeTheClose)
{
    QTcpSocket peer;
    JoinRaw(peer);
    ASSERT_EQ(accepted.size(), 1u);
    TcpSocket& host = *accepted[0];
    Events events(host);
    QString received;
    qsizetype largest = 0;
    QObject::connect(&host, &TcpSocket::DataArrival, [&] {
        EXPECT_EQ(events.closes, 0);
        const QString piece = host.GetData();
        largest = std::max(largest, piece.size());
        received += piece;
    });

    QByteArray flood;
    for (int k = 0; flood.size() < 24 * 1024 * 1024; ++k)
        flood += "[TEPA]" + QByteArray::number(k) + "," + QByteArray(1000, '1') + "\r\n";
    peer.write(flood);
    // This side runs no event while the system's buffers between the two fill up.
    while (peer.bytesToWrite() > 0 && peer.waitForBytesWritten(200)) {
    }
    peer.disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return events.closes == 1; }, 60000));
    EXPECT_EQ(received.size(), flood.size());
    EXPECT_TRUE(received == QString::fromLatin1(flood));
    EXPECT_LE(largest, 1024 * 1024);
    EXPECT_TRUE(events.errors.empty());
}

// While its reading is held, a connection raises nothing of what arrives and the sender is slowed by TCP itself;
// let go, it raises all of it, in order; a close while held still comes after the text before it.
TEST_F(TcpSocketTest, HeldReadingSlowsTheSenderAndLosesNothing)
{
    QTcpSocket peer;
    JoinRaw(peer);
    ASSERT_EQ(accepted.size(), 1u);
    TcpSocket& host = *accepted[0];
    Events events(host);
    QByteArray received;
    int arrivals = 0;
    QObject::connect(&host, &TcpSocket::DataArrival, [&] {
        ++arrivals;
        received += host.GetData().toLatin1();
    });

    host.HoldReading(true);
    QByteArray flood;
    for (int k = 0; flood.size() < 48 * 1024 * 1024; ++k)
        flood += "[Line]" + QByteArray::number(k) + "," + QByteArray(1000, 'l') + "\r\n";
    peer.write(flood);
    // The system's buffers between the two fill up and stay full: what the peer has left to write stands still.
    qint64 left = -1;
    QElapsedTimer still;
    still.start();
    ASSERT_TRUE(WaitUntil([&] {
        peer.waitForBytesWritten(10);
        if (peer.bytesToWrite() != left) {
            left = peer.bytesToWrite();
            still.restart();
        }
        return still.elapsed() > 300;
    }, 60000));
    EXPECT_GT(left, 0);
    EXPECT_EQ(arrivals, 0);

    host.HoldReading(false);
    ASSERT_TRUE(WaitUntil([&] {
        peer.waitForBytesWritten(1);
        return received.size() == flood.size();
    }, 60000));
    EXPECT_TRUE(received == flood);

    host.HoldReading(true);
    peer.write("[Message]last\r\n");
    peer.disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return events.closes == 1; }));
    EXPECT_TRUE(received.endsWith("l\r\n[Message]last\r\n"));
    EXPECT_TRUE(events.errors.empty());
}
