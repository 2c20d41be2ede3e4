#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class ReportPage;

// One row of the snapshot's standings: the car and whether it has taken the flag.
struct StandingsRow {
    int16_t car = 0;
    bool finished = false;
};
// The rows in order: the cars that have taken the flag in their finishing order, then the cars still
// running in running order, at most g_CarCount rows.
std::vector<StandingsRow> SnapshotStandingsRows();

// The interval cell (8 characters): "Leader", "Finished", "0:00", "1 lap", "<n> laps" or "-<seconds>".
QString StandingsIntervalText(const StandingsRow& row, int16_t reference, bool isReference);
// The condition cell: " &nbsp " when nothing is wrong, else "-In Apex ", "-Eng Damage " ... run together.
QString StandingsStatusText(int16_t car);

// The "Standings" table of the race snapshot, from its opening line to "</TABLE>" and "<BR><BR>".
void WriteSnapshotStandings(ReportPage& page);
