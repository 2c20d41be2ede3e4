// The network window over real TCP on 127.0.0.1: hosting, joining, the member list, chat and leaving.
#include <cmath>

#include <QCheckBox>
#include <QFile>
#include <QFontMetricsF>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTimer>
#include <QProcess>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>

#include "FloodPeer.h"
#include "OnlineFixture.h"
#include "platform/IniFile.h"
#include "platform/ShownLines.h"
#include "platform/TcpSocket.h"
#include "support/ScriptedDialogs.h"
#include "support/SecondCopy.h"
#include "velmora/data/Globals.h"
#include "velmora/online/ChatProtocol.h"
#include "velmora/online/OnlineGlobals.h"

using namespace onlinetest;
using platform::TcpSocket;
using testsupport::Script;


TEST_F(OnlineTest, JoinStoresTheCarAndBothListsMatch)
{
    g_DriverName[1] = "Ann";
    g_CarStartSpeed[1] = 60;
    auto host = NewHost();
    EXPECT_EQ(host->StatusText(), "Hosting.");
    EXPECT_EQ(g_OnlineLocalCar, 1);
    EXPECT_FALSE(host->bConnected());  // the listener alone is no connection

    auto client = NewClient(*host);
    // "[CRS]" leaves first, then "[Joined]".
    const QStringList sent = SentLines(*client);
    ASSERT_GE(sent.size(), 2);
    EXPECT_TRUE(sent[0].startsWith("[CRS]60,"));
    EXPECT_EQ(sent[1], "[Joined]Ann");
    EXPECT_EQ(host->Members(), (QStringList{"HOST: Ann|-1", "Ann|1"}));
    EXPECT_EQ(client->Members(), host->Members());
    EXPECT_EQ(g_DriverName[2], "Ann");
    EXPECT_EQ(g_CarStartSpeed[2], 60);
    EXPECT_EQ(client->lblOnlineCCNumber->text(), "2");
    EXPECT_EQ(g_OnlineLocalCar, 2);
    EXPECT_TRUE(SentLines(*host).contains("[ONLINECC]0000000002"));
    EXPECT_EQ(ReceivedLines(*client),
              (QStringList{"[ONLINECC]0000000002", "[Joined]Ann", "[NEW NAME LIST]", "[People]-000000001HOST: Ann",
                           "[People]0000000001Ann"}));
    EXPECT_TRUE(client->bConnected());
    EXPECT_TRUE(host->bConnected());
    EXPECT_EQ(client->StatusText(), "Connecting...\nAnn joined.");
}

TEST_F(OnlineTest, HostBytesOnTheWireAndChatRelay)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    RawPeer a(g_ChatPort);
    a.Send("[Joined]Bob\r\n");
    ASSERT_TRUE(WaitFor([&] { return a.got.count("\r\n") >= 4; }));
    EXPECT_EQ(a.got, "[Joined]Bob\r\n[NEW NAME LIST]\r\n[People]-000000001HOST: Ann\r\n[People]0000000001Bob\r\n");
    RawPeer b(g_ChatPort);
    b.Send("[Joined]Cy\r\n");
    ASSERT_TRUE(WaitFor([&] {
        return host->QueueLength() == 0 && a.got.endsWith("[People]0000000002Cy\r\n") &&
               b.got.endsWith("[People]0000000002Cy\r\n");
    }));
    a.got.clear();
    b.got.clear();
    // A chat line from b goes to the host's dialog and to a, not back to b.
    b.Send("[Message]Cy: hi, all\r\n");
    ASSERT_TRUE(WaitFor([&] { return a.got == "[Message]Cy: hi, all\r\n"; }));
    EXPECT_EQ(host->DialogText(), "Cy: hi, all");
    QTest::qWait(50);
    EXPECT_EQ(b.got, "");
    // The host's own line reaches both.
    host->txtMessage->setText("welcome");
    QTest::keyClick(host->txtMessage, Qt::Key_Return);
    EXPECT_EQ(host->txtMessage->text(), "");
    ASSERT_TRUE(WaitFor([&] { return a.got.endsWith("[Message]HOST: Ann: welcome\r\n") && b.got.size() > 0; }));
    EXPECT_EQ(b.got, "[Message]HOST: Ann: welcome\r\n");
}

TEST_F(OnlineTest, DisconnectIsToldToTheOthersWithTheIndex)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    auto first = NewClient(*host);
    auto second = NewClient(*host);
    ASSERT_EQ(host->Members().size(), 3);
    ASSERT_TRUE(WaitFor([&] { return first->Members() == host->Members(); }));
    first->cmdDisconnect_Click();
    ASSERT_TRUE(WaitFor([&] { return second->Members().size() == 2; }));
    EXPECT_TRUE(ReceivedLines(*second).contains("[Disconnected]0000000001"));
    EXPECT_EQ(host->Members(), (QStringList{"HOST: Ann|-1", "Ann|2"}));
    EXPECT_EQ(second->Members(), host->Members());
    EXPECT_TRUE(host->StatusText().endsWith("Ann disconnected."));
    EXPECT_TRUE(first->cmdConnect->isVisible() || !first->isVisible());
    EXPECT_FALSE(first->cmdHost->isHidden());
    EXPECT_EQ(first->lblOnlineCCNumber->text(), "Not Entered");
    EXPECT_EQ(second->lblOnlineCCNumber->text(), "3");

    // The next player takes the lowest closed connection again.
    auto third = NewClient(*host);
    EXPECT_EQ(host->MaxConnection(), 2);
    EXPECT_EQ(third->lblOnlineCCNumber->text(), "2");
}

TEST_F(OnlineTest, ClientLosesTheHost)
{
    auto host = NewHost();
    g_DriverName[1] = "Bob";  // a player is named
    auto client = NewClient(*host);
    EXPECT_EQ(client->lblOnlineCCNumber->text(), "2");
    host->cmdDisconnect_Click();
    EXPECT_EQ(host->lblOnlineCCNumber->text(), "Not Entered");
    ASSERT_TRUE(WaitFor([&] { return client->ConnectionState(-1) == TcpSocket::sckClosed; }));
    EXPECT_TRUE(client->StatusText().endsWith("Disconnected."));
    EXPECT_TRUE(client->Members().isEmpty());
    EXPECT_FALSE(g_OnlineGame);
    // Neither has a car any more.
    EXPECT_EQ(client->lblOnlineCCNumber->text(), "Not Entered");
}

// Split and joined arrivals, a line that never ends, and lines meant for a connection that has closed.
TEST_F(OnlineTest, ArrivalsSplitAnywhereAndClosedConnections)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    RawPeer a(g_ChatPort);
    for (const char* part : {"[Joi", "ned]B", "ob\r", "\n[Message]one\r\n[Mess", "age]two\r\n"}) {
        a.Send(part);
        QTest::qWait(20);
    }
    ASSERT_TRUE(WaitFor([&] { return host->DialogText() == "one\ntwo"; }));
    EXPECT_EQ(host->Members(), (QStringList{"HOST: Ann|-1", "Bob|1"}));

    // Lines queued for a player who leaves are not handed to the next one on the same connection.
    host->tmrSendData->stop();
    host->SendToPerson("[Message]for Bob only", 1);
    a.socket.disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return host->ConnectionState(1) == TcpSocket::sckClosed; }));
    EXPECT_FALSE(host->QueuedDestinations().contains("sckConnection(1)"));
    host->tmrSendData->start();
    RawPeer c(g_ChatPort);
    c.Send("[Joined]Cy\r\n");
    ASSERT_TRUE(WaitFor([&] { return c.got.contains("[People]0000000001Cy"); }));
    QTest::qWait(30);
    EXPECT_FALSE(c.got.contains("for Bob only"));

    // 64 KiB without a line end closes that connection; the host carries on.
    c.Send(QByteArray(70 * 1024, 'x'));
    ASSERT_TRUE(WaitFor([&] { return host->ConnectionState(1) == TcpSocket::sckClosed; }));
    EXPECT_EQ(host->Members(), (QStringList{"HOST: Ann|-1"}));
    EXPECT_EQ(host->ConnectionState(0), TcpSocket::sckListening);
}

// Each side acts only on what the other side sends.
TEST_F(OnlineTest, TagsFromTheWrongSideAreIgnored)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    RawPeer a(g_ChatPort);
    a.Send("[Joined]Bob\r\n[People]0000000007Mallory\r\n[Disconnected]-000000001\r\n[NEW NAME LIST]\r\n"
           "[ONLINECC]0000000009\r\n[people]0000000001x\r\nno tag\r\n\r\n");
    ASSERT_TRUE(WaitFor([&] { return host->ReceivedLog().size() == 8; }));
    EXPECT_EQ(host->Members(), (QStringList{"HOST: Ann|-1", "Bob|1"}));
    EXPECT_EQ(g_OnlineLocalCar, 1);

    auto client = NewWindow();
    client->ProcessData("[CRS]60,40,60,200,5,False,2,2,2,Red.gif,Eve,0,Blue,10,20,30,40,50,60,1,1.5,0.25\r\n", -1);
    EXPECT_EQ(g_DriverName[0], "");
    EXPECT_EQ(client->QueueLength(), 0);
}

TEST_F(OnlineTest, ConnectAndListenFailuresReturnToIdle)
{
    // Nothing listens on the free port: the join is reported and given up.
    Script().AnswerMsgBox(platform::vbOK, "Unable to connect.");
    auto client = NewWindow();
    client->cmdConnect_Click();
    ASSERT_TRUE(WaitFor([&] { return client->ConnectionState(-1) == TcpSocket::sckClosed && client->QueueLength() == 0; }));
    EXPECT_EQ(client->StatusText(), "Connecting...\nDisconnected.");
    EXPECT_FALSE(client->cmdConnect->isHidden());
    EXPECT_FALSE(client->cmdPorts->isHidden());
    EXPECT_FALSE(client->bConnected());

    // A port another program holds: hosting is reported and given up.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, quint16(g_ChatPort)));
    Script().AnswerMsgBox(platform::vbOK, "Unable to host");
    auto host = NewWindow();
    host->cmdHost_Click();
    EXPECT_FALSE(host->Hosting());
    EXPECT_FALSE(g_OnlineHost);
    EXPECT_EQ(host->ConnectionState(0), TcpSocket::sckClosed);
    EXPECT_FALSE(host->cmdHost->isHidden());

    // A cancelled car set-up queues nothing.
    frmChatMain::JoinSetup() = [] { return false; };
    auto cancelled = NewWindow();
    cancelled->cmdConnect_Click();
    EXPECT_EQ(cancelled->QueueLength(), 0);
    EXPECT_EQ(cancelled->StatusText(), "Connecting...\nDisconnected.");
}

TEST_F(OnlineTest, QueueWaitsForItsSocketAndKeepsOrder)
{
    auto w = NewWindow();
    w->tmrSendData->stop();
    // A line to the host waits for the connection being opened to it; one to a connection of the host's that is not
    // open has nobody to wait for.
    w->SendToServer("[Message]to host");
    w->SendToPerson("[Message]to two", 2);
    w->SendToServer("[Message]to host again");
    w->SendToAll("[Message]nobody", false);
    EXPECT_EQ(w->QueuedTexts(), (QStringList{"[Message]to host", "[Message]to host again"}));
    w->tmrSendData_Timer();
    EXPECT_EQ(w->QueueLength(), 2);  // nothing connected: everything stays
    w->ClearStuff();
    EXPECT_EQ(w->QueueLength(), 0);
    EXPECT_TRUE(w->cmdKick->isHidden());
}

TEST_F(OnlineTest, ChatSettingsFileAndPortDialog)
{
    const int freePort = g_ChatPort;
    {
        auto w = NewWindow();
        EXPECT_EQ(g_ChatPort, 600);
        EXPECT_FALSE(w->lstSent->isHidden());
        w->Form_Unload();
    }
    EXPECT_EQ(m_folder->Read("parlox.ini"), "[Velmora 2007]\r\nPort=600\r\nTutorial=1\r\n");
    {
        auto w = NewWindow();
        w->chkTutorial->click();
        EXPECT_TRUE(w->lstSent->isHidden());
        // Cancel leaves the port; a bad number is refused; OK takes a good one.
        Script().ScriptModal("frmChatPorts", [](QDialog& d) {
            d.findChild<QLineEdit*>()->setText("7000");
            d.findChild<QPushButton*>("cmdCancel")->click();
        });
        w->cmdPorts->click();
        EXPECT_EQ(g_ChatPort, 600);
        Script().AnswerMsgBox(platform::vbOK, "port");
        Script().ScriptModal("frmChatPorts", [freePort](QDialog& d) {
            auto* port = d.findChild<QLineEdit*>();
            EXPECT_EQ(port->text(), "600");
            port->setText("70000");
            d.findChild<QPushButton*>("cmdOK")->click();
            EXPECT_TRUE(d.isVisible() || d.result() == 0);
            port->setText(QString::number(freePort));
            d.findChild<QPushButton*>("cmdOK")->click();
        });
        w->cmdPorts->click();
        EXPECT_EQ(g_ChatPort, freePort);
        // The port set there is the one hosting listens on.
        w->cmdHost_Click();
        EXPECT_EQ(w->ConnectionState(0), TcpSocket::sckListening);
        RawPeer peer(freePort);
        EXPECT_EQ(peer.socket.state(), QAbstractSocket::ConnectedState);
        // With a connection open the port cannot be changed.
        ASSERT_TRUE(WaitFor([&] { return w->bConnected(); }));
        Script().AnswerMsgBox(platform::vbOK, "One or more connections are currently open.  Disconnect before");
        w->cmdPorts_Click();
        w->Form_Unload();
    }
    EXPECT_EQ(platform::GetPrivateProfileString("Velmora 2007", "Tutorial", "", frmChatMain::SettingsFile()), "0");
    EXPECT_EQ(platform::GetPrivateProfileString("Velmora 2007", "Port", "", frmChatMain::SettingsFile()),
              QString::number(freePort));
    const int port = g_ChatPort;
    auto again = NewWindow();
    g_ChatPort = port;
    EXPECT_TRUE(again->lstSent->isHidden());
    EXPECT_EQ(g_ChatPort, freePort);
}

// The window fits a 1366 x 768 screen with every button reachable; VT_SHOT_DIR keeps a picture of it.
TEST_F(OnlineTest, WindowFitsTheScreen)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    auto client = NewClient(*host);
    client->txtMessage->setText("hello");
    client->cmdSend_Click();
    ASSERT_TRUE(WaitFor([&] { return host->DialogText() == "Ann: hello"; }));
    host->show();
    EXPECT_LE(host->frameGeometry().width(), 1366);
    EXPECT_LE(host->frameGeometry().height(), 768);
    for (QPushButton* b : host->findChildren<QPushButton*>()) {
        if (!b->isVisible())
            continue;
        EXPECT_TRUE(host->rect().contains(b->geometry())) << b->objectName().toStdString();
    }
    if (!qEnvironmentVariableIsEmpty("VT_SHOT_DIR"))
        host->grab().save(qEnvironmentVariable("VT_SHOT_DIR") + "/frmChatMain.png");
    frmChatPorts ports;
    ports.Form_Load();
    ports.show();
    if (!qEnvironmentVariableIsEmpty("VT_SHOT_DIR"))
        ports.grab().save(qEnvironmentVariable("VT_SHOT_DIR") + "/frmChatPorts.png");
}

// A careless or hostile copy before the race: a set-up naming no pictures, speed blocks before the start (one of
// them empty), a flood, an over-long line that does end, and gone before the start, by force or by itself. The
// host gives the slot its own car back, relays none of it, keeps no speed file, and serves the next real player
// on the same connection as if the peer had never come.
TEST_F(OnlineTest, HostileJoinerBeforeTheStartLeavesNothingBehind)
{
    g_DriverName[1] = "Ann";
    g_CarCount = 3;
    g_DriverName[3] = "Comp Three";
    g_CarIsComputer[3] = g_CarIsComputerAtStart[3] = true;
    g_CarStartSpeed[3] = 80;
    g_CarGraphic[3] = g_CarsFolder + "Own/Gifs/Grey";
    auto host = NewHost();
    g_DriverName[1] = "Cy";
    auto cy = NewClient(*host);  // connection 1, car 2

    g_DriverName[9] = "Mallory";
    g_CarGraphic[9] = g_CarsFolder + "Red.gif";
    const QString setup = online::CarSetupValues(9).join(',');
    const QStringList speedBlock = online::SpeedBlockLines(3);
    for (const bool byForce : {true, false}) {
        SCOPED_TRACE(byForce ? "closed for an over-long line" : "left by itself");
        RawPeer m(g_ChatPort);  // connection 2, car 3
        m.Send(("[Joined]Mallory\r\n[CRS]" + setup + "\r\n").toLatin1());
        ASSERT_TRUE(WaitFor([&] { return m.got.contains("[ONLINECC]0000000003"); }));
        EXPECT_EQ(g_DriverName[3], "Mallory");
        EXPECT_EQ(g_CarGraphic[3], g_CarsFolder + "Own/Gifs/Grey");  // "Red.gif" names no pictures here
        m.SendLines(speedBlock);
        m.SendLines({"[STARTSIP]", "[ENDSIP]"});
        QByteArray flood;
        for (int k = 0; k < 20000; ++k)
            flood += "[Nonsense]\r\n[TIPB]1,2\r\n[SIPA]3,6009,6009\r\n";
        m.Send(flood + "[Change Name]Mal\r\n");
        ASSERT_TRUE(WaitFor([&] { return host->Members().contains("Mal|2"); }, 30000));
        if (byForce)
            m.Send("[Message]" + QByteArray(100 * 1024, 'x') + "\r\n");
        else
            m.socket.disconnectFromHost();
        ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 2; }, 20000));
        EXPECT_EQ(host->ConnectionState(2), TcpSocket::sckClosed);
        EXPECT_EQ(g_DriverName[3], "Comp Three");
        EXPECT_TRUE(g_CarIsComputer[3]);
        EXPECT_EQ(g_CarStartSpeed[3], 80);
        EXPECT_FALSE(g_CarSpeedReceived[3]);
        EXPECT_FALSE(QFile::exists(g_AppFolder + "Online Files/OnlineA3.sip"));
        EXPECT_FALSE(QFile::exists(g_AppFolder + "Online Files/OnlineB3.sip"));
    }
    QTest::qWait(50);
    EXPECT_FALSE(cy->DialogText().contains("xxx"));
    EXPECT_EQ(host->DialogText(), "");

    // The next real player takes connection 2 and car 3 with his own set-up, and talks to everyone.
    g_DriverName[1] = "Di";
    g_CarStartSpeed[1] = 100;
    auto di = NewClient(*host);
    EXPECT_EQ(host->Members(), (QStringList{"HOST: Ann|-1", "Cy|1", "Di|2"}));
    EXPECT_EQ(di->lblOnlineCCNumber->text(), "3");
    EXPECT_EQ(g_DriverName[3], "Di");
    EXPECT_EQ(g_CarStartSpeed[3], 100);
    EXPECT_FALSE(g_CarIsComputer[3]);
    di->txtMessage->setText("hello");
    di->cmdSend_Click();
    ASSERT_TRUE(WaitFor([&] { return cy->DialogText() == "Di: hello"; }));
    EXPECT_EQ(host->DialogText(), "Di: hello");
}

// A finished line over 64 KiB closes its connection as an endless one does, and reaches nobody.
TEST_F(OnlineTest, OverLongFinishedLineIsNotRelayed)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    g_DriverName[1] = "Bob";
    auto bob = NewClient(*host);
    RawPeer m(g_ChatPort);
    m.Send("[Joined]Mallory\r\n");
    ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 3; }));
    m.Send("[Message]" + QByteArray(100 * 1024, 'x') + "\r\n[Message]after\r\n");
    ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 2; }));
    QTest::qWait(50);
    EXPECT_EQ(host->DialogText(), "");
    EXPECT_EQ(bob->DialogText(), "");
}

// A player's car once he has gone, however he goes: given back when he never raced it, and driven by the computer
// from then on, still under his name, when he did. Either way the host never waits for it again.
TEST_F(OnlineTest, ADepartedPlayersCarIsGivenBackOrDrivenByTheComputer)
{
    enum class Leaves { ByHimself, Kicked, HostDisconnects };
    struct Case {
        const char* what;
        int carsRacing;  // his car is car 2
        bool started;
        Leaves leaves;
        bool raced;
    };
    const Case cases[] = {
        {"outside the field of a running race", 1, true, Leaves::ByHimself, false},
        {"outside the field, kicked", 1, true, Leaves::Kicked, false},
        {"in a running race", 2, true, Leaves::ByHimself, true},
        {"in the field, the host leaves before the start", 2, false, Leaves::HostDisconnects, false},
        {"in a running race the host leaves", 2, true, Leaves::HostDisconnects, true},
    };
    g_DriverName[9] = "Bob";
    g_CarIsComputer[9] = false;
    g_CarStartSpeed[9] = 120;
    const QByteArray joins = "[Joined]Bob\r\n[CRS]" + online::CarSetupValues(9).join(',').toLatin1() + "\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_CarCount = int16_t(c.carsRacing);
        g_SpeedPhase = false;
        g_DriverName[2] = "Comp Two";
        g_CarIsComputer[2] = g_CarIsComputerAtStart[2] = true;
        g_CarStartSpeed[2] = 80;
        g_DriverName[1] = "Ann";
        g_CarIsComputer[1] = false;  // the host's own speed is still to come: nobody moves here
        auto host = NewHost();
        RawPeer bob(g_ChatPort);  // connection 1, car 2
        bob.Send(joins);
        ASSERT_TRUE(WaitFor([&] { return bob.got.contains("[ONLINECC]0000000002"); }));
        ASSERT_EQ(g_DriverName[2], "Bob");
        ASSERT_FALSE(g_CarIsComputer[2]);
        if (c.started) {
            host->RaceStarted();
            g_SpeedPhase = true;
        }
        if (c.leaves == Leaves::ByHimself) {
            bob.socket.disconnectFromHost();
        } else if (c.leaves == Leaves::Kicked) {
            host->lstConnections->item(1)->setSelected(true);
            host->cmdKick_Click();
        } else {
            host->cmdDisconnect_Click();
        }
        ASSERT_TRUE(WaitFor([&] { return host->Members().size() <= 1; }));
        EXPECT_EQ(g_DriverName[2], c.raced ? "Bob" : "Comp Two");
        EXPECT_EQ(g_CarStartSpeed[2], c.raced ? 120 : 80);
        EXPECT_TRUE(g_CarIsComputer[2]);
        EXPECT_TRUE(g_CarIsComputerAtStart[2]);
        EXPECT_FALSE(g_CarSpeedReceived[2]);
        g_SpeedPhase = false;
    }
}

// A player who joins while the race runs takes no car of it (the car keeps its driver, and a speed block for it is
// not taken), yet hears the chat; a copy that raced before joins without a car number until the host gives one.
TEST_F(OnlineTest, ALateJoinerTakesNoCarOfTheRunningRace)
{
    g_CarCount = 3;
    g_DriverName[2] = "Comp Two";
    g_CarIsComputer[2] = g_CarIsComputerAtStart[2] = true;
    g_CarSpeed[2] = 60;
    g_DriverName[9] = "Late";
    const QString setup = online::CarSetupValues(9).join(',');
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    host->RaceStarted();
    g_SpeedPhase = true;

    RawPeer late(g_ChatPort);  // connection 1, car 2
    late.Send(("[Joined]Late\r\n[CRS]" + setup + "\r\n").toLatin1());
    ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 2; }));
    g_CarSpeed[2] = 140;
    late.SendLines(online::SpeedBlockLines(2));
    g_CarSpeed[2] = 60;
    late.SendLines({"[Message]Late: hello"});
    ASSERT_TRUE(WaitFor([&] { return host->DialogText() == "Late: hello"; }));
    host->txtMessage->setText("welcome");
    host->cmdSend_Click();
    ASSERT_TRUE(WaitFor([&] { return late.got.contains("[Message]HOST: Ann: welcome"); }));
    EXPECT_FALSE(late.got.contains("[ONLINECC]"));
    EXPECT_EQ(g_DriverName[2], "Comp Two");
    EXPECT_TRUE(g_CarIsComputer[2]);
    EXPECT_EQ(g_CarSpeed[2], 60);
    EXPECT_FALSE(g_CarSpeedReceived[2]);
    EXPECT_FALSE(QFile::exists(g_AppFolder + "Online Files/OnlineA2.sip"));
    late.socket.disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 1; }));
    EXPECT_EQ(g_DriverName[2], "Comp Two");

    const int port = g_ChatPort;
    auto again = NewWindow();
    g_ChatPort = port;
    g_OnlineLocalCar = 3;  // his car in a race he played before
    again->lblOnlineCCNumber->setText("3");
    again->cmdConnect_Click();
    ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 2 && again->Members().size() == 2; }));
    EXPECT_EQ(again->lblOnlineCCNumber->text(), "Not Entered");
    EXPECT_EQ(g_OnlineLocalCar, 0);
}

// ---- a peer's flood against the window's views ----

namespace {
// What a view holds, line by line.
QStringList Held(const QListWidget* list)
{
    QStringList lines;
    for (int k = 0; k < list->count(); ++k)
        lines << list->item(k)->text();
    return lines;
}
QStringList Held(const QPlainTextEdit* box) { return box->toPlainText().split('\n'); }

// Every line no longer than `chars` and a mark; the cut ones marked, and kept from their start.
void ExpectCut(const QStringList& lines, qsizetype chars, const QString& longStart)
{
    int cut = 0;
    for (const QString& l : lines) {
        ASSERT_LE(l.size(), chars + 1) << l.left(80).toStdString();
        if (l.size() > chars / 2) {
            ++cut;
            EXPECT_TRUE(l.endsWith(QChar(0x2026)));
            EXPECT_TRUE(l.contains(longStart)) << l.left(80).toStdString();
        }
    }
    EXPECT_GT(cut, 0);
}

// VT_SHOT_DIR keeps a picture of the window at the size of the screen, once what it was sent is shown.
void Shot(frmChatMain& w, const QString& name)
{
    if (qEnvironmentVariableIsEmpty("VT_SHOT_DIR"))
        return;
    w.resize(1366, 768);
    w.show();
    QTest::qWait(300);
    w.grab().save(qEnvironmentVariable("VT_SHOT_DIR") + "/" + name + ".png");
}

qsizetype Chars(const QStringList& lines)
{
    qsizetype n = 0;
    for (const QString& l : lines)
        n += l.size() + 1;
    return n;
}
}  // namespace

// The cuts come from what the window shows at its largest, filling the 1366 x 768 screen: a list's row as wide
// as the screen in the views' narrowest character, the chat box as large as the window lets it be.
TEST_F(OnlineTest, AViewsCutsCoverWhatItShowsAtItsLargest)
{
    auto w = NewWindow();
    w->chkTutorial->setChecked(false);
    w->chkTutorial_Click();
    w->resize(1366, 768);
    w->show();
    QTest::qWait(50);
    for (QWidget* view : std::initializer_list<QWidget*>{w->lstReceived, w->lstSent, w->txtDialog, w->txtStatus}) {
        const QFontMetricsF metrics(view->font());
        qreal narrowest = 1e9;
        for (int c = 0x20; c <= 0xFF; ++c) {
            const qreal width = metrics.horizontalAdvance(QChar(c));
            if (width > 0 && !(c >= 0x7F && c < 0xA0))
                narrowest = std::min(narrowest, width);
        }
        narrowest = std::floor(narrowest);  // as a hinted font draws it
        EXPECT_GE(platform::kShownColumns * narrowest, 1366) << narrowest;
        if (view == w->txtDialog) {
            const QSize box = w->txtDialog->viewport()->size();
            EXPECT_GE(frmChatMain::kDialogColumns * narrowest, box.width()) << box.width();
            EXPECT_GE(frmChatMain::kDialogRows * metrics.lineSpacing(), box.height()) << box.height();
        }
    }
    EXPECT_LE(w->txtStatus->maximumHeight() - 2 * w->txtStatus->frameWidth(),
              5 * QFontMetricsF(w->txtStatus->font()).lineSpacing());
}

// Lines of a tag nobody takes, as long as a connection lets through, and a flood of them: the Received list shows
// each at once, cut to a row with its end marked, and keeps the latest.
TEST_F(OnlineTest, TheReceivedListKeepsARowOfEachLineAndTheLatestLines)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    ASSERT_TRUE(host->chkTutorial->isChecked());
    RawPeer a(g_ChatPort);
    a.Send("[Joined]Bob\r\n");
    const QByteArray longLine = "[Unknown]start" + QByteArray(60000, 'x') + "\r\n";
    a.Send(longLine.repeated(40) + "[Unknown]last\r\n");
    ASSERT_TRUE(WaitFor([&] { return host->lstReceived->count() && Held(host->lstReceived).last().endsWith("last"); },
                        30000));
    ExpectCut(Held(host->lstReceived), platform::kShownColumns, "sckConnection(1): [Unknown]startxxx");
    EXPECT_EQ(host->ReceivedLog(), Held(host->lstReceived));
    Shot(*host, "received_long_lines");

    QByteArray flood;
    for (int k = 0; k < 6000; ++k)
        flood += "[Unknown]" + QByteArray::number(k) + "\r\n";
    a.Send(flood);
    ASSERT_TRUE(WaitFor([&] { return Held(host->lstReceived).last().endsWith("]5999"); }, 30000));
    EXPECT_EQ(host->lstReceived->count(), 5000);
    EXPECT_TRUE(Held(host->lstReceived).first().endsWith("[Unknown]1000"));
}

// Chat lines as long as a connection lets through: the dialog shows each at once, cut to what the box shows,
// and keeps the latest lines up to what the Received list would keep; relayed, they go on whole.
TEST_F(OnlineTest, TheChatKeepsWhatTheBoxShowsOfEachLineAndTheLatestLines)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    RawPeer a(g_ChatPort), b(g_ChatPort);
    a.Send("[Joined]Bob\r\n");
    b.Send("[Joined]Cy\r\n");
    ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 3; }));
    const QByteArray words = QByteArray("Bob: start ") + QByteArray("word ").repeated(12000);
    a.Send("[Message]" + words + "\r\n");
    ASSERT_TRUE(WaitFor([&] { return b.got.contains("[Message]" + words + "\r\n"); }, 30000));
    b.socket.disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 2; }));
    const QByteArray longLine = "[Message]Bob: start" + QByteArray(60000, 'x') + "\r\n";
    a.Send(longLine.repeated(200) + "[Message]Bob: last\r\n");
    ASSERT_TRUE(WaitFor([&] { return Held(host->txtDialog).last() == "Bob: last"; }, 30000));
    const QStringList held = Held(host->txtDialog);
    ExpectCut(held, frmChatMain::kDialogColumns * frmChatMain::kDialogRows, "Bob: start");
    EXPECT_LE(Chars(held), 5000 * platform::kShownColumns);
    EXPECT_GE(Chars(held), 5000 * platform::kShownColumns - frmChatMain::kDialogColumns * frmChatMain::kDialogRows - 2);
    EXPECT_EQ(host->DialogText(), held.join('\n'));
    Shot(*host, "chat_long_lines");

    QByteArray flood;
    for (int k = 0; k < 6000; ++k)
        flood += "[Message]Bob: " + QByteArray::number(k) + "\r\n";
    a.Send(flood);
    ASSERT_TRUE(WaitFor([&] { return Held(host->txtDialog).last() == "Bob: 5999"; }, 30000));
    EXPECT_EQ(host->txtDialog->document()->blockCount(), 5000);
    EXPECT_EQ(Held(host->txtDialog).first(), "Bob: 1000");
    EXPECT_FALSE(host->txtDialog->isUndoRedoEnabled());
}

// A peer that floods the host with lines the host sends back to everyone, itself included, and reads nothing: the
// host stops reading it once its lines waiting in the queue pass its share, so the queue holds no more than that
// whatever the peer writes; once the peer reads, every line comes back, in order.
TEST_F(OnlineTest, APeerThatSendsFasterThanItReadsIsReadNoFasterThanItIsServed)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    RawPeer a(g_ChatPort);
    a.Send("[Joined]Bob\r\n");
    ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 2; }));
    QObject::disconnect(&a.socket, &QTcpSocket::readyRead, nullptr, nullptr);
    a.socket.setReadBufferSize(64 * 1024);
    a.got.clear();

    constexpr int kLines = 1000;  // 60 MB: far past the share, and past what the system's buffers hold
    const auto line = [](int k) { return "[Line]" + QByteArray::number(k) + ":" + QByteArray(60000, 'l') + "\r\n"; };
    for (int k = 0; k < kLines; ++k)
        a.socket.write(line(k));
    qsizetype most = 0;
    bool held = false;
    // The peer's writes move on as the host takes them in: the waits give up only once nothing moves for a minute.
    ASSERT_TRUE(testsupport::WaitWhileMoving(
        [&] {
            qsizetype queued = 0;
            for (const QString& text : host->QueuedTexts())
                queued += text.size();
            most = std::max(most, queued);
            held = held || host->ReadingHeld(1);
            return a.socket.bytesToWrite() == 0;
        },
        [&] { return QString::number(a.socket.bytesToWrite()); }, nullptr, 60000));
    EXPECT_TRUE(held);
    // One line of the connection, sent back, is all that can come on top of its share.
    EXPECT_LE(most, frmChatMain::kRelayShareChars + online::kMaxLineLength);

    QObject::connect(&a.socket, &QTcpSocket::readyRead, [&] { a.got += a.socket.readAll(); });
    a.got += a.socket.readAll();
    ASSERT_TRUE(testsupport::WaitWhileMoving([&] { return a.Count("[Line]") == kLines && a.got.endsWith("\r\n"); },
                                             [&] { return QString::number(a.got.size()); }, nullptr, 60000));
    QList<QByteArray> echoed;
    for (const QByteArray& l : a.got.split('\n'))
        if (l.startsWith("[Line]"))
            echoed << l + '\n';
    ASSERT_EQ(echoed.size(), kLines);
    for (int k = 0; k < kLines; ++k)
        ASSERT_TRUE(echoed[k] == line(k)) << "line " << k << ": " << echoed[k].left(20).toStdString() << " of "
                                           << echoed[k].size() << " bytes";
    EXPECT_FALSE(host->ReadingHeld(1));
}

// A member is one entry of the list however often his connection says it joined, named no longer than a driver's
// name can be: each entry goes to every member at each change, so repeated or over-long joins cannot multiply what
// the host sends.
TEST_F(OnlineTest, RepeatedJoinsKeepOneEntryAConnectionNamedAsADriverCanBe)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    RawPeer a(g_ChatPort);
    const QByteArray longName(60000, 'j');
    a.Send("[Joined]Bob\r\n[Joined]Bob\r\n[Joined]" + longName + "\r\n[Joined]Rob\r\n");
    ASSERT_TRUE(WaitFor([&] { return a.got.contains("[People]0000000001Rob\r\n"); }));
    EXPECT_EQ(host->Members(), QStringList({"HOST: Ann|-1", "Rob|1"}));
    a.Send("[Change Name]" + longName + "\r\n");
    const QString cut = QString(vdata::kMaxNameLength, 'j');
    ASSERT_TRUE(WaitFor([&] { return host->Members().contains(cut + "|1"); }));
    EXPECT_EQ(host->Members().size(), 2);
    EXPECT_FALSE(a.got.contains(QByteArray(vdata::kMaxNameLength + 1, 'j')));
    Shot(*host, "member_list_after_repeated_joins");
}

// A peer floods the host with drawn lines, reading all it is sent back or nothing: meanwhile what the host sends a
// player, and what the player sends the host, each waits behind no more than a share of the flood.
TEST_F(OnlineTest, AFloodingPeerWaitsForItsOwnLinesAndNobodyElse)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    g_DriverName[1] = "Bob";
    auto bob = NewClient(*host);
    for (const bool reads : {true, false}) {
        SCOPED_TRACE(reads ? "the peer reads" : "the peer reads nothing");
        // What an earlier peer had queued before it left is gone first: the queue holds this one's share alone.
        ASSERT_TRUE(WaitFor([&] { return host->QueueLength() == 0; }, 120000));
        FloodPeer flood(g_ChatPort, "Flood", reads);
        ASSERT_TRUE(flood.Connected());
        ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 3 && bob->Members().size() == 3; }));
        flood.Flood(true);
        ASSERT_TRUE(WaitFor([&] { return flood.Written() > 4 * 1024 * 1024; }, 60000));
        qint64 longest = 0;
        int most = 0;
        for (int k = 0; k < 10; ++k) {
            const QString race = QString("race %1").arg(k), move = QString("Bob: move %1").arg(k);
            QElapsedTimer clock;
            clock.start();
            host->SendToPerson("[Message]" + race, 1);
            bob->txtMessage->setText(QString("move %1").arg(k));
            bob->cmdSend_Click();
            ASSERT_TRUE(WaitFor(
                [&] {
                    most = std::max(most, host->QueueLength());
                    return bob->DialogText().endsWith(race) && host->DialogText().endsWith(move);
                },
                120000));
            longest = std::max(longest, clock.elapsed());
        }
        // Ahead of the host's line to Bob wait at most the flood's share and one of its lines sent back (to Bob and to
        // the peer), beside the few lines of the round itself: a fraction of a second at the queue's pace, where the
        // whole flood stood ahead of it before. The time is looked at only for a stand, as a busy machine is slower.
        EXPECT_LE(most, frmChatMain::kRelayShareLines + 8);
        EXPECT_LT(longest, 30000);
        flood.Flood(false);
    }
}

// A peer that reads nothing while the host sends it more and more (its own drawn lines of the longest, sent back)
// is closed once more waits to go to it than a reading player ever has, as Kick closes a connection, and every copy
// says so under the name its status box gives it: its driver's, or the connection's before it has joined. Until
// then it holds up nobody.
TEST_F(OnlineTest, AConnectionThatReadsNothingIsClosedPastWhatAReadingPlayerHasUnsent)
{
    struct Case {
        QByteArray joinsAs;
        QString kicked;
    };
    for (const Case& c : {Case{"Sleeper", "Kicked Sleeper."}, Case{"", "Kicked connection 2."}}) {
        SCOPED_TRACE(c.kicked.toStdString());
        g_ChatPort = FreeHostPort();
        g_DriverName[1] = "Ann";
        auto host = NewHost();
        g_DriverName[1] = "Bob";
        auto bob = NewClient(*host);
        FloodPeer sleeper(g_ChatPort, c.joinsAs, false, 60000);
        ASSERT_TRUE(sleeper.Connected());
        ASSERT_TRUE(WaitFor([&] { return host->ConnectionState(2) == TcpSocket::sckConnected; }));
        sleeper.Flood(true);
        // All it writes comes back to it: beyond the bound, and what the system's buffers hold on the way, it has
        // been sent more than a reading player ever has unsent. A quarter of the bound is far more than those buffers.
        const auto kicked = [&] { return host->StatusText().endsWith(c.kicked); };
        const qint64 wellPast = frmChatMain::kMostUnsentBytes + frmChatMain::kMostUnsentBytes / 4;
        ASSERT_TRUE(testsupport::WaitWhileMoving([&] { return kicked() || sleeper.Written() > wellPast; },
                                                 [&] { return QString::number(sleeper.Written()); }, nullptr, 60000))
            << host->StatusText().toStdString();
        ASSERT_TRUE(kicked()) << "still open after the peer wrote " << sleeper.Written() << " bytes, "
                              << host->Unsent(2) << " unsent to it; status:\n" << host->StatusText().toStdString();
        EXPECT_EQ(host->Members(), (QStringList{"HOST: Ann|-1", "Bob|1"}));
        EXPECT_EQ(host->ConnectionState(2), TcpSocket::sckClosed);
        ASSERT_TRUE(WaitFor([&] { return bob->StatusText().endsWith(c.kicked); }, 60000))
            << bob->StatusText().toStdString();
        if (!c.joinsAs.isEmpty())
            Shot(*host, "closed_for_reading_nothing");
    }
}

// An empty driver's name is refused as one too long is: a set-up naming it takes no car, and a join or a change of
// name under it lists nobody and renames nobody.
TEST_F(OnlineTest, AnEmptyDriversNameIsRefusedAsOneTooLongIs)
{
    g_DriverName[1] = "Ann";
    g_DriverName[2] = "Comp Two";
    auto host = NewHost();
    RawPeer m(g_ChatPort);
    QByteArray setups;
    for (const QString& name : {QString(), QString(vdata::kMaxNameLength + 1, 'n')}) {
        g_DriverName[9] = name;
        setups += "[CRS]" + online::CarSetupValues(9).join(',').toLatin1() + "\r\n";
    }
    m.Send("[Joined]\r\n" + setups + "[Joined]Mal\r\n[Change Name]\r\n[Message]end\r\n");
    ASSERT_TRUE(WaitFor([&] { return host->DialogText() == "end"; }));
    EXPECT_EQ(host->Members(), (QStringList{"HOST: Ann|-1", "Mal|1"}));
    EXPECT_EQ(host->StatusText(), "Hosting.\nMal joined.");
    EXPECT_FALSE(m.got.contains("[ONLINECC]"));
    EXPECT_EQ(g_DriverName[2], "Comp Two");
}
