// The cars past the flag as a machine that follows another's race counts them: those the running order no longer
// holds, in the order the podium gives them whatever order the last lap's row lists them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "velmora/data/Globals.h"
#include "velmora/engine/RunningOrder.h"

TEST(RecountFinishers, OrdersTheFinishersAsThePodiumDoes)
{
    struct Finisher {
        int16_t car;
        double raceTime;
        int16_t lastSpeed;
    };
    struct Case {
        const char* what;
        std::vector<Finisher> crossed;  // the last lap's row
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {"level on race time: the slower in the last phase first", {{2, 40.5, 120}, {3, 40.5, 100}}, {3, 2}},
        {"three level on race time", {{2, 40.5, 140}, {4, 40.5, 120}, {3, 40.5, 100}}, {3, 4, 2}},
        {"less race time first", {{2, 41.0, 100}, {3, 40.5, 100}}, {3, 2}},
        {"level on race time and last speed: as the row lists them", {{3, 40.5, 100}, {2, 40.5, 100}}, {3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vdata::ResetGlobals();
        g_CarCount = 4;
        g_RaceLaps = 2;
        // The finishers have left the track; the other cars run on, on the last lap.
        int running = 0, place = 0;
        for (int16_t car = 1; car <= 4; ++car) {
            g_CarLap[car] = 2;
            g_RunningOrder[++running] = car;
        }
        for (const Finisher& f : c.crossed) {
            g_LapOrder[2][++place] = f.car;
            g_CarLap[f.car] = 3;
            g_CarMoves[f.car] = f.raceTime;
            g_CarSpeed[f.car] = g_CarPrevSpeed[f.car] = f.lastSpeed;
            std::fill(std::remove(g_RunningOrder.begin() + 1, g_RunningOrder.end(), f.car), g_RunningOrder.end(),
                      int16_t{0});
        }
        RecountFinishers();
        const std::vector<int> counted(g_FinishOrder.begin() + 1, g_FinishOrder.begin() + 1 + g_FinishOrderCount);
        EXPECT_EQ(counted, c.order);
        EXPECT_EQ(g_FinishedCars, int16_t(c.order.size()));
    }
}
