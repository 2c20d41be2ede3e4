// Fills the program folder with the pictures and piece plotting files the two programs ship, all drawn
// by code. Run by the build; "--contact-sheet file.png" also writes one picture showing a sample.
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#include "tresca/pieces/ProgramPictures.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: vt_generate <program folder> [--contact-sheet <file.png>]\n");
        return 2;
    }
    QString error;
    if (!tresca::pieces::WriteProgramPictures(args[1], &error)) {
        std::fprintf(stderr, "vt_generate: %s\n", qPrintable(error));
        return 1;
    }
    const int sheetAt = static_cast<int>(args.indexOf("--contact-sheet"));
    if (sheetAt > 0 && sheetAt + 1 < args.size()) {
        if (!tresca::pieces::ContactSheet().save(args[sheetAt + 1])) {
            std::fprintf(stderr, "vt_generate: cannot write %s\n", qPrintable(args[sheetAt + 1]));
            return 1;
        }
    }
    return 0;
}
