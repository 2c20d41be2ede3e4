#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// Pictures read from files (track, piece, car and background pictures) are read as every other file is: only a
// regular file, whatever link leads to it, and no larger than any picture of the two programs, so that a FIFO,
// a device or a huge file where a picture should be is refused at once instead of holding or filling the program.
namespace platform {

// The largest picture file read: the largest the programs write is the track builder's picture of its largest
// area as a 24-bit bitmap, 5000 by 3500 pixels in 52,500,054 bytes; the rest is room.
inline constexpr qsizetype kMaxPictureFileBytes = qsizetype(64) << 20;

// The picture in the file, its kind found from its bytes; a null image when the file cannot be read, is not a
// regular file, is larger than kMaxPictureFileBytes or holds no picture. `error`, when given, is then set to the
// file error number: 53 missing, 76 its folder missing, 75 not a regular file or unreadable, 6 too large, and
// 75 for bytes that are no picture.
QImage ReadPicture(const QString& path, int* error = nullptr);
QPixmap ReadPixmap(const QString& path, int* error = nullptr);
// True when the file is read as ReadPicture reads it and its bytes begin as a picture of a kind Qt reads, without
// decoding the picture.
bool IsPicture(const QString& path);

// Saves the picture as a bitmap the way every whole file is saved (SaveWholeFile): the old file kept when the save
// fails, and nothing but a regular file replaced.
bool SaveBitmap(const QImage& picture, const QString& path, QString* error = nullptr);

}  // namespace platform
