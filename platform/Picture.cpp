#include "platform/Picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <limits>
#include <unistd.h>

#include "platform/FileError.h"
#include "platform/SafeSave.h"
#include "platform/SeqFile.h"

namespace platform {

namespace {

// Opens the file as every file is opened for reading and hands it to `use` as a device Qt's image reader reads
// from: the reader takes what it needs of the file itself, so the picture costs what Qt's own loader costs, with no
// copy of the file beside it. The reader finds the picture's kind from its first bytes, whatever the file's name says.
// Returns the file error number, 0 when the file was opened.
template <typename Use>
int WithPictureFile(const QString& path, qsizetype largest, Use use)
{
    int fd = -1;
    try {
        fd = OpenRegularFile(path, largest);
    } catch (const FileError& e) {
        return e.Number();
    }
    QFile file(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return kErrPathFileAccess;
    }
    use(file);
    return 0;
}

QImage DecodePicture(const QString& path, qsizetype largest, int* error)
{
    QImage picture;
    int number = WithPictureFile(path, largest, [&](QFile& file) { picture = QImageReader(&file).read(); });
    if (number == 0 && picture.isNull())
        number = kErrPathFileAccess;
    if (error)
        *error = number;
    return picture;
}

}  // namespace

QImage ReadPicture(const QString& path, int* error) { return DecodePicture(path, kMaxPictureFileBytes, error); }

QImage ReadPlayersPicture(const QString& path, int* error)
{
    // However large the file, the reader decodes no picture past its allocation limit, and reads no more of the
    // file than the picture it decodes.
    return DecodePicture(path, std::numeric_limits<qsizetype>::max(), error);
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
    bool picture = false;
    WithPictureFile(path, kMaxPictureFileBytes, [&](QFile& file) { picture = QImageReader(&file).canRead(); });
    return picture;
}

}  // namespace platform
