#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "velmora/data/Globals.h"
#include "velmora/engine/RaceView.h"

// Shared helpers of the engine tests.
namespace enginetest {

inline QString Fixture(const QString& name) { return QString(VT_FIXTURES_DIR) + "/tracks/" + name; }

// The lines of a fixture track file.
QStringList FixtureLines(const QString& name);

// A dialog the engine showed, with the excesses in force when it opened.
struct ShownDialog {
    RaceDialog dialog;
    int16_t cornerExcess;
    int16_t caExcess;
    int16_t accelExcess;
    int16_t topSpeedExcess;
};

// Records what the engine asks of the race window. Dialogs are recorded and closed unrolled unless
// `rollDialogs` is set.
class RecordingView : public RaceView {
public:
    RecordingView() { SetRaceView(this); }
    ~RecordingView() override { SetRaceView(nullptr); }
    void ShowCarPicture(int16_t car) override { carsShown << car; }
    void DrawCarAtCell(int16_t car) override { carsDrawn << car; }
    void SetCarVisible(int16_t car, bool visible) override { (visible ? carsMadeVisible : carsHidden) << car; }
    void AddHighlightLine(const QString& line) override { highlights << line; }
    void SetFastestLapCaption(const QString& caption) override { fastestLap = caption; }
    void RefreshLeaderBoard() override { refreshes << "LeaderBoard"; }
    void RefreshPitLane() override { refreshes << "PitLane"; }
    void RefreshCarSetup() override { refreshes << "CarSetup"; }
    void SetBlueFlagVisible(bool visible) override { blueFlagVisible = visible; }
    void MarkSpeedLabel(int16_t speed) override { litSpeedLabel = speed; }
    void SetLapHistoryTabEnabled(bool enabled) override { lapHistoryTab = enabled; }
    void ShowWeatherPicture(int16_t value) override { weatherPicture = value; }
    void HideTrackMarkers() override { ++markersHidden; }
    void ShowLeaderCircle(int16_t lane, int16_t space) override { leaderCircle = {lane, space}; }
    void ShowPodiumFinishers() override { ++podiums; }
    void SetLapCaptions(const QString& caption) override { lapCaptions = caption; }
    void SaveTurnFile() override { turnFilesSaved << g_CurrentCar; }
    void ShowRaceDialog(RaceDialog dialog) override;
    void ShowFinalStandings() override;

    QList<int16_t> carsShown;
    QList<int16_t> carsDrawn;
    QList<int16_t> carsMadeVisible;
    QList<int16_t> carsHidden;
    QStringList highlights;
    QString fastestLap;
    QStringList refreshes;
    bool blueFlagVisible = false;
    int16_t litSpeedLabel = -1;
    bool lapHistoryTab = false;
    int16_t weatherPicture = -1;
    int markersHidden = 0;
    QPair<int16_t, int16_t> leaderCircle{0, 0};
    int podiums = 0;
    QString lapCaptions;
    std::vector<ShownDialog> dialogs;
    bool rollDialogs = false;
    std::function<void(RaceDialog)> onDialog;  // run for each dialog after it was recorded
    int finalStandings = 0;
    QList<int16_t> turnFilesSaved;  // the car about to act each time
};

// A track built in memory: `lanes` real lanes (lane index = lane number) of `spaces` straight spaces.
// Also sets the lane limits.
void UseStraightTrack(int lanes, int spaces);
// Sets one cell.
void SetCell(int lane, int space, int16_t maxSpeed, bool null, int16_t laneIndex);
// Puts a car on a cell of the occupancy grid.
void PlaceCar(int16_t car, int lane, int space, int16_t lap);
// Takes the car off its cell and puts it on another, on the same lap.
void MoveCarTo(int16_t car, int lane, int space);

}  // namespace enginetest
