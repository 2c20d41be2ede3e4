// libFuzzer target: what the network window does with whatever a peer sends. The input is cut into arrivals at
// points chosen by its first bytes and handed to a hosting window (as from its client) and to a joined window
// (as from its host), both connected over 127.0.0.1. The same bytes also edit sound race-data blocks (a
// race-state snapshot, an end-of-move snapshot, a speed block) line by line before they are parsed and, when
// found sound, applied. Nothing may crash, hang or index out of range.
#include <cstddef>
#include <cstdint>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QElapsedTimer>

#include "platform/Dialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/ChatProtocol.h"
#include "velmora/online/Snapshot.h"
#include "velmora/online/frmChatMain.h"

namespace {

class SilentDialogs : public platform::DialogService {
public:
    int MsgBox(const QString&, int, const QString&) override { return platform::vbOK; }
    int RunModal(QDialog&) override { return QDialog::Rejected; }
    std::optional<QString> FileDialog(const platform::FileDialogRequest&) override { return std::nullopt; }
    bool OpenUrl(const QUrl&) override { return false; }
    void SetWaitCursor(bool) override {}
};

struct Peers {
    QApplication* app;
    SilentDialogs dialogs;
    frmChatMain* host;
    frmChatMain* client;
};

Peers& Setup()
{
    static Peers* peers = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_online_lines";
        static char* argv[] = {name, nullptr};
        auto* p = new Peers{new QApplication(argc, argv), {}, nullptr, nullptr};
        // The peers live as long as the process; the scratch folder is a static of its own, so that it is
        // removed when the run ends.
        static QTemporaryDir dir;
        platform::SetDialogService(&p->dialogs);
        g_AppFolder = dir.path() + "/";
        g_CarsFolder = g_AppFolder + "Cars/";
        frmChatMain::HostSetup() = [] { return true; };
        frmChatMain::JoinSetup() = [] { return true; };
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const int port = probe.serverPort();
        probe.close();
        p->host = new frmChatMain();
        p->host->Form_Load();
        g_ChatPort = port;
        p->host->cmdHost_Click();
        p->client = new frmChatMain();
        p->client->Form_Load();
        p->client->txtIP->setText("127.0.0.1");
        g_ChatPort = port;
        p->client->cmdConnect_Click();
        QElapsedTimer clock;
        clock.start();
        while (!(p->host->ConnectionState(1) == 7 && p->client->ConnectionState(-1) == 7 &&
                 p->client->QueueLength() == 0)) {
            if (clock.elapsed() > 10000)
                abort();
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return p;
    }();
    return *peers;
}

// A sound block's lines as its receiver stores them: the parameters, without the start and end tags.
QStringList Stored(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        if (!l.startsWith("[START") && !l.startsWith("[END"))
            out << l.mid(l.indexOf(']') + 1);
    return out;
}

struct Blocks {
    QStringList turn, endOfMove, speed;
};

const Blocks& SoundBlocks()
{
    static const Blocks blocks = [] {
        g_CarCount = 3;
        g_RaceLaps = 3;
        for (int car = 1; car <= 3; ++car) {
            g_CarLap[car] = int16_t(car - 1);
            g_RunningOrder[car] = int16_t(car);
            g_CarLane[car] = int16_t(car);
            g_CarSpace[car] = int16_t(5 * car);
            g_SpaceCar[car][5 * car] = int16_t(car);
        }
        g_Highlights = {"one, two", "three"};
        Blocks b{Stored(online::TurnSnapshotLines()), Stored(online::EndOfCycleLines(2)),
                 Stored(online::SpeedBlockLines(2))};
        return b;
    }();
    return blocks;
}

// Replaces lines of `base` from the one the first byte picks with the lines of `text`.
QStringList Edited(const QStringList& base, uint8_t at, const QString& text)
{
    QStringList lines = base;
    const QStringList with = text.split('\n');
    int k = at % (lines.size() + 1);
    for (const QString& l : with) {
        if (k < lines.size())
            lines[k] = l;
        else
            lines << l;
        ++k;
    }
    return lines;
}

void FuzzBlocks(const uint8_t* data, size_t size)
{
    const Blocks& blocks = SoundBlocks();
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QString why;
    if (auto parsed = online::ParseSnapshot(online::SnapshotKind::Turn, Edited(blocks.turn, data[0], text), 0, why))
        online::ApplySnapshot(*parsed);
    if (auto parsed = online::ParseSnapshot(online::SnapshotKind::EndOfCycle, Edited(blocks.endOfMove, data[0], text), 2, why))
        online::ApplySnapshot(*parsed);
    online::ApplySpeedBlock(2, Edited(blocks.speed, data[0], text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Peers& p = Setup();
    if (size < 2)
        return 0;
    FuzzBlocks(data, size);
    const int cut1 = data[0] % (size - 1);
    const int cut2 = cut1 + data[1] % (size - 1 - cut1 + 1);
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const QStringList arrivals = {text.left(cut1), text.mid(cut1, cut2 - cut1), text.mid(cut2)};
    g_CarSpeedReceived[2] = false;
    for (const QString& a : arrivals) {
        p.host->ProcessData(a, 1);
        p.client->ProcessData(a, -1);
    }
    // An unterminated rest would wait for the next input; end it here so every input starts clean.
    p.host->ProcessData("\r\n", 1);
    p.client->ProcessData("\r\n", -1);
    if (p.host->ConnectionState(1) != 7 || p.client->ConnectionState(-1) != 7)
        abort();  // only a line of 64 KiB may close a connection, and no input is that long
    // Keep the state from growing across inputs: what was queued is dropped, what the windows posted to
    // themselves (their tutorial views, their layouts) is done, the lists start over.
    for (frmChatMain* w : {p.host, p.client})
        w->ClearStuff();
    QCoreApplication::processEvents();
    for (frmChatMain* w : {p.host, p.client}) {
        w->lstSent->clear();
        w->lstReceived->clear();
        w->txtStatus->clear();
    }
    p.host->AddName(-1, "HOST: ");
    return 0;
}
