#pragma once

#include <QString>
#include <optional>

// The "Lap History" tab: the cars in the order they crossed the line on each lap, and the race's fastest lap.

// "<driver> <speed> MPH (Lap <n>)" of the fastest completed lap; "N/A" while the leader is on lap 1 or
// less; nothing when no completed lap has a speed.
std::optional<QString> FastestLapCaption();

// Refills the race window's lap history when the window is open; never opens it.
void RefreshLapHistory();
