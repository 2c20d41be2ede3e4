#include "velmora/common/modFileError.h"

#include "platform/Dialogs.h"
#include "velmora/data/Globals.h"

QString FileErrorMessage(const QString& fileName)
{
    return "File  ' " + fileName + " '  is missing or corrupt.  ";
}

void ReportFileError(int16_t errorNumber, const QString& fileName)
{
    // Every failure is reported, not only a missing file: a file that exists but cannot be read is just as
    // unusable, and staying silent would pass a failure off as success.
    if (errorNumber == 0)
        return;
    platform::MsgBox(FileErrorMessage(fileName), platform::vbOKOnly + platform::vbCritical, kVelmoraTitle);
    g_LoadError = true;
}
