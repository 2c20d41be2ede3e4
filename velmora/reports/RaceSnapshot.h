#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

// The race snapshot: the race in progress saved as one page (race information, highlights, standings and a
// picture of the whole track) in a file the player chose, the picture beside it under the page's name
// ("Race 3.html" and "Race 3.bmp").

// The whole track picture with every car on it where it stands and the leader circled, drawn from the
// track's picture file and the car pictures. A null image when the track picture cannot be read.
QImage RenderTrackSnapshot();

// The picture file that goes with a snapshot page: the page's path with ".bmp".
QString SnapshotPicturePath(const QString& pagePath);

// Builds the snapshot in the page file and saves page and picture to `pagePath`; `highlights` are the lines
// of the race log in order. A picture file already beside the page under its name is replaced only when the
// player agrees. False, after telling the player, when a file could not be written; false, with nothing written,
// when the player keeps the picture file.
bool SaveRaceSnapshot(const QString& pagePath, const QStringList& highlights);

// Where the snapshot command finds the race log: the race window installs a function that returns its
// highlight lines; without one the log is empty.
void SetRaceSnapshotHighlights(std::function<QStringList()> source);
QStringList RaceSnapshotHighlights();

// The mode line under the logo: "<B>Single Race</B><BR>", "<B>Practice</B><BR>" or the season line; empty
// for no mode.
QString SnapshotModeLine();
