// The one main of every test executable: Qt widgets on the offscreen platform (a real screen on the tour), per-user settings kept
// away from the real ones and from every other run's, and a scripted dialog service so an unexpected message box fails the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "platform/HtmlView.h"
#include "support/ScriptedDialogs.h"
#include "support/TourCamera.h"

int main(int argc, char** argv)
{
    // The tour runs the tests on a real (virtual) screen to photograph them.
    if (!testsupport::TourActive())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's test settings live under the home folder, where every run would find what earlier ones left (a file
    // dialog's column widths, say): each run gets a home of its own, gone when it ends, and so do the programs it
    // starts. Static, so it outlives whatever writes its settings as the program ends.
    static QTemporaryDir home(QDir::tempPath() + "/vt-test-home-XXXXXX");
    if (!home.isValid()) {
        fprintf(stderr, "no home folder for the test run: %s\n", qPrintable(home.errorString()));
        return EXIT_FAILURE;
    }
    // A real display's key stays where the display's owner put it.
    const QString xauthority = QDir::homePath() + "/.Xauthority";
    if (qEnvironmentVariableIsEmpty("XAUTHORITY") && QFile::exists(xauthority))
        qputenv("XAUTHORITY", QFile::encodeName(xauthority));
    qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
    platform::PrepareHtmlViews();
    QApplication app(argc, argv);
    QApplication::setApplicationName("VelmoraTests");
    testsupport::StartTourCamera();
    if (testsupport::TourActive() && testsupport::ApplyShippedLook)
        testsupport::ApplyShippedLook();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new testsupport::DialogScriptListener);
    return RUN_ALL_TESTS();
}
