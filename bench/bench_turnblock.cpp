// A joined copy taking turn blocks from its host over 127.0.0.1: the race-state snapshot of the longest race, a
// 40-car race of 100 laps whose drivers and teams have names of the longest, with the most highlights a race posts,
// each of the longest (taken: written, read back and applied); that block made up to the bound in bytes with lines
// no race writes (taken), and one byte over it (refused at its end tag, the most a refusal can cost); and a
// thousand race lines of 65,000 characters (refused at the first). Each time is the copy's, from the host's write
// to the copy's acting on the whole block, its tutorial view included. "block_MB" is the block's size on the wire.
// Run by hand: build/bench/bench_turnblock.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>

#include "platform/TcpSocket.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/HeadlessRace.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/Snapshot.h"
#include "velmora/online/frmChatMain.h"

#include "BenchRace.h"

namespace {

const char* const kTrack = "Vennstadt Ring.trk";

struct Copy {
    QTemporaryDir folder;
    QTcpServer server;
    std::unique_ptr<QTcpSocket> host;
    std::unique_ptr<frmChatMain> window;
    QByteArray longest, atBound, overBound, flood;  // as the host puts them on the wire
};

// A 40-car race of 100 laps run to its flag on a shipped track, its drivers and teams given names of the longest
// and the most highlights a race posts, each of the longest, as the host would send it.
QStringList LongestRace()
{
    PrepareBenchRace(kTrack, 100);
    BeginRaceTurns();
    for (int cycle = 0; !g_RaceOver && cycle < 100000; ++cycle)
        RaceTurnLoop(1);
    for (int car = 1; car <= vdata::kMaxCars; ++car)
        g_DriverName[car] = g_CarTeam[car] = QString(vdata::kMaxNameLength, QChar('A' + car % 26));
    const QString words = "(Lap 100/Move 1234) Car Damage - ";
    g_Highlights = QStringList(vdata::kMaxHighlightLines,
                               words + QString(vdata::kMaxHighlightLength - words.size(), 'n'));
    return online::TurnSnapshotLines();
}

QByteArray Wire(const QStringList& lines) { return (lines.join("\r\n") + "\r\n").toLatin1(); }

// The snapshot with lines of a letter no race writes (counted against the bound, never kept) added before its end
// until it is `bytes` long on the wire.
QByteArray OfBytes(QStringList lines, qsizetype bytes)
{
    qsizetype left = bytes;
    for (const QString& l : lines)
        left -= l.size() + 2;
    while (left > 0) {
        const qsizetype chars = left >= 60100 ? 60000 : left - 8;
        lines.insert(lines.size() - 1, "[TIPR]" + QString(chars, 'r'));
        left -= chars + 8;
    }
    return Wire(lines);
}

bool WaitFor(const std::function<bool()>& condition)
{
    return RunEventsUntil(condition, 120000);
}

// The copy, joined to a host of its own on 127.0.0.1, and the blocks; null when it cannot be set up.
Copy* TheCopy()
{
    static const std::unique_ptr<Copy> copy = []() -> std::unique_ptr<Copy> {
        static ClosingDialogs dialogs;
        platform::SetDialogService(&dialogs);
        auto c = std::make_unique<Copy>();
        const QStringList race = LongestRace();
        if (!g_RaceOver || !c->folder.isValid() || !QDir(c->folder.path()).mkpath("Tracks") ||
            !QFile::copy(QString(VT_PROGRAM_DIR "/Tracks/") + kTrack, c->folder.path() + "/Tracks/" + kTrack))
            return nullptr;
        c->longest = Wire(race);
        c->atBound = OfBytes(race, online::kMaxTurnBlockBytes);
        c->overBound = OfBytes(race, online::kMaxTurnBlockBytes + 1);
        c->flood = "[STARTTIP]\r\n" + ("[TIPA]" + QByteArray(65000, '1') + "\r\n").repeated(1000) + "[ENDTIP]\r\n";
        g_AppFolder = c->folder.path() + "/";
        g_CarsFolder = g_AppFolder + "Cars/";
        frmChatMain::JoinSetup() = [] { return true; };
        if (!c->server.listen(QHostAddress::LocalHost, 0))
            return nullptr;
        c->window = std::make_unique<frmChatMain>();
        c->window->Form_Load();
        c->window->txtIP->setText("127.0.0.1");
        g_ChatPort = c->server.serverPort();
        c->window->cmdConnect_Click();
        if (!WaitFor([&] { return c->server.hasPendingConnections(); }))
            return nullptr;
        c->host.reset(c->server.nextPendingConnection());
        if (!WaitFor([&] { return c->window->ConnectionState(-1) == platform::TcpSocket::sckConnected; }))
            return nullptr;
        return c;
    }();
    return copy.get();
}

// The host sends the block and a chat line after it; the time is the copy's, until it has shown that line.
// "taken" is 1 when the block was applied.
void Take(benchmark::State& state, QByteArray Copy::*block)
{
    Copy* c = TheCopy();
    if (!c) {
        state.SkipWithError("the copy could not join its host (is the program folder built?)");
        return;
    }
    static int sent = 0;
    int taken = 0;
    for (auto _ : state) {
        g_CarCount = 0;
        const QString mark = QString::number(++sent);
        c->host->write(c->*block);
        c->host->write("[Message]" + mark.toLatin1() + "\r\n");
        if (!WaitFor([&] { return c->window->DialogText().endsWith(mark); })) {
            state.SkipWithError("the copy did not take the block");
            return;
        }
        taken = g_CarCount == 40 ? 1 : 0;
    }
    state.counters["taken"] = taken;
    state.counters["block_MB"] = double((c->*block).size()) / (1 << 20);
}

void BM_LongestRacesTurnBlock(benchmark::State& state) { Take(state, &Copy::longest); }
void BM_TurnBlockAtItsBound(benchmark::State& state) { Take(state, &Copy::atBound); }
void BM_TurnBlockOneByteOver(benchmark::State& state) { Take(state, &Copy::overBound); }
void BM_ThousandOverlongRaceLines(benchmark::State& state) { Take(state, &Copy::flood); }

BENCHMARK(BM_LongestRacesTurnBlock)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_TurnBlockAtItsBound)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_TurnBlockOneByteOver)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ThousandOverlongRaceLines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return WindowBenchMain(argc, argv); }
