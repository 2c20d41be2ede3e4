#pragma once

#include <cstdint>

// Closing a lap when a car crosses the start/finish line: lap time and speed, interval to the leader,
// crossing order, fastest lap, the lap count and the weather schedule; and the lead-change announcement.

// For g_CurrentCar, whose g_CarSpace has already been wrapped into the new lap.
void RecordLapCompletion();
// The car's gap to the race leader (or, once a car has finished, to the winner) as it crosses, seconds.
void GapToLeader(int16_t car, double& interval);
// Orders the crossing row of the lap the current car has just completed by interval.
void SortLapOrder();
void PostFastLap(int16_t car, double speed);
void PostLeadChange(int16_t newLeader, int16_t oldLeader);

// A lap's average speed in MPH from the turns it took (one turn is 4.5 seconds); 0 for no turns.
double LapSpeedFromTurns(double turns);
