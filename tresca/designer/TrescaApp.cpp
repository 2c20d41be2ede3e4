#include "tresca/designer/TrescaApp.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

#include "platform/Forms.h"
#include "platform/FramePlacement.h"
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
    ShowDesigner(platform::Form<tresca::frmMain>());
    return app.exec();
}

void ShowDesigner(tresca::frmMain& designer)
{
    // Without a window manager a maximised window keeps its own size: start at the work area's size too, the
    // frame inside it, which is also where Restore Down brings the window back to.
    platform::PlaceFrameIn(designer, QApplication::primaryScreen()->availableGeometry());
    designer.showMaximized();
}
