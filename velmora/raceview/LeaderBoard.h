#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "velmora/data/GlobalsCore.h"

namespace platform {
class FlexGrid;
}

// The running order as the race-status column and the "Standings" tab show it. The texts are worked out
// here from the race state; frmTrack (LeaderBoard.cpp) puts them into its grids.

// One classified car: the finishers in finishing order, then every car still in the running order.
struct LeaderBoardEntry {
    int16_t car = 0;
    QString name;
    int16_t wears = 0;
    int16_t startPosition = 0;
    QString interval;  // "Finish" for a finisher; empty for a running car when the gaps were not asked for
    int16_t status = 0;
    QString change;    // "-", "+2", "-1"
    QString speed;     // "Pit", "140", "140s"
};

// A column width of the race panels in twips, widened so the texts fit this system's fonts.
constexpr int PanelWidth(int twips) { return twips * 7 / 5; }

using StartingGrid = std::array<int16_t, vdata::kMaxCars + 1>;

// Each car's place on the starting grid (row 0 of the lap order); 0 for a car not on it.
StartingGrid StartingPositions();
// The change from the starting position to a place: "-" level, "-n" places lost, "+n" places gained.
QString PlaceChangeText(int start, int place);
// The gap of running position i to the leader: " " for the leader, "x.xx sec", "1 lap", "n laps", "N/A"
// before the car has crossed the start line, "Crash" for a crashed car.
QString IntervalText(int position);
// The speed of the last lap the car at running position i completed, or "N/A".
QString LastLapText(int position);
// "1st", "2nd", "3rd", then the number followed by "th".
QString StandingsLabel(int place);
// The lap box above the running-order grid.
QString RaceStatusCaption();
// Every classified car, finishers first. The gaps to the leader are the dear part: they are worked out only
// when asked for.
std::vector<LeaderBoardEntry> LeaderBoardEntries(const StartingGrid& start, bool withIntervals);

// The race panels keep their column widths; a name a column cuts short is offered whole as the tip of its cell, as
// the status bar's panels do, while a name that fits carries none. The cells of rows top..bottom and columns
// left..right are the names.
void MarkCutNames(platform::FlexGrid& g, int top, int bottom, int left, int right);
