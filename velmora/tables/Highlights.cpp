/*
 * Turns race events into highlight lines, and a car's computer-driver profile into display text.
 * AddHighlight checks the car numbers and skips simulated or silent moves. It words the line from
 * the global driver, lap and move arrays, then passes any non-empty line to the log installed by
 * SetHighlightLog. DescribeAIPlan builds its strings from the per-car profile and risk arrays.
 */
#include "velmora/tables/Highlights.h"

#include <cmath>

#include "velmora/data/Globals.h"

namespace {

// Any car number outside 0..kMaxCars becomes 0, so the per-car global arrays are always indexed
// within bounds, even when no other car is involved.
int16_t CarIndex(int16_t car) { return car >= 0 && car <= vdata::kMaxCars ? car : 0; }

QString HighlightLine(int16_t code, int16_t car, int16_t other, const QString& text)
{
    const QString n = g_DriverName[car];
    const QString o = g_DriverName[other];
    const QString l = QString::number(g_CarLap[car]);
    // Moves are floored to a whole number, so 12.7 moves prints as "Move 12".
    const QString m = QString::number(static_cast<long long>(std::floor(g_CarMoves[car])));
    const QString lapMove = "(Lap " + l + "/Move " + m + ") ";
    const QString startMove = "(Start/Move " + m + ") ";
    switch (code) {
    case 1:
        return lapMove + "Lead Change - " + n + " passes " + o;
    case 2:
        // During the starting round a stall is stamped "(Start/Move m)" instead of with the lap.
        return (g_StartingRound ? startMove : lapMove) + "Stall - " + n;
    case 3:
        return lapMove + "Spin - " + " " + n + ", " + text;
    case 4:
        return lapMove + "Car Damage - " + " " + n + ", Brakes: Deceleration reduced by 20 MPH";
    case 5:
        return lapMove + "Car Damage - " + " " + n + ", Engine: Acceleration reduced by 20 MPH";
    case 6:
        return lapMove + "Car Damage - " + " " + n + ", Engine: Top Speed reduced by 20 MPH";
    case 7:
        return lapMove + "Crash - " + " " + n + ", " + text;
    case 8:
        return lapMove + "Successful Chance Roll, " + g_HighlightTableName + " - " + n;
    case 9:
        return lapMove + "Speed Reduced - " + n;
    case 10:
        return lapMove + "Brake Tested - " + n;
    case 11:
        return lapMove + "Acceleration Exceeded - " + n;
    case 12:
        return lapMove + "Top Speed Exceeded - " + n;
    case 13:
        return startMove + "Start Speed Exceeded - " + n;
    case 15:
        return lapMove + "Fast Lap - " + n + ", " + text;
    case 16:
        return lapMove + "Out Of Race, Stalled - " + n;
    case 17:
        return lapMove + "Enter Pit" + " - " + n + ", " + text;
    case 19:
        return "(Pre-Race) Weather - " + text + ", Track - " + g_TrackCondition;
    case 20:
        return lapMove + "Weather - " + text + ", Track - " + g_TrackCondition;
    default:
        return QString();  // 14, 18 and unknown codes write no line
    }
}

// Not owned; while it is null, every worded line is dropped.
HighlightLog* s_log = nullptr;

}  // namespace

void SetHighlightLog(HighlightLog* log)
{
    s_log = log;
}

void AddHighlight(int16_t code, int16_t car, int16_t other, const QString& text)
{
    if (g_SimulatedMove || g_SilentRun)
        return;
    const QString line = HighlightLine(code, CarIndex(car), CarIndex(other), text);
    if (!line.isEmpty() && s_log)
        s_log->AddHighlightLine(line);
    // Reset after each call that is not skipped, so a table name set for one code 8 line is not
    // reused by a later one.
    g_HighlightTableName = " ";
}

void DescribeAIPlan(int16_t car, QString& code, QString& lapWord, QString& raceWord, QString& risks)
{
    car = CarIndex(car);
    lapWord = " ";
    raceWord = " ";
    risks = " ";
    QString piece;
    if (!g_CarIsComputer[car]) {
        piece = "HUMAN    ";
        risks = "N/A  ";
    } else {
        static const char* const kParts[] = {"E", "S", "L"};
        static const char* const kWords[] = {"Early", "Steady", "Late"};
        const int lap = g_CarLapProfile[car];
        const int race = g_CarRaceProfile[car];
        // A profile outside 1..3 adds nothing; for example, lap 1 and race 2 give "LP-E/RP-S",
        // with the words Early and Steady.
        if (lap >= 1 && lap <= 3) {
            piece += QString("LP-") + kParts[lap - 1] + "/";
            lapWord = kWords[lap - 1];
        }
        if (race >= 1 && race <= 3) {
            piece += QString("RP-") + kParts[race - 1];
            raceWord = kWords[race - 1];
        }
        risks = QStringList{QString::number(g_RiskStartSpeed[car]), QString::number(g_RiskAccel[car]),
                            QString::number(g_RiskDecel[car]), QString::number(g_RiskTopSpeed[car]),
                            QString::number(g_RiskCornering[car]), QString::number(g_RiskCollisionAvoid[car])}
                    .join("/");
    }
    // Cut or padded to exactly 9 characters; a lap profile alone gives "LP-E/" followed by four
    // spaces.
    code = piece.left(9).leftJustified(9, ' ');
}
