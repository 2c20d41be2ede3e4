#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>

#include "platform/UserSettings.h"
#include "support/NotAFile.h"
#include "support/SecondCopy.h"

using namespace platform;

namespace {

// Each test has stores of its own, so tests running side by side never share one.
class UserSettings : public testing::Test {
protected:
    void SetUp() override
    {
        const QString test = testing::UnitTest::GetInstance()->current_test_info()->name();
        m_app = "Velmora Settings " + test;
        m_otherApp = "Tresca Settings " + test;
        TearDown();
    }
    // Whatever a test made of a store (a FIFO, a link) is removed without being opened.
    void TearDown() override
    {
        for (const QString& app : {m_app, m_otherApp})
            QFile::remove(Store(app));
    }
    // Where QSettings(IniFormat, UserScope, app) keeps the store's file, found without QSettings, which opens it.
    static QString Store(const QString& app)
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" + app + ".ini";
    }
    QString Store() const { return Store(m_app); }
    void Put(const QByteArray& bytes) const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Store()).path()));
        QFile f(Store());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray Bytes() const
    {
        QFile f(Store());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString m_app;
    QString m_otherApp;
};

}  // namespace

TEST_F(UserSettings, MainWindowPositionRoundTrip)
{
    EXPECT_EQ(GetSetting(m_app, "Settings", "MainLeft", "none"), "none");
    EXPECT_EQ(GetSetting(m_app, "Settings", "MainLeft"), "");
    const char* keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
    const char* values[] = {"1200", "-45", "14400", "10800"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(SaveSetting(m_app, "Settings", keys[i], values[i]));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetSetting(m_app, "Settings", keys[i], "none"), values[i]);
    EXPECT_EQ(GetSetting(m_otherApp, "Settings", "MainLeft", "none"), "none");
}

TEST_F(UserSettings, NamesMatchWhateverTheirCase)
{
    ASSERT_TRUE(SaveSetting(m_app, "Settings", "MainLeft", "1"));
    EXPECT_EQ(GetSetting(m_app, "SETTINGS", "mainleft"), "1");
    ASSERT_TRUE(SaveSetting(m_app, "settings", "MAINLEFT", "2"));
    EXPECT_EQ(GetSetting(m_app, "Settings", "MainLeft"), "2");

    QSettings raw(QSettings::IniFormat, QSettings::UserScope, m_app);
    EXPECT_EQ(raw.allKeys(), QStringList{"Settings/MainLeft"});
}

TEST_F(UserSettings, TextIsKeptVerbatim)
{
    const QString texts[] = {"a, b", "@Variant(x)", "x=y; z", QString::fromUtf8("Grüße"), " padded ", ""};
    for (const QString& text : texts) {
        ASSERT_TRUE(SaveSetting(m_app, "Section With Blanks", "Key With Blanks", text));
        EXPECT_EQ(GetSetting(m_app, "Section With Blanks", "Key With Blanks", "none"), text);
    }
}

TEST_F(UserSettings, DeleteKeyOrSection)
{
    SaveSetting(m_app, "Settings", "MainLeft", "1");
    SaveSetting(m_app, "Settings", "MainTop", "2");
    SaveSetting(m_app, "Other", "Kept", "3");

    DeleteSetting(m_app, "settings", "mainleft");
    DeleteSetting(m_app, "Settings", "NoSuchKey");
    DeleteSetting(m_app, "NoSuchSection");
    EXPECT_EQ(GetSetting(m_app, "Settings", "MainLeft", "gone"), "gone");
    EXPECT_EQ(GetSetting(m_app, "Settings", "MainTop"), "2");

    DeleteSetting(m_app, "SETTINGS");
    EXPECT_EQ(GetSetting(m_app, "Settings", "MainTop", "gone"), "gone");
    EXPECT_EQ(GetSetting(m_app, "Other", "Kept"), "3");
}

// The store a player has is the file QSettings kept, and stays in use: what QSettings saved there is read, and what
// is saved there reads as INI (QSettings reads it back). A nested section keeps QSettings' layout: its first level
// is the file's section and the deeper ones lead the key ("Options\Laps" in [Race]).
TEST_F(UserSettings, TheStoreIsTheFileQSettingsKept)
{
    {
        QSettings old(QSettings::IniFormat, QSettings::UserScope, m_app);
        EXPECT_EQ(old.fileName(), Store());
        old.setValue("Settings/MainLeft", "1200");
        old.setValue("Race/Options/Laps", "12");
    }
    EXPECT_EQ(GetSetting(m_app, "Settings", "MainLeft"), "1200");
    EXPECT_EQ(GetSetting(m_app, "Race\\Options", "Laps"), "12");

    EXPECT_TRUE(SaveSetting(m_app, "settings", "MainTop", "-45"));
    EXPECT_TRUE(SaveSetting(m_app, "Race/Options", "LAPS", "20"));
    EXPECT_TRUE(SaveSetting(m_app, "Race/Options/Weather", "Rain", "1"));
    QSettings raw(QSettings::IniFormat, QSettings::UserScope, m_app);
    EXPECT_EQ(raw.value("Settings/MainLeft").toString(), "1200");
    EXPECT_EQ(raw.value("Settings/MainTop").toString(), "-45");
    EXPECT_EQ(raw.value("Race/Options/Laps").toString(), "20");
    EXPECT_EQ(raw.value("Race/Options/Weather/Rain").toString(), "1");

    // A store whose folder is not there yet is saved, the folder made, where QSettings would keep it.
    const QString nested = m_otherApp + " Folder/Store";
    const QString folder = QFileInfo(Store(nested)).path();
    QDir(folder).removeRecursively();
    EXPECT_TRUE(SaveSetting(nested, "Settings", "MainLeft", "7"));
    EXPECT_EQ(QSettings(QSettings::IniFormat, QSettings::UserScope, nested).fileName(), Store(nested));
    EXPECT_EQ(GetSetting(nested, "Settings", "MainLeft"), "7");
    QDir(folder).removeRecursively();
}

// A section's levels are written with "\" or "/" alike; removing a section removes those nested in it, and removing
// a nested one keeps the keys of the section around it.
TEST_F(UserSettings, NestedSections)
{
    ASSERT_TRUE(SaveSetting(m_app, "Race", "Track", "Oval"));
    ASSERT_TRUE(SaveSetting(m_app, "Race\\Options", "Laps", "12"));
    ASSERT_TRUE(SaveSetting(m_app, "Race/Options/Deeper", "Turns", "3"));
    EXPECT_EQ(GetSetting(m_app, "race/options", "laps"), "12");
    EXPECT_EQ(GetSetting(m_app, "/Race//Options\\", "Laps"), "12");
    EXPECT_EQ(GetSetting(m_app, "Race", "Laps", "none"), "none");
    EXPECT_EQ(GetSetting(m_app, "Options", "Laps", "none"), "none");

    DeleteSetting(m_app, "RACE\\OPTIONS");
    EXPECT_EQ(GetSetting(m_app, "Race/Options", "Laps", "gone"), "gone");
    EXPECT_EQ(GetSetting(m_app, "Race/Options/Deeper", "Turns", "gone"), "gone");
    EXPECT_EQ(GetSetting(m_app, "Race", "Track"), "Oval");

    ASSERT_TRUE(SaveSetting(m_app, "Race/Options", "Laps", "12"));
    DeleteSetting(m_app, "race");
    EXPECT_EQ(GetSetting(m_app, "Race", "Track", "gone"), "gone");
    EXPECT_EQ(GetSetting(m_app, "Race/Options", "Laps", "gone"), "gone");
}

// A removal takes out only what it names, in every section of that name, and keeps the lines a person added; a store
// where nothing is removed is not written at all.
TEST_F(UserSettings, RemovalsKeepTheRestOfTheFile)
{
    Put("; placed by hand\n"
        "[Settings]\n"
        "MainLeft=1\n"
        "; kept\n"
        "MainTop=2\n"
        "\n"
        "[Race]\n"
        "Track=Oval\n"
        "Options\\Laps=12\n"
        "[settings]\n"
        "MainLeft=3\n");
    const QByteArray before = Bytes();
    DeleteSetting(m_app, "Settings", "NoSuchKey");
    DeleteSetting(m_app, "Race/NoSuchSection");
    DeleteSetting(m_app, "NoSuchSection");
    EXPECT_EQ(Bytes(), before);

    DeleteSetting(m_app, "Settings", "mainleft");
    DeleteSetting(m_app, "Race/Options");
    EXPECT_EQ(Bytes(),
              "; placed by hand\r\n"
              "[Settings]\r\n"
              "; kept\r\n"
              "MainTop=2\r\n"
              "\r\n"
              "[Race]\r\n"
              "Track=Oval\r\n"
              "[settings]\r\n");
    DeleteSetting(m_app, "SETTINGS");
    EXPECT_EQ(Bytes(), "; placed by hand\r\n[Race]\r\nTrack=Oval\r\n");
}

TEST_F(UserSettings, EmptyNamesAreRefused)
{
    const struct {
        QString app, section, key;
    } cases[] = {{"", "Settings", "MainLeft"}, {" ", "Settings", "MainLeft"}, {m_app, "", "MainLeft"},
                 {m_app, " ", "MainLeft"}, {m_app, "Settings", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(("'" + c.app + "' / '" + c.section + "' / '" + c.key + "'").toStdString());
        EXPECT_FALSE(SaveSetting(c.app, c.section, c.key, "1"));
        EXPECT_EQ(GetSetting(c.app, c.section, c.key, "none"), "none");
    }
    EXPECT_FALSE(QFileInfo::exists(Store()));
}

// Where the store's file is no regular file (a FIFO, a device, a link to one) it is refused at once and left as it
// is: reads give the default, saves fail, removals do nothing. Opening a FIFO waits for its other end, and Velmora
// saves the main window's place as it ends: it would never end.
TEST_F(UserSettings, NothingButARegularFileIsTheStore)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Store()).path()));
    const testsupport::NotFiles things("store.ini");
    for (const auto& made : things.All()) {
        const testsupport::NotAFile thing = things.Put(made, Store());
        SCOPED_TRACE(thing.what);
        QString read;
        bool saved = true;
        testsupport::FinishesPromptly(
            [&] {
                read = GetSetting(m_app, "Settings", "MainLeft", "none");
                saved = SaveSetting(m_app, "Settings", "MainLeft", "1200");
                DeleteSetting(m_app, "Settings", "MainLeft");
                DeleteSetting(m_app, "Settings");
            },
            {thing.path});
        EXPECT_EQ(read, "none");
        EXPECT_FALSE(saved);
        EXPECT_TRUE(testsupport::NotFiles::Unchanged(thing));
    }
    // Nor is a folder: it is no store to save into.
    ASSERT_TRUE(QFile::remove(Store()));
    ASSERT_TRUE(QDir().mkpath(Store()));
    EXPECT_FALSE(SaveSetting(m_app, "Settings", "MainLeft", "1200"));
    EXPECT_TRUE(QFileInfo(Store()).isDir());
    QDir(Store()).removeRecursively();
}

// The store holds a few short keys: one past its bound (damage, or no store of ours) reads as empty and is left as it
// is, neither read whole nor replaced by a save, as a store of many megabytes was; one at the bound is kept.
TEST_F(UserSettings, AStorePastItsBoundIsLeftAlone)
{
    constexpr qsizetype kLargest = qsizetype(16) << 10;
    const QByteArray head = "[Settings]\r\nMainLeft=1200\r\n";
    for (const qsizetype size : {kLargest, kLargest + 1}) {
        SCOPED_TRACE(size);
        const bool kept = size <= kLargest;
        const QByteArray store = head + ';' + QByteArray(size - head.size() - 3, '-') + "\r\n";
        Put(store);
        EXPECT_EQ(GetSetting(m_app, "Settings", "MainLeft", "none"), kept ? "1200" : "none");
        EXPECT_EQ(SaveSetting(m_app, "Settings", "MainLeft", "1300"), kept);
        DeleteSetting(m_app, "Settings", "MainTop");
        DeleteSetting(m_app, "Settings");
        if (kept)
            EXPECT_EQ(Bytes().size(), 0);
        else
            EXPECT_TRUE(Bytes() == store);
    }
}

// What one run of a test program leaves in its settings, as a file dialog leaves the widths of its columns, is
// never found by a later run: each run starts from settings of its own.
TEST(TestRun, FindsNothingAnEarlierRunLeftInItsSettings)
{
    QSettings left(QSettings::UserScope, "QtProject");
    left.setValue("FileDialog/leftBy", QCoreApplication::applicationPid());
    left.sync();
    ASSERT_EQ(left.status(), QSettings::NoError);

    testsupport::SecondCopy later;
    QProcessEnvironment env;
    env.insert("VT_LATER_RUN", "1");
    ASSERT_TRUE(later.Start("TestRunLater.*", env));
    const testing::AssertionResult passed = later.Passed(true);
    left.remove("FileDialog/leftBy");
    EXPECT_TRUE(passed);
}

// The later run of the test above; skipped when run on its own.
TEST(TestRunLater, StartsFromSettingsOfItsOwn)
{
    if (qEnvironmentVariable("VT_LATER_RUN").isEmpty())
        GTEST_SKIP() << "the later run of FindsNothingAnEarlierRunLeftInItsSettings";
    EXPECT_FALSE(QSettings(QSettings::UserScope, "QtProject").contains("FileDialog/leftBy"));
}
