// Eight players chatting through one host on 127.0.0.1: no line lost, each sender's lines in order.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <algorithm>
#include <map>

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
    // A chat box keeps its latest 5,000 lines, so a sender that finishes early may have left a window's box by
    // the end. Each window's box is read as it fills instead: each look, between the events the windows handle,
    // takes the lines added since the last look, from the newest back to the first one it saw before (a sender's
    // lines come in order, and everything before a line seen was seen with it).
    constexpr int kKept = 5000;
    const QRegularExpression form("^P(\\d): line (\\d+)$");
    struct Seen {
        std::vector<int> newest = std::vector<int>(kClients, -1);
        QStringList lines;  // every line the box showed, in the order it did
    };
    std::map<frmChatMain*, Seen> seen;
    const auto look = [&](frmChatMain& w) {
        Seen& s = seen[&w];
        QStringList added;
        for (QTextBlock b = w.txtDialog->document()->lastBlock(); b.isValid(); b = b.previous()) {
            const auto m = form.match(b.text());
            if (m.hasMatch() && m.captured(2).toInt() <= s.newest[m.captured(1).toInt()])
                break;
            if (!b.text().isEmpty())
                added.prepend(b.text());
        }
        for (const QString& l : added)
            if (const auto m = form.match(l); m.hasMatch())
                s.newest[m.captured(1).toInt()] = m.captured(2).toInt();
        s.lines << added;
        return std::all_of(s.newest.begin(), s.newest.end(), [&](int n) { return n == lines - 1; });
    };
    const auto everyoneHasAll = [&] {
        bool all = look(*host);
        for (auto& c : clients)
            all = look(*c) && all;
        return all;
    };
    // On a busy machine the lines take long to go round, but never long without one arriving: the wait goes on
    // while they come and gives up only after a minute with none.
    const auto linesSeen = [&] {
        qsizetype n = 0;
        for (const auto& [w, s] : seen)
            n += s.lines.size();
        return n;
    };
    for (qsizetype before = -1; !WaitFor(everyoneHasAll, 60000);) {
        ASSERT_GT(linesSeen(), before) << "no line arrived for a minute";
        before = linesSeen();
    }
    const qint64 ms = clock.elapsed();
    RecordProperty("load_ms", int(ms));
    std::printf("[ load     ] %d clients x %d lines through one host: %lld ms\n", kClients, lines, ms);

    // Every window showed every sender's lines 0..n-1, in order, and holds the latest of them.
    for (auto& [w, s] : seen) {
        ASSERT_EQ(s.lines.size(), kClients * lines);
        std::vector<int> next(kClients, 0);
        for (const QString& l : s.lines) {
            const auto m = form.match(l);
            ASSERT_TRUE(m.hasMatch()) << l.toStdString();
            const int sender = m.captured(1).toInt();
            ASSERT_EQ(m.captured(2).toInt(), next[sender]) << "sender " << sender;
            ++next[sender];
        }
        const qsizetype kept = std::min<qsizetype>(kKept, s.lines.size());
        EXPECT_EQ(w->DialogText().split('\n'), s.lines.mid(s.lines.size() - kept));
    }
}
