#pragma once

#include <QString>
#include <cstdint>

#include "velmora/tables/Highlights.h"

// The modal dialogs the engine shows for a car driven by a person; each applies its rule when the player
// rolls (for the weather, the roll of the race's weather cycle).
enum class RaceDialog { Cornering, CollisionAvoidance, Deceleration, StartSpeed, Acceleration, WeatherCycle, PitEntry };

// What the race engine needs of the race window. The engine never touches a widget: it calls these,
// and the race window implements them. With no race window open a silent view stands in, so a race
// runs headless (tests, benchmarks). Where a view shows nothing of its own, a dialog is rolled at once and
// the final standings only order the finishers.
class RaceView : public HighlightLog {
public:
    virtual ~RaceView() = default;
    // A spun or crashed car (status 1 or 2) drawn beside the track; nothing for any other car.
    virtual void ShowCarPicture(int16_t car) = 0;
    // Draws the car's picture centred on its cell, facing the cell's car angle.
    virtual void DrawCarAtCell(int16_t) {}
    virtual void SetCarVisible(int16_t, bool) {}
    // The fastest-lap caption of the race window.
    virtual void SetFastestLapCaption(const QString& caption) = 0;
    virtual void RefreshLeaderBoard() = 0;
    virtual void RefreshPitLane() = 0;
    virtual void RefreshCarSetup() = 0;
    // The lap-by-lap grid, after a movement phase, in which cars may have completed a lap.
    virtual void RefreshLapHistory() {}
    // The blue-flag picture.
    virtual void SetBlueFlagVisible(bool) {}
    // Speed panel: every speed label dimmed (QBColor 8), the one of the given speed (MPH) lit (QBColor 15).
    virtual void MarkSpeedLabel(int16_t) {}
    // The "Lap History" tab.
    virtual void SetLapHistoryTabEnabled(bool) {}
    // Hides the thirteen weather pictures and shows the one of the given weather value (0..12).
    virtual void ShowWeatherPicture(int16_t) {}
    // Hides the leader circle and the selection circle.
    virtual void HideTrackMarkers() {}
    // Centres the leader circle on the cell, shows it and redraws the track picture.
    virtual void ShowLeaderCircle(int16_t, int16_t) {}
    // Shows the first three places of g_FinishOrder on the podium picture.
    virtual void ShowPodiumFinishers() {}
    // The two lap captions.
    virtual void SetLapCaptions(const QString&) {}
    // The dashboard (speed and steering controls): off while an online turn file waits for the host's answer.
    virtual void SetDashboardEnabled(bool) {}
    // Shows a rule or weather dialog modally; returns when it has been rolled and closed.
    virtual void ShowRaceDialog(RaceDialog dialog);
    // The final standings dialog, modally; it orders the finishers by race time.
    virtual void ShowFinalStandings();
    // The turn loop's yield, once per pass before the turn is passed on: pending window events run.
    virtual void TurnLoopPass();
    // A phase has ended and the turn loop is about to change it (movement: the movement phase ended).
    virtual void PhaseEnded(bool) {}
    // A car has moved in an online race and the next one is about to act: this player's turn file is saved.
    // Only the race window has online play behind it; elsewhere nothing is saved.
    virtual void SaveTurnFile() {}
    // A single-lap qualifying run has ended: qualifying moves on to its next slot.
    virtual void NextQualifyingSlot();
};

// What a dialog does when it is rolled at once: the rule it applies, as for a computer car.
void PlayRaceDialog(RaceDialog dialog);

// Does nothing on screen: the view used while no race window is open.
class NullRaceView : public RaceView {
public:
    void ShowCarPicture(int16_t) override {}
    void AddHighlightLine(const QString&) override {}
    void SetFastestLapCaption(const QString&) override {}
    void RefreshLeaderBoard() override {}
    void RefreshPitLane() override {}
    void RefreshCarSetup() override {}
};

// The view in force.
RaceView& View();
// Installs the race window's view (not owned); nullptr goes back to the silent one.
void SetRaceView(RaceView* view);
