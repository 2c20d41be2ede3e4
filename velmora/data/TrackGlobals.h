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

// The dry corner limits exactly as loaded; g_SpaceMaxSpeed is rewritten from them for each car's tyres.
VT_GLOBAL(LaneSpace<int16_t>, g_SpaceMaxSpeedDry);
// Corner number of each space along the lap: how many corners begin at or before it.
using PerSpace = std::array<int16_t, vdata::kMaxSpaces + 1>;
VT_GLOBAL(PerSpace, g_SpaceMark);

// Track description and the recommended car setup.
VT_GLOBAL(double, g_TrackMiles, 0.0);
VT_GLOBAL(QString, g_TrackName);
VT_GLOBAL(QString, g_TrackCity);
VT_GLOBAL(QString, g_TrackCountry);
VT_GLOBAL(QString, g_TrackShortName);  // always 6 characters once a track was read
VT_GLOBAL(int16_t, g_TrackOptStart, 0);
VT_GLOBAL(int16_t, g_TrackOptAccel, 0);
VT_GLOBAL(int16_t, g_TrackOptDecel, 0);
VT_GLOBAL(int16_t, g_TrackOptTop, 0);
VT_GLOBAL(int16_t, g_TrackOptWear, 0);
VT_GLOBAL(int16_t, g_TrackOptDRM, 0);

// Size of the track.
VT_GLOBAL(int16_t, g_TrackLanes, 0);
VT_GLOBAL(int16_t, g_LaneLimit, 0);      // highest lane a car may change into
VT_GLOBAL(int16_t, g_TrackLastLane, 0);  // outermost lane
VT_GLOBAL(int16_t, g_TrackRows, 0);      // spaces per lane as read; g_TrackSpaces is the engine's copy

// Files that belong to the track.
VT_GLOBAL(QString, g_TrackPictureFile);
VT_GLOBAL(QString, g_TrackSetupFile);  // the track's car file of optimum setups; empty when none
VT_GLOBAL(double, g_TrackWearFactorValue, 1.0);
VT_GLOBAL(int16_t, g_TrackWearFactor, 1);

// Podium picture, twips on the track picture.
VT_GLOBAL(double, g_PodiumX, 0.0);
VT_GLOBAL(int32_t, g_PodiumY, 0);

// Apex groups in the file.
VT_GLOBAL(int16_t, g_ApexCurveCount, 0);

// Pit spaces (0 = no pit lane) and the lanes at either end.
VT_GLOBAL(int16_t, g_PitEntrySpace, 0);
VT_GLOBAL(int16_t, g_PitExitSpace, 0);
VT_GLOBAL(int16_t, g_PitEntryLane, 1);
VT_GLOBAL(int16_t, g_PitExitLane, 1);
VT_GLOBAL(int16_t, g_PitExitFirstLane, 2);

// Results of the look-ups: the apex entry found by GetNextSpace, and CheckNullSpaceAhead's answer.
VT_GLOBAL(int16_t, g_SpaceKind, 0);
VT_GLOBAL(bool, g_NullSpaceAhead, false);
