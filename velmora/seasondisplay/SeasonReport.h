#pragma once

#include <QString>

struct SeasonHubTables;
namespace platform {
class FlexGridModel;
class RichTextBox;
}  // namespace platform

// Writes the season report twice: as formatted text into `box` and as the report page (g_HtmlTempFile). The
// standings are copied from `grid`, which the report fills with the driver and the team standings in turn.
// False when a track of the schedule or the page could not be written (the player was told; g_LoadError is set
// for a track); the page file is closed in every case.
bool BuildSeasonReport(const SeasonHubTables& t, platform::FlexGridModel& grid, platform::RichTextBox& box);

// Moves the finished report page to `target`: saved there as every report page is saved (a regular file replaced
// only once the copy is whole, on any file system; a FIFO, a device or a link to one refused), then taken out of the
// program folder. The page itself can never be the target: choosing it would delete the page once it is saved.
// False, after telling the player, when the page was not saved; the page then stays where it is.
bool MoveReportPageTo(const QString& target);
