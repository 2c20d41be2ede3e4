#pragma once

#include <QImage>
#include <QString>

// GIF pictures are what both programs look for, and Qt can read GIF but not write it.
namespace platform {

// Writes the image as a GIF (GIF89a). Pixels with alpha below 128 become the transparent colour.
// An image with more than 255 colours is reduced by median cut. The file is replaced only when the
// whole picture was written. Returns false (with a reason in *error when given) on failure.
bool WriteGif(const QImage& image, const QString& path, QString* error = nullptr);

// The same picture as GIF bytes (empty on failure).
QByteArray EncodeGif(const QImage& image, QString* error = nullptr);

}  // namespace platform
