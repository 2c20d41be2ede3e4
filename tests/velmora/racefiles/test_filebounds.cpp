// Velmora's readers held to their bounds from both sides, over the files whose bounds no other test tries: the
// largest file the game writes is read, one byte past the bound is refused.
#include <gtest/gtest.h>

#include "RaceFilesFixture.h"
#include "platform/FileError.h"
#include "support/FileBounds.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/modSettings.h"
#include "velmora/tables/ResultTableFile.h"

using racefilestest::RaceFilesTest;

TEST_F(RaceFilesTest, FilesAreHeldToTheirBoundsFromBothSides)
{
    // The result table as shipped: its rows' rolls are all a table holds, and the file is as large as the game
    // writes one.
    g_FilePath = File("Default.rst");
    LoadResultTableFile();
    ASSERT_FALSE(g_LoadError);
    g_FilePath = File("largest.rst");
    SaveResultTableFile();
    ASSERT_FALSE(g_LoadError);
    const auto readsTable = [](const QString& path) {
        // A table that is refused is replaced by the shipped one, and g_FilePath then names that.
        g_FilePath = path;
        LoadResultTableFile();
        return !g_LoadError && g_FilePath == path;
    };

    // The settings with the three file paths as long as a path of this system.
    SettingsValues settings = BuiltInSettings();
    const QString path = "/" + QString(platform::kMaxPathBytes - 1, 'p');
    settings.defaultCarFile = settings.defaultResultTable = settings.defaultTeamFile = path;
    ASSERT_TRUE(WriteSettingsFile(File("largest.ini"), settings, "-- Qualifying Method--"));
    const auto readsSettings = [](const QString& file) {
        try {
            SettingsValues read;
            bool lapsRead = false;
            ReadSettingsFile(file, read, &lapsRead);
            return lapsRead;
        } catch (const platform::FileError&) {
            return false;
        }
    };

    testsupport::ExpectHeldToTheirBounds({
        {"the result table", kMaxResultTableFileBytes, File("largest.rst"), readsTable},
        {"the settings", kMaxSettingsFileBytes, File("largest.ini"), readsSettings},
    });
}
