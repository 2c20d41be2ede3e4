#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Whole-file saves: the new content goes to a temporary file beside the target and replaces it only when
// every byte is on disk, so a full disk or a lost device leaves the old file as it was.
namespace platform {

// Commits an open QSaveFile after making sure its buffered bytes were written: QSaveFile::commit alone
// reports success when writing its last buffer failed, and would put a cut file in place of the old one.
// On failure the temporary file is discarded and `error` tells why.
bool CommitSafely(QSaveFile& file, QString* error = nullptr);

// Writes `bytes` as the whole new content of `path` that way.
bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace platform
