#pragma once

#include <QString>

// Profile (".ini") files in the classic form: "[Section]" lines, "Key=Value" lines, anything else kept
// as it stands. Section and key names are matched without regard to case and may hold blanks; blanks
// around a name or a value are not part of it.
namespace platform {

// The value of `key` in `section` of the file at `path`, or `defaultValue` when the file, the section
// or the key is missing (a key present with an empty value gives the empty text). A value wrapped in a
// matching pair of double or single quotes is returned without them. The file is read as UTF-8, or as
// Latin-1 when it is not valid UTF-8; CR LF and LF line ends are both accepted.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& path);

// Sets `key` in `section` to `value`, creating the file, the section or the key as needed; every other
// line (other sections, keys, comments, blank lines) is kept. The file is written as UTF-8 with CR LF
// line ends, to a temporary file that replaces the old one only when complete.
// Returns false, leaving the file as it was, when the file cannot be read or written, when a name
// or the value could not be stored on one line (a line break anywhere, "=" in the key, "]" in the
// section, an empty section or key), or when the file would grow past the largest one
// GetPrivateProfileString reads (64 KiB).
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path);

}  // namespace platform
