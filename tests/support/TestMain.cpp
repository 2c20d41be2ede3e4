// The one main of every test executable: Qt widgets on the offscreen platform (a real screen on the tour), per-user settings kept
// away from the real ones, and a scripted dialog service so an unexpected message box fails the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "platform/HtmlView.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"

int main(int argc, char** argv)
{
    // The tour runs the tests on a real (virtual) screen to photograph them.
    if (!testsupport::TourActive())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    platform::PrepareHtmlViews();
    QApplication app(argc, argv);
    QApplication::setApplicationName("VelmoraTests");
    testsupport::StartTourCamera();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new testsupport::DialogScriptListener);
    return RUN_ALL_TESTS();
}
