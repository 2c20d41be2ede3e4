// The reference of the start-up benchmark: a bare Qt main window, shown as the programs show theirs.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare window");
    window.showMaximized();
    return app.exec();
}
