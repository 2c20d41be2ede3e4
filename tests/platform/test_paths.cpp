#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Paths.h"

using namespace platform;

TEST(Paths, ResolveInFolderKeepsNamesInside)
{
    QTemporaryDir dir;
    const QString base = WithSlash(dir.path());
    QDir(base).mkpath("Tracks");
    QFile f(base + "Tracks/Oval.trk");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_EQ(ResolveInFolder(base, "tracks\\OVAL.TRK"), base + "Tracks/Oval.trk");
    EXPECT_EQ(ResolveInFolder(base + "Tracks", "C:\\Games\\VLM\\Tracks\\oval.trk"), base + "Tracks/Oval.trk");
    EXPECT_EQ(ResolveInFolder(base + "Tracks", "/etc/Oval.trk"), base + "Tracks/Oval.trk");
    EXPECT_EQ(ResolveInFolder(base, "Tracks/New.trk"), base + "Tracks/New.trk");  // not there yet
    EXPECT_EQ(ResolveInFolder(base, "..\\outside.trk"), std::nullopt);
    EXPECT_EQ(ResolveInFolder(base, "Tracks/../../x"), std::nullopt);
    EXPECT_EQ(ResolveInFolder(base, ""), std::nullopt);
    EXPECT_EQ(ResolveInFolder(base, "C:\\"), std::nullopt);
}

TEST(Paths, NamesAndExtensions)
{
    EXPECT_EQ(ChangeExtension("/a.b/track.TRK", ".tdf"), "/a.b/track.tdf");
    EXPECT_EQ(ChangeExtension("/a.b/track", ".tdf"), "/a.b/track.tdf");
    EXPECT_EQ(ChangeExtension("/x/my.track.gif", ".tpi"), "/x/my.track.tpi");
    EXPECT_EQ(BaseName("C:\\x\\y.trk"), "y.trk");
    EXPECT_EQ(WithSlash("/tmp"), "/tmp/");
    EXPECT_TRUE(IsForeignAbsolute("D:tracks"));
    EXPECT_FALSE(IsForeignAbsolute("Tracks/x"));
    qputenv("VT_TEST_HOME", "/tmp");
    EXPECT_EQ(ProgramFolder("VT_TEST_HOME"), "/tmp/");
    qunsetenv("VT_TEST_HOME");
}
