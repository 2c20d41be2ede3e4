#pragma once

#include <QString>
#include <cstdint>

class QComboBox;
namespace platform {
class RichTextBox;
}

// What the race and season setup dialogs do alike with their lists, pit rules and track preview.

// The number a list of numbers shows (0 when it shows nothing).
int16_t Number(const QComboBox* box);
// Empties a list and fills it with from..to; nothing is shown afterwards, so the next choice runs the list's
// handler.
void FillNumbers(QComboBox* box, int from, int to);
// Shows the number in a list of numbers; a value the list does not offer shows its nearest item instead.
void ShowNumber(QComboBox* box, int value);

// The start allotment and replenishment that give a car making `stops` stops wear for the whole race.
void SetPitAllotmentForStops(int laps, int stops);

// The track preview: the name in bold, then city, country and the lap length, from the track globals.
void ShowTrackPreview(platform::RichTextBox* box);
