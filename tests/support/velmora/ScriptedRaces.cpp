/*
 * Queues answers to modal dialogs by object name through the shared script, so a test can drive
 * the race set-up without a person; each answer finds its controls and clicks them as a player
 * would.
 */
#include "support/velmora/ScriptedRaces.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "support/ScriptedDialogs.h"
#include "velmora/raceview/frmTrackLoad.h"
#include "velmora/setup/frmRaceSetup.h"

namespace testsupport {

void ScriptTrackChoice(const QString& track)
{
    Script().ScriptModal("frmTrackLoad", [track](QDialog& d) {
        auto& chooser = static_cast<frmTrackLoad&>(d);
        // Exactly one exact match is required; otherwise the assertion returns from the lambda and
        // OK is never clicked.
        const auto items = chooser.File1->findItems(track, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << track.toStdString();
        chooser.File1->setCurrentItem(items.first());
        // setCurrentItem emits no click, so the form's click handler is called by hand.
        chooser.File1_Click();
        chooser.cmdOK->click();
    });
}

void ScriptNewRace(const QString& track, const std::function<void(frmRaceSetup&)>& adjust)
{
    Script().ScriptModal("frmSingleRaceModeSelect", [](QDialog& d) {
        d.findChild<QPushButton*>("Command1")->click();
    });
    Script().ScriptModal("frmRaceSetup", [track, adjust](QDialog& d) {
        auto& r = static_cast<frmRaceSetup&>(d);
        // The chooser's answer is queued before the button that opens it is clicked.
        ScriptTrackChoice(track);
        r.cmdRSLoadTrack->click();
        // The default, an empty adjust, is skipped.
        if (adjust)
            adjust(r);
        r.cmdOK->click();
    });
}

}  // namespace testsupport
