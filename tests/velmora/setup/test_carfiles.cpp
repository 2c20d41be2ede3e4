/*
 * Exercises the car-file reader and writer through a temporary program folder. SaveCarFile and
 * LoadCarFile are round-tripped, and the tests check the message given when a file lists a count
 * other than the cars it holds. Damaged, oversized or negative files must be refused with the
 * shared car state untouched. Further tests keep picture paths under the cars folder, check the
 * season line and read the team-name file. Each test starts from ResetGlobals with the folders
 * pointed at its own fixture folder, and message boxes are answered through Script() before the
 * call that raises them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <cstdio>

#include "platform/SeqFile.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/common/modCarFiles.h"

using testsupport::Script;

namespace {

// Unlike SetupTest, the folder is a member, so every test gets its own, and no car file is loaded:
// the shared state starts from ResetGlobals values.
struct CarFiles : testing::Test {
    testsupport::TempProgramFolder folder;
    void SetUp() override
    {
        // ResetGlobals runs first and the folders are set after it; picture paths are rebuilt
        // against g_CarsFolder, as the checks on g_CarGraphic below show.
        vdata::ResetGlobals();
        g_AppFolder = folder.Path();
        g_CarsFolder = folder.File("Cars/");
    }
    // Gives car n fixed values for every set-up item, varying only driver, computer flag and
    // picture. The team holds a comma so quoting is exercised, and profileB is 1/3, whose text
    // must keep every digit for the exact comparison after reloading.
    void SetCar(int n, const QString& driver, bool computer, const QString& picture)
    {
        // The first five values written, 60,40,80,220,8, are the text
        // ARefusedFileChangesNothingOfTheField searches for in a saved line, so changing them here
        // breaks that test.
        g_CarStartSpeed[n] = 60, g_CarAccel[n] = 40, g_CarDecel[n] = 80, g_CarTopSpeed[n] = 220;
        g_CarWearPerLap[n] = 8, g_CarIsComputer[n] = computer, g_CarExtraProfile[n] = 2;
        g_CarRaceProfile[n] = 3, g_CarLapProfile[n] = 1, g_CarGraphic[n] = picture, g_DriverName[n] = driver;
        g_CarDRM[n] = -2, g_CarTeam[n] = "Team, with comma", g_RiskStartSpeed[n] = 35, g_RiskCornering[n] = 7;
        g_RiskDecel[n] = 3, g_RiskCollisionAvoid[n] = 25, g_RiskAccel[n] = 1, g_RiskTopSpeed[n] = 0;
        g_CarPitStrategy[n] = 1, g_CarProfileA[n] = 0.1, g_CarProfileB[n] = 1.0 / 3;
    }
};

}  // namespace

TEST_F(CarFiles, RoundTripKeepsEveryCarryingItem)
{
    // Car 1's picture lies inside the cars folder and is written relative to it; car 2 has the
    // blank picture, a single space.
    SetCar(1, "Computer Car", true, g_CarsFolder + "Red/Gifs/Car");
    SetCar(2, "No Picture", false, " ");
    g_SetupPoints = 7;
    g_CarFileCount = 2;
    const QString path = folder.File("test.crs");
    ASSERT_TRUE(SaveCarFile(path));
    const QByteArray bytes = folder.Read("test.crs");
    // Lines end in CR LF, so each split line keeps a trailing CR: first the design points, then
    // the car count, then one line per car.
    const QList<QByteArray> lines = bytes.split('\n');
    EXPECT_EQ(lines[0], "7\r");
    EXPECT_EQ(lines[1], "2\r");
    EXPECT_EQ(lines[2].count(','), 41);  // 41 items and the comma inside the team name
    EXPECT_TRUE(lines[2].contains("\"Red/Gifs/Car\""));
    EXPECT_TRUE(lines[3].contains(",\" \",\"No Picture\""));

    // Captured before the reset so profileB can be compared exactly with the value read back.
    const auto expected1 = CarRecord::FromCar(1);
    vdata::ResetGlobals();
    g_AppFolder = folder.Path();
    g_CarsFolder = folder.File("Cars/");
    // Set before loading to show that a load writes race state: car 2's previous speed is cleared
    // and its stint laps become the 30 race laps.
    g_RaceLaps = 30;
    g_CarPrevSpeed[2] = 100;
    ASSERT_TRUE(LoadCarFile(path));
    EXPECT_EQ(g_SetupPoints, 7);
    EXPECT_EQ(g_CarFileCount, 2);
    const auto back = CarRecord::FromCar(1);
    EXPECT_EQ(back.driver, "Computer Car");
    EXPECT_TRUE(back.isComputer);
    EXPECT_EQ(back.team, "Team, with comma");
    EXPECT_EQ(back.profileB, expected1.profileB);
    EXPECT_EQ(back.drm, -2);
    EXPECT_EQ(back.riskCollisionAvoid, 25);
    EXPECT_EQ(g_CarGraphic[1], g_CarsFolder + "Red/Gifs/Car");
    // The blank picture item reads back joined to the cars folder.
    EXPECT_EQ(g_CarGraphic[2], g_CarsFolder + " ");
    EXPECT_FALSE(g_CarIsComputer[2]);
    EXPECT_EQ(g_CarPrevSpeed[2], 0);
    EXPECT_EQ(g_CarStintLaps[2], 30);
    EXPECT_EQ(g_LastCarFile, path);
}

TEST_F(CarFiles, FortyCarsAndShortFiles)
{
    for (int n = 1; n <= 40; ++n)
        SetCar(n, QString("Driver %1").arg(n), n % 2, g_CarsFolder + "Blue/Gifs/Car");
    g_CarFileCount = 40;
    ASSERT_TRUE(SaveCarFile(folder.File("forty.crs")));
    vdata::ResetGlobals();
    g_CarsFolder = folder.File("Cars/");
    ASSERT_TRUE(LoadCarFile(folder.File("forty.crs")));
    EXPECT_EQ(g_CarFileCount, 40);
    EXPECT_EQ(g_DriverName[40], "Driver 40");

    // The count says 5 but only 3 lines follow: the field is the 3 cars read; cars 4 and 5 keep their set-ups,
    // their race state is cleared.
    QByteArray bytes = folder.Read("forty.crs");
    QList<QByteArray> lines = bytes.split('\n');
    // Built from forty.crs: design points 6, a count of 5 and its first three car lines, each
    // still ending in CR.
    QByteArray shortFile = "6\r\n5\r\n" + lines[2] + "\n" + lines[3] + "\n" + lines[4] + "\n";
    folder.Write("short.crs", shortFile);
    g_DriverName[4] = "Kept";
    g_CarApexCurve[5] = 3;
    Script().AnswerMsgBox(platform::vbOK, "lists 5 cars but holds only 3.");
    ASSERT_TRUE(LoadCarFile(folder.File("short.crs")));
    EXPECT_EQ(g_CarFileCount, 3);
    EXPECT_EQ(g_DriverName[3], "Driver 3");
    EXPECT_EQ(g_DriverName[4], "Kept");
    EXPECT_EQ(g_CarApexCurve[5], 0);

    // A file that lists more cars than it holds loads the cars it holds and says so, whatever the count: the
    // message gives the count loaded. A count above 40 over 40 lines loads them and says why no more. A file that
    // lists what it holds loads without a word.
    const QByteArray cars = bytes.mid(bytes.indexOf('\n', bytes.indexOf('\n') + 1) + 1);
    // cars is everything after the second LF of forty.crs. firstCars(n) walks n line ends and
    // keeps the text through the nth LF: n = 2 gives the first two car lines, n = 0 an empty
    // array.
    const auto firstCars = [&cars](int n) {
        qsizetype end = 0;
        for (int i = 0; i < n; ++i)
            end = cars.indexOf('\n', end) + 1;
        return cars.left(end);
    };
    // Each case writes a file listing `listed` cars over `held` lines and expects `held` cars
    // loaded; said is the text that follows the file path in the message.
    struct Case {
        int listed;
        int held;
        const char* said;  // nullptr: no message
    } cases[] = {
        {20, 20, nullptr},
        {40, 40, nullptr},
        {21, 20, "lists 21 cars but holds only 20.  The 20 cars it holds were loaded."},
        {25, 20, "lists 25 cars but holds only 20.  The 20 cars it holds were loaded."},
        {40, 20, "lists 40 cars but holds only 20.  The 20 cars it holds were loaded."},
        {41, 20, "lists 41 cars but holds only 20.  The 20 cars it holds were loaded."},
        {32767, 20, "lists 32767 cars but holds only 20.  The 20 cars it holds were loaded."},
        {32767, 1, "lists 32767 cars but holds only 1.  The 1 car it holds was loaded."},
        {45, 40, "lists 45 cars.  Races cannot have more then 40 drivers, so the first 40 were loaded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.listed << " listed, " << c.held << " held");
        // A name holding "%2" stays as it is.
        folder.Write("%2 cars.crs", "6\r\n" + QByteArray::number(c.listed) + "\r\n" + firstCars(c.held));
        // Counted before the load so each case can check that exactly one message, or none, was
        // shown.
        const size_t shown = Script().messages.size();
        if (c.said)
            Script().AnswerMsgBox(platform::vbOK, c.said);
        ASSERT_TRUE(LoadCarFile(folder.File("%2 cars.crs")));
        EXPECT_EQ(g_CarFileCount, c.held);
        EXPECT_EQ(Script().messages.size(), shown + (c.said ? 1 : 0));
        if (c.said && Script().messages.size() > shown) {
            EXPECT_EQ(Script().messages.back().title, "Driver Limit");
            // The prompt is the path between "' " and " '", then the case's text; the path appears
            // with its %2 as written.
            EXPECT_EQ(Script().messages.back().prompt.toStdString(),
                      ("The car file ' " + folder.File("%2 cars.crs") + " ' " + c.said).toStdString());
        }
    }
}

TEST_F(CarFiles, DamagedAndMissingFilesAreReportedAndKeepTheCars)
{
    g_DriverName[1] = "Before";
    // A missing file is reported by name; LoadCarFile returns false, sets g_LoadError and leaves
    // car 1 as it was.
    Script().AnswerMsgBox(platform::vbOK, "missing.crs");
    EXPECT_FALSE(LoadCarFile(folder.File("missing.crs")));
    EXPECT_TRUE(g_LoadError);
    EXPECT_EQ(g_DriverName[1], "Before");

    // The third item is a quoted word where a number stands, which the reader refuses.
    folder.Write("broken.crs", "6\r\n1\r\n60,40,\"oops\"\r\n");
    Script().AnswerMsgBox(platform::vbOK, "broken.crs");
    EXPECT_FALSE(LoadCarFile(folder.File("broken.crs")));
    EXPECT_EQ(g_DriverName[1], "Before");

    // A file that cannot be written is not called missing: the player is told it was not saved.
    Script().AnswerMsgBox(platform::vbOK, "Unwritable.crs '  could not be saved.");
    EXPECT_FALSE(SaveCarFile(folder.File("No Such Folder/Unwritable.crs")));
}

TEST_F(CarFiles, ARefusedFileChangesNothingOfTheField)
{
    // Two good cars, then a third whose set-up no car can have: the points, the count and cars 1 and 2
    // stay as they were.
    SetCar(1, "First", true, " ");
    SetCar(2, "Second", false, " ");
    g_SetupPoints = 7;
    g_CarFileCount = 2;
    // Saved with points 7 and two cars, then the globals are changed so that any write from a
    // refused load would show.
    ASSERT_TRUE(SaveCarFile(folder.File("good.crs")));
    const QList<QByteArray> lines = folder.Read("good.crs").split('\n');
    g_DriverName[1] = "Before 1";
    g_DriverName[2] = "Before 2";
    g_SetupPoints = 5;
    struct Case {
        QByteArray from, to;
    };
    const Case cases[] = {{"60,40,80,220,8,", "60,40,80,0,8,"},     // top speed 0
                          {"60,40,80,220,8,", "60,40,80,260,8,"},   // above the fastest set-up
                          {"60,40,80,220,8,", "60,0,80,220,8,"},    // no acceleration
                          {"60,40,80,220,8,", "60,40,100,220,8,"},  // deceleration
                          {"60,40,80,220,8,", "60,40,80,220,-5,"},  // wears
                          {"60,40,80,220,8,", "60,40,80,220,9,"},
                          {"60,40,80,220,8,", "0,40,80,220,8,"}};   // start speed
    for (const Case& c : cases) {
        QByteArray third = lines[2];
        third.replace(c.from, c.to);
        // Points 9 and three cars: the two good lines, then the altered third. The whole load is
        // refused, so cars 1 and 2 keep their names although their lines are valid.
        folder.Write("bad.crs", "9\r\n3\r\n" + lines[2] + "\n" + lines[3] + "\n" + third + "\n");
        Script().AnswerMsgBox(platform::vbOK, "bad.crs");
        EXPECT_FALSE(LoadCarFile(folder.File("bad.crs"))) << c.to.toStdString();
        EXPECT_TRUE(g_LoadError);
        EXPECT_EQ(g_DriverName[1], "Before 1");
        EXPECT_EQ(g_DriverName[2], "Before 2");
        EXPECT_EQ(g_SetupPoints, 5);
        EXPECT_EQ(g_CarFileCount, 2);
    }
}

// The largest car file the game writes: 40 cars of the longest names, in letters of three bytes, picture paths as
// long as the system names a file by, and every other number at its longest text. It loads back, and is within
// the reader's bound; a larger file, or one whose counts no car file has, is refused and changes nothing.
TEST_F(CarFiles, TheLargestCarFileLoadsAndALargerOrNegativeOneChangesNothing)
{
    const QString longName(kMaxNameLength, QChar(0x20AC));
    // Sixteen folder names of 255 bytes make a path of 4096.
    QString picture;
    for (int i = 0; i < 16; ++i)
        picture += QString(255, QChar('a' + i)) + '/';
    for (int n = 1; n <= kMaxCarFileCars; ++n) {
        SetCar(n, longName, true, g_CarsFolder + picture);
        g_CarTeam[n] = longName;
        g_CarDRM[n] = g_CarExtraProfile[n] = g_CarRaceProfile[n] = g_CarLapProfile[n] = -32768;
        g_RiskStartSpeed[n] = g_RiskCornering[n] = g_RiskDecel[n] = g_RiskCollisionAvoid[n] = g_RiskAccel[n] =
            g_RiskTopSpeed[n] = g_CarPitStrategy[n] = -32768;
        g_CarTopSpeed[n] = 140;
        g_CarProfileA[n] = g_CarProfileB[n] = -2.2250738585072014e-308;
    }
    g_CarFileCount = kMaxCarFileCars;
    const QString path = folder.File("largest.crs");
    g_SetupPoints = 32767;
    ASSERT_TRUE(SaveCarFile(path));
    const QByteArray largest = folder.Read("largest.crs");
    // CarPictureItem drops the cars folder, leaving only the 16 folders built above, so its UTF-8
    // size equals platform::kMaxPathBytes.
    EXPECT_EQ(CarPictureItem(1).toUtf8().size(), platform::kMaxPathBytes);
    // The file must fit within kMaxCarFileBytes yet exceed 80% of it, so the bound stays close to
    // the largest file written.
    EXPECT_LE(largest.size(), kMaxCarFileBytes);
    EXPECT_GT(largest.size(), kMaxCarFileBytes * 8 / 10) << "a bound far above the largest file written";
    std::printf("largest car file written: %lld bytes; bound %lld\n", qlonglong(largest.size()),
                qlonglong(kMaxCarFileBytes));
    vdata::ResetGlobals();
    g_CarsFolder = folder.File("Cars/");
    ASSERT_TRUE(LoadCarFile(path));
    EXPECT_EQ(g_CarFileCount, kMaxCarFileCars);
    EXPECT_EQ(g_CarTeam[kMaxCarFileCars], longName);

    SetCar(1, "Before", false, " ");
    g_SetupPoints = 5;
    g_CarFileCount = 1;
    // A one-car file from car 1 of the largest file, the base of two refused cases.
    const QByteArray small = "6\r\n1\r\n" + largest.split('\n')[2] + "\n";
    const struct {
        const char* what;
        QByteArray bytes;
    } refused[] = {
        {"one byte past the bound", largest + QByteArray(kMaxCarFileBytes + 1 - largest.size(), ' ')},
        {"a small file and junk", small + QByteArray(kMaxCarFileBytes, 'x')},
        {"reserved items of 1 MiB", small.left(small.lastIndexOf(',') + 1) + '"' + QByteArray(1 << 20, 'x') + "\"\r\n"},
        {"every value -1", "-1\r\n-1\r\n-1\r\n"},
        {"design points -1", "-1\r\n1\r\n" + largest.split('\n')[2] + "\n"},
        {"a count of -1", "6\r\n-1\r\n"},
    };
    // Every refused file must fail and set g_LoadError while car 1, the points and the count set
    // above stay as they were.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        folder.Write("refused.crs", c.bytes);
        Script().AnswerMsgBox(platform::vbOK, "refused.crs");
        EXPECT_FALSE(LoadCarFile(folder.File("refused.crs")));
        EXPECT_TRUE(g_LoadError);
        EXPECT_EQ(g_DriverName[1], "Before");
        EXPECT_EQ(g_SetupPoints, 5);
        EXPECT_EQ(g_CarFileCount, 1);
    }
}

TEST_F(CarFiles, PicturesStayInsideTheCarsFolder)
{
    // Backslashes become slashes under the cars folder; a path climbing out with .. gives the
    // blank picture; a drive path keeps only its last name.
    EXPECT_EQ(CarPicturePath("Red\\Gifs\\Car"), g_CarsFolder + "Red/Gifs/Car");
    EXPECT_EQ(CarPicturePath("../../etc/passwd"), g_CarsFolder + " ");
    EXPECT_EQ(CarPicturePath("C:\\Games\\Cars\\Car"), g_CarsFolder + "Car");
}

TEST_F(CarFiles, SeasonLineHasTheTyresAtItemTwenty)
{
    SetCar(1, "Rain Man", true, g_CarsFolder + "Green/Gifs/Car");
    g_CarRainTyres[1] = true;
    const QString path = folder.File("season.txt");
    {
        platform::SeqWriter out(path);
        WriteSeasonCarLine(out, 1);
        WriteCarSetupLine(out, 1);
        out.Close();
    }
    const QList<QByteArray> lines = folder.Read("season.txt").split('\n');
    // trimmed() drops the CR before the split on commas.
    QList<QByteArray> season = lines[0].trimmed().split(',');
    QList<QByteArray> setup = lines[1].trimmed().split(',');
    ASSERT_EQ(season.size(), 43);  // 42 items, the team name holds a comma
    ASSERT_EQ(setup.size(), 42);
    EXPECT_EQ(season[20], "#TRUE#");
    // Without the tyres item, the season line's items equal the set-up line's, in the same order.
    season.removeAt(20);
    EXPECT_EQ(season, setup);
    g_CarRainTyres[1] = false;
    platform::SeqReader in(path, kMaxCarFileBytes);
    // Reads the season line into car 2, which holds reset values, so the tyres and name can only
    // come from the file.
    ReadSeasonCarLine(in, 2);
    EXPECT_TRUE(g_CarRainTyres[2]);
    EXPECT_EQ(g_DriverName[2], "Rain Man");
}

TEST(TeamFile, ReadsNamesInOrder)
{
    testsupport::TempProgramFolder folder;
    QStringList teams{"old"};
    // ReadTeamFile replaces the list: "old" is gone and the folder's Teams.tms gives at least 10
    // names.
    ASSERT_TRUE(ReadTeamFile(folder.File("Teams.tms"), teams));
    EXPECT_GE(teams.size(), 10);
    folder.Write("t.tms", "\"A, B\"\r\n\"C\"\r\n");
    ASSERT_TRUE(ReadTeamFile(folder.File("t.tms"), teams));
    EXPECT_EQ(teams, QStringList({"A, B", "C"}));
    folder.Write("e.tms", "");
    // An empty file reads successfully into an empty list; a missing file returns false.
    ASSERT_TRUE(ReadTeamFile(folder.File("e.tms"), teams));
    EXPECT_TRUE(teams.isEmpty());
    EXPECT_FALSE(ReadTeamFile(folder.File("none.tms"), teams));

    // A damaged file leaves no names read before the damage.
    folder.Write("bad.tms", "\"A\"\r\n\"B\r\n\"C\"\r\n");
    // Refilled so the check shows the damaged read emptied it.
    teams = QStringList{"old"};
    EXPECT_FALSE(ReadTeamFile(folder.File("bad.tms"), teams));
    EXPECT_TRUE(teams.isEmpty());
}
