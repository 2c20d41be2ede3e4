// Message text: number fields, line cutting, the car set-up and speed lines.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "velmora/data/Globals.h"
#include "velmora/online/ChatProtocol.h"
#include "velmora/online/OnlineGlobals.h"

using namespace online;

TEST(OnlineProtocol, NumberFieldsAreTenCharacters)
{
    const std::pair<long long, const char*> cases[] = {
        {3, "0000000003"}, {12, "0000000012"}, {-1, "-000000001"}, {0, "0000000000"}, {-40, "-000000040"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(sFormatSend(value), text) << value;
    EXPECT_EQ(sParam("0000000004Alice", 1), "0000000004");
    EXPECT_EQ(sLongParam("0000000004Alice", 2), "Alice");
    EXPECT_EQ(sParam("0000000004Alice", 3), "");
    EXPECT_EQ(sParam("0000000004Alice", 2), "Alice");
    EXPECT_EQ(FieldNumber("-000000001"), -1);
    EXPECT_FALSE(FieldNumber("00000000x1").has_value());
}

TEST(OnlineProtocol, TagIsUpToTheFirstBracket)
{
    QString tag, params;
    SplitTag("[People]0000000001A]b", tag, params);
    EXPECT_EQ(tag, "[People]");
    EXPECT_EQ(params, "0000000001A]b");
    SplitTag("no bracket", tag, params);
    EXPECT_EQ(tag, "");
}

// Every split point of a stream, even inside a tag or between CR and LF, gives the same lines, each once.
TEST(OnlineProtocol, LineSplitAnywhereIsTakenOnceAndWhole)
{
    const QString stream = "[Joined]Ann\r\n[Message]a, b\r\n\r\n[NEW NAME LIST]\r\n[Peo";
    const QStringList whole = {"[Joined]Ann", "[Message]a, b", "", "[NEW NAME LIST]"};
    for (int cut = 0; cut <= stream.size(); ++cut) {
        LineBuffer b;
        QStringList got;
        for (const QString& part : {stream.left(cut), stream.mid(cut)}) {
            ASSERT_TRUE(b.Append(part));
            while (auto line = b.TakeLine())
                got << *line;
        }
        EXPECT_EQ(got, whole) << cut;
        EXPECT_EQ(b.Pending(), "[Peo");
    }
}

TEST(OnlineProtocol, AnEndlessLineIsRefused)
{
    LineBuffer b;
    EXPECT_TRUE(b.Append(QString(kMaxLineLength, 'x')));
    EXPECT_FALSE(b.Append("y"));
    EXPECT_EQ(b.Pending(), "");
    // Complete lines, however many, are not the problem.
    EXPECT_TRUE(b.Append(QString("[Message]x\r\n").repeated(10000)));
}

// A name names someone by a character that shows. Blanks, controls, format characters (a soft hyphen, zero-width
// and direction marks), a half of a pair and a code point for private use show nothing alone; among letters they
// are harmless.
TEST(OnlineProtocol, ANameNamesSomeoneByACharacterThatShows)
{
    const std::pair<const char16_t*, bool> cases[] = {
        {u"Ann", true},
        {u" \t Ann\u00a0", true},
        {u"Jo\u00adAnn", true},
        {u"\u200bX\u200b", true},
        {u"\u00e9", true},
        {u".", true},
        {u"\U0001F3CE", true},
        {u"", false},
        {u"\u00a0\u3000\u2028", false},
        {u"\x01\x1b\x7f\x80\x85\x9f", false},
        {u"\u00ad", false},
        {u" \u00ad\u00a0\u00ad ", false},
        {u"\u200b\u200c\u200d\u2060\ufeff", false},
        {u"\u200e\u202e", false},
        {u"\xd83c", false},
        {u"\xdfce\xd83c", false},
        {u"\ue000", false},
    };
    for (const auto& [text, someone] : cases) {
        const QString name = QString::fromUtf16(text);
        QStringList units;
        for (const QChar c : name)
            units << QString::number(c.unicode(), 16);
        EXPECT_EQ(NamesSomeone(name), someone) << "UTF-16 " << units.join(' ').toStdString();
    }
}

// A line over the limit is refused whether or not its CR LF has come, and whichever arrival brings it.
TEST(OnlineProtocol, EveryOverLongLineIsRefusedFinishedOrNot)
{
    const QString longLine = "[Message]" + QString(100 * 1024, 'x');
    const QString fits = QString(kMaxLineLength, 'x');
    struct Case {
        const char* what;
        QStringList arrivals;
        bool accepted;
    };
    const Case cases[] = {
        {"finished in one arrival", {longLine + "\r\n"}, false},
        {"after short lines", {"[Joined]Ann\r\n" + longLine + "\r\n[Message]hi\r\n"}, false},
        {"finished by the next arrival", {longLine.left(40000), longLine.mid(40000) + "\r\n"}, false},
        {"CR and LF apart", {longLine + "\r", "\n"}, false},
        {"at the limit", {fits + "\r\n", fits + "\r", "\n" + fits}, true},
        {"short lines across arrivals", {"[Joined]A", "nn\r", "\n[Message]x\r\n"}, true},
    };
    for (const Case& c : cases) {
        LineBuffer b;
        bool accepted = true;
        for (const QString& part : c.arrivals)
            accepted = accepted && b.Append(part);
        EXPECT_EQ(accepted, c.accepted) << c.what;
        if (!accepted) {
            EXPECT_FALSE(b.TakeLine().has_value()) << c.what;  // nothing of it is acted on
        }
    }
}

class OnlineCarLines : public testing::Test {
protected:
    void SetUp() override
    {
        vdata::ResetGlobals();
        g_CarsFolder = "/games/velmora/Cars/";
        const int c = 1;
        g_CarStartSpeed[c] = 60;
        g_CarAccel[c] = 40;
        g_CarDecel[c] = 60;
        g_CarTopSpeed[c] = 200;
        g_CarWearPerLap[c] = 5;
        g_CarIsComputer[c] = false;
        g_CarExtraProfile[c] = 2;
        g_CarRaceProfile[c] = 2;
        g_CarLapProfile[c] = 2;
        g_CarGraphic[c] = g_CarsFolder + "Red.gif";
        g_DriverName[c] = "Ann";
        g_CarDRM[c] = 0;
        g_CarTeam[c] = "Blue";
        g_RiskStartSpeed[c] = 10;
        g_RiskCornering[c] = 20;
        g_RiskDecel[c] = 30;
        g_RiskCollisionAvoid[c] = 40;
        g_RiskAccel[c] = 50;
        g_RiskTopSpeed[c] = 60;
        g_CarPitStrategy[c] = 1;
        g_CarProfileA[c] = 1.5;
        g_CarProfileB[c] = 0.25;
    }
};

TEST_F(OnlineCarLines, CarSetupLineAndItsReadBack)
{
    EXPECT_EQ("[CRS]" + CarSetupValues(1).join(','),
              "[CRS]60,40,60,200,5,False,2,2,2,Red.gif,Ann,0,Blue,10,20,30,40,50,60,1,1.5,0.25");
    g_CarGraphic[2] = "/games/velmora/Cars/Own/Gifs/Blue";
    ASSERT_TRUE(ReadCRSValues(2, CarSetupValues(1).join(',')));
    EXPECT_EQ(g_DriverName[2], "Ann");
    // "Red.gif" names no pictures here ("Red.gif0.gif" …): the car keeps the picture it had.
    EXPECT_EQ(g_CarGraphic[2], "/games/velmora/Cars/Own/Gifs/Blue");
    EXPECT_EQ(g_CarProfileB[2], 0.25);
    g_CarGraphic[1].clear();
    EXPECT_EQ(CarSetupValues(1)[9], " ");
}

// A comma or a line break in a name would move every later value: they are sent as "; " and a blank.
TEST_F(OnlineCarLines, CommasAndLineBreaksInNamesNeverShiftFields)
{
    g_DriverName[1] = "Smith, Jr.\r\nII";
    g_CarTeam[1] = "Red, White";
    const QString line = CarSetupValues(1).join(',');
    EXPECT_EQ(line.split(',').size(), 22);
    EXPECT_FALSE(line.contains('\n'));
    ASSERT_TRUE(ReadCRSValues(3, line));
    EXPECT_EQ(g_DriverName[3], "Smith; Jr. II");
    EXPECT_EQ(g_CarTeam[3], "Red; White");
    EXPECT_EQ(g_RiskTopSpeed[3], 60);
}

TEST_F(OnlineCarLines, BadRecordsStoreNothing)
{
    const QString good = CarSetupValues(1).join(',');
    g_DriverName[4] = "Kept";
    QStringList bad = {good + ",extra", good.section(',', 0, 20), QString(good).replace("False", "Maybe"),
                       QString(good).replace(",1.5,", ",x,"), ""};
    // A driver named by nothing but blanks, of the wire's Latin-1 (a no-break space among them), is no driver.
    for (const QString& blank : {QString(), QString(" "), QString("\t"), QString(QChar(0xa0)), QString(" \t\u00a0 ")})
        bad << QString(good).replace(",Ann,", "," + blank + ",");
    for (const QString& b : bad) {
        EXPECT_FALSE(ReadCRSValues(4, b)) << b.toStdString();
        EXPECT_EQ(g_DriverName[4], "Kept");
    }
    EXPECT_FALSE(ReadCRSValues(41, good));
    // Blanks around a name are part of it.
    ASSERT_TRUE(ReadCRSValues(4, QString(good).replace(",Ann,", ",\u00a0Ann ,")));
    EXPECT_EQ(g_DriverName[4], QString(QChar(0xa0)) + "Ann ");
    // A picture name from a peer may not climb out of the cars folder.
    ASSERT_TRUE(ReadCRSValues(4, QString(good).replace("Red.gif", "../../etc/passwd")));
    EXPECT_EQ(g_CarGraphic[4], "");
}

// A peer's picture name is the stem of pictures that exist here, whatever its case or slashes; anything else
// leaves the car's own picture.
TEST_F(OnlineCarLines, PeerPictureNamesPicturesThatExist)
{
    QTemporaryDir dir;
    g_CarsFolder = dir.path() + "/Cars/";
    QDir().mkpath(g_CarsFolder + "Set/Gifs");
    QFile red(g_CarsFolder + "Set/Gifs/Red0.gif");
    ASSERT_TRUE(red.open(QIODevice::WriteOnly));
    red.close();
    const QString kept = g_CarsFolder + "Own/Gifs/Blue";
    EXPECT_EQ(PeerCarPicture("Set/Gifs/Red", kept), g_CarsFolder + "Set/Gifs/Red");
    EXPECT_EQ(PeerCarPicture("set\\gifs\\RED", kept), g_CarsFolder + "Set/Gifs/Red");
    for (const QString& bad : QStringList{"Set/Gifs/Red.gif", "Set/Gifs/Red0.gif", "Set/Gifs/Green", "../Cars/Set/Gifs/Red", " "})
        EXPECT_EQ(PeerCarPicture(bad, kept), kept) << bad.toStdString();
}

TEST_F(OnlineCarLines, SpeedBlockLinesInOrder)
{
    g_DriverName[3] = "Cy";
    g_CarSpeed[3] = 120;
    g_CarPrevSpeed[3] = 100;
    QStringList lines = SpeedBlockLines(3);
    QStringList tags;
    for (const QString& l : lines)
        tags << l.left(l.indexOf(']') + 1);
    EXPECT_EQ(tags, (QStringList{"[STARTSIP]", "[SIPA]", "[SIPB]", "[SIPC]", "[SIPD]", "[ENDSIP]"}));
    EXPECT_EQ(lines[1], "[SIPA]3,100,120");
    const QStringList sipb = lines[2].mid(6).split(',');
    ASSERT_EQ(sipb.size(), 40);
    EXPECT_EQ(sipb.mid(20, 10), QStringList(10, "0"));
    EXPECT_EQ(sipb.mid(30, 10), QStringList(10, " "));
    EXPECT_EQ(lines[3].mid(6).split(',').size(), 26);
    EXPECT_EQ(lines[4].mid(6).split(',').size(), 17);

    g_Highlights = {"Lap 2: Cy, Ann collide", "Cy pits"};
    lines = SpeedBlockLines(3);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[5], "[SIPE]3,Lap 2: Cy, Ann collide");
    EXPECT_EQ(lines[6], "[SIPE]3,Cy pits");
    EXPECT_EQ(lines[7], "[ENDSIP]");

    // Read back on the host: the car's values, and its previous speed made its speed.
    QStringList params;
    for (int k = 1; k <= 4; ++k)
        params << lines[k].mid(6);
    g_CarSpeed[3] = 0;
    g_CarPrevSpeed[3] = 0;
    ASSERT_TRUE(ApplySpeedBlock(3, params));
    EXPECT_EQ(g_CurrentCar, 3);
    EXPECT_EQ(g_CarSpeed[3], 120);
    EXPECT_EQ(g_CarPrevSpeed[3], 120);
    // Another car's block, and one out of range, are refused whole.
    EXPECT_FALSE(ApplySpeedBlock(4, params));
    QStringList outOfRange = params;
    QStringList c = outOfRange[2].split(',');
    c[11] = "9";  // lane
    outOfRange[2] = c.join(',');
    g_CarSpeed[3] = 7;
    EXPECT_FALSE(ApplySpeedBlock(3, outOfRange));
    EXPECT_EQ(g_CarSpeed[3], 7);
}
