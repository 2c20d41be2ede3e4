// A driver's or a team's name is held to one length wherever it comes from: the name boxes take no more, and a car
// file holding a longer one is neither read nor written.
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "SetupTestSupport.h"
#include "support/TourCamera.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "velmora/setup/frmCarSetup.h"
#include "velmora/setup/frmSeasonSetup.h"
#include "velmora/setup/modSeasonFile.h"
#include "velmora/tables/ResultTableFile.h"

using testsupport::Script;

namespace {

using NameBounds = SetupTest;

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A player's ways of putting a name into a box, at its cursor: typing it key by key (a letter outside the 16-bit
// range comes whole in one key press, as a keyboard's input method sends it), or pasting it.
void Type(QLineEdit* box, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype letter = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, letter), Qt::NoModifier);
        i += letter - 1;
    }
}

void Paste(QLineEdit* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
}

// A name typed or pasted into a box that held `before`, and what the box, the race and the files keep of it: the
// name whole letter by letter up to the files' bound, on one line, as a file keeps it.
struct NameCase {
    const char* what;
    void (*enter)(QLineEdit*, const QString&);
    QString before;
    int cursor;  // where it goes in; -1: at the end
    QString entered;
    QString kept;
};

const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80");  // one letter in two 16-bit units

std::vector<NameCase> NameCases()
{
    const QString a63(kMaxNameLength - 1, 'a'), a62(kMaxNameLength - 2, 'a'), full(kMaxNameLength, 'n');
    return {
        {"typed, a letter that does not fit whole", &Type, "", -1, a63 + kSmile, a63},
        {"pasted, a letter that does not fit whole", &Paste, "", -1, a63 + kSmile, a63},
        {"pasted after a letter that fits whole", &Paste, a62, -1, kSmile + "b", a62 + kSmile},
        {"typed into the middle of a full box", &Type, full, 10, "x" + kSmile, full},
        {"pasted with line ends", &Paste, "", -1, "Ann\r\nLee\nJr\r", "Ann Lee Jr "},
        {"pasted with a line end, longer than the box", &Paste, "", -1,
         QString(kMaxNameLength - 4, 'b') + "\r\ncdefg", QString(kMaxNameLength - 4, 'b') + " cde"},
        {"pasted into the middle with a line end", &Paste, "Ann Lee", 3, "\nMary\n", "Ann Mary  Lee"},
        {"typed with quotes", &Type, "", -1, "Bob \"Rocket\" Lee", "Bob 'Rocket' Lee"},
    };
}

void Enter(QLineEdit* box, const NameCase& c)
{
    box->setText(c.before);
    box->setCursorPosition(c.cursor < 0 ? int(c.before.size()) : c.cursor);
    c.enter(box, c.entered);
}

}  // namespace

// The driver and team boxes of Car Setup keep what the car file keeps: the race's name is the name saved and
// loaded back.
TEST_F(NameBounds, ACarSetupNameIsWhatTheCarFileHolds)
{
    const QString path = File("boxes.crs");
    SetupTest::Run<frmCarSetup>("frmCarSetup", &ShowCarSetup, [&](frmCarSetup& f) {
        struct Box {
            const char* what;
            QLineEdit* box;
            QString* name;
            QString CarRecord::*saved;
        };
        for (const Box& b : {Box{"driver", f.txtDriver, &g_DriverName[1], &CarRecord::driver},
                             Box{"team", f.cmbTeams->lineEdit(), &g_CarTeam[1], &CarRecord::team}}) {
            for (const NameCase& c : NameCases()) {
                SCOPED_TRACE(testing::Message() << b.what << ", " << c.what);
                Enter(b.box, c);
                const std::string kept = c.kept.toStdString();
                EXPECT_EQ(b.box->text().toStdString(), kept);
                EXPECT_EQ(b.name->toStdString(), kept);
                ASSERT_TRUE(SaveCarFile(path));
                EXPECT_EQ((ReadCarFile(path).cars.at(0).*b.saved).toStdString(), kept);
            }
        }
        f.cmdOK->click();
    });
}

// The driver box of Season Setup keeps what the season file keeps.
TEST_F(NameBounds, ASeasonSetupNameIsWhatTheSeasonFileHolds)
{
    QDir().mkpath(File("Season"));
    g_FilePath = File("Default.rst");
    LoadResultTableFile();
    const QString path = File("Season/Names.sea");
    const std::vector<NameCase> cases = NameCases();
    SetupTest::Run<frmSeasonSetup>("frmSeasonSetup", &ShowSeasonSetup, [&](frmSeasonSetup& f) {
        const auto tracks = f.File1->findItems("Ashcombe Park.trk", Qt::MatchExactly);
        ASSERT_EQ(tracks.size(), 1);
        f.File1->setCurrentItem(tracks.first());
        f.File1_Click();
        f.Command1->click();
        f.SSTab1->setCurrentIndex(1);
        for (size_t i = 0; i < cases.size(); ++i) {
            const NameCase& c = cases[i];
            SCOPED_TRACE(c.what);
            const int row = int(i) + 1;
            f.fgDrivers->SetRow(row);
            f.fgDrivers_Click();
            Enter(f.txtDriver, c);
            EXPECT_EQ(f.txtDriver->text().toStdString(), c.kept.toStdString());
            f.Command8->click();
            EXPECT_EQ(g_DriverName[row].toStdString(), c.kept.toStdString());
        }
        Script().AnswerFileDialog(path);
        f.Command3->click();
        f.Command4->click();
    });
    SeasonFileImage season;
    ASSERT_TRUE(ReadSeasonImageFile(path, season));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(season.cars.at(i + 1).driver.toStdString(), cases[i].kept.toStdString()) << cases[i].what;
}

// Typed or pasted, a name one letter longer than the longest stops at the longest.
TEST_F(NameBounds, TheNameBoxesTakeNoLongerNameThanTheFilesRead)
{
    const QString longer(kMaxNameLength + 1, QChar(0x20AC));
    SetupTest::Run<frmCarSetup>("frmCarSetup", &ShowCarSetup, [&](frmCarSetup& f) {
        f.txtDriver->clear();
        f.txtDriver->insert(longer);
        EXPECT_EQ(f.txtDriver->text(), longer.left(kMaxNameLength));
        EXPECT_EQ(g_DriverName[1], longer.left(kMaxNameLength));
        f.cmbTeams->lineEdit()->clear();
        f.cmbTeams->lineEdit()->insert(longer);
        EXPECT_EQ(g_CarTeam[1], longer.left(kMaxNameLength));
        f.cmdOK->click();
    });
    EXPECT_EQ(g_DriverName[1].size(), kMaxNameLength);
    QDir().mkpath(File("Season"));
    g_FilePath = File("Default.rst");
    LoadResultTableFile();
    SetupTest::Run<frmSeasonSetup>("frmSeasonSetup", &ShowSeasonSetup, [&](frmSeasonSetup& f) {
        f.txtDriver->clear();
        f.txtDriver->insert(longer);
        EXPECT_EQ(f.txtDriver->text(), longer.left(kMaxNameLength));
        f.Command4->click();
    });
}

// A car file of names as long as the boxes take saves and loads back; a name one letter longer is not written (the
// save says so and the old file stays) and, in a file, is refused as damage.
TEST_F(NameBounds, ACarFileOfALongerNameIsNeitherWrittenNorRead)
{
    const QString path = File("names.crs");
    // The driver's and the team's name of different letters, so that each can be made longer alone.
    const QString driver(kMaxNameLength, QChar(0x20AC));
    const QString team(kMaxNameLength, QChar(0x2122));
    g_DriverName[2] = driver;
    g_CarTeam[3] = team;
    ASSERT_TRUE(SaveCarFile(path));
    const QByteArray saved = ReadAll(path);
    g_DriverName[2] = g_CarTeam[3] = "before";
    ASSERT_TRUE(LoadCarFile(path));
    EXPECT_EQ(g_DriverName[2], driver);
    EXPECT_EQ(g_CarTeam[3], team);

    for (QString* name : {&g_DriverName[2], &g_CarTeam[3]}) {
        const QString kept = *name;
        *name = kept + kept.back();
        Script().AnswerMsgBox(platform::vbOK, "could not be saved");
        EXPECT_FALSE(SaveCarFile(path));
        EXPECT_EQ(ReadAll(path), saved);
        *name = kept;
    }

    // Each name one letter longer on its own: the other stays within the bound, so only the longer one can
    // refuse the file.
    for (const QString& name : {driver, team}) {
        SCOPED_TRACE(name == driver ? "the driver's name" : "the team's name");
        QByteArray longer = saved;
        longer.replace(('"' + name + '"').toUtf8(), ('"' + name + name.back() + '"').toUtf8());
        ASSERT_NE(longer, saved);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(longer);
        f.close();
        g_DriverName[2] = g_CarTeam[3] = "before";
        Script().AnswerMsgBox(platform::vbOK, "is missing or corrupt");
        EXPECT_FALSE(LoadCarFile(path));
        EXPECT_EQ(g_DriverName[2], "before");
        EXPECT_EQ(g_CarTeam[3], "before");
    }
}

// A name pasted with its line end in it is kept on one line: a car file and a race file hold a name as one text
// item, which a line end would cut, so a file saved with one would be refused when loaded back.
TEST_F(NameBounds, ANamePastedWithALineEndIsSavedAndLoadedBack)
{
    SetupTest::Run<frmCarSetup>("frmCarSetup", &ShowCarSetup, [&](frmCarSetup& f) {
        f.txtDriver->clear();
        f.txtDriver->insert("Ann\r\nLee");
        f.cmbTeams->lineEdit()->clear();
        f.cmbTeams->lineEdit()->insert("North\nField");
        f.cmdOK->click();
    });
    const QString path = File("lines.crs");
    ASSERT_TRUE(SaveCarFile(path));
    g_DriverName[1] = g_CarTeam[1] = "before";
    ASSERT_TRUE(LoadCarFile(path));
    EXPECT_EQ(g_DriverName[1], "Ann Lee");
    EXPECT_EQ(g_CarTeam[1], "North Field");
}

// The abbreviation box of Season Setup keeps whole letters up to the six the season file keeps, on one line and
// with no quote, whether typed, pasted or taken from a track file whose short name is longer.
TEST_F(NameBounds, ASeasonAbbreviationIsWhatTheSeasonFileHolds)
{
    QDir().mkpath(File("Season"));
    g_FilePath = File("Default.rst");
    LoadResultTableFile();
    // A track written by hand whose short name runs one unit past six with a letter outside the 16-bit range.
    QFile shipped(File("Tracks/Ashcombe Park.trk"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray bytes = shipped.readAll();
    ASSERT_TRUE(bytes.contains(",\"ASHCMB\"\r\n"));
    bytes.replace(",\"ASHCMB\"\r\n", (",\"ASHCM" + kSmile + "\"\r\n").toUtf8());
    const QString handMade = File("Tracks/Smile Park.trk");
    QFile out(handMade);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    struct Case {
        const char* what;
        void (*enter)(QLineEdit*, const QString&);
        QString entered;
        QString kept;
    };
    const Case cases[] = {
        {"typed, a letter that does not fit whole", &Type, "ABCDE" + kSmile, "ABCDE"},
        {"pasted, a letter that does not fit whole", &Paste, "ABCDE" + kSmile, "ABCDE"},
        {"pasted, a letter that fits whole", &Paste, "ABCD" + kSmile + "X", "ABCD" + kSmile},
        {"pasted with a line end", &Paste, "AB\r\nCD", "AB CD"},
        {"typed with a quote", &Type, "A\"B", "A'B"},
    };
    const QString path = File("Season/Abbreviations.sea");
    QString fromTheTrack;
    SetupTest::Run<frmSeasonSetup>("frmSeasonSetup", &ShowSeasonSetup, [&](frmSeasonSetup& f) {
        f.Dir1_Change();
        const auto pick = [&](const QString& track) {
            const auto items = f.File1->findItems(track, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1);
            f.File1->setCurrentItem(items.first());
            f.File1_Click();
        };
        pick("Smile Park.trk");
        fromTheTrack = f.txtTrkAbbrev->text();
        f.Command1->click();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            pick("Ashcombe Park.trk");
            f.txtTrkAbbrev->clear();
            c.enter(f.txtTrkAbbrev, c.entered);
            EXPECT_EQ(f.txtTrkAbbrev->text().toStdString(), c.kept.toStdString());
            testsupport::TourShot(QString("season setup abbreviation ") + c.what, &f);
            f.Command1->click();
        }
        Script().AnswerFileDialog(path);
        f.Command3->click();
        f.Command4->click();
    });
    QFile::remove(handMade);
    EXPECT_EQ(fromTheTrack.toStdString(), "ASHCM ") << "the half of a letter is no part of the name";
    SeasonFileImage season;
    ASSERT_TRUE(ReadSeasonImageFile(path, season));
    ASSERT_EQ(season.schedule.size(), std::size(cases) + 1);
    EXPECT_EQ(season.schedule[0].abbrev.toStdString(), "ASHCM ");
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(season.schedule[i + 1].abbrev.toStdString(), cases[i].kept.leftJustified(6, ' ').toStdString())
            << cases[i].what;
}
