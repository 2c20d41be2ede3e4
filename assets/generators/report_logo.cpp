// Writes the report logo "Reports/VLM2007.bmp" into the program folder; run by the build.
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#include "velmora/reports/ReportPage.h"

// Offscreen unless the caller chose a platform, so the build can draw the logo on a machine
// without a display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    // Exactly one folder argument; a leading "-" is refused, so an option is never taken for the
    // folder the logo is written into.
    if (args.size() != 2 || args[1].startsWith("-")) {
        std::fprintf(stderr, "usage: vt_report_logo <program folder>\n");
        return 2;
    }
    const QString path = args[1] + "/Reports/VLM2007.bmp";
    if (!WriteReportLogo(path)) {
        std::fprintf(stderr, "vt_report_logo: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
