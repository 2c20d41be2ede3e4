#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QString>
#include <cstdint>

#include "velmora/engine/TrackModel.h"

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

// Takes a track's first line into the track globals and shows it in the preview: the name in bold, then city,
// country and the lap length.
void ShowTrackPreview(platform::RichTextBox* box, const TrackHeader& header);

// Replaces a list's items by the names of a team file; false (and the list empty) when it cannot be read.
bool FillTeamList(QComboBox* box, const QString& teamFile);

// A dialog's handlers, run whenever the control's value changes, by the player or by the dialog's own code:
// a list when a new item is shown, a box when it is ticked or cleared, a button when it is clicked.
template <class Dialog>
void OnPick(Dialog* dialog, QComboBox* box, void (Dialog::*handler)())
{
    QObject::connect(box, &QComboBox::currentIndexChanged, dialog, [dialog, handler](int i) {
        if (i >= 0)
            (dialog->*handler)();
    });
}

template <class Dialog>
void OnTick(Dialog* dialog, QCheckBox* box, void (Dialog::*handler)())
{
    QObject::connect(box, &QCheckBox::toggled, dialog, [dialog, handler] { (dialog->*handler)(); });
}

template <class Dialog>
void OnClick(Dialog* dialog, QPushButton* button, void (Dialog::*handler)())
{
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, handler] { (dialog->*handler)(); });
}
