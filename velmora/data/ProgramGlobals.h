#pragma once

#include "velmora/data/GlobalsCore.h"

// Program-wide state: folders, game mode, load errors, dialog answers and the dialog colours.

// Folders end with "/".
VT_GLOBAL(QString, g_AppFolder);
VT_GLOBAL(QString, g_CarsFolder);      // "Cars/"
VT_GLOBAL(QString, g_CarFileFolder);   // the same folder, as the car files know it
VT_GLOBAL(QString, g_TracksFolder);    // "Tracks/"
VT_GLOBAL(QString, g_CarGifsFolder);   // "CarGifs/"
VT_GLOBAL(QString, g_SeasonFolder);    // "Season/"

// "Single", "Season", "Practice", or "Disable" for no mode.
VT_GLOBAL(QString, g_RaceMode, "Disable");
VT_GLOBAL(bool, g_OnlineGame, false);

// Set when a file could not be loaded; see ReportFileError.
VT_GLOBAL(bool, g_LoadError, false);

// Answers of dialogs and questions, read by the command that opened them.
VT_GLOBAL(QString, g_DialogChoice);
VT_GLOBAL(QString, g_SelectedTrackFile);  // "CANCEL.LOAD" when the choice was cancelled
VT_GLOBAL(bool, g_EulaDeclined, false);
VT_GLOBAL(QString, g_MsgAnswer);          // decimal text of the answer code, "6" meaning Yes
VT_GLOBAL(bool, g_SetupCancelled, false);
VT_GLOBAL(bool, g_SetupConfirmed, false);

// Background gradient colour sets (start colour R1 G1 B1, end colour R2 G2 B2) and the style.
VT_GLOBAL(int16_t, g_GradStyle, 2);
VT_GLOBAL(int16_t, g_GradDialogR1, 28);
VT_GLOBAL(int16_t, g_GradDialogG1, 56);
VT_GLOBAL(int16_t, g_GradDialogB1, 121);
VT_GLOBAL(int16_t, g_GradDialogR2, 161);
VT_GLOBAL(int16_t, g_GradDialogG2, 197);
VT_GLOBAL(int16_t, g_GradDialogB2, 236);
VT_GLOBAL(int16_t, g_GradTableR1, 255);
VT_GLOBAL(int16_t, g_GradTableG1, 220);
VT_GLOBAL(int16_t, g_GradTableB1, 7);
VT_GLOBAL(int16_t, g_GradTableR2, 255);
VT_GLOBAL(int16_t, g_GradTableG2, 255);
VT_GLOBAL(int16_t, g_GradTableB2, 153);
VT_GLOBAL(int16_t, g_GradGreenR1, 0);
VT_GLOBAL(int16_t, g_GradGreenG1, 153);
VT_GLOBAL(int16_t, g_GradGreenB1, 51);
VT_GLOBAL(int16_t, g_GradGreenR2, 102);
VT_GLOBAL(int16_t, g_GradGreenG2, 255);
VT_GLOBAL(int16_t, g_GradGreenB2, 102);
VT_GLOBAL(int16_t, g_GradRedR1, 139);
VT_GLOBAL(int16_t, g_GradRedG1, 0);
VT_GLOBAL(int16_t, g_GradRedB1, 0);
VT_GLOBAL(int16_t, g_GradRedR2, 255);
VT_GLOBAL(int16_t, g_GradRedG2, 0);
VT_GLOBAL(int16_t, g_GradRedB2, 0);
