// The starting grid: which lanes it uses, and that no car is set down where there is no road.
#include <gtest/gtest.h>

#include <QDir>

#include "EngineTestSupport.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RaceGrid.h"
#include "velmora/engine/TrackModel.h"

using namespace enginetest;

namespace {

struct Cell {
    int lane;
    int space;
};

// Grids `cars` cars in car-number order on the track in force.
std::vector<Cell> Grid(int cars)
{
    g_CarCount = static_cast<int16_t>(cars);
    g_RaceLaps = 5;
    for (int p = 1; p <= cars; ++p)
        g_RunningOrder[p] = static_cast<int16_t>(p);
    for (auto& lane : g_SpaceCar)
        lane.fill(0);
    std::vector<Cell> out;
    if (!PlaceRaceGrid())
        return out;
    for (int car = 1; car <= cars; ++car)
        out.push_back({g_CarLane[car], g_CarSpace[car]});
    return out;
}

}  // namespace

TEST(RaceGrid, LanesFollowTheLaneIndexAfterTheLineAndSkipClosedCells)
{
    struct Case {
        const char* name;
        int lanes;
        std::vector<int16_t> indexes;  // lane index of lanes 1.. at every space
        std::vector<Cell> closed;      // null cells that keep a lane index (a curve's closed inside lane)
        std::vector<Cell> expected;    // cars 1, 2, 3, 4 on a 20-space track
    };
    const Case cases[] = {
        {"rising 1,2,3", 3, {1, 2, 3}, {}, {{1, 20}, {3, 20}, {1, 19}, {3, 19}}},
        {"falling 3,2,1", 3, {3, 2, 1}, {}, {{3, 20}, {1, 20}, {3, 19}, {1, 19}}},
        {"five lanes: single file in lane 2", 5, {1, 2, 3, 4, 5}, {}, {{2, 20}, {2, 19}, {2, 18}, {2, 17}}},
        // The pole car's cell is closed: it stands one space further back in its own lane.
        {"pole cell closed", 3, {1, 2, 3}, {{1, 20}}, {{1, 19}, {3, 20}, {1, 18}, {3, 19}}},
        {"a closed run in the even lane", 3, {1, 2, 3}, {{3, 20}, {3, 19}, {3, 18}},
         {{1, 20}, {3, 17}, {1, 19}, {3, 16}}},
    };
    for (const Case& c : cases) {
        vdata::ResetGlobals();
        UseStraightTrack(c.lanes, 20);
        for (int lane = 1; lane <= c.lanes; ++lane)
            for (int s = 1; s <= 20; ++s)
                g_SpaceLaneIndex[lane][s] = c.indexes[lane - 1];
        for (const Cell& n : c.closed)
            SetCell(n.lane, n.space, 0, true, g_SpaceLaneIndex[n.lane][n.space]);
        const std::vector<Cell> got = Grid(4);
        ASSERT_EQ(got.size(), 4u) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(got[i].lane, c.expected[i].lane) << c.name << ", car " << i + 1;
            EXPECT_EQ(got[i].space, c.expected[i].space) << c.name << ", car " << i + 1;
        }
    }
}

// Tresca writes a curve's closed inside lane as null cells with lane index 1: a full grid of forty on each
// shipped track stands on road only, one car a cell.
TEST(RaceGrid, FortyCarsOnEveryShippedTrackStandOnRoad)
{
    const QString folder = QString(VT_PROGRAM_DIR) + "/Tracks/";
    const QStringList tracks = QDir(folder).entryList({"*.trk"});
    ASSERT_FALSE(tracks.isEmpty());
    for (const QString& name : tracks) {
        vdata::ResetGlobals();
        g_TracksFolder = folder;
        ASSERT_TRUE(LoadTrackModel(folder + name)) << name.toStdString();
        const std::vector<Cell> got = Grid(40);
        ASSERT_EQ(got.size(), 40u) << name.toStdString();
        for (int car = 1; car <= 40; ++car) {
            const Cell c = got[car - 1];
            EXPECT_FALSE(g_SpaceNull[c.lane][c.space])
                << name.toStdString() << ": grid position " << car << " on lane " << c.lane << " space " << c.space;
            EXPECT_EQ(g_SpaceCar[c.lane][c.space], car) << name.toStdString();
        }
    }
}
