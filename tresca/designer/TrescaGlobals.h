#pragma once

#include <QString>
#include <cstdint>

// State the designer's commands share, under the names the rest of Tresca knows them by. Positions
// are twips of the full-scale drawing (surface 1); surface 2 is drawn at half scale.
namespace tresca {

inline QString g_AppFolder;  // the program folder, ending with "/"

// Where the chain begins, stored in the design file.
inline double g_StartX = 0;
inline int32_t g_StartY = 0;
// The insertion cursor on surface 1 and on surface 2.
inline double g_CursorX1 = 0;
inline double g_CursorY1 = 0;
inline double g_CursorX2 = 0;
inline double g_CursorY2 = 0;

inline int16_t g_KerbColor = 0;  // 0 red, 1 blue
inline int16_t g_TrackArea = 1;  // 0 small .. 3 extra large

// Inputs of an insert: the picture of the piece to insert and whether it is the start/finish line
// (or a replayed design).
inline QString g_SelectedPieceFile;
inline bool g_StartPieceChosen = false;
inline bool g_StartFinishPlaced = false;

// One-shot requests of the track save to the design-file commands.
inline bool g_SavingTrack = false;
inline QString g_TrackDesignPath;
inline bool g_ReloadDesign = false;
inline QString g_ReloadDesignPath;
inline QString g_WorkFilePath;

// The first piece's entry point and direction, laid out after every insert for Connect Ends.
inline double g_FirstEntryX = 0;
inline int32_t g_FirstEntryY = 0;
inline int16_t g_FirstEntryAngle = 0;
// The piece chosen with the right mouse button for the stretch commands.
inline int16_t g_StretchPieceIndex = 0;
// The picture last chosen as the tracing background.
inline QString g_BackgroundImagePath;
// The full-track view is showing.
inline bool g_FullTrackViewOpen = false;

// Everything back to its starting value, with the program folder taken from TRESCA_HOME or the
// executable's folder.
void ResetTrescaGlobals();

}  // namespace tresca
