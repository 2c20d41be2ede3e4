// The one main of every test executable: Qt widgets on the offscreen platform, per-user settings kept
// away from the real ones, and a scripted dialog service so an unexpected message box fails the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "support/ScriptedDialogs.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName("VelmoraTests");
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new testsupport::DialogScriptListener);
    return RUN_ALL_TESTS();
}
