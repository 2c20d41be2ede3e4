#include "velmora/racefiles/modUndoFile.h"

#include "platform/FileError.h"
#include "platform/Forms.h"
#include "platform/SeqFile.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/LapHistory.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/racefiles/RaceImage.h"
#include "velmora/racefiles/RaceRecords.h"

#include <QAction>
#include <deque>

using platform::FileError;
using platform::SeqReader;
using platform::SeqWriter;
using namespace racefiles;

namespace {

// "UFA.rip" was written whole by this race, and "UFB.rip" is the phase before it.
bool s_FileAOfThisRace = false;
bool s_FileBPreviousPhase = false;
bool s_UndoAvailable = false;

bool EveryCarRacing()
{
    if (g_FinishedCars != 0)
        return false;
    for (int car = 1; car <= g_CarCount && car <= vdata::kMaxCars; ++car) {
        if (g_CarLap[car] < 1 || g_CarLap[car] > g_RaceLaps)
            return false;
    }
    return true;
}

}  // namespace

void WriteUndoFile(SeqWriter& out) { WriteRaceStateFile(out, RaceStateFile::Undo); }

RaceImage ReadUndoFile(SeqReader& in)
{
    RaceImage s = ReadRaceStateFile(in, RaceStateFile::Undo);
    s.g_RaceLapsSetting = s.g_RaceLaps;
    return s;
}

namespace {

// A phase whose undo file is still to be written, with what the undo command was allowed when it ended.
struct HeldPhase {
    RaceStateImage state;
    bool undoAllowed;
};
int s_HoldDepth = 0;
std::deque<HeldPhase> s_Held;

void ShowUndoAvailable()
{
    if (platform::IsLoaded<frmMain>())
        platform::Form<frmMain>().mnuRaceUndo->setEnabled(s_UndoAvailable);
}

bool UndoAllowedNow() { return !g_UndoDisabled && !g_StateJustLoaded && EveryCarRacing(); }

void WritePhase(HeldPhase& phase)
{
    g_UndoFileA = g_AppFolder + "UFA.rip";
    g_UndoFileB = g_AppFolder + "UFB.rip";
    bool rotated = false;
    if (!RotateFiles(g_UndoFileA, g_UndoFileB, rotated)) {
        // "UFB.rip" stays as it was, older than the phase before this one: going back to it would skip phases.
        s_FileAOfThisRace = s_FileBPreviousPhase = s_UndoAvailable = false;
        ShowUndoAvailable();
        return;
    }
    s_FileBPreviousPhase = rotated && s_FileAOfThisRace;
    s_FileAOfThisRace = false;
    // Read back only by this run, after a whole write: no temporary copy, no wait for the disk.
    try {
        SeqWriter out(g_UndoFileA, SeqWriter::Mode::Scratch);
        WriteRaceStateFile(out, RaceStateFile::Undo, phase.state);
        out.Close();
        s_FileAOfThisRace = true;
    } catch (const FileError&) {
        // No message mid-race: the undo command simply stays off until two phases are written again.
    }
    s_UndoAvailable = phase.undoAllowed && s_FileBPreviousPhase;
    ShowUndoAvailable();
}

// Only the last two phases reach the files: each write moves the one before to "UFB.rip", so writing the
// earlier ones first would change nothing that is left on disk.
void WriteHeldPhases()
{
    while (!s_Held.empty()) {
        WritePhase(s_Held.front());
        s_Held.pop_front();
    }
}

}  // namespace

void SaveUndoFile()
{
    HeldPhase phase{CaptureRaceState(), UndoAllowedNow()};
    if (s_HoldDepth == 0) {
        WritePhase(phase);
        return;
    }
    const bool previousOfThisRace = s_FileAOfThisRace || !s_Held.empty();
    s_Held.push_back(std::move(phase));
    if (s_Held.size() > 2)
        s_Held.pop_front();
    // What the command will be once the files are written, unless writing them fails.
    s_UndoAvailable = s_Held.back().undoAllowed && previousOfThisRace;
    ShowUndoAvailable();
}

UndoFilesHeld::UndoFilesHeld() { ++s_HoldDepth; }

UndoFilesHeld::~UndoFilesHeld()
{
    if (--s_HoldDepth == 0)
        WriteHeldPhases();
}

bool UndoAvailable() { return s_UndoAvailable; }

void ForgetUndoHistory()
{
    WriteHeldPhases();
    s_FileAOfThisRace = false;
    s_FileBPreviousPhase = false;
    s_UndoAvailable = false;
}

bool RestoreUndoFile(const TrackLoader& loadTrack)
{
    WriteHeldPhases();
    if (!LoadRaceFile(g_UndoFileB, ReadUndoFile, loadTrack, true))
        return false;
    RefreshLapHistory();
    return true;
}
