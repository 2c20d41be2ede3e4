// A driver's or a team's name is held to one length wherever it comes from: the name boxes take no more, and a car
// file holding a longer one is neither read nor written.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "SetupTestSupport.h"
#include "platform/Forms.h"
#include "velmora/setup/frmCarSetup.h"
#include "velmora/setup/frmSeasonSetup.h"
#include "velmora/tables/ResultTableFile.h"

using testsupport::Script;

namespace {

using NameBounds = SetupTest;

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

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
