// A hosting copy's network window, shown at the size of the screen every window must fit, flooded by a joined
// peer over 127.0.0.1 with lines as long as a connection lets through: 5,000 lines of a tag nobody takes (they go
// to the Received list), 100 chat lines (to the chat box), of 60,000 characters each, without a blank or in
// words, 1,000 joins (each sends the people list back) and 5,000 drawn lines (each sent back to everyone, the peer
// too). The flooded copy is a process of its own, the benchmark its peer. It tells the longest any one event of
// its event loop took while the flood came in and was shown (max_event_ms), its peak memory (peak_MB), and its
// memory before the flood (base_MB) and once the flood is shown (end_MB). The time is the flood's, from the
// copy's "ready" to its last line shown. Run by hand: build/bench/bench_chatflood.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "platform/TcpSocket.h"
#include "velmora/data/Globals.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/frmChatMain.h"

#include "BenchRace.h"
#include "ProcessMemory.h"

namespace {

struct Flood {
    const char* name;
    QByteArray line;  // as the peer puts it on the wire
    int count;
};

const Flood kFloods[] = {
    {"unknown_tag", "[Flood]" + QByteArray(60000, 'x') + "\r\n", 5000},
    {"chat", "[Message]Bob: " + QByteArray(60000, 'x') + "\r\n", 100},
    {"chat_words", "[Message]Bob: " + QByteArray("word ").repeated(12000) + "\r\n", 100},
    {"joined", "[Joined]" + QByteArray(60000, 'j') + "\r\n", 1000},
    {"line", "[Line]" + QByteArray(60000, 'l') + "\r\n", 5000},
};

// The application, timing every event it hands out from its own loop (those a handler sends inside its own time
// count as that handler's).
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_depth > 0 || !m_timing)
            return Deliver(receiver, event);
        QElapsedTimer clock;
        clock.start();
        const bool done = Deliver(receiver, event);
        m_longest = std::max(m_longest, clock.nsecsElapsed());
        return done;
    }
    bool m_timing = false;
    qint64 m_longest = 0;

private:
    bool Deliver(QObject* receiver, QEvent* event)
    {
        ++m_depth;
        const bool done = QApplication::notify(receiver, event);
        --m_depth;
        return done;
    }
    int m_depth = 0;
};

void RunEvents(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

// The flooded copy: a window hosting on a port of its own, shown. It prints the port, then "ready" once its peer
// has joined, then, once the flood is shown, "max_event_ms peak_MB base_MB end_MB flood_ms".
int HostOnce(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    static ClosingDialogs dialogs;
    platform::SetDialogService(&dialogs);
    QTemporaryDir folder;
    g_AppFolder = folder.path() + "/";
    g_CarsFolder = g_AppFolder + "Cars/";
    g_DriverName[1] = "Ann";
    frmChatMain::HostSetup() = [] { return true; };
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        g_ChatPort = probe.serverPort();
    }
    frmChatMain host;
    host.Form_Load();
    host.cmdHost_Click();
    host.resize(1366, 768);
    host.show();
    std::printf("%d\n", g_ChatPort);
    std::fflush(stdout);
    if (!RunEventsUntil([&] { return host.Members().size() == 2; }, 600000))
        return 1;
    RunEvents(300);
    const double base = StatusMB("VmRSS:");
    std::printf("ready\n");
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    app.m_timing = true;
    if (!RunEventsUntil([&] { return host.DialogText().endsWith("done"); }, 600000))
        return 1;
    const qint64 floodMs = clock.elapsed();
    RunEvents(500);  // painted, and whatever was left to do done
    app.m_timing = false;
    std::printf("%.1f %.1f %.1f %.1f %lld\n", double(app.m_longest) / 1e6, StatusMB("VmHWM:"), base,
                StatusMB("VmRSS:"), floodMs);
    return 0;
}

QByteArray ReadLine(QProcess& child)
{
    while (!child.canReadLine())
        if (!child.waitForReadyRead(600000))
            return {};
    return child.readLine().trimmed();
}

// The copy's next line, the peer meanwhile taking what the copy still sends it.
QByteArray ReadLineServing(QProcess& child, QTcpSocket& peer)
{
    QElapsedTimer clock;
    clock.start();
    while (!child.canReadLine()) {
        if (clock.elapsed() > 600000 || (child.state() == QProcess::NotRunning && !child.waitForReadyRead(0)))
            return {};
        child.waitForReadyRead(5);
        peer.waitForReadyRead(5);
        peer.readAll();
    }
    return child.readLine().trimmed();
}

// The peer: joins the copy and writes the flood as fast as the connection takes it, holding no more than a few
// lines of its own.
void BM_Flood(benchmark::State& state, const Flood* flood)
{
    QStringList values;
    for (auto _ : state) {
        QProcess copy;
        copy.start(QCoreApplication::applicationFilePath(), {"--host"});
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, quint16(ReadLine(copy).toInt()));
        peer.write("[Joined]Bob\r\n");
        peer.waitForBytesWritten(10000);
        if (ReadLine(copy) != "ready") {
            state.SkipWithError("the copy did not host");
            return;
        }
        // What the copy sends back (echoes, the people list) is read and thrown away, as a player's copy takes it.
        for (int sent = 0; sent < flood->count; ++sent) {
            while (peer.bytesToWrite() > 4 * flood->line.size()) {
                peer.waitForBytesWritten(1000);
                peer.readAll();
            }
            peer.write(flood->line);
        }
        peer.write("[Message]done\r\n");
        while (peer.bytesToWrite() > 0 && peer.waitForBytesWritten(1000))
            peer.readAll();
        values = QString::fromLatin1(ReadLineServing(copy, peer)).split(' ', Qt::SkipEmptyParts);
        copy.waitForFinished(-1);
        if (copy.exitCode() != 0 || values.size() != 5) {
            state.SkipWithError("the copy did not show the whole flood");
            return;
        }
        state.SetIterationTime(values[4].toDouble() / 1000.0);
    }
    state.counters["max_event_ms"] = values[0].toDouble();
    state.counters["peak_MB"] = values[1].toDouble();
    state.counters["base_MB"] = values[2].toDouble();
    state.counters["end_MB"] = values[3].toDouble();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--host") == 0)
        return HostOnce(argc, argv);
    QCoreApplication app(argc, argv);
    for (const Flood& f : kFloods)
        benchmark::RegisterBenchmark((std::string("BM_Flood/") + f.name).c_str(), BM_Flood, &f)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
