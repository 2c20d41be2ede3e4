// The speed block from a joined player to the host, and the speed file it leaves there.
#include <QFile>
#include <QTest>

#include "OnlineFixture.h"
#include "velmora/data/Globals.h"

using namespace onlinetest;

TEST_F(OnlineTest, SpeedBlockIsWrittenRotatedAndApplied)
{
    g_DriverName[1] = "Ann";
    auto host = NewHost();
    auto client = NewClient(*host);
    ASSERT_EQ(g_OnlineLocalCar, 2);
    // The speed phase of a running race of two cars: the only time a speed block is taken.
    g_CarCount = 2;
    g_SpeedPhase = true;
    g_CurrentCar = 2;  // the client's car, as the client sends it (one process holds both sides here)
    g_CarSpeed[2] = 120;
    g_CarPrevSpeed[2] = 100;
    g_CarLane[2] = 3;
    g_CarSpace[2] = 44;
    g_Highlights = {"Ann, in car 2, \"pits\""};
    client->Send_Winsock_SIP();
    ASSERT_TRUE(WaitFor([&] { return g_CarSpeedReceived[2]; }));
    EXPECT_EQ(SentLines(*client).mid(2).join("|").section('|', 0, 0), "[STARTSIP]");
    QStringList tags;
    for (const QString& l : SentLines(*client).mid(2))
        tags << l.left(l.indexOf(']') + 1);
    EXPECT_EQ(tags, (QStringList{"[STARTSIP]", "[SIPA]", "[SIPB]", "[SIPC]", "[SIPD]", "[SIPE]", "[ENDSIP]"}));
    EXPECT_EQ(g_OnlineTipFileA, g_AppFolder + "Online Files/OnlineA2.sip");
    const QStringList file = QString::fromUtf8(m_folder->Read("Online Files/OnlineA2.sip")).split("\r\n");
    ASSERT_EQ(file.size(), 6);  // five lines and the end
    EXPECT_EQ(file[0], "\"2,100,120\"");
    EXPECT_EQ(file[4], "\"2,Ann, in car 2, 'pits'\"");
    EXPECT_EQ(g_CarSpeed[2], 120);
    EXPECT_EQ(g_CarPrevSpeed[2], 120);
    EXPECT_EQ(g_CurrentCar, 2);
    EXPECT_FALSE(QFile::exists(g_AppFolder + "Online Files/OnlineB2.sip"));

    // While the host holds car 2's speed, another block is not taken.
    client->Send_Winsock_SIP();
    ASSERT_TRUE(WaitFor([&] { return client->QueueLength() == 0; }));
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(g_AppFolder + "Online Files/OnlineB2.sip"));

    // Next phase: the previous file becomes B.
    g_CarSpeedReceived[2] = false;
    g_CarSpeed[2] = 140;
    client->Send_Winsock_SIP();
    ASSERT_TRUE(WaitFor([&] { return g_CarSpeedReceived[2]; }));
    EXPECT_TRUE(m_folder->Read("Online Files/OnlineB2.sip").startsWith("\"2,100,120\""));
    EXPECT_TRUE(m_folder->Read("Online Files/OnlineA2.sip").startsWith("\"2,120,140\""));
}

TEST_F(OnlineTest, SpeedBlockForAnotherCarIsRefused)
{
    auto host = NewHost();
    g_DriverName[1] = "Bob";  // a player is named
    auto client = NewClient(*host);
    g_CurrentCar = 5;  // client on connection 1 drives car 2
    client->Send_Winsock_SIP();
    ASSERT_TRUE(WaitFor([&] { return client->QueueLength() == 0; }));
    QTest::qWait(50);
    EXPECT_FALSE(g_CarSpeedReceived[5]);
    EXPECT_FALSE(g_CarSpeedReceived[2]);
    // The hosting window's own choice stays off the queue.
    host->Send_Winsock_SIP();
    host->Send_Winsock_CRS();
    EXPECT_EQ(host->QueueLength(), 0);
}
