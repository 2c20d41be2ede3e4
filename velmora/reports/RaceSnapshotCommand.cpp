// The main window's snapshot command: the player names the file, then the snapshot is built and saved.
#include "platform/Dialogs.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/reports/RaceSnapshot.h"

void frmMain::mnuRaceSaveSnapshot_Click()
{
    const std::optional<QString> path = cdSaveRaceSnapshot.Show(true);
    if (!path)
        return;
    SaveRaceSnapshot(*path, RaceSnapshotHighlights());
}
