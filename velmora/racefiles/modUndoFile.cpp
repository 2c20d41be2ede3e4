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

void SaveUndoFile()
{
    g_UndoFileA = g_AppFolder + "UFA.rip";
    g_UndoFileB = g_AppFolder + "UFB.rip";
    bool rotated = false;
    if (!RotateFiles(g_UndoFileA, g_UndoFileB, rotated))
        return;
    s_FileBPreviousPhase = rotated && s_FileAOfThisRace;
    s_FileAOfThisRace = false;
    // Written every phase and read back only by this run, after a whole write: no temporary copy, no wait for
    // the disk.
    try {
        SeqWriter out(g_UndoFileA, SeqWriter::Mode::Scratch);
        WriteUndoFile(out);
        out.Close();
        s_FileAOfThisRace = true;
    } catch (const FileError&) {
        // No message mid-race: the undo command simply stays off until two phases are written again.
    }
    s_UndoAvailable = !g_UndoDisabled && !g_StateJustLoaded && s_FileBPreviousPhase && EveryCarRacing();
    if (platform::IsLoaded<frmMain>())
        platform::Form<frmMain>().mnuRaceUndo->setEnabled(s_UndoAvailable);
}

bool UndoAvailable() { return s_UndoAvailable; }

void ForgetUndoHistory()
{
    s_FileAOfThisRace = false;
    s_FileBPreviousPhase = false;
    s_UndoAvailable = false;
}

bool RestoreUndoFile(const TrackLoader& loadTrack)
{
    if (!LoadRaceFile(g_UndoFileB, ReadUndoFile, loadTrack, true))
        return false;
    RefreshLapHistory();
    return true;
}
