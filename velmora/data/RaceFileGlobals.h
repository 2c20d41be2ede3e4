#pragma once

#include <QStringList>

#include "velmora/data/GlobalsCore.h"

// State shared by the race files, the race window and the season and online commands.

// The race's highlight lines, first to last: the race window's highlight list shows them, and the race files
// store and restore them. The window appends each line it is given and empties the list when it closes.
VT_GLOBAL(QStringList, g_Highlights);

// The newest undo file and the one a movement phase older.
VT_GLOBAL(QString, g_UndoFileA);
VT_GLOBAL(QString, g_UndoFileB);

// Online play: the car this player drives (1 on the host) and its turn files.
VT_GLOBAL(int16_t, g_OnlineLocalCar, 0);
VT_GLOBAL(QString, g_OnlineTipFileA);
VT_GLOBAL(QString, g_OnlineTipFileB);

// The season file in use; its race in progress lies beside it.
VT_GLOBAL(QString, g_SeasonFile);
// The season file last chosen, and its name without ".sea": with g_SeasonFolder it names the race result files.
VT_GLOBAL(QString, g_SeasonFileChosen);
VT_GLOBAL(QString, g_SeasonTitle);
