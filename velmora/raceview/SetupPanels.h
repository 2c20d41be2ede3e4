#pragma once

#include <QString>
#include <cstdint>

// The "Setup" and "Pit Lane" tabs of the race window: every car's set-up, and the cars in the pit lane.

// The service a car in the pit lane gets, from its service code (0..4 on dry tyres, 5..9 on rain tyres).
QString PitInformation(int code, int16_t car);
// The pit rules of the race, as the line above the pit lane shows them.
QString PitRulesLine();
// Brings the race window's pit markers and "Pit Lane" tab in line with the pit rules, when it is open.
void ShowTrackPitLane();
