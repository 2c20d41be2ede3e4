#pragma once

#include <QString>
#include <functional>

class frmRaceSetup;

namespace testsupport {

// Answers the next track chooser with `track` (a file name in the folder it shows) and OK.
void ScriptTrackChoice(const QString& track);

// Answers the next single-race mode dialog with New Race and the race set-up after it with the track `track`
// (a file name in the tracks folder), then `adjust` on the set-up, then OK.
void ScriptNewRace(const QString& track, const std::function<void(frmRaceSetup&)>& adjust = {});

}  // namespace testsupport
