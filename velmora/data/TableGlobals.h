#pragma once

#include "velmora/data/GlobalsCore.h"

// Result rows: each row is (dice for the first row of a table, lowest roll, highest roll). The nineteen
// rows come in a fixed order: start speed 2, acceleration/top speed 2, test brakes 2, chance 3,
// collision 3, spin damage 4, weather 3.
inline constexpr int kResultRowCount = 19;
using ResultRow = std::array<int16_t, 3>;
using ResultRows = std::array<ResultRow, kResultRowCount>;
VT_GLOBAL(ResultRows, g_ResultRow);
