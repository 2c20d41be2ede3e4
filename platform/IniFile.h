#pragma once

#include <QString>
#include <functional>

// Profile (".ini") files in the classic form: "[Section]" lines, "Key=Value" lines, anything else kept
// as it stands. Section and key names are matched without regard to case and may hold blanks; blanks
// around a name or a value are not part of it.
namespace platform {

// The largest profile file read, unless a caller names its own bound. The chat settings file holds a section of a
// few keys (the chat window's port and tutorial) and the lines a person added by hand, kept as they stand; none
// comes near 64 KiB: a larger file is no profile file.
inline constexpr qsizetype kMaxProfileFileBytes = qsizetype(64) << 10;

// The value of `key` in `section` of the file at `path`, or `defaultValue` when the file, the section
// or the key is missing (a key present with an empty value gives the empty text). A value wrapped in a
// matching pair of double or single quotes is returned without them. The file is read as UTF-8, or as
// Latin-1 when it is not valid UTF-8; CR LF and LF line ends are both accepted. A file larger than `largest`
// bytes, or one that is not a regular file (a FIFO, a device), is not read and gives the default.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& path, qsizetype largest = kMaxProfileFileBytes);

// Sets `key` in `section` to `value`, creating the file, the section or the key as needed; every other
// line (other sections, keys, comments, blank lines) is kept. The file is written as UTF-8 with CR LF
// line ends, to a temporary file that replaces the old one only when complete.
// Returns false, leaving the file as it was, when the file cannot be read or written, when a name
// or the value could not be stored on one line (a line break anywhere, "=" in the key, "]" in the
// section, an empty section or key), or when the file would grow past the `largest` bytes
// GetPrivateProfileString reads.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path, qsizetype largest = kMaxProfileFileBytes);

// Removes from each section named `section` the keys `removed` picks (given each key's name as the file spells
// it), or without `removed` each such section whole: its "[Section]" line and every line up to the next section.
// Every other line is kept, written as WritePrivateProfileString writes; a file where nothing is removed is not
// written. Returns false, leaving the file as it was, when the file cannot be read or written, or would grow past
// `largest` bytes.
bool DeletePrivateProfileKeys(const QString& section, const std::function<bool(const QString&)>& removed,
                              const QString& path, qsizetype largest = kMaxProfileFileBytes);

}  // namespace platform
