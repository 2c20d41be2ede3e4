#pragma once

#include <QString>

namespace platform {
class RichTextBox;
}

// The report of a finished practice session, written into the page file and the text view from the game
// state: track, session setup, each car's configuration and every car's laps with its best lap marked.
// `fastestLap` receives the session's fastest-lap line (left as it was when no lap has a speed). False when the
// page file could not be written (the player was told).
bool BuildPracticeReport(platform::RichTextBox& box, QString& fastestLap);

// The end of a practice session: the practice results window, modally, until the player closes it.
void ShowPracticeResults();
