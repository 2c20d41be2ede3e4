#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>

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

// Another installation's path is found by its longest tail that names a file inside the folder, each name matched
// whatever its case; a "." is passed over, and a tail that climbs out is not taken.
TEST(Paths, TheLongestTailOfAPathThatNamesAFileInside)
{
    QTemporaryDir dir;
    const QString base = WithSlash(dir.path());
    ASSERT_TRUE(QDir(base).mkpath("Cars/Pro"));
    for (const char* name : {"Cars/Pro/Car.gif", "Car.gif"}) {
        QFile f(base + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* path;
        std::optional<QString> found;
    } cases[] = {
        {"C:/Games/VLM/cars/PRO/car.gif", base + "Cars/Pro/Car.gif"},
        {"C:/Games/./Cars/Pro/./car.gif", base + "Cars/Pro/Car.gif"},
        {"C:/Games/Cars/Pro/../Pro/car.gif", base + "Car.gif"},
        {"C:/Games/Cars/Pro", std::nullopt},  // a folder
        {"C:/Games/New.gif", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LongestTailInFolder(base, QString(c.path).split('/', Qt::SkipEmptyParts)), c.found) << c.path;
}

TEST(Paths, AFolderListingFollowsEveryChangeOfTheFolder)
{
    QTemporaryDir dir;
    const QString base = WithSlash(dir.path());
    ASSERT_TRUE(QDir(base).mkpath("Gifs"));
    const std::filesystem::path gifs = QFile::encodeName(base + "Gifs").toStdString();
    auto touch = [&](const QString& name) {
        QFile f(base + "Gifs/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // An old folder is listed once and the listing kept; adding or removing a file must still be seen.
    std::filesystem::last_write_time(gifs, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(FindCaseInsensitive(base + "gifs/CAR1.GIF", base), base + "gifs/CAR1.GIF");
    touch("Car1.gif");
    EXPECT_EQ(FindCaseInsensitive(base + "gifs/CAR1.GIF", base), base + "Gifs/Car1.gif");
    std::filesystem::last_write_time(gifs, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(FindCaseInsensitive(base + "gifs/CAR1.GIF", base), base + "Gifs/Car1.gif");
    ASSERT_TRUE(QFile::remove(base + "Gifs/Car1.gif"));
    touch("car1.GIF");
    EXPECT_EQ(FindCaseInsensitive(base + "gifs/CAR1.GIF", base), base + "Gifs/car1.GIF");
}

// A car file names its pictures by another installation's paths, all in one large folder: the folder is listed once
// for all of them, not once for each, and a change of the folder is still seen.
TEST(Paths, PathsFromAnotherInstallationListALargeFolderOnce)
{
    QTemporaryDir dir;
    const QString base = WithSlash(dir.path());
    ASSERT_TRUE(QDir(base).mkpath("Open Wheel/Gifs"));
    for (int i = 0; i < 200; ++i) {
        QFile f(base + QString("Open Wheel/Gifs/Car%1_00.gif").arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const auto settle = [&](const QString& folder) {
        std::filesystem::last_write_time(QFile::encodeName(base + folder).toStdString(),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    };
    settle("");
    settle("Open Wheel");
    settle("Open Wheel/Gifs");
    const auto resolve = [&](int car) {
        return ResolveInFolder(base, QString("C:\\Program Files\\Velmora\\Cars\\Open Wheel\\Gifs\\car%1_00.GIF").arg(car));
    };
    EXPECT_EQ(resolve(0), base + "Open Wheel/Gifs/Car0_00.gif");
    const qint64 before = FolderListingsMade();
    for (int car = 1; car <= 40; ++car)
        EXPECT_EQ(resolve(car), base + QString("Open Wheel/Gifs/Car%1_00.gif").arg(car));
    EXPECT_EQ(FolderListingsMade() - before, 0) << "listed again for each picture";

    QFile added(base + "Open Wheel/Gifs/Car200_00.gif");
    ASSERT_TRUE(added.open(QIODevice::WriteOnly));
    EXPECT_EQ(resolve(200), base + "Open Wheel/Gifs/Car200_00.gif");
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
