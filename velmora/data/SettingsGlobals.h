#pragma once

#include "velmora/data/GlobalsCore.h"

// The default game settings kept in "VLM.ini", the main window's start-up state and the car-file state.

using vdata::PerCar;

// Settings file items (the race-rule flags that the race itself reads live in RaceGlobals.h).
VT_GLOBAL(int16_t, g_RaceLapsSetting, 0);  // laps chosen in the settings or the race set-up
VT_GLOBAL(QString, g_QualifyingMethod);    // "Start Speed", "Single Lap" or "Manually Set Starting Grid"
VT_GLOBAL(int16_t, g_CarMoveDelay, 0);     // milliseconds between two spaces of a computer car's move
VT_GLOBAL(QString, g_DefaultCarFile);
VT_GLOBAL(QString, g_DefaultResultTable);
VT_GLOBAL(QString, g_DefaultTeamFile);
VT_GLOBAL(QString, g_TeamFile);  // the team file the set-up dialogs read names from
// Championship points per finishing place 1..50 (0 unused); only places 1..10 ever count.
using PointTable = std::array<int16_t, 51>;
VT_GLOBAL(PointTable, g_PointStructure);
VT_GLOBAL(int16_t, g_PolePoints, 0);
VT_GLOBAL(int16_t, g_LeadLapPoints, 0);
VT_GLOBAL(int16_t, g_FastLapPoints, 0);
VT_GLOBAL(int16_t, g_LeadMostPoints, 0);
VT_GLOBAL(int16_t, g_SetupPoints, 0);      // car design points
VT_GLOBAL(bool, g_AllowRequalify, false);
VT_GLOBAL(bool, g_ManualDiceEntry, false);
VT_GLOBAL(bool, g_LoadOptimumSetup, false);
VT_GLOBAL(bool, g_RandomizeOptimumSetup, false);
VT_GLOBAL(bool, g_NoSlipstreamCurveEntry, false);
VT_GLOBAL(bool, g_AccelFromExitSpace, false);
VT_GLOBAL(bool, g_UndoDisabled, false);
VT_GLOBAL(bool, g_SlipstreamInCurves, false);
VT_GLOBAL(bool, g_NoLaneChangeInCurves, false);
VT_GLOBAL(bool, g_EulaAccepted, false);

// File routines' scratch: the file being opened, label lines and items that are read and dropped.
VT_GLOBAL(QString, g_FilePath);
VT_GLOBAL(QString, g_LineLabel);
VT_GLOBAL(int16_t, g_ScratchInt, 0);

// Car files.
VT_GLOBAL(QString, g_LastCarFile);
VT_GLOBAL(int16_t, g_CarFileCount, 0);
VT_GLOBAL(PerCar<int16_t>, g_CarExtraProfile);
VT_GLOBAL(int16_t, g_CarSetupStartCar, 0);  // the car the car set-up dialog selects first; 0 for none

// Start-up and main window state.
VT_GLOBAL(bool, g_OnlineHost, false);
VT_GLOBAL(int16_t, g_ScreenWidth, 0);   // twips
VT_GLOBAL(int16_t, g_ScreenHeight, 0);  // twips
VT_GLOBAL(bool, g_ShowCarTemplate, false);
VT_GLOBAL(bool, g_LoadingRace, false);
VT_GLOBAL(QString, g_OptSetupTrackFile);  // the track whose optimum setups the computer cars may take
VT_GLOBAL(bool, g_AutoNextTurn, false);
VT_GLOBAL(bool, g_ResumeRace, false);

// Season and qualifying flags the main window reads at each activation; the season and race-view code
// set them.
VT_GLOBAL(bool, g_AccumulateDamage, false);
VT_GLOBAL(bool, g_LockCars, false);
VT_GLOBAL(bool, g_SeasonRaceInProgress, false);
VT_GLOBAL(bool, g_ShowSeasonDisplay, false);
VT_GLOBAL(bool, g_NextRaceRequested, false);
VT_GLOBAL(bool, g_ShowQualifyingLap, false);

// The loaded season's name and the number of its current race (the one under way or next to be run).
VT_GLOBAL(QString, g_SeasonName);
VT_GLOBAL(int16_t, g_SeasonRaceNo, 0);

// The loaded season's schedule and roster as its file gives them: races 1..g_SeasonRaces (element 0 unused),
// cars 1..g_SeasonDrivers, and the car in each place 1..40 of each race run so far ([race][place]).
template <class T>
using PerRace = std::array<T, 41>;
using SeasonPlaceTable = std::array<std::array<int16_t, 41>, 41>;
VT_GLOBAL(int16_t, g_SeasonRaces, 0);
VT_GLOBAL(int16_t, g_SeasonDrivers, 0);
VT_GLOBAL(PerRace<QString>, g_SeasonRaceTrack);
VT_GLOBAL(PerRace<QString>, g_SeasonRaceLaps);   // kept as the text the file holds
VT_GLOBAL(PerRace<QString>, g_SeasonRaceAbbrev); // always 6 characters once read
VT_GLOBAL(PerRace<bool>, g_SeasonRacePitLogic);
VT_GLOBAL(PerRace<int16_t>, g_SeasonRaceStartAllot);
VT_GLOBAL(PerRace<int16_t>, g_SeasonRaceReplenish);
VT_GLOBAL(PerRace<double>, g_SeasonRaceMiles);
VT_GLOBAL(PerRace<bool>, g_SeasonRaceRepairOnly);
VT_GLOBAL(PerRace<int16_t>, g_SeasonRaceTurnsInPit);
VT_GLOBAL(SeasonPlaceTable, g_SeasonPlaces);
// The current race's track file.
VT_GLOBAL(QString, g_SeasonTrackFile);

