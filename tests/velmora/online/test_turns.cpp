// The host's control of an online cycle and what it takes from its players, over 127.0.0.1: speeds, the
// end-of-move snapshots of the player it waits for, and nothing from anyone else.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QCheckBox>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "OnlineFixture.h"
#include "platform/TcpSocket.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/online/ChatProtocol.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/Snapshot.h"

using namespace onlinetest;

namespace {

// The race's track: a shipped one, copied into the program folder.
void RaceOnAShippedTrack(const testsupport::TempProgramFolder& folder)
{
    QFile shipped(VT_PROGRAM_DIR "/Tracks/Ashcombe Park.trk");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    g_TrackFileName = folder.Write("Tracks/Loop.trk", shipped.readAll());
}

// Three players' cars on a track; the host (car 1) and two joined players (cars 2 and 3), all people.
class HostTurns : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        // Car 2 leads, then the host's car 1, then car 3.
        ASSERT_NO_FATAL_FAILURE(PlaceThreeCars({0, 1, 2, 1}, {0, 50, 60, 40}));
        host = NewHost();
        a = std::make_unique<RawPeer>(g_ChatPort);
        a->Send("[Joined]Ann\r\n");
        b = std::make_unique<RawPeer>(g_ChatPort);
        b->Send("[Joined]Bob\r\n");
        ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 3; }));
        host->RaceStarted();
    }

    // An end-of-move snapshot of `car` as its player's machine sends it, tags included.
    static QStringList EndOfMove(int car, int lane)
    {
        const bool movement = g_MovementPhase, speed = g_SpeedPhase;
        const int16_t oldLane = g_CarLane[car];
        g_CarLane[car] = int16_t(lane);
        QStringList lines = online::EndOfCycleLines(int16_t(car));
        g_CarLane[car] = oldLane;
        g_MovementPhase = movement;
        g_SpeedPhase = speed;
        return lines;
    }

    // The speeds of all three are in: the walk starts and stops at the leader, car 2, a joined player's.
    void StartTheWalk()
    {
        g_CarSpeedReceived[2] = g_CarSpeedReceived[3] = true;
        g_CarSpeedReceived[1] = true;
        host->CheckSpeeds();
        ASSERT_EQ(host->AwaitedCar(), 2);
        ASSERT_TRUE(WaitFor([&] { return a->Count("[ENDTIP]\r\n") == 1 && b->Count("[ENDTIP]\r\n") == 1; }));
    }

    std::unique_ptr<frmChatMain> host;
    std::unique_ptr<RawPeer> a, b;  // connections 1 and 2: cars 2 and 3
};

}  // namespace

TEST_F(HostTurns, TheSpeedPhaseWaitsForEveryPlayersSpeed)
{
    g_CarSpeedReceived[1] = true;
    g_CarSpeedReceived[3] = true;
    host->CheckSpeeds();
    EXPECT_FALSE(g_AllSpeedsIn);
    EXPECT_EQ(host->AwaitedCar(), 0);
    EXPECT_FALSE(g_MovementPhase);
    // A car out of the race sends no speed: it is not waited for.
    g_CarOutOfRace[2] = true;
    g_CarSpace[3] = 70;
    g_CarProgress[3] = 70;
    host->CheckSpeeds();
    EXPECT_TRUE(g_AllSpeedsIn);
    EXPECT_TRUE(g_MovementPhase);
    EXPECT_EQ(host->AwaitedCar(), 3);
    // The snapshot that hands car 3 its move goes to both players; it names car 3 and the movement phase.
    ASSERT_TRUE(WaitFor([&] { return b->Count("[ENDTIP]\r\n") == 1 && a->Count("[ENDTIP]\r\n") == 1; }));
    EXPECT_TRUE(b->got.contains("[TIPA]3,"));
    EXPECT_EQ(b->Count("[TIPB]"), 40);
    EXPECT_FALSE(g_CarSpeedReceived[3]);
}

TEST_F(HostTurns, OnlyTheAwaitedPlayerMovesOnAndOnlyHisOwnCar)
{
    StartTheWalk();
    const QString before = host->StatusText();
    // Not awaited: Bob's move, and Bob's block about Ann's car, are not even opened.
    b->SendLines(EndOfMove(3, 4));
    b->SendLines(EndOfMove(2, 4));
    // Ann's block about another car, with a lane that does not exist, and naming a track outside the folder.
    a->SendLines(EndOfMove(3, 4));
    QStringList lane9 = EndOfMove(2, 3);
    for (QString& line : lane9) {
        if (line.startsWith("[TEPC]")) {
            QStringList values = line.mid(6).split(',');
            values[10] = "9";
            line = "[TEPC]" + values.join(',');
        }
    }
    a->SendLines(lane9);
    g_TrackFileName = "../../etc/Loop.trk";
    QStringList escape = EndOfMove(2, 2);
    g_TrackFileName = g_AppFolder + "Tracks/Loop.trk";
    a->SendLines(escape);
    ASSERT_TRUE(WaitFor([&] { return host->StatusText().count("was not used") == 3; })) << host->StatusText().toStdString();
    QTest::qWait(100);
    EXPECT_EQ(host->StatusText().count("was not used"), 3) << host->StatusText().mid(before.size()).toStdString();
    EXPECT_EQ(host->AwaitedCar(), 2);
    EXPECT_EQ(g_CarLane[2], 2);
    EXPECT_EQ(g_CarLane[3], 1);
    EXPECT_EQ(g_SpaceCar[2][60], 2);

    // Ann's own, sound move: applied, and the walk goes on to car 1 (the host's own) or on past it.
    a->SendLines(EndOfMove(2, 4));
    ASSERT_TRUE(WaitFor([&] { return host->AwaitedCar() != 2; })) << host->StatusText().toStdString();
    EXPECT_EQ(g_CarLane[2], 4);
    EXPECT_TRUE(QFile::exists(g_AppFolder + "Online Files/OnlineA1.tep"));
}

// Two players' speed blocks arriving line by line in turn: each lands in its own car, and the host's current
// car is its own again afterwards.
TEST_F(HostTurns, SpeedBlocksOfTwoPlayersNeverMix)
{
    g_CarSpeed[2] = 100;
    const QStringList fromAnn = online::SpeedBlockLines(2);
    g_CarSpeed[3] = 140;
    const QStringList fromBob = online::SpeedBlockLines(3);
    g_CarSpeed[2] = g_CarSpeed[3] = 0;
    g_CurrentCar = 1;
    g_SpeedPhase = true;
    for (int k = 0; k < std::max(fromAnn.size(), fromBob.size()); ++k) {
        if (k < fromAnn.size())
            a->SendLines({fromAnn[k]});
        QTest::qWait(5);
        if (k < fromBob.size())
            b->SendLines({fromBob[k]});
        QTest::qWait(5);
    }
    ASSERT_TRUE(WaitFor([&] { return g_CarSpeedReceived[2] && g_CarSpeedReceived[3]; }));
    EXPECT_EQ(g_CurrentCar, 1);
    EXPECT_FALSE(g_MovementPhase);  // the host's own speed is still to come
    EXPECT_EQ(g_CarSpeed[2], 100);
    EXPECT_EQ(g_CarSpeed[3], 140);
    EXPECT_TRUE(QFile::exists(g_AppFolder + "Online Files/OnlineA2.sip"));
    EXPECT_TRUE(QFile::exists(g_AppFolder + "Online Files/OnlineA3.sip"));
    g_CarSpeedReceived[1] = true;
    host->CheckSpeeds();
    EXPECT_EQ(host->AwaitedCar(), 2);
}

// A peer that floods, sends a line that never ends or leaves: the race goes on for the others.
TEST_F(HostTurns, FloodsAndLongLinesAndLeavingPlayers)
{
    StartTheWalk();
    QByteArray flood = "[STARTTEP]\r\n";
    for (int k = 0; k < 50000; ++k)
        flood += "[TEPB]1,2,3\r\n[Nonsense]\r\n";
    b->Send(flood + "[Change Name]Bobby\r\n");
    ASSERT_TRUE(WaitFor([&] { return host->Members().contains("Bobby|2"); }, 60000));
    EXPECT_EQ(host->AwaitedCar(), 2);
    // The tutorial view keeps the latest lines only, in the order they came.
    const QListWidget* view = host->lstReceived;
    ASSERT_TRUE(WaitFor([&] { return view->count() > 0 && view->item(view->count() - 1)->text().endsWith("Bobby"); }));
    ASSERT_EQ(view->count(), 5000);
    EXPECT_EQ(host->lstReceived->item(4999)->text(), "sckConnection(2): [Change Name]Bobby");
    EXPECT_EQ(host->lstReceived->item(4998)->text(), "sckConnection(2): [Nonsense]");
    EXPECT_EQ(host->lstReceived->item(4997)->text(), "sckConnection(2): [TEPB]1,2,3");

    // Ten megabytes without a line end: that connection is closed, and its car is driven by the computer.
    b->Send(QByteArray(10 * 1024 * 1024, 'x'));
    ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 2; }, 20000));
    EXPECT_TRUE(g_CarIsComputer[3]);
    EXPECT_EQ(host->AwaitedCar(), 2);

    // Ann leaves while her move is awaited: the host moves on without her.
    g_CarIsComputer[1] = false;
    a->socket.disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return host->AwaitedCar() != 2; }));
    EXPECT_TRUE(g_CarIsComputer[2]);
}

// A joined player: speeds only in the speed phase, private lines through the host, and the host's snapshot.
TEST_F(OnlineTest, ChatRoutingWithThreeClientsPrivateLinesAndKick)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    g_DriverName[1] = "Bob";
    auto bob = NewClient(*host);
    g_DriverName[1] = "Cy";
    auto cy = NewClient(*host);
    g_DriverName[1] = "Di";
    auto di = NewClient(*host);
    ASSERT_TRUE(WaitFor([&] { return bob->Members().size() == 4 && cy->Members().size() == 4; }));

    // Bob writes privately to the host and Di: the host shows it, Di gets it, Cy does not.
    bob->chkPrivate->setChecked(true);
    for (int k = 0; k < bob->lstConnections->count(); ++k) {
        QListWidgetItem* e = bob->lstConnections->item(k);
        e->setSelected(e->text() == "HOST: Ann" || e->text() == "Di");
    }
    bob->txtMessage->setText("psst");
    bob->cmdSend_Click();
    EXPECT_EQ(bob->DialogText(), "*Bob*: psst");
    EXPECT_EQ(bob->QueuedTexts().last(), "[Private Message]0000000002-0000000010000000003*Bob*: psst");
    ASSERT_TRUE(WaitFor([&] { return di->DialogText() == "*Bob*: psst"; }));
    EXPECT_EQ(host->DialogText(), "*Bob*: psst");
    QTest::qWait(50);
    EXPECT_EQ(cy->DialogText(), "");

    // The host writes privately to Cy.
    host->chkPrivate->setChecked(true);
    for (int k = 0; k < host->lstConnections->count(); ++k)
        host->lstConnections->item(k)->setSelected(host->lstConnections->item(k)->text() == "Cy");
    host->txtMessage->setText("hi Cy");
    host->cmdSend_Click();
    ASSERT_TRUE(WaitFor([&] { return cy->DialogText() == "*HOST: Ann*: hi Cy"; }));

    // Kick Bob and Cy: Di is told of both (Cy first, being lower in the list), they lose their connection.
    for (int k = 0; k < host->lstConnections->count(); ++k) {
        const QString t = host->lstConnections->item(k)->text();
        host->lstConnections->item(k)->setSelected(t == "Bob" || t == "Cy");
    }
    host->cmdKick_Click();
    EXPECT_EQ(host->Members(), (QStringList{"HOST: Ann|-1", "Di|3"}));
    EXPECT_TRUE(host->StatusText().endsWith("Kicked Cy.\nKicked Bob."));
    ASSERT_TRUE(WaitFor([&] { return di->Members().size() == 2 && bob->Members().isEmpty() && cy->Members().isEmpty(); }));
    const QStringList got = ReceivedLines(*di);
    EXPECT_LT(got.indexOf("[Kicked]0000000002"), got.indexOf("[Kicked]0000000001"));
    EXPECT_TRUE(di->StatusText().endsWith("Kicked Cy.\nKicked Bob."));
}

namespace {

// A joined copy whose host is a raw socket on 127.0.0.1, to send it what a host sends and what none would.
class JoinedCopy : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(RaceOnAShippedTrack(*m_folder));
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(g_ChatPort)));
        const int port = g_ChatPort;
        copy = NewWindow();
        g_ChatPort = port;
        copy->cmdConnect_Click();
        ASSERT_TRUE(WaitFor([&] { return server.hasPendingConnections(); }));
        host.reset(server.nextPendingConnection());
        ASSERT_TRUE(WaitFor([&] { return copy->ConnectionState(-1) == platform::TcpSocket::sckConnected; }));
    }

    // The race state of the host: three cars, every one on lap 0.
    static void HostsRace()
    {
        g_CarCount = 3;
        g_RaceLaps = 5;
        for (int car = 1; car <= 3; ++car) {
            g_DriverName[car] = QString("Driver %1").arg(car);
            g_CarLane[car] = int16_t(car);
            g_CarSpace[car] = int16_t(10 * car);
            g_SpaceCar[car][10 * car] = int16_t(car);
            g_RunningOrder[car] = int16_t(car);
        }
        g_Highlights = {"(Lap 0/Move 1) Spin -  Driver 2, Chance Table"};
    }

    void Send(const QStringList& lines)
    {
        host->write((lines.join("\r\n") + "\r\n").toLatin1());
        host->flush();
    }
    // Sends the lines and a chat line after them; true once the copy has acted on them all.
    bool Deliver(const QStringList& lines)
    {
        Send(lines + QStringList{"[Message]" + QString::number(++m_sent)});
        return WaitFor([&] { return copy->DialogText().endsWith(QString::number(m_sent)); }, 120000);
    }
    int Refused() const { return int(copy->StatusText().count("was not used")); }

    QTcpServer server;
    std::unique_ptr<QTcpSocket> host;
    std::unique_ptr<frmChatMain> copy;
    int m_sent = 0;
};

}  // namespace

// A turn block past what a race can put in one is refused as soon as it passes: the copy keeps no more of it,
// writes nothing, applies nothing, and takes the host's next sound block.
TEST_F(JoinedCopy, ATurnBlockPastWhatARaceHoldsIsRefusedAtOnce)
{
    HostsRace();
    const QStringList sound = online::TurnSnapshotLines();
    const QString file = g_AppFolder + "Online Files/OnlineA0.tip";
    const auto at = [&](const QString& tag) {
        int k = 0;
        while (!sound[k].startsWith(tag))
            ++k;
        return k;
    };
    const auto replaced = [&](const QString& tag, const QString& line) {
        QStringList lines = sound;
        lines[at(tag)] = line;
        return lines;
    };
    const auto added = [&](const QString& afterTag, const QStringList& more) {
        QStringList lines = sound;
        for (qsizetype k = more.size() - 1; k >= 0; --k)
            lines.insert(at(afterTag) + 1, more[k]);
        return lines;
    };
    // The block made `bytes` long on the wire: the most highlights a race posts, each of the longest, then lines of
    // a letter no race writes (counted, never kept) before its end.
    const auto ofBytes = [&](qsizetype bytes) {
        QStringList lines = sound;
        qsizetype left = bytes;
        for (const QString& l : lines)
            left -= l.size() + 2;
        const QString most = "[TIPQ]" + QString(vdata::kMaxHighlightLength, 'h');
        for (int n = 1; n < vdata::kMaxHighlightLines && left >= most.size() + 2 + 2000; ++n) {
            lines.insert(lines.size() - 1, most);
            left -= most.size() + 2;
        }
        while (left > 0) {
            const qsizetype chars = left >= 60100 ? 60000 : left - 8;
            lines.insert(lines.size() - 1, "[TIPR]" + QString(chars, 'r'));
            left -= chars + 8;
        }
        return lines;
    };
    const QString setup = sound[at("[TIPB]")];
    struct Case {
        const char* what;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"a race line longer than any", replaced("[TIPA]", "[TIPA]" + QString(65000, '1'))},
        {"a second race line", added("[TIPA]", {sound[at("[TIPA]")]})},
        {"a forty-first set-up in a run of its own", added("[TIPC]", {setup})},
        {"a stint line longer than forty values", replaced("[TIPJ]", "[TIPJ]" + QString(2000, '0'))},
        {"more highlights than a race posts", added("[TIPQ]", QStringList(vdata::kMaxHighlightLines, "[TIPQ]x"))},
        // One byte more than the largest before the end tag comes.
        {"highlights beyond the bytes of any race", ofBytes(online::kMaxTurnBlockBytes + 1 + 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_CarCount = 7;
        g_Highlights.clear();
        const int refused = Refused();
        // Refused before its end arrives.
        ASSERT_TRUE(Deliver(c.lines.mid(0, c.lines.size() - 1)));
        EXPECT_EQ(Refused(), refused + 1) << copy->StatusText().toStdString();
        ASSERT_TRUE(Deliver({c.lines.last()}));
        EXPECT_EQ(Refused(), refused + 1);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(g_CarCount, 7);
        EXPECT_TRUE(g_Highlights.isEmpty());
        EXPECT_EQ(copy->ConnectionState(-1), platform::TcpSocket::sckConnected);
    }

    // The host's next sound block is taken, up to the bytes of the largest.
    for (const QStringList& lines : {sound, ofBytes(online::kMaxTurnBlockBytes)}) {
        g_CarCount = 7;
        ASSERT_TRUE(Deliver(lines));
        EXPECT_EQ(g_CarCount, 3);
        EXPECT_EQ(g_Highlights.size(), lines.filter(QRegularExpression("^\\[TIPQ\\]")).size());
    }
    // One byte more, its end tag's, and it is not.
    ASSERT_TRUE(Deliver(ofBytes(online::kMaxTurnBlockBytes + 1)));
    EXPECT_EQ(Refused(), int(cases.size()) + 1);
    // A block whose run of set-ups arrives with a forty-first is taken: the run keeps forty.
    g_CarCount = 7;
    copy->ProcessData(added("[TIPB]", {setup}).join("\r\n") + "\r\n", -1);
    EXPECT_EQ(g_CarCount, 3);
    EXPECT_EQ(Refused(), int(cases.size()) + 1);
}

// The turn block of the largest race a host runs, the most highlights a race posts each as long as any and names as
// long as the boxes take, is taken whole.
TEST_F(JoinedCopy, TheLargestRacesTurnBlockIsTaken)
{
    HostsRace();
    for (int car = 1; car <= 3; ++car)
        g_DriverName[car] = g_CarTeam[car] = QString(kMaxNameLength, QChar('a' + car));
    const QString words = "(Lap 100/Move 1234) Car Damage - ";
    const QStringList most(vdata::kMaxHighlightLines,
                           words + QString(vdata::kMaxHighlightLength - words.size(), 'd'));
    g_Highlights = most;
    const QStringList lines = online::TurnSnapshotLines();
    g_Highlights.clear();
    g_DriverName[2].clear();
    g_CarCount = 7;
    ASSERT_TRUE(Deliver(lines));
    EXPECT_EQ(Refused(), 0) << copy->StatusText().toStdString();
    EXPECT_EQ(g_CarCount, 3);
    EXPECT_EQ(g_DriverName[2], QString(kMaxNameLength, 'c'));
    EXPECT_TRUE(g_Highlights == most);
}

// A joined player's end of move is bounded as a host's turn block is: past it, refused at once, nothing written.
TEST_F(HostTurns, AnEndOfMovePastWhatARaceHoldsIsRefusedAtOnce)
{
    StartTheWalk();
    const QString file = g_AppFolder + "Online Files/OnlineA1.tep";
    QStringList lines = EndOfMove(2, 4);
    lines.replaceInStrings(QRegularExpression("^\\[TEPA\\].*"), "[TEPA]" + QString(65000, '1'));
    a->SendLines(lines.mid(0, lines.size() - 1) + QStringList{"[Message]before its end"});
    ASSERT_TRUE(WaitFor([&] { return host->DialogText().endsWith("before its end"); }, 60000));
    EXPECT_TRUE(host->StatusText().contains("was not used")) << host->StatusText().toStdString();
    EXPECT_FALSE(QFile::exists(file));
    a->SendLines({lines.last()});
    // Still awaited: his sound end of move is taken.
    a->SendLines(EndOfMove(2, 4));
    ASSERT_TRUE(WaitFor([&] { return host->AwaitedCar() != 2; }, 60000)) << host->StatusText().toStdString();
    EXPECT_EQ(g_CarLane[2], 4);
    EXPECT_EQ(host->StatusText().count("was not used"), 1);
    EXPECT_TRUE(QFile::exists(file));
}
