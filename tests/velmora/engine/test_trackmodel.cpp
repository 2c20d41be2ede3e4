#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "EngineTestSupport.h"
#include "platform/SeqFile.h"
#include "support/ScriptedDialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RaceState.h"
#include "velmora/engine/RaceGrid.h"
#include "velmora/engine/TrackModel.h"

using namespace enginetest;
using testsupport::Script;

namespace {

class TrackModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        vdata::ResetGlobals();
        g_TracksFolder = dir.path() + "/";
    }
    QString Write(const QString& name, const QStringList& lines)
    {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join("\r\n") + "\r\n").toUtf8());
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(TrackModelTest, LoadsDescriptionSpacesApexLinesPodiumAndPit)
{
    ASSERT_TRUE(LoadTrackModel(Fixture("Oval.trk")));
    EXPECT_FALSE(g_LoadError);
    EXPECT_DOUBLE_EQ(g_TrackMiles, 1.05);
    EXPECT_EQ(g_TrackName, "Velmora Oval");
    EXPECT_EQ(g_TrackCity, "Lakeside");
    EXPECT_EQ(g_TrackCountry, "Velmoria");
    EXPECT_EQ(g_TrackShortName, "OVALTR");  // cut to 6
    EXPECT_EQ(g_TrackOptStart, 100);
    EXPECT_EQ(g_TrackOptTop, 200);
    EXPECT_EQ(g_TrackOptWear, 3);
    EXPECT_EQ(g_TrackOptDRM, 0);
    EXPECT_EQ(g_TrackLanes, 3);
    EXPECT_EQ(g_LaneLimit, 3);
    EXPECT_EQ(g_TrackLastLane, 3);
    EXPECT_EQ(g_TrackSpeedRows, 42);
    EXPECT_EQ(g_TrackRows, 40);
    EXPECT_EQ(g_TrackSpaces, 40);

    // X rounds halves to even; Y and the other items as written.
    EXPECT_EQ(g_SpaceX[1][1], 150);
    EXPECT_EQ(g_SpaceX[1][2], 300);
    EXPECT_EQ(g_SpaceX[1][3], 452);
    EXPECT_EQ(g_SpaceY[2][7], 600);
    EXPECT_EQ(g_SpaceApex[1][10], 1);
    EXPECT_EQ(g_SpaceApex[1][11], 2);
    EXPECT_EQ(g_SpaceApex[1][12], 3);
    EXPECT_EQ(g_SpaceMaxSpeed[2][12], 140);
    EXPECT_EQ(g_SpaceMaxSpeedDry[2][12], 140);
    EXPECT_EQ(g_SpaceLaneIndex[3][20], 3);
    EXPECT_EQ(g_SpaceCarAngle[1][20], "4");
    EXPECT_TRUE(g_SpaceNull[3][1]);
    EXPECT_FALSE(g_SpaceNull[3][2]);

    // A 3-lane track: lanes 4 and 5 are null spaces with nothing in them; so is everything past the lap.
    for (int s : {1, 20, 40, 600}) {
        for (int lane : {4, 5}) {
            EXPECT_TRUE(g_SpaceNull[lane][s]);
            EXPECT_EQ(g_SpaceLaneIndex[lane][s], 0);
            EXPECT_EQ(g_SpaceMaxSpeed[lane][s], 0);
            EXPECT_EQ(g_SpaceX[lane][s], 0);
        }
    }
    EXPECT_TRUE(g_SpaceNull[1][41]);

    EXPECT_EQ(g_ApexCurveCount, 2);
    EXPECT_EQ(g_ApexTable[1][17], 1);
    EXPECT_EQ(g_ApexTable[1][33], 10);
    EXPECT_EQ(g_ApexTable[1][35], 12);
    EXPECT_EQ(g_ApexTable[1][36], 0);
    EXPECT_EQ(g_ApexTable[2][21], 2);
    EXPECT_EQ(g_ApexTable[2][37], 34);

    EXPECT_DOUBLE_EQ(g_PodiumX, 1234.5);
    EXPECT_EQ(g_PodiumY, 678);
    EXPECT_EQ(g_PitEntrySpace, 36);
    EXPECT_EQ(g_PitExitSpace, 1);
    // Lane indexes rise outward: the pit lane lies at lane 1; at the exit the far edge is lane 2, since lane 3
    // has no space at space 1.
    EXPECT_EQ(g_PitEntryLane, 1);
    EXPECT_EQ(g_PitExitLane, 1);
    EXPECT_EQ(g_PitExitFirstLane, 2);

    // Corners on 10-14 and 30-35.
    EXPECT_EQ(g_SpaceMark[9], 0);
    EXPECT_EQ(g_SpaceMark[10], 1);
    EXPECT_EQ(g_SpaceMark[29], 1);
    EXPECT_EQ(g_SpaceMark[30], 2);
    EXPECT_EQ(g_SpaceMark[600], 2);

    EXPECT_EQ(g_TrackSetupFile, "");
    EXPECT_DOUBLE_EQ(g_TrackWearFactorValue, 1.0);
    EXPECT_EQ(g_TrackFileName, Fixture("Oval.trk"));
    EXPECT_EQ(g_TrackPictureFile, Fixture("Oval.gif"));
}

TEST_F(TrackModelTest, TheRecommendedSetupHookRunsOnlyWhileTheOptionIsOnAndNoRaceIsBeingLoaded)
{
    static QStringList calls;  // the hook is a plain function: nothing to capture into
    calls.clear();
    SetOptimumSetupHook([](QString& track, int16_t noRandomize, int16_t includeHumans) {
        calls << QString("%1 %2 %3").arg(track).arg(noRandomize).arg(includeHumans);
    });
    ASSERT_TRUE(LoadTrackModel(Fixture("Oval.trk")));
    EXPECT_TRUE(calls.isEmpty());
    g_LoadOptimumSetup = true;
    ASSERT_TRUE(LoadTrackModel(Fixture("Oval.trk")));
    {
        // A race being loaded brings its own set-ups.
        const StoredSetupsScope outer;
        const StoredSetupsScope inner;
        ASSERT_TRUE(LoadTrackModel(Fixture("Oval.trk")));
    }
    SetOptimumSetupHook(nullptr);
    ASSERT_TRUE(LoadTrackModel(Fixture("Oval.trk")));  // none installed: the load alone
    EXPECT_EQ(calls, QStringList{Fixture("Oval.trk") + " 0 0"});
}

TEST_F(TrackModelTest, FileEndingAtThePodiumLineHasNoPitLaneNoSetupFileAndWearFactorOne)
{
    ASSERT_TRUE(LoadTrackModel(Fixture("Oval.trk")));
    ASSERT_TRUE(LoadTrackModel(Fixture("Stub.trk")));
    EXPECT_EQ(g_TrackShortName, "ST    ");  // padded to 6
    EXPECT_EQ(g_PitEntrySpace, 0);
    EXPECT_EQ(g_PitExitSpace, 0);
    EXPECT_EQ(g_TrackSetupFile, "");
    EXPECT_DOUBLE_EQ(g_TrackWearFactorValue, 1.0);
    EXPECT_EQ(g_TrackWearFactor, 1);
    // Nothing of the first track survives: apex lines, corner numbers, spaces.
    EXPECT_EQ(g_ApexCurveCount, 0);
    EXPECT_EQ(g_ApexTable[1][33], 0);
    EXPECT_EQ(g_SpaceMark[10], 1);  // the stub's only corner is space 3
    EXPECT_EQ(g_SpaceMark[2], 0);
    EXPECT_TRUE(g_SpaceNull[2][2]);
    EXPECT_EQ(g_SpaceMaxSpeedDry[2][12], 0);
}

TEST_F(TrackModelTest, TrailerNamesTheSetupFileAndTheWearFactorAndTheUpperCaseExtensionGetsAGif)
{
    const QString path = Fixture("Trailer.TRK");
    ASSERT_TRUE(LoadTrackModel(path));
    EXPECT_EQ(g_TrackSetupFile, g_TracksFolder + "OvalSetup.crs");
    EXPECT_DOUBLE_EQ(g_TrackWearFactorValue, 2.5);
    EXPECT_EQ(g_TrackWearFactor, 2);  // halves to even
    EXPECT_EQ(g_PitEntrySpace, 2);
    EXPECT_EQ(g_TrackPictureFile, Fixture("Trailer.gif"));
}

TEST_F(TrackModelTest, TrailerCannotNameAFileOutsideTheTracksFolderAndANonPositiveFactorIsOne)
{
    QStringList lines = FixtureLines("Trailer.TRK");
    lines[lines.size() - 3] = "\"../../etc/passwd\"";
    lines.last() = "-3";
    ASSERT_TRUE(LoadTrackModel(Write("Odd.trk", lines)));
    EXPECT_EQ(g_TrackSetupFile, "");
    EXPECT_DOUBLE_EQ(g_TrackWearFactorValue, 1.0);
}

TEST_F(TrackModelTest, AWearFactorBeyondSixteenBitsIsRefused)
{
    QStringList lines = FixtureLines("Trailer.TRK");
    for (const char* factor : {"1e308", "32768", "-1e308"}) {
        lines.last() = factor;
        const bool positive = QString(factor)[0] != '-';
        if (positive)
            Script().AnswerMsgBox(platform::vbOK, "missing or corrupt");
        EXPECT_EQ(LoadTrackModel(Write("Worn.trk", lines)), !positive) << factor;
    }
    lines.last() = "32767";
    ASSERT_TRUE(LoadTrackModel(Write("Worn.trk", lines)));
    EXPECT_EQ(g_TrackWearFactor, 32767);
    // The largest factor the file can hold gives the most wears a car can carry, not a wrapped number.
    g_RaceLaps = 100;
    g_CarWearPerLap[1] = 8;
    StintAndWears(1);
    EXPECT_EQ(g_CarWearsLeft[1], 32767);
}

TEST_F(TrackModelTest, PictureNameIgnoresTheCaseOfTheExtension)
{
    EXPECT_EQ(TrackPictureName("/games/Tracks/Oval.Trk"), "/games/Tracks/Oval.gif");
    EXPECT_EQ(TrackPictureName("/games/Tracks/Oval.TRK"), "/games/Tracks/Oval.gif");
    // Only the extension changes, not a folder that happens to contain ".trk".
    EXPECT_EQ(TrackPictureName("/games/my.trk.files/Oval.trk"), "/games/my.trk.files/Oval.gif");
    ASSERT_TRUE(LoadTrackModel(Write("Mixed.Trk", FixtureLines("Oval.trk"))));
    EXPECT_EQ(g_TrackPictureFile, dir.path() + "/Mixed.gif");
}

TEST_F(TrackModelTest, FilesBeyondTheTablesOrDamagedAreRefusedAndTheLoadedTrackStays)
{
    const QStringList oval = FixtureLines("Oval.trk");
    ASSERT_EQ(oval.size(), 138);
    struct Case {
        const char* what;
        int line;            // line to replace, or -1 to cut the file
        const char* text;    // replacement, or the number of lines to keep when cutting
    };
    const Case cases[] = {
        {"six lanes", 2, "6"},
        {"no lanes", 2, "0"},
        {"601 spaces per lane", 4, "601"},
        {"31 apex groups", 125, "31"},
        {"group number 31", 126, "31,3"},
        {"group number 0", 126, "0,3"},
        {"16 pairs", 126, "1,16"},
        {"apex lane 9", 127, "9,10"},
        {"apex space 700", 127, "1,700"},
        {"text where a number belongs", 5, "abc,300,0,999,#FALSE#,1,0"},
        {"lane count out of 16 bits", 2, "70000"},
        {"pit space 700", 137, "700,1"},
        {"a broken quote", 0, "1.05,\"Velmora Oval,\"x\",\"y\",\"z\""},
        {"ends before the podium line", -1, "136"},
        {"ends inside the space lines", -1, "60"},
        {"a corner limit of -999", 5, "0,300,0,-999,#FALSE#,1,0"},
        {"a corner limit of -100", 9, "0,300,0,-100,#FALSE#,1,0"},
        // A car that stops on such a cell can only choose 0 MPH there: the race never ends.
        {"a corner limit of 10", 9, "0,300,0,10,#FALSE#,1,0"},
        {"a corner limit of 2", 14, "0,300,0,2,#FALSE#,1,2"},
        {"a real cell with a limit of 0", 5, "0,300,0,0,#FALSE#,1,0"},
        // The lap speed is the racing line over the turns a lap took: it would come out below 0.
        {"a racing line of -1 spaces", 3, "-1"},
        {"a racing line of -32768 spaces", 3, "-32768"},
    };
    for (const Case& c : cases) {
        vdata::ResetGlobals();
        ASSERT_TRUE(LoadTrackModel(Fixture("Oval.trk")));
        const auto apex = g_ApexTable;
        const auto maxSpeed = g_SpaceMaxSpeed;
        QStringList lines = oval;
        if (c.line >= 0)
            lines[c.line] = c.text;
        else
            lines = lines.mid(0, QString(c.text).toInt());
        const QString path = Write("Bad.trk", lines);
        Script().AnswerMsgBox(platform::vbOK, "missing or corrupt");
        EXPECT_FALSE(LoadTrackModel(path)) << c.what;
        EXPECT_TRUE(g_LoadError) << c.what;
        ASSERT_FALSE(Script().messages.empty());
        EXPECT_EQ(Script().messages.back().prompt, "File  ' " + path + " '  is missing or corrupt.  ") << c.what;
        EXPECT_EQ(g_TrackName, "Velmora Oval") << c.what;
        EXPECT_EQ(g_TrackSpaces, 40) << c.what;
        EXPECT_EQ(g_TrackFileName, Fixture("Oval.trk")) << c.what;
        EXPECT_EQ(g_PitEntrySpace, 36) << c.what;
        EXPECT_TRUE(g_ApexTable == apex) << c.what;
        EXPECT_TRUE(g_SpaceMaxSpeed == maxSpeed) << c.what;
    }
}

TEST_F(TrackModelTest, ASpaceWithNoStepOnIsRefused)
{
    // Oval: 3 lanes of 40 spaces, the cell of lane L at space s on line 5 + 40 (L - 1) + s - 1.
    const QStringList oval = FixtureLines("Oval.trk");
    const auto cell = [](int lane, int space) { return 5 + 40 * (lane - 1) + space - 1; };
    const auto withoutSpace = [](QString line) {
        QStringList f = line.split(',');
        f[5] = "0";  // lane index 0: the lane has no space there
        return f.join(',');
    };
    struct Case {
        const char* what;
        std::vector<int> lanes;  // lanes that lose their space 20
    };
    const Case cases[] = {
        {"a row no lane crosses", {1, 2, 3}},
        {"two lanes ending at once beside the edge", {1, 2}},
    };
    for (const Case& c : cases) {
        vdata::ResetGlobals();
        ASSERT_TRUE(LoadTrackModel(Fixture("Oval.trk")));
        QStringList lines = oval;
        for (int lane : c.lanes)
            lines[cell(lane, 20)] = withoutSpace(lines[cell(lane, 20)]);
        const QString path = Write("Wall.trk", lines);
        Script().AnswerMsgBox(platform::vbOK, "missing or corrupt");
        EXPECT_FALSE(LoadTrackModel(path)) << c.what;
        EXPECT_EQ(g_TrackFileName, Fixture("Oval.trk")) << c.what;
    }
    // One lane ending where the lane beside it goes on is an ordinary narrowing.
    QStringList lines = oval;
    lines[cell(1, 20)] = withoutSpace(lines[cell(1, 20)]);
    EXPECT_TRUE(LoadTrackModel(Write("Narrow.trk", lines)));
}

TEST_F(TrackModelTest, MissingFileIsReported)
{
    Script().AnswerMsgBox(platform::vbOK, "missing or corrupt");
    EXPECT_FALSE(LoadTrackModel(dir.path() + "/Nowhere.trk"));
    EXPECT_TRUE(g_LoadError);
    EXPECT_EQ(g_TrackSpaces, 0);
}

// The largest track the model takes: 5 lanes x 600 spaces with 30 full apex groups, the four texts as long as the
// builder's boxes take in letters of three bytes, numbers at their longest text and every line a track may end with.
// It loads, within the reader's bound; a file one byte larger, or a track followed by junk, is refused at once and
// the loaded track stays.
TEST_F(TrackModelTest, TheLargestTrackLoadsAndALargerFileIsRefused)
{
    const QString text = '"' + QString(kLongestTrackText, QChar(0x20AC)) + '"';
    QStringList lines{"-2.2250738585072014E-308," + QStringList(4, text).join(','), "-32768,-32768,-32768,-32768,-32768",
                      "5", "32767", "600"};  // a racing line is never below 0
    for (int lane = 1; lane <= 5; ++lane)
        for (int s = 1; s <= 600; ++s)
            lines << QString("-1.2345678901234567E-300,-2147483648,-32768,%1,#FALSE#,%2,-32768")
                         .arg(s % 50 < 5 ? 120 : 32767)
                         .arg(lane);
    lines << "30";
    for (int g = 1; g <= 30; ++g) {
        lines << QString("%1,15").arg(g);
        for (int j = 1; j <= 15; ++j)
            lines << QString("1,%1").arg(g * 15 + j);
    }
    lines << "-2.2250738585072014E-308,-2147483648" << "596,1" << '"' + QString(kLongestTrackSetupName, QChar(0x20AC)) + '"'
          << "-32768,-32768,-32768,-32768,-32768" << "-2.2250738585072014E-308";
    const QString path = Write("Big.trk", lines);
    const qint64 size = QFileInfo(path).size();
    std::printf("largest track file the model takes: %lld bytes; bound %lld\n", size, qlonglong(kMaxTrackFileBytes));
    EXPECT_LE(size, kMaxTrackFileBytes);
    // How fast it loads is the engine benchmark's to say; a timed test only fails on a busy machine.
    ASSERT_TRUE(LoadTrackModel(path));
    EXPECT_EQ(g_SpaceMark[600], 13);  // corners start at 1, 50, 100, ... 600
    EXPECT_EQ(ReadTrackHeader(path).name.size(), kLongestTrackText);

    const QByteArray oval = [] {
        QFile f(Fixture("Oval.trk"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::ReadOnly));
    const struct {
        const char* what;
        QByteArray bytes;
    } refused[] = {
        {"one byte past the bound", big.readAll() + QByteArray(kMaxTrackFileBytes + 1 - size, ' ')},
        {"a track followed by junk", oval + QByteArray(kMaxTrackFileBytes, 'x')},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LoadTrackModel(Fixture("Oval.trk")));
        QFile f(dir.path() + "/Refused.trk");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        Script().AnswerMsgBox(platform::vbOK, "missing or corrupt");
        EXPECT_FALSE(LoadTrackModel(f.fileName()));
        EXPECT_EQ(g_TrackFileName, Fixture("Oval.trk"));
        EXPECT_THROW(ReadTrackHeader(f.fileName()), platform::FileError);
        EXPECT_THROW(ReadTrackSetupFile(f.fileName()), platform::FileError);
    }
}

TEST_F(TrackModelTest, ReadsTheHeaderForAPreview)
{
    const TrackHeader h = ReadTrackHeader(Fixture("Oval.trk"));
    EXPECT_EQ(h.name, "Velmora Oval");
    EXPECT_EQ(h.shortName, "OVALTR");
    EXPECT_EQ(h.speedRows, 42);
    EXPECT_THROW(ReadTrackHeader(dir.path() + "/none.trk"), platform::FileError);

    // A racing line below 0 is no track to preview either; one of no space at all reads.
    QStringList lines = FixtureLines("Oval.trk");
    lines[3] = "-1";
    EXPECT_THROW(ReadTrackHeader(Write("Backwards.trk", lines)), platform::FileError);
    lines[3] = "0";
    EXPECT_EQ(ReadTrackHeader(Write("Nowhere.trk", lines)).speedRows, 0);
    EXPECT_TRUE(LoadTrackModel(Write("Nowhere.trk", lines)));
    EXPECT_EQ(g_TrackSpeedRows, 0);
}

// ---- look-ups on the model

TEST(GetNextSpace, StepsStraightOnSkippingUpToTwoNullSpacesAndWrapping)
{
    vdata::ResetGlobals();
    UseStraightTrack(3, 40);
    SetCell(2, 1, 0, true, 0);
    PlaceCar(1, 2, 40, 1);
    bool straight = false;
    int16_t space = 0, lane = 0, limit = 0;
    GetNextSpace(1, straight, space, lane, limit);
    EXPECT_EQ(lane, 2);
    EXPECT_EQ(space, 2);
    EXPECT_TRUE(straight);
    EXPECT_EQ(limit, 999);

    // Three null spaces in a row: at most two are skipped.
    SetCell(2, 2, 0, true, 0);
    SetCell(2, 3, 0, true, 0);
    GetNextSpace(1, straight, space, lane, limit);
    EXPECT_EQ(space, 3);
    EXPECT_FALSE(straight);

    SetCell(2, 10, 120, false, 2);
    PlaceCar(1, 2, 9, 1);
    GetNextSpace(1, straight, space, lane, limit);
    EXPECT_EQ(space, 10);
    EXPECT_FALSE(straight);
    EXPECT_EQ(limit, 120);
}

TEST(GetNextSpace, FollowsTheApexLineAndLeavesItAtTheEnd)
{
    vdata::ResetGlobals();
    UseStraightTrack(3, 40);
    const int lanes[] = {2, 1, 1};
    for (int j = 1; j <= 3; ++j) {
        g_ApexTable[4][16 + j] = static_cast<int16_t>(lanes[j - 1]);
        g_ApexTable[4][32 + j] = static_cast<int16_t>(9 + j);
    }
    PlaceCar(1, 2, 10, 1);
    g_CarApexCurve[1] = 4;
    bool straight = false;
    int16_t space = 0, lane = 0, limit = 0;
    GetNextSpace(1, straight, space, lane, limit);
    EXPECT_EQ(g_SpaceKind, 1);
    EXPECT_EQ(lane, 1);
    EXPECT_EQ(space, 11);

    // Entry 3 of a 3-entry line: no next position.
    PlaceCar(1, 1, 12, 1);
    GetNextSpace(1, straight, space, lane, limit);
    EXPECT_EQ(lane, 0);
    EXPECT_EQ(space, 0);

    // A car on the 15th entry: the table holds no 16th, so the car goes straight on.
    for (int j = 1; j <= 15; ++j) {
        g_ApexTable[5][16 + j] = 3;
        g_ApexTable[5][32 + j] = static_cast<int16_t>(20 + j);
    }
    PlaceCar(1, 3, 35, 1);
    g_CarApexCurve[1] = 5;
    GetNextSpace(1, straight, space, lane, limit);
    EXPECT_EQ(g_SpaceKind, 15);
    EXPECT_EQ(lane, 3);
    EXPECT_EQ(space, 36);
}

TEST(FindApexEntry, LowerCurveWinsAndOffTheLineIsZero)
{
    vdata::ResetGlobals();
    g_ApexTable[7][16 + 2] = 2;
    g_ApexTable[7][32 + 2] = 40;
    g_ApexTable[3][16 + 5] = 2;
    g_ApexTable[3][32 + 5] = 40;
    int16_t curve = -1, entry = -1;
    FindApexEntry(2, 40, curve, entry);
    EXPECT_EQ(curve, 3);
    EXPECT_EQ(entry, 5);
    FindApexEntry(1, 40, curve, entry);
    EXPECT_EQ(curve, 0);
    EXPECT_EQ(entry, 0);
}

TEST(CheckNullSpaceAhead, InnerLaneClosingInTheCornerAhead)
{
    vdata::ResetGlobals();
    UseStraightTrack(3, 40);
    for (int s = 10; s <= 20; ++s)
        for (int lane = 1; lane <= 3; ++lane)
            SetCell(lane, s, 120, false, static_cast<int16_t>(lane));
    // The inner lane (index 1) closes at space 13, three spaces ahead of a car in lane 2 on space 10.
    SetCell(1, 13, 0, true, 1);
    PlaceCar(1, 2, 10, 1);
    g_CurrentCar = 1;
    CheckNullSpaceAhead();
    EXPECT_TRUE(g_NullSpaceAhead);

    // One space further in, the space before the car is a corner: nothing is reported.
    PlaceCar(1, 2, 11, 1);
    CheckNullSpaceAhead();
    EXPECT_FALSE(g_NullSpaceAhead);

    // A closure right next to the car does not count.
    PlaceCar(1, 2, 10, 1);
    SetCell(1, 13, 120, false, 1);
    SetCell(1, 11, 0, true, 1);
    CheckNullSpaceAhead();
    EXPECT_FALSE(g_NullSpaceAhead);

    // On a straight nothing is looked at.
    PlaceCar(1, 2, 5, 1);
    bool open = false;
    ScanInnerLaneAhead(open);
    EXPECT_TRUE(open);
}

TEST(ApplyTrackCondition, CornersLose20MphOnTheWrongTyres)
{
    vdata::ResetGlobals();
    UseStraightTrack(2, 20);
    SetCell(1, 5, 120, false, 1);
    g_WeatherOn = true;
    g_TrackCondition = "Wet";
    ApplyTrackCondition(1);
    EXPECT_EQ(g_SpaceMaxSpeed[1][5], 100);
    EXPECT_EQ(g_SpaceMaxSpeed[1][6], 999);
    g_CarRainTyres[2] = true;
    ApplyTrackCondition(2);
    EXPECT_EQ(g_SpaceMaxSpeed[1][5], 120);
    g_TrackCondition = "Dry";
    ApplyTrackCondition(2);
    EXPECT_EQ(g_SpaceMaxSpeed[1][5], 100);
    g_WeatherOn = false;
    ApplyTrackCondition(1);
    EXPECT_EQ(g_SpaceMaxSpeed[1][5], 100);
}

TEST(ClearTrackModel, EmptiesTheCellsButKeepsTheLapLengthPitAndCars)
{
    vdata::ResetGlobals();
    ASSERT_TRUE(LoadTrackModel(Fixture("Oval.trk")));
    PlaceCar(3, 1, 5, 2);
    ClearTrackModel();
    EXPECT_EQ(g_SpaceX[1][1], 0);
    EXPECT_EQ(g_SpaceMaxSpeed[2][12], 0);
    EXPECT_FALSE(g_SpaceNull[3][1]);
    EXPECT_EQ(g_SpaceCarAngle[1][20], " ");
    EXPECT_EQ(g_SpaceCar[1][5], 0);
    EXPECT_EQ(g_ApexTable[1][33], 0);
    EXPECT_EQ(g_TrackSpaces, 40);
    EXPECT_EQ(g_PitEntrySpace, 36);
    EXPECT_EQ(g_CarSpace[3], 5);
}

}  // namespace
