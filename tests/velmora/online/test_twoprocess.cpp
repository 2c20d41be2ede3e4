// A host here and a joining player in a second process of this test program, over 127.0.0.1.
#include <QLineEdit>

#include "OnlineFixture.h"
#include "platform/TcpSocket.h"
#include "support/SecondCopy.h"
#include "velmora/data/Globals.h"
#include "velmora/online/OnlineGlobals.h"

using namespace onlinetest;
using testsupport::kCopyPatienceMs;

// The second process: joins, says hello, and leaves once the host has answered.
TEST_F(OnlineTest, ChildClient)
{
    // The parent test passes the host's port through this variable, so a zero here means the test
    // was run on its own and is skipped.
    const int port = qEnvironmentVariableIntValue("VT_ONLINE_CHILD_PORT");
    if (port == 0)
        GTEST_SKIP() << "run by OnlineTest.TwoProcesses";
    g_DriverName[1] = "Child";
    g_CarTeam[1] = "Far, Away";
    auto w = NewWindow();
    g_ChatPort = port;
    w->cmdConnect_Click();
    // This is true while the connection to the host is not closed, and it is given to each wait
    // below along with the patience.
    const auto hostThere = [&] { return w->ConnectionState(-1) != platform::TcpSocket::sckClosed; };
    ASSERT_TRUE(testsupport::WaitWhileMoving([&] { return w->Members().size() == 2; }, nullptr, hostThere,
                                             kCopyPatienceMs));
    // The host is listed first with -1, and the child is connection 1, which is why its local car
    // is 2.
    EXPECT_EQ(w->Members(), (QStringList{"HOST: Ann|-1", "Child|1"}));
    EXPECT_EQ(g_OnlineLocalCar, 2);
    w->txtMessage->setText("from child");
    w->cmdSend_Click();
    ASSERT_TRUE(testsupport::WaitWhileMoving([&] { return w->DialogText().endsWith("HOST: Ann: bye"); }, nullptr,
                                             hostThere, kCopyPatienceMs));
}

TEST_F(OnlineTest, TwoProcesses)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    testsupport::SecondCopy child;
    QProcessEnvironment env;
    env.insert("VT_ONLINE_CHILD_PORT", QString::number(g_ChatPort));
    ASSERT_TRUE(child.Start("OnlineTest.ChildClient", env));
    ASSERT_TRUE(child.WaitFor([&] { return host->DialogText() == "Child: from child"; }));
    EXPECT_EQ(host->Members(), (QStringList{"HOST: Ann|-1", "Child|1"}));
    EXPECT_EQ(g_DriverName[2], "Child");
    // The child's team "Far, Away" arrives at the host with its comma turned into a semicolon.
    EXPECT_EQ(g_CarTeam[2], "Far; Away");
    host->txtMessage->setText("bye");
    host->cmdSend_Click();
    // The child passes only after it has seen the host's "bye".
    ASSERT_TRUE(child.Passed());
    // When the child's process has finished, the host drops back to itself alone.
    ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 1; }, kCopyPatienceMs));
    EXPECT_TRUE(host->StatusText().endsWith("Child disconnected."));
}
