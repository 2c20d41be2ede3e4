#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Whole-file saves: the new content goes to a temporary file beside the target and replaces it only when
// every byte is on disk, so a full disk or a lost device leaves the old file as it was. Both refuse what
// SaveMayReplace refuses.
namespace platform {

// Commits an open QSaveFile after making sure its buffered bytes were written: QSaveFile::commit alone
// reports success when writing its last buffer failed, and would put a cut file in place of the old one.
// On failure the temporary file is discarded and `error` tells why.
bool CommitSafely(QSaveFile& file, QString* error = nullptr);

// Whether a save may put a file at `path`: where nothing is (a link that leads nowhere too), or where a regular
// file is, whatever link leads to it. A FIFO, a device or a folder is left as it is, as no reader reads one, and
// `error` tells what it is. Found without opening it: opening a FIFO waits for its other end.
bool SaveMayReplace(const QString& path, QString* error = nullptr);

// Writes `bytes` as the whole new content of `path` that way.
bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Copies the file at `source`, opened as every file is read (a regular file only, never waited on), to `target`
// that way, a piece at a time, so that a copy of any size costs no more memory than a piece.
bool CopyFileSafely(const QString& source, const QString& target, QString* error = nullptr);

}  // namespace platform
