#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "velmora/engine/RaceView.h"

// Shared helpers of the engine tests.
namespace enginetest {

inline QString Fixture(const QString& name) { return QString(VT_FIXTURES_DIR) + "/tracks/" + name; }

// The lines of a fixture track file.
QStringList FixtureLines(const QString& name);

// Records what the engine asks of the race window.
class RecordingView : public RaceView {
public:
    RecordingView() { SetRaceView(this); }
    ~RecordingView() override { SetRaceView(nullptr); }
    void ShowCarPicture(int16_t car) override { carsShown << car; }
    void AddHighlightLine(const QString& line) override { highlights << line; }
    void SetFastestLapCaption(const QString& caption) override { fastestLap = caption; }
    void RefreshLeaderBoard() override { refreshes << "LeaderBoard"; }
    void RefreshPitLane() override { refreshes << "PitLane"; }
    void RefreshCarSetup() override { refreshes << "CarSetup"; }

    QList<int16_t> carsShown;
    QStringList highlights;
    QString fastestLap;
    QStringList refreshes;
};

// A track built in memory: `lanes` real lanes (lane index = lane number) of `spaces` straight spaces.
void UseStraightTrack(int lanes, int spaces);
// Sets one cell.
void SetCell(int lane, int space, int16_t maxSpeed, bool null, int16_t laneIndex);
// Puts a car on a cell of the occupancy grid.
void PlaceCar(int16_t car, int lane, int space, int16_t lap);

}  // namespace enginetest
