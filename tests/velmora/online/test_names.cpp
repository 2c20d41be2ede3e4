// The names peers give themselves on the host, over real TCP on 127.0.0.1: a name that shows nothing lists nobody,
// renames nobody and holds no car, whichever comes first of a peer's set-up and its join.
#include <iterator>
#include <memory>

#include "OnlineFixture.h"
#include "platform/TcpSocket.h"
#include "velmora/data/Globals.h"
#include "velmora/online/ChatProtocol.h"
#include "velmora/online/OnlineGlobals.h"

using namespace onlinetest;

namespace {

// Every byte from `first` to `last`.
QByteArray Bytes(int first, int last)
{
    QByteArray bytes;
    for (int c = first; c <= last; ++c)
        bytes += char(c);
    return bytes;
}

// Names that show nothing, as they come over the wire, Latin-1: blanks (a no-break space is byte 0xA0), controls
// (C0 and DEL, and C1 as bytes 0x80 to 0x9F) and a soft hyphen (0xAD), which shows only where a word is broken,
// alone or mixed.
const QByteArray kBlankNames[] = {
    "", " ", "\t", "\xa0", " \t\xa0 ", "\x01", Bytes(0x00, 0x1f) + "\x7f", Bytes(0x80, 0x9f), "\xad",
    " \x1b\xa0\x85\xad\t\x7f\xad ",
};

QByteArray CarSetupLine(const QString& driver)
{
    g_DriverName[9] = driver;
    g_CarIsComputer[9] = false;
    return "[CRS]" + online::CarSetupValues(9).join(',').toLatin1() + "\r\n";
}

}  // namespace

TEST_F(OnlineTest, ANameOfBlanksListsNobodyRenamesNobodyAndHoldsNoCar)
{
    g_DriverName[1] = "Ann";
    for (int car = 2; car <= 4; ++car) {
        g_DriverName[car] = QString("Comp %1").arg(car);
        g_CarIsComputer[car] = true;
    }
    auto host = NewHost();
    const auto closed = [&] {
        for (int index = 1; index <= 3; ++index)
            if (host->ConnectionState(index) != platform::TcpSocket::sckClosed)
                return false;
        return true;
    };
    // A peer on connection `index`, which drives car index + 1.
    const auto peer = [&](int index) {
        auto p = std::make_unique<RawPeer>(g_ChatPort);
        EXPECT_TRUE(WaitFor([&] { return host->ConnectionState(index) == platform::TcpSocket::sckConnected; }));
        return p;
    };
    for (const QByteArray& blank : kBlankNames) {
        SCOPED_TRACE("name \"" + blank.toHex().toStdString() + "\" in hex");
        // Each round's peers take connections 1 to 3 once the last round's have gone.
        ASSERT_TRUE(WaitFor(closed));
        // A sound set-up, then a join under no name: the car goes back to the computer as the name is refused.
        const auto setupFirst = peer(1);
        setupFirst->Send(CarSetupLine("Sam") + "[Joined]" + blank + "\r\n[Message]one\r\n");
        ASSERT_TRUE(WaitFor([&] { return host->DialogText().endsWith("one"); }));
        // A join under no name, then a sound set-up: it takes no car.
        const auto joinFirst = peer(2);
        joinFirst->Send("[Joined]" + blank + "\r\n" + CarSetupLine("Jo") + "[Message]two\r\n");
        ASSERT_TRUE(WaitFor([&] { return host->DialogText().endsWith("two"); }));
        // A member who renames himself to no name keeps the name and the car he has, and a set-up naming no
        // driver leaves his car as it was.
        const auto renamed = peer(3);
        renamed->Send(CarSetupLine("Ray") + "[Joined]Ray\r\n[Change Name]" + blank + "\r\n" +
                      CarSetupLine(QString::fromLatin1(blank)) + "[Message]three\r\n");
        ASSERT_TRUE(WaitFor([&] { return host->DialogText().endsWith("three"); }));
        EXPECT_EQ(host->Members().join(", ").toStdString(), "HOST: Ann|-1, Ray|3");
        EXPECT_EQ(g_DriverName[2].toStdString(), "Comp 2");
        EXPECT_TRUE(g_CarIsComputer[2]);
        EXPECT_EQ(g_DriverName[3].toStdString(), "Comp 3");
        EXPECT_TRUE(g_CarIsComputer[3]);
        EXPECT_FALSE(joinFirst->got.contains("[ONLINECC]"));
        EXPECT_EQ(g_DriverName[4].toStdString(), "Ray");
        EXPECT_FALSE(g_CarIsComputer[4]);
        ASSERT_TRUE(WaitFor([&] { return renamed->got.contains("[People]0000000003Ray\r\n"); }));
        EXPECT_FALSE(renamed->got.contains("[People]0000000001") || renamed->got.contains("[People]0000000002"));
    }
    // A refused name is the connection's own: whoever comes next in its place joins with his car.
    ASSERT_TRUE(WaitFor(closed));
    EXPECT_EQ(g_DriverName[4].toStdString(), "Comp 4");
    const auto first = peer(1);
    const auto second = peer(2);
    first->Send(CarSetupLine("Una") + "[Joined]Una\r\n");
    second->Send(CarSetupLine("Dot") + "[Joined]Dot\r\n");
    ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 3; }));
    EXPECT_EQ(g_DriverName[2].toStdString(), "Una");
    EXPECT_EQ(g_DriverName[3].toStdString(), "Dot");
    // Nobody was ever said to have joined but the named.
    const QStringList joins = host->StatusText().split('\n').filter(" joined.");
    const int rounds = int(std::size(kBlankNames));
    EXPECT_EQ(joins.size(), rounds + 2) << host->StatusText().toStdString();
    EXPECT_EQ(joins.count("Ray joined."), rounds);
}
