#include "platform/Picture.h"

#include <QBuffer>
#include <QImageReader>

#include "platform/FileError.h"
#include "platform/SeqFile.h"

namespace platform {

QImage ReadPicture(const QString& path, int* error)
{
    QImage picture;
    int number = 0;
    try {
        if (!picture.loadFromData(ReadWholeFile(path, kMaxPictureFileBytes)))
            number = kErrPathFileAccess;
    } catch (const FileError& e) {
        number = e.Number();
    }
    if (error)
        *error = number;
    return picture;
}

QPixmap ReadPixmap(const QString& path, int* error) { return QPixmap::fromImage(ReadPicture(path, error)); }

bool IsPicture(const QString& path)
{
    try {
        QByteArray bytes = ReadWholeFile(path, kMaxPictureFileBytes);
        QBuffer buffer(&bytes);
        return buffer.open(QIODevice::ReadOnly) && QImageReader(&buffer).canRead();
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace platform
