#include "velmora/mainwindow/StandIns.h"

#include "platform/Dialogs.h"
#include "velmora/common/modFileError.h"

void NotAvailableYet(const QString& what)
{
    platform::MsgBox(what + " is not available yet in this version of Velmora.",
                     platform::vbOKOnly + platform::vbInformation, kVelmoraTitle);
}

// ---- race view: owned by velmora/raceview ----

void ShowWeatherHoverWindow() {}                                                 // raceview: frmWeatherHover
void ShowInRaceOptions() { NotAvailableYet("In-race options"); }                  // raceview: frmInRaceOptions
void ShowQualifyingSingleLap() { NotAvailableYet("Single-lap qualifying"); }      // raceview: frmQualifyingSingleLap
void ShowTrackPitLane() {}                                                        // raceview: frmTrack pit markers
void RefreshLapHistory() {}                                                       // raceview: frmTrack.RefreshLapHistory

// ---- season display: owned by velmora/season ----

void ShowSeasonDisplay() { NotAvailableYet("The season display"); }               // season: frmSeasonDisplay
