/*
 * Builds the message from number, path and optional detail; for example, 53, "a.trk" and no detail
 * give "error 53 on 'a.trk'".
 */
#include "platform/FileError.h"

namespace platform {

FileError::FileError(int number, const QString& path, const QString& detail)
    : std::runtime_error(QString("error %1 on '%2'%3")
                             .arg(number)
                             .arg(path, detail.isEmpty() ? QString() : ": " + detail)
                             .toStdString()),
      m_number(number),
      m_path(path)
{
}

}  // namespace platform
