#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The race-state snapshot ("[STARTTIP]" .. "[ENDTIP]") that hands the move to another machine, and the
// end-of-cycle snapshot ("[STARTTEP]" .. "[ENDTEP]") that reports one car's finished move. Built from the
// race globals; read back from the parameter texts of their lines (tags removed, in arrival order).
namespace online {

enum class SnapshotKind { Turn, EndOfCycle };

// The lines of a snapshot, tags included, in the order they are sent. Building one takes the commas out of
// the drivers' names it sends (for good, as the receiver splits at every comma), recounts g_CarsOut and, for
// an end-of-cycle snapshot, closes the movement phase and opens the speed phase first.
QStringList TurnSnapshotLines();
QStringList EndOfCycleLines(int16_t car);

// The lap range a turn snapshot carries: from the rearmost lap above 0 to the leader's lap (0 to 1 when all
// cars are on lap 0), neither past the race's last lap; once the race is over, every lap from 0 to the last.
// `first` > `last` means no lap lines.
void TurnLapRange(int& first, int& last);

// A snapshot read back: its header, and what it does to the race state once applied.
struct ParsedSnapshot {
    int16_t turnCar = 0;
    double movesLeft = 0;
    bool movementPhase = false;
    bool speedPhase = false;
    int16_t position = 0;
    QString trackName;  // as the sender named it; the caller resolves it inside the program folder
    int firstLap = 0, lastLap = -1;
    // Everything else: the race settings, the cars, the lap history, the grid, the pit lane.
    std::vector<std::function<void()>> apply;
    QStringList highlights;  // the sender's race highlights, in order
};

// Parses a whole snapshot and range-checks every value (cars 0..40, lanes 0..6, spaces 0..600, laps 0..100,
// exact line and value counts). nullopt, with `why` saying what was wrong, for anything short of sound:
// nothing is applied then. For an end-of-cycle snapshot `car` is the car it must describe (0: any car).
// Lap history rows below `fromLap` are checked as the others are but left as the race holds them.
std::optional<ParsedSnapshot> ParseSnapshot(SnapshotKind kind, const QStringList& lines, int car, QString& why,
                                            int fromLap = 0);

// Puts the header into the receive-side globals (g_OnlineTurnCar, g_MovesLeft, g_OnlineRcvNewRound,
// g_OnlineRcvLocalTurn, g_OnlineRcvPosition) and runs the rest.
void ApplySnapshot(ParsedSnapshot& parsed);

}  // namespace online
