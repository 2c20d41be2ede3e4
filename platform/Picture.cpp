#include "platform/Picture.h"

#include <QBuffer>
#include <QImageReader>

#include "platform/FileError.h"
#include "platform/SafeSave.h"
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

bool SaveBitmap(const QImage& picture, const QString& path, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "BMP")) {
        if (error)
            *error = QStringLiteral("the picture cannot be made a bitmap");
        return false;
    }
    return SaveWholeFile(path, bytes, error);
}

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
