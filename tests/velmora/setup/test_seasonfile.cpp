/*
 * Tests that write season files, read them back into the game's globals and update them after a
 * paused or finished race. The fixture loads the shipped result tables, which WriteNewSeason
 * copies into each new file. WriteNewSeason also sets g_SeasonFile, so ReadSeasonFile and
 * UpdateSeasonFile called after it work on that file. Lines and IndexOf let a test find a section
 * label and check or edit the text around it. FinishRace sets the race globals that
 * UpdateSeasonFile then records as one race's places and bonus items.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "SetupTestSupport.h"
#include "platform/SeqFile.h"
#include "velmora/engine/RaceGrid.h"
#include "velmora/reports/BoxScore.h"
#include "velmora/setup/modSeasonFile.h"
#include "velmora/tables/ResultTableFile.h"

using testsupport::Script;

namespace {

// The shipped result tables in force, as after start-up.
struct SeasonFile : SetupTest {
    void SetUp() override
    {
        SetupTest::SetUp();
        // Reloading in each set-up means a test that changes the result tables cannot affect the
        // next one.
        g_FilePath = File("Default.rst");
        LoadResultTableFile();
    }
};

SeasonRace Race(const QString& track, int laps, bool pitOpen, int allot, int replenish, bool repairOnly)
{
    SeasonRace r;
    r.trackFile = track;
    r.laps = QString::number(laps);
    r.abbrev = "ASHCMB";
    r.pitLaneOpen = pitOpen;
    // The casts narrow to 16 bits, so callers pass values that fit an int16_t.
    r.startAllot = static_cast<int16_t>(allot);
    r.replenish = static_cast<int16_t>(replenish);
    r.milesPerLap = 1.5;
    r.repairOnly = repairOnly;
    r.turnsInPit = 3;
    return r;
}

// A new season of three races and twelve drivers from the cars in force, written as the setup dialog writes it.
QString WriteNewSeason(const QString& name = "Season/Cup.sea", const QStringList& tracks = {})
{
    SeasonFileImage s;
    s.TakeHeaderFromGlobals();
    s.name = "Winter Cup";
    s.races = 3;
    s.drivers = 12;
    s.nextRace = 1;
    s.schedule = {Race("Tracks/A.trk", 30, false, 30, 30, false), Race("Tracks/B.trk", 50, true, 20, 25, false),
                  Race("Tracks/C.trk", 12, true, 12, 0, true)};
    // Only the first tracks.size() races are renamed, so more than three names would index past
    // the schedule.
    for (int r = 0; r < tracks.size(); ++r)
        s.schedule[static_cast<size_t>(r)].trackFile = tracks[r];
    s.TakeCarsFromGlobals();
    s.places.assign(3, {});
    s.bonus.assign(3, {});
    s.tables = g_ResultRow;
    s.tail = SeasonTail::FromGlobals();
    QDir().mkpath(SetupTest::File("Season"));
    const QString path = SetupTest::File(name);
    // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that returns a
    // value; a failed write still gives back the path.
    EXPECT_TRUE(WriteSeasonFile(path, s, SeasonWriteStyle::NewSeason));
    g_SeasonFile = path;
    return path;
}

QStringList Lines(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting text that ends in CRLF leaves one empty item at the end: "a\r\nb\r\n" gives "a",
    // "b", "". The next step removes it so the list holds only real lines.
    QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Matches a whole line exactly and gives -1 when the label is missing.
int IndexOf(const QStringList& lines, const QString& label) { return static_cast<int>(lines.indexOf(label)); }

// The race as the final standings leave it: cars 3, 1, 2 in the first places, car 3 led 4 laps, car 1 one.
void FinishRace()
{
    // g_FinishOrder is indexed by place and holds the car in that place, while g_CarLapsLed is
    // indexed by car; index 0 of each is left at zero.
    g_FinishOrder.fill(0);
    g_FinishOrder[1] = 3;
    g_FinishOrder[2] = 1;
    g_FinishOrder[3] = 2;
    g_CarLapsLed.fill(0);
    g_CarLapsLed[3] = 4;
    g_CarLapsLed[1] = 1;
    g_BonusPoleRef = 2;
    g_BonusFastLapRef = 3;
}

}  // namespace

TEST_F(SeasonFile, ANewSeasonIsReadPausedAndFinishedRaceByRace)
{
    const QString path = WriteNewSeason();
    QStringList lines = Lines(path);
    const int tracks = IndexOf(lines, "\"--Tracks--\"");
    ASSERT_EQ(tracks, 27);
    EXPECT_EQ(lines[tracks + 1].section(',', 1, 1), "30");  // laps as a number
    EXPECT_EQ(IndexOf(lines, "\"--Drivers--\""), 4);
    const int drivers = static_cast<int>(lines.lastIndexOf("\"--Drivers--\""));
    EXPECT_EQ(drivers, tracks + 4);
    const int results = IndexOf(lines, "\"--Results--\"");
    EXPECT_EQ(results - drivers - 1, 40);  // always 40 cars
    for (int r = 0; r < 3; ++r) {
        // Each race takes two lines: 40 places, then 43 bonus values. After three races, results +
        // 7 is the first line past them.
        EXPECT_EQ(lines[results + 1 + 2 * r], QStringList(40, "0").join(','));
        EXPECT_EQ(lines[results + 2 + 2 * r], QStringList(43, "0").join(','));
    }
    EXPECT_EQ(lines[results + 7], "\"ResultTable\"");
    EXPECT_TRUE(lines.contains("\"-- Allow Acceleration from Curve Exit --\""));

    // 20 differs from the file's 12 drivers, so the next check shows that reading replaces the car
    // count.
    g_CarCount = 20;
    ASSERT_TRUE(ReadSeasonFile());
    EXPECT_EQ(g_SeasonName, "Winter Cup");
    EXPECT_EQ(g_SeasonRaces, 3);
    EXPECT_EQ(g_SeasonRaceNo, 1);
    EXPECT_EQ(g_CarCount, 12);
    EXPECT_EQ(g_SeasonTrackFile, File("Tracks/A.trk"));
    EXPECT_EQ(g_RaceLaps, 30);
    EXPECT_FALSE(g_PitLaneOpen);
    EXPECT_EQ(g_LastCarFile, path + " Season File");
    EXPECT_EQ(g_SeasonRaceAbbrev[2], "ASHCMB");

    // Paused: results as they stand, the same race next, laps now quoted text, the other label spelling.
    for (int car = 1; car <= 40; ++car)
        KeepBaseSetup(static_cast<int16_t>(car));
    const int16_t baseTop = g_CarTopSpeed[3];
    g_CarTopSpeed[3] = 100;  // damaged in the race
    FinishRace();
    g_SeasonRaceInProgress = true;
    ASSERT_TRUE(UpdateSeasonFile());
    EXPECT_EQ(g_SeasonRaceNo, 1);
    lines = Lines(path);
    EXPECT_EQ(lines[7], "1");
    EXPECT_EQ(lines.last(), "#TRUE#");
    EXPECT_EQ(lines[tracks + 1].section(',', 1, 1), "\"30\"");
    EXPECT_TRUE(lines.contains("\"-- Allow Acceleration from curve exit --\""));
    // drivers + 3 is car 3's line, and field 3 of that line holds the value compared with baseTop.
    EXPECT_EQ(lines[drivers + 3].section(',', 3, 3), QString::number(baseTop));  // the car as it started

    // Finished: the next race number rises once, places and bonus items go to race 1.
    g_SeasonRaceInProgress = false;
    ASSERT_TRUE(UpdateSeasonFile());
    EXPECT_EQ(g_SeasonRaceNo, 2);
    lines = Lines(path);
    EXPECT_EQ(lines[7], "2");
    EXPECT_EQ(lines.last(), "#FALSE#");
    EXPECT_TRUE(lines[results + 1].startsWith("3,1,2,0,"));
    // The expected bonus line opens with 2 and 3, the pole and fastest-lap cars that FinishRace
    // set.
    EXPECT_TRUE(lines[results + 2].startsWith("2,3,4,4,1,0,0,"));
    // Race 2's places line stays all zeros: only the race just finished is filled in.
    EXPECT_EQ(lines[results + 3], QStringList(40, "0").join(','));

    ASSERT_TRUE(ReadSeasonFile());
    EXPECT_EQ(g_SeasonPlaces[1][1], 3);
    EXPECT_EQ(g_SeasonPlaces[1][3], 2);
    EXPECT_EQ(g_SeasonTrackFile, File("Tracks/B.trk"));
    EXPECT_EQ(g_RaceLaps, 50);
    EXPECT_EQ(g_MinPitStops, 1);  // Int(30 / 25 + 0.5)
    // Laps written as quoted text while paused come back as the same text "30".
    EXPECT_EQ(g_SeasonRaceLaps[1], "30");
}

// Whatever a season file names, its tracks are looked for inside the program folder.
TEST_F(SeasonFile, TracksAreFoundInsideTheProgramFolderOnly)
{
    const QString path = WriteNewSeason();
    const QStringList lines = Lines(path);
    const int first = IndexOf(lines, "\"--Tracks--\"") + 1;
    const std::pair<QString, QString> cases[] = {
        {"../../../../../../etc/passwd", File("Tracks/passwd")},
        {"/etc/passwd", File("Tracks/passwd")},
        {"C:\\Old\\Velmora\\Tracks\\ASHCOMBE PARK.TRK", File("Tracks/Ashcombe Park.trk")},
        {"Tracks/A.trk", File("Tracks/A.trk")},
    };
    for (const auto& [stored, found] : cases) {
        SCOPED_TRACE(stored.toStdString());
        QStringList edited = lines;
        // Only the first quoted field, the track path, is replaced; the text from the first comma
        // on is kept.
        edited[first] = "\"" + stored + "\"" + lines[first].mid(lines[first].indexOf(','));
        s_folder->Write("Season/Cup.sea", (edited.join("\r\n") + "\r\n").toUtf8());
        ASSERT_TRUE(ReadSeasonFile());
        // These cases show that the reader keeps only the last part of the stored name and looks
        // it up in Tracks. Backslashes count as separators, and a different case still finds the
        // shipped file.
        EXPECT_EQ(g_SeasonRaceTrack[1], found);
        EXPECT_EQ(g_SeasonTrackFile, found);
    }
}

// A track the player chose in another folder is brought into the tracks folder when the season is written, so
// the season's races find it there.
TEST_F(SeasonFile, ATrackFromAnotherFolderIsCopiedIntoTheTracksFolder)
{
    QTemporaryDir elsewhere;
    const QString shipped = File("Tracks/Ashcombe Park.trk");
    const QString mine = elsewhere.filePath("Mine.trk"), same = elsewhere.filePath("Ashcombe Park.trk");
    QDir().mkpath(elsewhere.filePath("other"));
    const QString other = elsewhere.filePath("other/Ashcombe Park.trk");
    ASSERT_TRUE(QFile::copy(shipped, mine));
    ASSERT_TRUE(QFile::copy(File("Tracks/Ashcombe Park.gif"), elsewhere.filePath("Mine.gif")));
    ASSERT_TRUE(QFile::copy(shipped, same));
    ASSERT_TRUE(QFile::copy(File("Tracks/Vennstadt Ring.trk"), other));

    // mine has a new name, same matches a shipped file byte for byte, and other has a shipped name
    // but different content.
    WriteNewSeason("Season/Cup.sea", {mine, same, other});
    ASSERT_TRUE(ReadSeasonFile());
    EXPECT_EQ(g_SeasonRaceTrack[1], File("Tracks/Mine.trk"));
    EXPECT_EQ(s_folder->Read("Tracks/Mine.trk"), s_folder->Read("Tracks/Ashcombe Park.trk"));
    EXPECT_TRUE(QFile::exists(File("Tracks/Mine.gif")));
    EXPECT_EQ(g_SeasonRaceTrack[2], shipped);  // the same track lies there already
    // A name already taken by different content gets " (2)" added rather than overwriting the
    // shipped track.
    EXPECT_EQ(g_SeasonRaceTrack[3], File("Tracks/Ashcombe Park (2).trk"));
    EXPECT_EQ(s_folder->Read("Tracks/Ashcombe Park (2).trk"), s_folder->Read("Tracks/Vennstadt Ring.trk"));
}

TEST_F(SeasonFile, AFileWithoutTheTailReadsStartSpeedAndIsGivenTheTail)
{
    const QString path = WriteNewSeason();
    QStringList lines = Lines(path);
    // Cuts the file just before the Qualifying label, giving a season file with no tail.
    lines = lines.mid(0, IndexOf(lines, "\"--Qualifying--\""));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((lines.join("\r\n") + "\r\n").toUtf8());
    f.close();

    // These values differ from what a file with no tail gives, so each check below shows what
    // reading changed and what it kept.
    g_QualifyingMethod = "Single Lap";
    g_AllowRequalify = true;
    g_BlueFlag = true;
    ASSERT_TRUE(ReadSeasonFile());
    EXPECT_EQ(g_QualifyingMethod, "Start Speed");
    EXPECT_FALSE(g_AllowRequalify);
    EXPECT_TRUE(g_BlueFlag);  // the rules keep their values

    FinishRace();
    ASSERT_TRUE(UpdateSeasonFile());
    lines = Lines(path);
    // The rewritten file has its tail again: the Qualifying label 14 lines from the end, then the
    // method and the requalify flag.
    EXPECT_EQ(lines[lines.size() - 14], "\"--Qualifying--\"");
    EXPECT_EQ(lines[lines.size() - 13], "\"Start Speed\",#FALSE#");
}

TEST_F(SeasonFile, ADamagedFileIsReportedAndChangesNothing)
{
    const QString path = WriteNewSeason();
    const QStringList good = Lines(path);
    const int tracks = IndexOf(good, "\"--Tracks--\"");
    const int results = IndexOf(good, "\"--Results--\"");
    struct Case {
        const char* what;
        int line;
        // In the cases below, a line number with empty text means the file is cut off before that
        // line.
        QString text;  // empty: the file ends before this line
    };
    const Case cases[] = {
        {"41 races", 3, "41"},
        {"41 drivers", 5, "41"},
        {"a next race two past the last", 7, "5"},
        {"laps that are no number", tracks + 1, "\"Tracks/A.trk\",\"abc\",\"ASHCMB\",#FALSE#,30,30,1.5,#FALSE#,3"},
        {"no laps", tracks + 1, "\"Tracks/A.trk\",0,\"ASHCMB\",#FALSE#,30,30,1.5,#FALSE#,3"},
        {"a place naming car 41", results + 1, "41" + QString(",0").repeated(39)},
        {"an end among the cars", tracks + 10, QString()},
        {"an end in the result tables", results + 10, QString()},
    };
    for (const Case& c : cases) {
        QStringList lines = good;
        if (c.text.isEmpty())
            lines = lines.mid(0, c.line);
        else
            lines[c.line] = c.text;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join("\r\n") + "\r\n").toUtf8());
        f.close();
        // These globals are set to known values before each case, to show that a failed read or
        // update leaves them as they were.
        g_SeasonName = "Before";
        g_SeasonRaceNo = 9;
        // Each failed call shows one message box, so an answer is queued before the read and
        // another before the update.
        Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt");
        EXPECT_FALSE(ReadSeasonFile()) << c.what;
        EXPECT_TRUE(g_LoadError) << c.what;
        EXPECT_EQ(g_SeasonName, "Before") << c.what;
        Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt");
        EXPECT_FALSE(UpdateSeasonFile()) << c.what;
        EXPECT_EQ(g_SeasonRaceNo, 9) << c.what;
        EXPECT_EQ(Lines(path), lines) << c.what;  // never rewritten
    }
}

// The largest season file the game writes: 40 races on tracks named by the longest paths, 40 drivers of the longest
// names and pictures, every result and number at its longest text and the season's name as long as its box takes.
// It reads back within the reader's bound; a file one byte larger is refused at once and changes nothing.
TEST_F(SeasonFile, TheLargestSeasonReadsBackAndALargerOneChangesNothing)
{
    QString longPath = g_AppFolder;
    // Adds 255-character folders while another one, with its slash, still fits. The final name
    // then fills the path to exactly kMaxPathBytes UTF-8 bytes.
    while (longPath.toUtf8().size() + 256 < platform::kMaxPathBytes)
        longPath += QString(255, QChar('t')) + '/';
    longPath += QString(platform::kMaxPathBytes - longPath.toUtf8().size(), QChar('k'));
    // The euro sign takes three bytes in UTF-8, so these names are the longest in bytes that the
    // character limits allow.
    const QString longName(kMaxNameLength, QChar(0x20AC));
    QString picture;
    for (int i = 0; i < 16; ++i)
        picture += QString(255, QChar('a' + i)) + '/';
    SeasonFileImage s;
    s.TakeHeaderFromGlobals();
    s.name = QString(platform::kMaxTypedTextLength, QChar(0x20AC));
    s.races = kSeasonMaxRaces;
    s.drivers = vdata::kMaxCars;
    s.nextRace = 1;
    // -32768, the int16_t minimum, is the longest text a 16-bit number can take.
    s.setupPoints = -32768;
    s.points.fill(-32768);
    s.pole = s.leadLap = s.fastLap = s.leadMost = -32768;
    for (int r = 0; r < kSeasonMaxRaces; ++r) {
        SeasonRace race = Race(longPath, 100, true, 100, 100, false);
        race.turnsInPit = 100;
        // The smallest normal double, negated further down, gives the longest decimal text for the
        // double fields.
        race.milesPerLap = 2.2250738585072014e-308;
        s.schedule.push_back(race);
    }
    for (int car = 1; car <= vdata::kMaxCars; ++car) {
        CarRecord& c = s.cars[car];
        c.driver = c.team = longName;
        c.picture = picture;
        c.drm = c.extraProfile = c.raceProfile = c.lapProfile = c.riskStartSpeed = c.riskCornering = c.riskDecel =
            c.riskCollisionAvoid = c.riskAccel = c.riskTopSpeed = c.pitStrategy = c.startSpeed = c.accel =
                c.decel = c.topSpeed = c.wearPerLap = -32768;
        c.profileA = c.profileB = -2.2250738585072014e-308;
    }
    std::array<int16_t, 41> places{};
    places.fill(40);
    std::array<int16_t, 44> bonus{};
    bonus.fill(40);
    s.places.assign(kSeasonMaxRaces, places);
    s.bonus.assign(kSeasonMaxRaces, bonus);
    s.tables = g_ResultRow;
    s.tail = SeasonTail::FromGlobals();
    s.tail.qualifyingMethod = "Manually Set Starting Grid!";
    QDir().mkpath(File("Season"));
    const QString path = File("Season/Largest.sea");
    ASSERT_TRUE(WriteSeasonFile(path, s, SeasonWriteStyle::AfterRace));
    const qint64 size = QFileInfo(path).size();
    std::printf("largest season file written: %lld bytes; bound %lld\n", size, qlonglong(kMaxSeasonFileBytes));
    EXPECT_LE(size, kMaxSeasonFileBytes);
    // The lower bound keeps kMaxSeasonFileBytes close to real files; a bound far above the largest
    // file written fails here.
    EXPECT_GT(size, kMaxSeasonFileBytes * 8 / 10) << "a bound far above the largest file written";
    SeasonFileImage back;
    ASSERT_TRUE(ReadSeasonImageFile(path, back));
    EXPECT_EQ(back.name, s.name);
    EXPECT_EQ(back.cars[40].team, longName);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Pads the file to exactly one byte past the bound, the smallest file the reader must refuse.
    f.write(QByteArray(kMaxSeasonFileBytes + 1 - size, ' '));
    f.close();
    g_SeasonFile = path;
    g_SeasonName = "Before";
    Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt");
    EXPECT_FALSE(ReadSeasonFile());
    EXPECT_TRUE(g_LoadError);
    EXPECT_EQ(g_SeasonName, "Before");
}

TEST_F(SeasonFile, ASeasonPastItsLastRaceEntersNothing)
{
    const QString path = WriteNewSeason();
    FinishRace();
    // Each update records a finished race and moves the next race on, so three updates take a
    // three-race season from race 1 to 4.
    for (int race = 1; race <= 3; ++race)
        ASSERT_TRUE(UpdateSeasonFile());
    EXPECT_EQ(g_SeasonRaceNo, 4);
    const QStringList before = Lines(path);
    ASSERT_TRUE(ReadSeasonFile());
    EXPECT_EQ(g_SeasonTrackFile, File("Tracks/C.trk"));  // the last race's settings stay
    // An update past the last race changes neither the race number nor the file.
    ASSERT_TRUE(UpdateSeasonFile());
    EXPECT_EQ(g_SeasonRaceNo, 4);
    EXPECT_EQ(Lines(path), before);
}

TEST(SeasonPaths, FolderAndTitleComeFromTheLastComponent)
{
    struct Case {
        QString path, folder, title;
    };
    // The cases show that the folder keeps its trailing slash and turns backslashes into forward
    // ones. Only a final .sea, in any case, is removed from the title: my.sea.cup.sea gives
    // my.sea.cup.
    const Case cases[] = {{"/games/Season/cup.sea", "/games/Season/", "cup"},
                          {"/games/cup/cup.sea", "/games/cup/", "cup"},
                          {"/games/Season/Cup.SEA", "/games/Season/", "Cup"},
                          {"/games/Season/my.sea.cup.sea", "/games/Season/", "my.sea.cup"},
                          {"C:\\Velmora\\Season\\cup.sea", "C:/Velmora/Season/", "cup"}};
    for (const Case& c : cases) {
        EXPECT_EQ(SeasonFolderOf(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(SeasonTitleOf(c.path), c.title) << c.path.toStdString();
    }
}

TEST(SeasonPits, MinimumStopsGuardAReplenishmentOfNothing)
{
    EXPECT_EQ(MinimumPitStops(50, 20, 25, false), 1);
    EXPECT_EQ(MinimumPitStops(50, 20, 15, false), 2);
    // When the repair-only flag is true, or the replenishment is zero (next line), no stops are
    // required. With the flag off, replenishing 25 needs one stop and replenishing 15 needs two.
    EXPECT_EQ(MinimumPitStops(50, 20, 25, true), 0);
    EXPECT_EQ(MinimumPitStops(50, 20, 0, false), 0);
}
