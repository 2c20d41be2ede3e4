// A host here and a joining player in a second process of this test program, over 127.0.0.1.
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>

#include "OnlineFixture.h"
#include "velmora/data/Globals.h"
#include "velmora/online/OnlineGlobals.h"

using namespace onlinetest;

// The second process: joins, says hello, and leaves once the host has answered.
TEST_F(OnlineTest, ChildClient)
{
    const int port = qEnvironmentVariableIntValue("VT_ONLINE_CHILD_PORT");
    if (port == 0)
        GTEST_SKIP() << "run by OnlineTest.TwoProcesses";
    g_DriverName[1] = "Child";
    g_CarTeam[1] = "Far, Away";
    auto w = NewWindow();
    g_ChatPort = port;
    w->cmdConnect_Click();
    ASSERT_TRUE(WaitFor([&] { return w->Members().size() == 2; }, 20000));
    EXPECT_EQ(w->Members(), (QStringList{"HOST: Ann|-1", "Child|1"}));
    EXPECT_EQ(g_OnlineLocalCar, 2);
    w->txtMessage->setText("from child");
    w->cmdSend_Click();
    ASSERT_TRUE(WaitFor([&] { return w->DialogText().endsWith("HOST: Ann: bye"); }, 20000));
}

TEST_F(OnlineTest, TwoProcesses)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VT_ONLINE_CHILD_PORT", QString::number(g_ChatPort));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=OnlineTest.ChildClient"});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return host->DialogText() == "Child: from child"; }, 20000));
    EXPECT_EQ(host->Members(), (QStringList{"HOST: Ann|-1", "Child|1"}));
    EXPECT_EQ(g_DriverName[2], "Child");
    EXPECT_EQ(g_CarTeam[2], "Far; Away");
    host->txtMessage->setText("bye");
    host->cmdSend_Click();
    ASSERT_TRUE(WaitFor([&] { return child.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    ASSERT_TRUE(WaitFor([&] { return host->Members().size() == 1; }));
    EXPECT_TRUE(host->StatusText().endsWith("Child disconnected."));
}
