#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <array>
#include <functional>
#include <memory>

#include "support/ProgramFolder.h"
#include "velmora/online/frmChatMain.h"

namespace onlinetest {

// A port nothing holds, for a test to host on. Tests run side by side, and a port the system picked for a probe
// comes from the range it also gives the local ends of new connections: another test's connection could take it
// between the probe and the hosting. These lie below that range, each test program starting from a place of its
// own.
int FreeHostPort();

// A peer that speaks raw bytes, to see exactly what the host puts on the wire, or to send what no player would.
struct RawPeer {
    QTcpSocket socket;
    QByteArray got;
    explicit RawPeer(int port);
    void Send(const QByteArray& bytes);
    void SendLines(const QStringList& lines) { Send((lines.join("\r\n") + "\r\n").toLatin1()); }
    int Count(const QByteArray& text) const { return int(got.count(text)); }
};

// A program folder, fresh globals, a free port on 127.0.0.1 and set-up dialogs that answer OK.
class OnlineTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A network window as the program opens it, told to join 127.0.0.1.
    std::unique_ptr<frmChatMain> NewWindow();
    // A window hosting on g_ChatPort.
    std::unique_ptr<frmChatMain> NewHost();
    // A window that has joined the host and been given its car.
    std::unique_ptr<frmChatMain> NewClient(frmChatMain& host);
    // Runs the event loop until the condition holds; false after `ms`.
    static bool WaitFor(const std::function<bool()>& condition, int ms = 5000);
    // A race of three cars and three laps on a shipped track copied into the program folder: car c, driven by "P<c>",
    // in lane lane[c] at space space[c] at speed 60, and listed in the running order in place c.
    void PlaceThreeCars(const std::array<int, 4>& lane, const std::array<int, 4>& space);
    // Sent lines of a window, its log prefixes removed.
    static QStringList SentLines(const frmChatMain& w);
    static QStringList ReceivedLines(const frmChatMain& w);

    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
};

}  // namespace onlinetest
