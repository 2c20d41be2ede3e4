// Exports the default tracks the programs ship: every design file in the designs folder is loaded
// into Tresca's designer model and saved as a track into "Tracks/" of the program folder (the track
// file, its design file and its picture as ".bmp" and ".gif"). Run by the build after the pieces exist.
#include <QDir>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "tresca/designer/TrackDesign.h"
#include "tresca/designer/TrescaGlobals.h"
#include "tresca/trackfiles/modTrackDesignFile.h"
#include "tresca/trackfiles/modTrackFile.h"

namespace {

// Nobody answers questions during a build: any message the designer would show is printed and makes
// the export fail.
class ConsoleDialogs : public platform::DialogService {
public:
    int MsgBox(const QString& prompt, int, const QString&) override
    {
        std::fprintf(stderr, "vt_tracks: %s\n", qPrintable(prompt.trimmed()));
        failed = true;
        return platform::vbOK;
    }
    int RunModal(QDialog&) override { return 0; }
    std::optional<QString> FileDialog(const platform::FileDialogRequest&) override { return std::nullopt; }
    bool OpenUrl(const QUrl&) override { return false; }
    void SetWaitCursor(bool) override {}
    bool failed = false;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    const char* const usage = "usage: vt_tracks <program folder> <designs folder>\n";
    if (args.contains("--help") || args.contains("-h")) {
        std::fprintf(stdout, "%s", usage);
        return 0;
    }
    // Two folders and nothing else: an option is never taken for a folder to write into.
    if (args.size() != 3 || args[1].startsWith('-') || args[2].startsWith('-')) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    ConsoleDialogs dialogs;
    platform::SetDialogService(&dialogs);
    tresca::ResetTrescaGlobals();
    tresca::g_AppFolder = platform::WithSlash(QDir(args[1]).absolutePath());
    const QString tracks = tresca::g_AppFolder + "Tracks/";
    if (!QDir().mkpath(tracks)) {
        std::fprintf(stderr, "vt_tracks: cannot create %s\n", qPrintable(tracks));
        return 1;
    }
    const QDir designs(args[2]);
    const QStringList files = designs.entryList({"*.tdf"}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "vt_tracks: no design files in %s\n", qPrintable(designs.absolutePath()));
        return 1;
    }
    for (const QString& file : files) {
        tresca::TrackDesign design;
        const bool ok = tresca::LoadDesignFile(design, designs.filePath(file)) &&
                        tresca::SaveTrack(design, tracks + platform::ChangeExtension(file, ".trk"));
        if (!ok || dialogs.failed) {
            std::fprintf(stderr, "vt_tracks: %s was not exported\n", qPrintable(file));
            return 1;
        }
    }
    platform::SetDialogService(nullptr);
    return 0;
}
