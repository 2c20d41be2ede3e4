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
    const char* const usage = "usage: vt_generate <program folder> [--contact-sheet <file.png>]\n";
    // One folder and the one option: anything else (--help, a mistyped option) is not taken as the folder
    // that megabytes of pictures go to.
    QString folder;
    QString sheet;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::fprintf(stdout, "%s", usage);
            return 0;
        }
        if (args[i] == "--contact-sheet" && i + 1 < args.size()) {
            sheet = args[++i];
        } else if (args[i].startsWith('-') || !folder.isEmpty()) {
            std::fprintf(stderr, "vt_generate: unknown argument '%s'\n%s", qPrintable(args[i]), usage);
            return 2;
        } else {
            folder = args[i];
        }
    }
    if (folder.isEmpty()) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    QString error;
    if (!tresca::pieces::WriteProgramPictures(folder, &error)) {
        std::fprintf(stderr, "vt_generate: %s\n", qPrintable(error));
        return 1;
    }
    if (!sheet.isEmpty() && !tresca::pieces::ContactSheet().save(sheet)) {
        std::fprintf(stderr, "vt_generate: cannot write %s\n", qPrintable(sheet));
        return 1;
    }
    return 0;
}
