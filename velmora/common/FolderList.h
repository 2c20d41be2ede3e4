#pragma once

#include <QString>

class QListWidget;
class QListWidgetItem;

// A folder list that shows where the player is, as a folder list box does: the folders from the top
// one down to the current folder (open, the current one selected), then the current folder's
// sub-folders. Each entry knows its folder, so a double click on any of them goes there.
void FillFolderList(QListWidget* list, const QString& folder, const QString& top);
// The folder an entry of such a list stands for.
QString FolderOfEntry(const QListWidgetItem* item);
// A file list showing the track files (".trk" in any case) of a folder, by name.
void FillTrackFileList(QListWidget* files, const QString& folder);
