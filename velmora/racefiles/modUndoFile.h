#pragma once

#include <QString>

#include "velmora/racefiles/modRaceFiles.h"

// The undo files: after each movement phase the race is written to "UFA.rip", the previous one kept as "UFB.rip";
// the undo command reads "UFB.rip" back.

// Rotates and writes the undo files, then decides whether the undo command is available (and sets the main
// window's menu item when the main window is loaded). Writes nothing, and turns the undo command off, when
// "UFA.rip" exists but cannot be opened.
// Called by the race window once after each completed movement phase.
void SaveUndoFile();
// Whether the last SaveUndoFile made the undo command available: undo is not disabled, no state was just
// restored, no car has finished, every car has crossed the line, and "UFB.rip" holds the previous movement phase
// of this race (its rotation and the write before it succeeded).
bool UndoAvailable();
// While one of these lives (the race window's turn loop running on its own), SaveUndoFile keeps each phase in
// memory and the files are written when the last one ends, or before the undo command or a new race needs
// them: the files then hold what writing every phase would have left.
class UndoFilesHeld {
public:
    UndoFilesHeld();
    ~UndoFilesHeld();
    UndoFilesHeld(const UndoFilesHeld&) = delete;
    UndoFilesHeld& operator=(const UndoFilesHeld&) = delete;
};
// Forgets which undo files this race wrote: the next "UFB.rip" belongs to an earlier race until two phases have
// been written. The start command calls it for every race it starts.
void ForgetUndoHistory();

void WriteUndoFile(platform::SeqWriter& out);
RaceImage ReadUndoFile(platform::SeqReader& in);
// Reads "UFB.rip" (g_UndoFileB) whole, reloads its track and puts the state in force (the movement delay, rules,
// weather and laps of that phase included; g_RaceLapsSetting follows the laps). False when the file could not be
// used (reported; nothing changed).
bool RestoreUndoFile(const TrackLoader& loadTrack);
