// Eight players chatting through one host on 127.0.0.1: no line lost, each sender's lines in order.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include "OnlineFixture.h"
#include "velmora/data/Globals.h"

using namespace onlinetest;

TEST_F(OnlineTest, LoadEightClientsThousandLinesEach)
{
    constexpr int kClients = 8;
    const int lines = qEnvironmentVariableIntValue("VT_ONLINE_LOAD_LINES") > 0
                          ? qEnvironmentVariableIntValue("VT_ONLINE_LOAD_LINES")
                          : 1000;
    auto host = NewHost();
    std::vector<std::unique_ptr<frmChatMain>> clients;
    for (int k = 0; k < kClients; ++k) {
        g_DriverName[1] = QString("P%1").arg(k);
        clients.push_back(NewClient(*host));
    }
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < lines; ++n) {
        for (auto& c : clients) {
            c->txtMessage->setText(QString("line %1").arg(n));
            c->cmdSend_Click();
        }
    }
    const auto everyoneHasAll = [&] {
        if (host->txtDialog->blockCount() < kClients * lines)
            return false;
        for (auto& c : clients)
            if (c->txtDialog->blockCount() < kClients * lines)
                return false;
        return true;
    };
    ASSERT_TRUE(WaitFor(everyoneHasAll, 600000));
    const qint64 ms = clock.elapsed();
    RecordProperty("load_ms", int(ms));
    std::printf("[ load     ] %d clients x %d lines through one host: %lld ms\n", kClients, lines, ms);

    // Every window holds every sender's lines 0..n-1, in order.
    const QRegularExpression form("^P(\\d): line (\\d+)$");
    for (frmChatMain* w : {host.get(), clients[0].get(), clients[7].get()}) {
        const QStringList got = w->DialogText().split('\n');
        ASSERT_EQ(got.size(), kClients * lines);
        std::vector<int> next(kClients, 0);
        for (const QString& l : got) {
            const auto m = form.match(l);
            ASSERT_TRUE(m.hasMatch()) << l.toStdString();
            const int sender = m.captured(1).toInt();
            ASSERT_EQ(m.captured(2).toInt(), next[sender]) << "sender " << sender;
            ++next[sender];
        }
    }
}
