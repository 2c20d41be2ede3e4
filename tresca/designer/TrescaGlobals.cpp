/*
 * Puts every shared designer global back to its starting value. The program folder comes from
 * platform::ProgramFolder with "TRESCA_HOME", the track area is set to 1 ("Medium" in the
 * designer's list), and every other value is set to zero, false or empty.
 */
#include "tresca/designer/TrescaGlobals.h"

#include "platform/Paths.h"

namespace tresca {

void ResetTrescaGlobals()
{
    g_AppFolder = platform::ProgramFolder("TRESCA_HOME");
    g_StartX = 0;
    g_StartY = 0;
    g_CursorX1 = g_CursorY1 = g_CursorX2 = g_CursorY2 = 0;
    g_KerbColor = 0;
    g_TrackArea = 1;
    g_SelectedPieceFile.clear();
    g_StartPieceChosen = false;
    g_StartFinishPlaced = false;
    g_SavingTrack = false;
    g_TrackDesignPath.clear();
    g_ReloadDesign = false;
    g_ReloadDesignPath.clear();
    g_WorkFilePath.clear();
    g_FirstEntryX = 0;
    g_FirstEntryY = 0;
    g_FirstEntryAngle = 0;
    g_StretchPieceIndex = 0;
    g_BackgroundImagePath.clear();
    g_FullTrackViewOpen = false;
}

}  // namespace tresca
