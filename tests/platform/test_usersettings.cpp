#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>

#include "platform/UserSettings.h"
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
        for (const QString& app : {m_app, m_otherApp})
            QFile::remove(QSettings(QSettings::IniFormat, QSettings::UserScope, app).fileName());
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
