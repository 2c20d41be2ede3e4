#include "platform/SafeSave.h"

#include <QFile>
#include <QSaveFile>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileError.h"
#include "platform/SeqFile.h"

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

namespace {

// Saves what `write` puts into the open temporary file; `write` returns false, with `why` set, when it failed.
template <typename Write>
bool SaveThrough(const QString& path, QString* error, Write write)
{
    if (!SaveMayReplace(path, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QString why;
    if (!write(file, why)) {
        if (error)
            *error = why.isEmpty() ? file.errorString() : why;
        file.cancelWriting();
        file.commit();
        return false;
    }
    return CommitSafely(file, error);
}

}  // namespace

bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    return SaveThrough(path, error, [&](QSaveFile& file, QString&) { return file.write(bytes) == bytes.size(); });
}

bool CopyFileSafely(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    try {
        const int fd = OpenRegularFile(source, std::numeric_limits<qsizetype>::max());
        if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            if (error)
                *error = in.errorString();
            return false;
        }
    } catch (const FileError& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
    return SaveThrough(target, error, [&](QSaveFile& file, QString& why) {
        QByteArray piece(qsizetype(1) << 20, Qt::Uninitialized);
        for (;;) {
            const qint64 got = in.read(piece.data(), piece.size());
            if (got < 0) {
                why = in.errorString();
                return false;
            }
            if (got == 0)
                return true;
            if (file.write(piece.constData(), got) != got)
                return false;
        }
    });
}

}  // namespace platform
