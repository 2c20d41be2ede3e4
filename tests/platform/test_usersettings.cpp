#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include "platform/UserSettings.h"

using namespace platform;

namespace {

const QString kApp = "Velmora Settings Test";
const QString kOtherApp = "Tresca Settings Test";

class UserSettings : public testing::Test {
protected:
    void SetUp() override
    {
        for (const QString& app : {kApp, kOtherApp})
            QFile::remove(QSettings(QSettings::IniFormat, QSettings::UserScope, app).fileName());
    }
};

}  // namespace

TEST_F(UserSettings, MainWindowPositionRoundTrip)
{
    EXPECT_EQ(GetSetting(kApp, "Settings", "MainLeft", "none"), "none");
    EXPECT_EQ(GetSetting(kApp, "Settings", "MainLeft"), "");
    const char* keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
    const char* values[] = {"1200", "-45", "14400", "10800"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(SaveSetting(kApp, "Settings", keys[i], values[i]));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetSetting(kApp, "Settings", keys[i], "none"), values[i]);
    EXPECT_EQ(GetSetting(kOtherApp, "Settings", "MainLeft", "none"), "none");
}

TEST_F(UserSettings, NamesMatchWhateverTheirCase)
{
    ASSERT_TRUE(SaveSetting(kApp, "Settings", "MainLeft", "1"));
    EXPECT_EQ(GetSetting(kApp, "SETTINGS", "mainleft"), "1");
    ASSERT_TRUE(SaveSetting(kApp, "settings", "MAINLEFT", "2"));
    EXPECT_EQ(GetSetting(kApp, "Settings", "MainLeft"), "2");

    QSettings raw(QSettings::IniFormat, QSettings::UserScope, kApp);
    EXPECT_EQ(raw.allKeys(), QStringList{"Settings/MainLeft"});
}

TEST_F(UserSettings, TextIsKeptVerbatim)
{
    const QString texts[] = {"a, b", "@Variant(x)", "x=y; z", QString::fromUtf8("Grüße"), " padded ", ""};
    for (const QString& text : texts) {
        ASSERT_TRUE(SaveSetting(kApp, "Section With Blanks", "Key With Blanks", text));
        EXPECT_EQ(GetSetting(kApp, "Section With Blanks", "Key With Blanks", "none"), text);
    }
}

TEST_F(UserSettings, DeleteKeyOrSection)
{
    SaveSetting(kApp, "Settings", "MainLeft", "1");
    SaveSetting(kApp, "Settings", "MainTop", "2");
    SaveSetting(kApp, "Other", "Kept", "3");

    DeleteSetting(kApp, "settings", "mainleft");
    DeleteSetting(kApp, "Settings", "NoSuchKey");
    DeleteSetting(kApp, "NoSuchSection");
    EXPECT_EQ(GetSetting(kApp, "Settings", "MainLeft", "gone"), "gone");
    EXPECT_EQ(GetSetting(kApp, "Settings", "MainTop"), "2");

    DeleteSetting(kApp, "SETTINGS");
    EXPECT_EQ(GetSetting(kApp, "Settings", "MainTop", "gone"), "gone");
    EXPECT_EQ(GetSetting(kApp, "Other", "Kept"), "3");
}
