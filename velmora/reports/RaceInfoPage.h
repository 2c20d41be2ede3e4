#pragma once

namespace platform {
class HtmlView;
}

// The track window's "Settings" page: the rules of the race in progress, written to the page file
// (g_HtmlTempFile). False, after telling the player, when the page file could not be written.
bool BuildRaceInfoPage();
// Builds the page and shows it in the track window's view; the track window calls it each time its
// "Settings" tab is selected.
void ShowRaceInfoPage(platform::HtmlView& view);
