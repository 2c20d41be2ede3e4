#pragma once

#include <QString>
#include <cstdint>

// Running order and race distance: who moves first, who leads, and the finishing order by race time.

// Race distance of a running car in spaces, with the fractions for a corner's closed inner cells ahead
// and for a car waiting in the pit lane.
double RaceDistance(int16_t car);
// Re-sorts g_RunningOrder at the start of the movement phase (ties: the faster chosen speed, then the
// lower lane index first); sets g_CarProgress and g_CurrentCar and refreshes the race window.
void SortRunningOrder();
// Re-sorts g_RunningOrder at the end of the movement phase and announces a new leader.
void SortRunningOrderAtRoundEnd();
// Re-sorts g_FinishOrder by race time for the final standings.
void SortOrderByMoves();
// Orders places 1..places of g_FinishOrder by race time (ties: the lower last speed, then the lower lane
// index first), announcing a change of the car in first place.
void SortFinishOrder(int16_t places);
// Whether `behind` is a lap or more down on `ahead`; text is "1 Lap", "3 Laps", or " ".
void GetLapsDown(int16_t ahead, int16_t behind, bool& lapped, QString& text);
