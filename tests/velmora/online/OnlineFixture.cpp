/*
 * Gives each network-window test fresh globals, a temporary program folder, a port probed free
 * below the system's range, and set-up hooks that answer true until TearDown sets them back to
 * false. NewHost and NewClient build on NewWindow and put g_ChatPort back after it, since
 * Form_Load takes the port from the settings file (600 in a fresh folder). RawPeer gathers every
 * byte the host sends into `got`, so tests can read, count or clear it.
 */
#include "OnlineFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "platform/TcpSocket.h"
#include "support/SecondCopy.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/TrackModel.h"
#include "velmora/online/OnlineGlobals.h"

namespace onlinetest {

RawPeer::RawPeer(int port)
{
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    socket.waitForConnected(3000);
    // Everything the host sends is added to `got` as it arrives; tests clear it between steps to
    // look at one answer at a time.
    QObject::connect(&socket, &QTcpSocket::readyRead, [this] { got += socket.readAll(); });
}

void RawPeer::Send(const QByteArray& bytes)
{
    socket.write(bytes);
    socket.flush();
}

int FreeHostPort()
{
    constexpr int kFirst = 20000, kCount = 12000;  // the system's own begin at 32768
    // The start depends on the process id so test programs running side by side probe different
    // ports: pid 1234 gives 234 * 12 = 2808, so the first probe is port 22808. Being static, it
    // moves on with every call, and `% kCount` keeps each port within 20000..31999.
    static int next = int(QCoreApplication::applicationPid() % 1000) * 12;
    for (int tries = 0; tries < kCount; ++tries) {
        const int port = kFirst + next++ % kCount;
        // The probe closes when it goes out of scope, so the port is free again when the test
        // hosts on it.
        QTcpServer probe;
        if (probe.listen(QHostAddress::Any, quint16(port)))
            return port;
    }
    // Reached only after all 12000 ports were refused; port 0 then makes the later hosting fail.
    ADD_FAILURE() << "no free port to host on";
    return 0;
}

void OnlineTest::SetUp()
{
    vdata::ResetGlobals();
    m_folder = std::make_unique<testsupport::TempProgramFolder>();
    g_AppFolder = m_folder->Path();
    g_CarsFolder = g_AppFolder + "Cars/";
    g_ChatPort = FreeHostPort();
    frmChatMain::HostSetup() = [] { return true; };
    frmChatMain::JoinSetup() = [] { return true; };
}

void OnlineTest::TearDown()
{
    frmChatMain::HostSetup() = [] { return false; };
    frmChatMain::JoinSetup() = [] { return false; };
    QCoreApplication::processEvents();
}

std::unique_ptr<frmChatMain> OnlineTest::NewWindow()
{
    auto w = std::make_unique<frmChatMain>();
    w->Form_Load();
    w->txtIP->setText("127.0.0.1");
    return w;
}

std::unique_ptr<frmChatMain> OnlineTest::NewHost()
{
    // Form_Load in NewWindow replaces g_ChatPort with the saved port, so the free one is kept and
    // put back.
    const int port = g_ChatPort;
    auto w = NewWindow();
    g_ChatPort = port;
    w->cmdHost_Click();
    EXPECT_EQ(w->ConnectionState(0), platform::TcpSocket::sckListening);
    return w;
}

std::unique_ptr<frmChatMain> OnlineTest::NewClient(frmChatMain& host)
{
    const int port = g_ChatPort;
    const int members = host.Members().size();
    auto w = NewWindow();
    g_ChatPort = port;
    w->cmdConnect_Click();
    // Joined only once the host lists one more member and the client's list equals the host's,
    // ordering included.
    EXPECT_TRUE(WaitFor([&] { return host.Members().size() == members + 1 && w->Members() == host.Members(); }));
    // The label changes once the host's [ONLINECC] line has given the client its car number.
    EXPECT_TRUE(WaitFor([&] { return w->lblOnlineCCNumber->text() != "Not Entered"; }));
    return w;
}

bool OnlineTest::WaitFor(const std::function<bool()>& condition, int ms)
{
    // Not QTest::qWaitFor: it sleeps 10 ms between looks, which would hold the 1 ms send timers back.
    return testsupport::WaitWhileMoving(condition, nullptr, nullptr, ms);
}

void OnlineTest::PlaceThreeCars(const std::array<int, 4>& lane, const std::array<int, 4>& space)
{
    QFile shipped(VT_PROGRAM_DIR "/Tracks/Ashcombe Park.trk");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    g_TrackFileName = m_folder->Write("Tracks/Loop.trk", shipped.readAll());
    ASSERT_TRUE(LoadTrackModel(g_TrackFileName));
    g_CarCount = 3;
    g_RaceLaps = 3;
    for (int car = 1; car <= 3; ++car) {
        g_DriverName[car] = QString("P%1").arg(car);
        g_CarLane[car] = int16_t(lane[car]);
        g_CarSpace[car] = int16_t(space[car]);
        g_CarProgress[car] = space[car];
        // g_SpaceCar is indexed [lane][space]; cars are numbered from 1, so element 0 of lane and
        // space is never read.
        g_SpaceCar[lane[car]][space[car]] = int16_t(car);
        g_RunningOrder[car] = int16_t(car);
        g_CarSpeed[car] = 60;
    }
}

static QStringList WithoutPrefix(const QStringList& log)
{
    QStringList out;
    for (const QString& l : log)
        out << l.mid(l.indexOf(": ") + 2);
    return out;
}

QStringList OnlineTest::SentLines(const frmChatMain& w) { return WithoutPrefix(w.SentLog()); }
QStringList OnlineTest::ReceivedLines(const frmChatMain& w) { return WithoutPrefix(w.ReceivedLog()); }

}  // namespace onlinetest
