// The reference of the start-up benchmark: a bare Qt main window, shown as the programs show theirs.
#include <QApplication>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare window");
    // As Velmora and Tresca do: without a window manager a maximised window keeps its own size, and the
    // programs' windows would paint the whole screen against a bare window of 200 x 100 pixels. With
    // "--own-size" it keeps that size all the same.
    if (!QApplication::arguments().contains("--own-size"))
        window.setGeometry(QApplication::primaryScreen()->availableGeometry());
    window.showMaximized();
    return app.exec();
}
