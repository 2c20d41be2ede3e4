/*
 * Starts the program: prepares HTML views before the application object exists, then sets the
 * name, icon and theme, and runs the event loop.
 */
#include "velmora/mainwindow/VelmoraApp.h"

#include <QApplication>

#include "platform/HtmlView.h"

#include "velmora/common/Theme.h"
#include "velmora/mainwindow/StartScreenArt.h"
#include "velmora/mainwindow/frmMain.h"

int RunVelmora(int argc, char** argv)
{
    platform::PrepareHtmlViews();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    QApplication::setWindowIcon(VelmoraIcon());
    theme::Apply();
    // When the main window refuses to start, the program ends here with 0 and no event loop ever
    // runs.
    if (!StartMainWindow())
        return 0;
    return app.exec();
}
