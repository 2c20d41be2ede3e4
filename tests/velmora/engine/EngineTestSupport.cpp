/*
 * Implements the engine-test helpers. They read fixture track files, provide a race view that
 * records each dialog with the excesses in force at that moment, and build a straight track in
 * memory. They also place and move cars by writing the globals directly. PlaceCar and MoveCarTo
 * keep the car arrays and the g_SpaceCar occupancy grid in step.
 */
#include "EngineTestSupport.h"

#include <QFile>

#include "velmora/data/Globals.h"
#include "velmora/engine/RunningOrder.h"

namespace enginetest {

QStringList FixtureLines(const QString& name)
{
    QFile f(Fixture(name));
    // A missing or unreadable fixture gives an empty list rather than an error.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Lines are split on CRLF only. A file ending in CRLF leaves a trailing empty string, which is
    // dropped next.
    QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void RecordingView::ShowRaceDialog(RaceDialog dialog)
{
    // The excesses are captured before PlayRaceDialog runs, so they show the state when the dialog
    // opened.
    dialogs.push_back({dialog, g_CornerExcess, g_CAExcess, g_AccelExcess, g_TopSpeedExcess});
    if (rollDialogs)
        PlayRaceDialog(dialog);
    if (onDialog)
        onDialog(dialog);
}

void RecordingView::ShowFinalStandings()
{
    ++finalStandings;
    SortOrderByMoves();
}

void UseStraightTrack(int lanes, int spaces)
{
    g_TrackSpaces = static_cast<int16_t>(spaces);
    g_TrackLanes = static_cast<int16_t>(lanes);
    g_LaneLimit = static_cast<int16_t>(lanes);
    g_TrackLastLane = static_cast<int16_t>(lanes);
    // Every cell up to the maxima is rewritten, so cells outside the new size become null with
    // speed 0 and no trace of an earlier track remains.
    for (int lane = 1; lane <= vdata::kMaxLanes; ++lane) {
        for (int s = 1; s <= vdata::kMaxSpaces; ++s) {
            if (lane <= lanes && s <= spaces)
                SetCell(lane, s, 999, false, static_cast<int16_t>(lane));
            else
                SetCell(lane, s, 0, true, 0);
        }
    }
}

void SetCell(int lane, int space, int16_t maxSpeed, bool null, int16_t laneIndex)
{
    g_SpaceMaxSpeed[lane][space] = maxSpeed;
    g_SpaceMaxSpeedDry[lane][space] = maxSpeed;
    g_SpaceNull[lane][space] = null;
    g_SpaceLaneIndex[lane][space] = laneIndex;
}

void PlaceCar(int16_t car, int lane, int space, int16_t lap)
{
    g_CarLane[car] = static_cast<int16_t>(lane);
    g_CarSpace[car] = static_cast<int16_t>(space);
    g_CarLap[car] = lap;
    g_SpaceCar[lane][space] = car;
}

void MoveCarTo(int16_t car, int lane, int space)
{
    // The old cell is cleared only if it still holds this car, so another car placed there since
    // is not erased.
    int16_t& old = g_SpaceCar[g_CarLane[car]][g_CarSpace[car]];
    if (old == car)
        old = 0;
    PlaceCar(car, lane, space, g_CarLap[car]);
}

}  // namespace enginetest
