#pragma once

#include "velmora/tables/TableDialogs.h"

// The rules' dialogs as a person at the race window meets them. Dialogs that are not on screen yet play as
// their default button would, like the headless ones.
class RaceTableDialogs : public HeadlessTableDialogs {
public:
    int16_t EnterDiceResult(int16_t count) override;
    // A spun or crashed car beside the track, drawn by the race window.
    void ShowCarPicture(int16_t car) override;
};
