/*
 * Warns the player that a named file could not be saved, and leaves g_LoadError untouched.
 */
#include "velmora/common/modSaveError.h"

#include "platform/Dialogs.h"
#include "velmora/common/modFileError.h"

void ReportSaveError(const QString& fileName)
{
    platform::MsgBox("File  ' " + fileName + " '  could not be saved.  ", platform::vbOKOnly + platform::vbExclamation,
                     kVelmoraTitle);
}
