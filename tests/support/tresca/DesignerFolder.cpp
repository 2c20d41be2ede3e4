/*
 * Points Tresca's globals at a fresh program folder, resets them, adds a Tracks folder and links
 * the build's pieces.
 */
#include "support/tresca/DesignerFolder.h"

#include <QDir>
#include <QFile>

#include "tresca/designer/TrescaGlobals.h"

namespace testsupport {

bool UseDesignerFolder(const QString& path)
{
    tresca::ResetTrescaGlobals();
    // The trailing slash lets the next lines append folder names directly.
    tresca::g_AppFolder = path + "/";
    QDir().mkpath(tresca::g_AppFolder + "Tracks");
    return QFile::link(QString(VT_PROGRAM_DIR) + "/Track Pieces", tresca::g_AppFolder + "Track Pieces");
}

}  // namespace testsupport
