#pragma once

// The set-up dialogs as the main window and the other windows open them: each is shown modally and leaves
// its answer in the shared state.

// frmCarSetup; reads g_CarSetupStartCar; leaves g_SetupConfirmed or g_SetupCancelled.
void ShowCarSetup();
// frmRaceSetup; leaves g_SetupConfirmed, and g_SelectedTrackFile ("CANCEL.LOAD" after Cancel).
void ShowRaceSetup();
// frmWeatherSetup; leaves g_WeatherCycles.
void ShowWeatherSetupDialog();
// frmSeasonSetup; leaves g_DialogChoice ("Start Season" once a season was saved) and, after a save, the season
// file's globals (g_SeasonFile and the rest).
void ShowSeasonSetup();
