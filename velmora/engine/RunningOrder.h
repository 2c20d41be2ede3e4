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
// For a machine that follows another's race from its snapshots, which carry the running order but no finishers:
// the cars of the field past the flag that the running order no longer holds were taken off at a phase end there.
// Lists them in g_FinishOrder (in the order of the last lap's row, then by car number) and orders them as the
// podium does, so that the gaps of this machine's own moves are measured from the same winner.
void RecountFinishers();
// Whether `behind` is a lap or more down on `ahead`; text is "1 Lap", "3 Laps", or " ".
void GetLapsDown(int16_t ahead, int16_t behind, bool& lapped, QString& text);
