#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <memory>

#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "velmora/data/Globals.h"
#include "velmora/setup/SetupDialogs.h"
#include "velmora/common/modCarFiles.h"

// A program folder with the shipped cars and pictures, shared by a test suite, and the shared state reset
// to a fresh start with the default car file loaded (20 cars, 6 design points).
struct SetupTest : testing::Test {
    static void SetUpTestSuite() { s_folder = std::make_unique<testsupport::TempProgramFolder>(true); }
    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override { FreshStart(); }

    static void FreshStart()
    {
        vdata::ResetGlobals();
        g_AppFolder = s_folder->Path();
        g_CarsFolder = s_folder->File("Cars/");
        g_CarFileFolder = g_CarsFolder;
        g_TracksFolder = s_folder->File("Tracks/");
        g_DefaultTeamFile = s_folder->File("Teams.tms");
        g_RaceLaps = 25;
        g_RaceMode = "Single";
        ASSERT_TRUE(LoadCarFile(s_folder->File("Default.crs")));
        g_CarCount = g_CarFileCount;
    }

    static QString File(const QString& relative) { return s_folder->File(relative); }

    // Opens a dialog through its real entry point and hands it to `body` in place of the player.
    template <class Dialog>
    static void Run(const QString& name, void (*show)(), const std::function<void(Dialog&)>& body)
    {
        testsupport::Script().ScriptModal(name, [&](QDialog& d) {
            d.show();
            body(static_cast<Dialog&>(d));
        });
        show();
    }

    static inline std::unique_ptr<testsupport::TempProgramFolder> s_folder;
};
