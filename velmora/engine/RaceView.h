#pragma once

#include <QString>
#include <cstdint>

// What the race engine needs of the race window. The engine never touches a widget: it calls these,
// and the race window implements them. With no race window open a silent view stands in, so a race
// runs headless (tests, benchmarks).
class RaceView {
public:
    virtual ~RaceView() = default;
    // Draws the car's picture at its cell, facing the cell's car angle, as its state requires.
    virtual void ShowCarPicture(int16_t car) = 0;
    // Appends one line at the end of the highlight list.
    virtual void AddHighlightLine(const QString& line) = 0;
    // The fastest-lap caption of the race window.
    virtual void SetFastestLapCaption(const QString& caption) = 0;
    virtual void RefreshLeaderBoard() = 0;
    virtual void RefreshPitLane() = 0;
    virtual void RefreshCarSetup() = 0;
};

// Does nothing: the view used while no race window is open.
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
