// Single-lap qualifying runs each car's lap as a race of one car and one lap; the race configuration stored when
// the qualifying began is read back before every run and once more for the race.
#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/racefiles/modRaceFiles.h"
#include "velmora/raceview/frmQualifyingSingleLap.h"
#include "velmora/raceview/frmTrack.h"

namespace {

// Reads "RaceConfig.slq" back into the race; false (reported, g_LoadError set) when it could not be used.
bool ReadBackRaceConfig(frmMain& main)
{
    g_LoadError = false;
    g_ResumeRace = false;
    if (IsTrackWindowVisible())
        UnloadTrackWindow();
    g_FilePath = g_AppFolder + "RaceConfig.slq";
    if (!LoadRaceConfig(g_FilePath, [&main] { main.mnuTrackLoadTrack_Click(); })) {
        g_LoadError = true;
        return false;
    }
    g_LoadingRace = false;
    return !g_LoadError;
}

}  // namespace

void frmMain::LoadQualifyingLap()
{
    CommandScope scope(this);
    platform::Unload<frmQualifyingSingleLap>();
    if (!ReadBackRaceConfig(*this))
        return;
    if (g_QualifyingLapRun) {
        g_RaceLaps = 1;
        g_CarCount = 1;
    }
}

void frmMain::LoadQualifyingRace()
{
    CommandScope scope(this);
    if (!ReadBackRaceConfig(*this))
        return;
    g_LoadingRace = g_EndRaceRequested = g_ResumeRace = false;
    if (!IsTrackWindowLoaded())
        return;
    platform::Form<frmTrack>().picWeather->setVisible(g_WeatherOn);
    mnuRaceStartRace_Click();
    // The start panel follows the start menu, which the race has just taken away.
    if (IsTrackWindowLoaded())
        platform::Form<frmTrack>().Form_Activate();
}

void frmMain::QualifyingControl() { LoadQualifyingLap(); }
