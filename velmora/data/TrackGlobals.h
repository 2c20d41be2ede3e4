#pragma once

#include "velmora/data/GlobalsCore.h"

// The track model: per-space arrays indexed [lane 0..5][space 0..600], the occupancy grid, apex table.
using vdata::LaneSpace;

VT_GLOBAL(LaneSpace<int32_t>, g_SpaceX);         // twips of the track picture
VT_GLOBAL(LaneSpace<int32_t>, g_SpaceY);
VT_GLOBAL(LaneSpace<int16_t>, g_SpaceMaxSpeed);  // < 300 a corner limit, 999 an ordinary straight
VT_GLOBAL(LaneSpace<bool>, g_SpaceNull);
VT_GLOBAL(LaneSpace<int16_t>, g_SpaceLaneIndex);
VT_GLOBAL(LaneSpace<QString>, g_SpaceCarAngle);  // facing code 0..23 as text; " " where none
VT_GLOBAL(LaneSpace<int16_t>, g_SpaceApex);      // 0 none, 1 start, 2 on, 3 end of an apex line

// Occupancy grid: lanes 0..6 x spaces 0..600, the car on each cell (0 = free).
using SpaceCarGrid = std::array<std::array<int16_t, vdata::kMaxSpaces + 1>, 7>;
VT_GLOBAL(SpaceCarGrid, g_SpaceCar);

// Apex table: curves 0..30 x rows 0..47.
using ApexTable = std::array<std::array<int16_t, vdata::kMaxApexRows + 1>, vdata::kMaxApexCurves + 1>;
VT_GLOBAL(ApexTable, g_ApexTable);

VT_GLOBAL(int16_t, g_TrackSpaces, 0);
VT_GLOBAL(int16_t, g_TrackSpeedRows, 0);
VT_GLOBAL(QString, g_TrackFileName);
