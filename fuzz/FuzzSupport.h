#pragma once

// What every file-reader fuzz target needs: a Qt application object, dialogs that answer at once (a
// reader reports a bad file with a message box), and a scratch folder for readers that take a path.
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "platform/Dialogs.h"
#include "platform/FileError.h"

namespace fuzzsupport {

class QuietDialogs : public platform::DialogService {
public:
    int MsgBox(const QString&, int, const QString&) override { return platform::vbOK; }
    int RunModal(QDialog&) override { return 0; }
    std::optional<QString> FileDialog(const platform::FileDialogRequest&) override { return std::nullopt; }
    bool OpenUrl(const QUrl&) override { return false; }
    void SetWaitCursor(bool) override {}
};

// Sets everything up on the first call; returns the scratch folder, ending with "/".
inline const QString& Init()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QString folder = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
        static QuietDialogs dialogs;
        platform::SetDialogService(&dialogs);
        static QTemporaryDir dir;
        return dir.path() + "/";
    }();
    return folder;
}

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Writes the bytes as a scratch file and returns its path.
inline QString WriteScratch(const QString& name, const QByteArray& bytes)
{
    const QString path = Init() + name;
    FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (f) {
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), f);
        std::fclose(f);
    }
    return path;
}

// A shipped text file of the program folder, as bytes ("Default.crs", "Default.rst").
inline QByteArray ProgramFile(const QString& relative)
{
    QFile f(QString(VT_ASSETS_DIR) + "/" + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace fuzzsupport
