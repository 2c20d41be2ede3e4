#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// Pictures read from files (track, piece, car and background pictures) are read as every other file is opened: only a
// regular file, whatever link leads to it, so that a FIFO or a device where a picture should be is refused at once
// instead of holding the program. The picture is decoded from that open file, as Qt's own loader decodes it.
namespace platform {

// The largest picture file of the programs' own: the largest they write is the track builder's picture of its largest
// area as a 24-bit bitmap, 5000 by 3500 pixels in 52,500,054 bytes (the builder saves no track larger than that
// area); the rest is room.
inline constexpr qsizetype kMaxPictureFileBytes = qsizetype(64) << 20;

// One of the programs' pictures (a track, piece or car picture); a null image when the file cannot be read, is not
// a regular file, is larger than kMaxPictureFileBytes or holds no picture Qt decodes. `error`, when given, is then
// set to the file error number: 53 missing, 76 its folder missing, 75 not a regular file or unreadable, 6 too
// large, and 75 for bytes that are no picture.
QImage ReadPicture(const QString& path, int* error = nullptr);
QPixmap ReadPixmap(const QString& path, int* error = nullptr);
// A drawing or photograph of the player's own choice: as ReadPicture, but held only to what Qt will decode (the
// image reader's allocation limit), not to the size of any file the programs write.
QImage ReadPlayersPicture(const QString& path, int* error = nullptr);
// True when the file is opened as ReadPicture opens it and begins as a picture of a kind Qt reads: only the
// picture's header is read, nothing is decoded.
bool IsPicture(const QString& path);

// Saves the picture as a bitmap the way every whole file is saved (SaveWholeFile): the old file kept when the save
// fails, and nothing but a regular file replaced.
bool SaveBitmap(const QImage& picture, const QString& path, QString* error = nullptr);

}  // namespace platform
