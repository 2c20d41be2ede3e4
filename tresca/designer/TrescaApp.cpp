#include "tresca/designer/TrescaApp.h"

#include <QApplication>
#include <QMainWindow>

int RunTresca(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tresca");
    QMainWindow w;
    w.setWindowTitle("Tresca");
    w.showMaximized();
    return app.exec();
}
