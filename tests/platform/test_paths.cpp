#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/Paths.h"

using namespace platform;

namespace {

// Counts the listings of folders as the system sees them: a folder is opened to be listed, whoever lists it, through
// the listing cache or past it.
class FolderOpens {
public:
    explicit FolderOpens(const QStringList& folders) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(m_fd, 0);
        for (const QString& folder : folders)
            EXPECT_GE(::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ONLYDIR), 0);
    }
    ~FolderOpens() { ::close(m_fd); }
    FolderOpens(const FolderOpens&) = delete;
    FolderOpens& operator=(const FolderOpens&) = delete;

    // The openings of the watched folders themselves since the last call (the system folds an opening that repeats
    // the one before it, unread, into it: at least one for any listing).
    int Take()
    {
        int opens = 0;
        alignas(inotify_event) char events[8192];
        for (;;) {
            const ssize_t length = ::read(m_fd, events, sizeof events);
            if (length <= 0)
                return opens;
            for (const char* p = events; p < events + length;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if ((e->mask & IN_OPEN) && e->len == 0)
                    ++opens;
                p += sizeof(inotify_event) + e->len;
            }
        }
    }

private:
    int m_fd;
};

}  // namespace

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
    FolderOpens opens({base, base + "Open Wheel", base + "Open Wheel/Gifs"});
    EXPECT_EQ(resolve(0), base + "Open Wheel/Gifs/Car0_00.gif");
    EXPECT_GE(opens.Take(), 1) << "the folder's first listing unseen";
    for (int car = 1; car <= 40; ++car)
        EXPECT_EQ(resolve(car), base + QString("Open Wheel/Gifs/Car%1_00.gif").arg(car));
    EXPECT_EQ(opens.Take(), 0) << "listed again for each picture";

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
