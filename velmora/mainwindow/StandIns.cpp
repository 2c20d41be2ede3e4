/*
 * Shows an OK-only information box, under the program's title, saying that the named feature is
 * not available yet.
 */
#include "velmora/mainwindow/StandIns.h"

#include "platform/Dialogs.h"
#include "velmora/common/modFileError.h"

void NotAvailableYet(const QString& what)
{
    platform::MsgBox(what + " is not available yet in this version of Velmora.",
                     platform::vbOKOnly + platform::vbInformation, kVelmoraTitle);
}

// ---- race view: owned by velmora/raceview ----


