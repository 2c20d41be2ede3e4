#include "tresca/designer/TrescaApp.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

#include "platform/Forms.h"
#include "platform/Look.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/designer/frmMain.h"

int RunTresca(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tresca");
    platform::ApplyLook();
    tresca::ResetTrescaGlobals();
    for (const char* folder : {"Tracks", "Track Pieces", "Blue Track Pieces"})
        QDir().mkpath(tresca::g_AppFolder + folder);
    tresca::frmMain& designer = platform::Form<tresca::frmMain>();
    // Without a window manager a maximised window keeps its own size: start at the screen's size too.
    designer.setGeometry(QApplication::primaryScreen()->availableGeometry());
    designer.showMaximized();
    return app.exec();
}
