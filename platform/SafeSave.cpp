#include "platform/SafeSave.h"

#include <QFile>
#include <QSaveFile>
#include <sys/stat.h>

namespace platform {

bool SaveMayReplace(const QString& path, QString* error)
{
    struct stat info {};
    // What cannot be looked at (nothing there, a link that leads nowhere, a folder that may not be searched) is
    // left to the save itself, which makes the file or fails as it would have.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return true;
    if (error)
        *error = S_ISDIR(info.st_mode) ? QStringLiteral("is a folder") : QStringLiteral("not a file");
    return false;
}

bool CommitSafely(QSaveFile& file, QString* error)
{
    // Looked at again at the end: what was a file when the save began may have been replaced meanwhile.
    QString refused;
    const bool written = file.flush() && file.error() == QFileDevice::NoError;
    if (!written || !SaveMayReplace(file.fileName(), &refused)) {
        if (error)
            *error = written ? refused : file.errorString();
        file.cancelWriting();
        file.commit();  // discards the temporary file
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    if (!SaveMayReplace(path, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        file.commit();
        return false;
    }
    return CommitSafely(file, error);
}

}  // namespace platform
