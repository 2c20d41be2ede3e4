/*
 * Shows the missing-or-corrupt message for any non-zero error number; zero shows nothing.
 */
#include "tresca/trackfiles/modFileError.h"

#include "platform/Dialogs.h"

void ReportFileError(int16_t errorNumber, const QString& fileName)
{
    if (errorNumber == 0)
        return;
    platform::MsgBox("File  ' " + fileName + " '  is missing or corrupt.  ", platform::vbOKOnly + platform::vbCritical,
                     kTrescaTitle);
}
