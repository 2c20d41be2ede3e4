#pragma once

#include <QString>
#include <stdexcept>

// A failed file operation, carrying the classic run-time error number so callers can tell
// a missing file from a damaged one.
namespace platform {

enum FileErrorNumber : int {
    kErrOverflow = 6,
    kErrTypeMismatch = 13,
    kErrBadFileName = 52,
    kErrFileNotFound = 53,
    kErrInputPastEnd = 62,
    kErrPathFileAccess = 75,
    kErrPathNotFound = 76,
};

class FileError : public std::runtime_error {
public:
    FileError(int number, const QString& path, const QString& detail = QString());
    int Number() const { return m_number; }
    const QString& Path() const { return m_path; }

private:
    int m_number;
    QString m_path;
};

}  // namespace platform
