#pragma once

#include <QString>

#include "velmora/data/GlobalsCore.h"

// The race window's turn loop and the person's controls: what the speed selector, the steering panel and the
// race-control buttons share with the loop.
VT_GLOBAL(int16_t, g_MaxSpeedNow, 0);       // highest speed inside the car's start speed, acceleration and top speed
VT_GLOBAL(int16_t, g_SlipCandidate, 0);     // the car directly ahead that may be slipstreamed
VT_GLOBAL(int16_t, g_SlipBonus, 0);         // slipstream bonus spaces this turn: 0, 1 or 2
VT_GLOBAL(bool, g_SlipBonusCancelled, false);
VT_GLOBAL(QString, g_SteerLetter, " ");     // "S", "L" or "R" while the steering panel waits for a step
VT_GLOBAL(double, g_WearRatio, 0.0);        // spare wear of the current car in laps: the wear bar's colour
VT_GLOBAL(int16_t, g_WearMultiplier, 1);    // laps of wear in one full allotment
VT_GLOBAL(int16_t, g_SkipToLap, 0);         // while not 0 the computer drives every car and the view stays
VT_GLOBAL(bool, g_PauseRequested, false);
VT_GLOBAL(bool, g_FlashShown, false);
VT_GLOBAL(int16_t, g_MoveStartSpace, 0);
VT_GLOBAL(int16_t, g_MoveEndSpace, 0);
VT_GLOBAL(int16_t, g_SpacesMoved, 0);
VT_GLOBAL(QString, g_CarPictureFile);    // the car picture last put beside the track or on the podium

// Starting a race from the main window.
VT_GLOBAL(int16_t, g_QualCarCount, 0);      // cars taking part in single-lap qualifying
VT_GLOBAL(bool, g_QualifyingRaceStart, false);
VT_GLOBAL(bool, g_StartCancelled, false);
VT_GLOBAL(bool, g_StateJustLoaded, false);
VT_GLOBAL(vdata::PerCar<int16_t>, g_CarLapsLed);
