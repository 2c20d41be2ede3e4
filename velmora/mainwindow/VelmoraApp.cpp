#include "velmora/mainwindow/VelmoraApp.h"

#include <QApplication>
#include <QMainWindow>

int RunVelmora(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    QMainWindow w;
    w.setWindowTitle("Velmora 2007");
    w.showMaximized();
    return app.exec();
}
