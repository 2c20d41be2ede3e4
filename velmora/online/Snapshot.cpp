#include "velmora/online/Snapshot.h"

#include <algorithm>
#include <memory>

#include "platform/Paths.h"
#include "velmora/data/Globals.h"
#include "velmora/online/ChatProtocol.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/ValueReader.h"

namespace online {

namespace {

constexpr int kCars = vdata::kMaxCars;
constexpr int kGridLanes = 6;
constexpr int kPitFields = 11;

QString N(long long v) { return QString::number(v); }

template <class Array>
QString PerCarLine(const Array& values, QString (*text)(typename Array::value_type))
{
    QStringList out;
    for (int car = 1; car <= kCars; ++car)
        out << text(values[car]);
    return out.join(',');
}

QString IntText(int16_t v) { return N(v); }
QString RealText(double v) { return DoubleText(v); }
QString FlagText(bool v) { return BoolText(v); }

QString RaceLine(int16_t car)
{
    return QStringList{N(car),
                       DoubleText(g_MovesLeft),
                       BoolText(g_MovementPhase),
                       BoolText(g_SpeedPhase),
                       N(g_CurrentPosition),
                       ListText(g_TrackFileName),
                       BoolText(g_UndoDisabled),
                       BoolText(g_ManualDiceEntry),
                       N(g_RaceLaps),
                       N(g_CarCount),
                       N(g_CarMoveDelay),
                       BoolText(g_NoSlipstreamCurveEntry),
                       BoolText(g_AccelFromExitSpace),
                       BoolText(g_BlueFlag),
                       BoolText(g_SlipstreamInCurves),
                       BoolText(g_NoLaneChangeInCurves),
                       N(g_SetupPoints),
                       N(g_RaceLeader)}
        .join(',');
}

QString SetupLine(int car)
{
    // The receiver splits at every comma: a driver's name loses its commas here for good.
    g_DriverName[car].replace(',', ' ');
    QStringList values = CarSetupValues(car).mid(0, 19);
    for (int k = 0; k < 10; ++k)
        values << "0";
    for (int k = 0; k < 10; ++k)
        values << " ";
    return values.join(',');
}

QString RaceStateLine(int c)
{
    const auto b = BoolText;
    return QStringList{b(g_CarEngineDamage[c]),     b(g_CarBrakeDamage[c]),   N(g_CarAvgSpeedTurns[c]),
                       DoubleText(g_CarAvgSpeed[c]), N(g_CarStatus[c]),        N(g_CarLap[c]),
                       b(g_CarOutOfRace[c]),         N(g_RunningOrder[c]),     N(g_CarSlipTarget[c]),
                       N(g_CarProgress[c]),          N(g_CarLane[c]),          N(g_CarSpace[c]),
                       N(g_CarWearsLeft[c]),         N(g_CarPrevSpeed[c]),     N(g_CarApexCurve[c]),
                       N(g_CarApexLimit[c]),         N(g_CarApexEntrySpeed[c]), N(g_CarCornerCheckMark[c]),
                       b(g_CarApexEntered[c]),       N(g_CarCornerLimitHeld[c]), N(g_CarSpeed[c]),
                       N(g_CarCornerExcessPaid[c]),  b(g_CarApexBonusUsed[c]), DoubleText(g_CarLapTurns[c]),
                       DoubleText(g_CarMoves[c])}
        .join(',');
}

// Where the occupancy grid holds each car: the last cell visited, lanes 1..6 and spaces 1..600 in order.
void GridPlaces(vdata::PerCar<int16_t>& lane, vdata::PerCar<int16_t>& space)
{
    lane.fill(0);
    space.fill(0);
    for (int l = 1; l <= kGridLanes; ++l) {
        for (int s = 1; s <= vdata::kMaxSpaces; ++s) {
            const int c = g_SpaceCar[l][s];
            if (c >= 1 && c <= kCars) {
                lane[c] = int16_t(l);
                space[c] = int16_t(s);
            }
        }
    }
}

int CountCarsOut()
{
    int out = 0;
    for (int car = 1; car <= kCars; ++car)
        out += g_CarOutOfRace[car] ? 1 : 0;
    return out;
}

// A lap's row as it is sent. The cars that have taken the flag lead the last lap's row in the order the race has
// them finish: a machine that follows the race counts its finishers from that row, and nothing else it is sent tells
// how this one ordered cars level on race time and last speed (by where they left the track).
vdata::PerCar<int16_t> LapOrderSent(int lap)
{
    const vdata::PerCar<int16_t>& row = g_LapOrder[lap];
    if (lap != g_RaceLaps || g_FinishOrderCount <= 0)
        return row;
    vdata::PerCar<int16_t> sent{};
    int next = 1;
    const auto send = [&sent, &next](int16_t car) {
        if (next <= kCars)
            sent[next++] = car;
    };
    for (int place = 1; place <= std::min<int>(g_FinishOrderCount, kCars); ++place) {
        const int16_t car = g_FinishOrder[place];
        if (car >= 1 && car <= kCars && g_CarLap[car] > g_RaceLaps &&
            std::find(row.begin() + 1, row.end(), car) != row.end())
            send(car);
    }
    const auto leading = sent.begin() + next;
    for (int place = 1; place <= kCars; ++place)
        if (row[place] == 0 || std::find(sent.begin() + 1, leading, row[place]) == leading)
            send(row[place]);
    return sent;
}

// Lines shared by both snapshots from the lap range on; `cars` are the cars that get an occupancy line.
void AppendRest(QStringList& lines, const QString& tag, int first, int last, const std::vector<int>& cars)
{
    const auto t = [&tag](char letter) { return "[" + tag + letter + "]"; };
    lines << "[TEPLaps]" + N(first) + "," + N(last);
    const int from = std::max(first, 0), to = std::min(last, vdata::kMaxLaps);
    for (int lap = from; lap <= to; ++lap)
        lines << t('D') + PerCarLine(LapOrderSent(lap), IntText);
    for (int lap = from; lap <= to; ++lap)
        lines << t('E') + PerCarLine(g_LapInterval[lap], RealText);
    for (int lap = from; lap <= to; ++lap)
        lines << t('F') + PerCarLine(g_LapSpeed[lap], RealText);
    for (int lap = from; lap <= to; ++lap)
        lines << t('G') + PerCarLine(g_LapWearUsed[lap], IntText);
    g_CarsOut = int16_t(CountCarsOut());
    vdata::PerCar<int16_t> lane{}, space{};
    GridPlaces(lane, space);
    for (int car : cars)
        lines << t('H') + N(lane[car]) + "," + N(space[car]);
    lines << t('I') + QStringList{BoolText(g_PitLaneOpen), N(g_PitReplenishment), N(g_StartAllotment),
                                  BoolText(g_PitRepairOnly), N(g_MinPitDuration)}
                          .join(',');
    lines << t('J') + PerCarLine(g_CarStintLaps, IntText);
    lines << t('K') + PerCarLine(g_CarStintLapsLeft, IntText);
    lines << t('L') + PerCarLine(g_CarPitStrategy, IntText);
    lines << t('M') + PerCarLine(g_CarProfileA, RealText);
    lines << t('N') + PerCarLine(g_CarProfileB, RealText);
    lines << t('O') + PerCarLine(g_CarInPit, FlagText);
    for (int f = 0; f < kPitFields; ++f) {
        QStringList row;
        for (int k = 1; k <= kCars; ++k)
            row << N(g_PitTable[k][f]);
        lines << t('P') + row.join(',');
    }
    for (const QString& h : g_Highlights)
        lines << t('Q') + OneLine(h);
}

// The last lap that has a row of lap history. A car fills a lap's row as it completes that lap; past the flag it is
// on the lap after the race's last, which it never completes, so no row stands for it (nor could one: the rows end
// at the longest race's last lap, and so does what a receiver takes).
int LastLapRow() { return std::clamp<int>(g_RaceLaps, 0, vdata::kMaxLaps); }

}  // namespace

void TurnLapRange(int& first, int& last)
{
    // Once the race is over nobody is left running to take the range from, and the last laps were completed after
    // the last snapshot that carried them: the race's last snapshot carries its whole lap history.
    if (g_RaceOver && g_FinishedCars > 0) {
        first = 0;
        last = LastLapRow();
        return;
    }
    const int16_t leader = g_RunningOrder[1];
    last = leader >= 1 && leader <= kCars ? g_CarLap[leader] : 0;
    first = 0;
    for (int p = std::clamp<int>(g_CarCount, 0, kCars); p >= 1; --p) {
        const int16_t car = g_RunningOrder[p];
        if (car >= 1 && car <= kCars && g_CarLap[car] > 0) {
            first = g_CarLap[car];
            break;
        }
    }
    if (first == 0 && last == 0)
        last = 1;
    // The leader, or every car still running, may have taken the flag this phase: the range ends at the last lap.
    last = std::min(last, LastLapRow());
    first = std::min(first, LastLapRow());
}

QStringList TurnSnapshotLines()
{
    int first = 0, last = 0;
    TurnLapRange(first, last);
    QStringList lines{"[STARTTIP]", "[TIPA]" + RaceLine(g_CurrentCar)};
    for (int car = 1; car <= kCars; ++car)
        lines << "[TIPB]" + SetupLine(car);
    for (int car = 1; car <= kCars; ++car)
        lines << "[TIPC]" + RaceStateLine(car);
    std::vector<int> all;
    for (int car = 1; car <= kCars; ++car)
        all.push_back(car);
    AppendRest(lines, "TIP", first, last, all);
    lines << "[ENDTIP]";
    return lines;
}

QStringList EndOfCycleLines(int16_t car)
{
    g_SpeedPhase = true;
    g_MovementPhase = false;
    const int n = std::clamp<int>(car, 1, kCars);
    // The lap his car is on and the one before, the rows his move can have changed; past the flag, the last lap's.
    const int lap = g_CarLap[n];
    const int last = std::min(lap, LastLapRow());
    int first = std::min(lap - 1, LastLapRow());
    if (first < 0)
        first = 1;
    QStringList lines{"[STARTTEP]", "[TEPA]" + RaceLine(car), "[TEPB]" + SetupLine(n),
                      "[TEPC]" + RaceStateLine(n)};
    AppendRest(lines, "TEP", first, last, {n});
    lines << "[ENDTEP]";
    return lines;
}

// ---- reading ----

namespace {

QStringList Values(const QStringList& lines, int at) { return at < lines.size() ? lines[at].split(',') : QStringList(); }

}  // namespace

std::optional<ParsedSnapshot> ParseSnapshot(SnapshotKind kind, const QStringList& lines, int car, QString& why,
                                            int fromLap)
{
    ParsedSnapshot out;
    const bool turn = kind == SnapshotKind::Turn;
    int at = 0;
    bool ok = true;
    const auto fail = [&](const QString& what) {
        if (ok)
            why = what;
        ok = false;
    };
    // One line of exactly `count` values, read by `body` into setters kept in `out.apply`.
    const auto line = [&](int count, const QString& what, const std::function<void(ValueReader&)>& body,
                          bool taken = true) {
        const QStringList v = Values(lines, at++);
        if (!ok)
            return;
        if (at > lines.size() || v.size() != count)
            return fail(what + ": wrong number of values");
        ValueReader r(v);
        body(r);
        if (!r.Ok())
            return fail(what + ": value " + QString::number(r.FailedAt()) + " out of range");
        if (taken)
            r.Apply(out.apply);
    };

    // A: the header and the race settings.
    const QStringList a = Values(lines, at++);
    if (a.size() != 18) {
        fail("race line: wrong number of values");
    } else {
        ValueReader h(a.mid(0, 5));
        h.Int(out.turnCar, 0, kCars);
        h.Double(out.movesLeft);
        h.Bool(out.movementPhase);
        h.Bool(out.speedPhase);
        h.Int(out.position, 0, kCars);
        ValueReader r(a.mid(6));
        r.Bool(g_UndoDisabled);
        r.Bool(g_ManualDiceEntry);
        r.Int(g_RaceLaps, 1, vdata::kMaxLaps);
        r.Int(g_CarCount, 0, kCars);
        r.Int(g_CarMoveDelay, 0, 10000);
        r.Bool(g_NoSlipstreamCurveEntry);
        r.Bool(g_AccelFromExitSpace);
        r.Bool(g_BlueFlag);
        r.Bool(g_SlipstreamInCurves);
        r.Bool(g_NoLaneChangeInCurves);
        r.Int(g_SetupPoints);
        r.Int(g_RaceLeader, 0, kCars);
        if (!h.Ok() || !r.Ok()) {
            fail("race line: a value out of range");
        } else {
            // The header goes into this parse's own fields at once; the globals wait until all is sound.
            std::vector<std::function<void()>> header;
            h.Apply(header);
            Run(header);
            r.Apply(out.apply);
            out.trackName = a[5].trimmed();
            if (out.movesLeft < 0 || out.movesLeft > 12)
                fail("race line: a value out of range");
        }
    }
    if (ok && !turn && (out.turnCar < 1 || (car != 0 && out.turnCar != car)))
        fail("end-of-cycle snapshot of another car");

    // B and C: every car of a turn snapshot, the one car of an end-of-cycle snapshot.
    std::vector<int> cars;
    if (turn) {
        for (int c = 1; c <= kCars; ++c)
            cars.push_back(c);
    } else {
        cars.push_back(std::max<int>(out.turnCar, 1));
    }
    for (int c : cars) {
        line(39, "car set-up", [&](ValueReader& r) {
            ReadSetupHead(r, c);
            const QString picture = r.Next().trimmed();
            ReadSetupTail(r, c);
            // A peer's picture name stays inside the cars folder; one that would leave it keeps ours.
            if (picture.isEmpty())
                r.Keep([c] { g_CarGraphic[c] = g_CarsFolder + " "; });
            else if (const auto inside = platform::ResolveInFolder(g_CarsFolder, picture))
                r.Keep([c, p = *inside] { g_CarGraphic[c] = p; });
        });
    }
    for (int c : cars)
        line(25, "car race state", [&](ValueReader& r) { ReadRaceState(r, c); });

    // The lap range and the lap history.
    const QStringList range = Values(lines, at++);
    const auto first = range.size() == 2 ? ParseInt(range[0]) : std::nullopt;
    const auto last = range.size() == 2 ? ParseInt(range[1]) : std::nullopt;
    if (ok && (!first || !last))
        fail("lap range: not two numbers");
    if (ok) {
        out.firstLap = *first;
        out.lastLap = *last;
        if (out.firstLap <= out.lastLap && (out.firstLap < 0 || out.lastLap > vdata::kMaxLaps))
            fail("lap range: laps outside 0 to 100");
    }
    if (ok) {
        for (int block = 0; block < 4; ++block) {
            for (int lap = out.firstLap; lap <= out.lastLap; ++lap) {
                line(kCars, "lap history", [&](ValueReader& r) {
                    for (int k = 1; k <= kCars; ++k) {
                        switch (block) {
                        case 0: r.Int(g_LapOrder[lap][k], 0, kCars); break;
                        case 1: r.Double(g_LapInterval[lap][k]); break;
                        case 2: r.Double(g_LapSpeed[lap][k]); break;
                        default: r.Int(g_LapWearUsed[lap][k]); break;
                        }
                    }
                }, lap >= fromLap);
            }
        }
    }

    // H: the grid, rebuilt from the cars' places (cars not on it arrive as 0, 0).
    auto lane = std::make_shared<vdata::PerCar<int16_t>>();
    auto space = std::make_shared<vdata::PerCar<int16_t>>();
    lane->fill(0);
    space->fill(0);
    for (int c : cars) {
        line(2, "grid place", [&](ValueReader& r) {
            const auto l = ParseInt(r.Next()), s = ParseInt(r.Next());
            if (!l || !s || *l < 0 || *l > kGridLanes || *s < 0 || *s > vdata::kMaxSpaces)
                return r.Invalid();
            (*lane)[c] = *l;
            (*space)[c] = *s;
        });
    }
    if (ok) {
        out.apply.push_back([lane, space, cars] {
            for (int l = 1; l <= kGridLanes; ++l)
                for (int s = 1; s <= vdata::kMaxSpaces; ++s)
                    g_SpaceCar[l][s] = 0;
            for (int c : cars)
                g_SpaceCar[(*lane)[c]][(*space)[c]] = int16_t(c);
        });
    }

    // I to P: the pit rules, the per-car stint and pit values, the pit table.
    line(5, "pit rules", [&](ValueReader& r) {
        r.Bool(g_PitLaneOpen);
        r.Int(g_PitReplenishment, 0, vdata::kMaxLaps);
        r.Int(g_StartAllotment, 0, vdata::kMaxLaps);
        r.Bool(g_PitRepairOnly);
        r.Int(g_MinPitDuration, 0, 1000);
    });
    line(kCars, "stint laps", [&](ValueReader& r) {
        for (int k = 1; k <= kCars; ++k)
            r.Int(g_CarStintLaps[k]);
    });
    line(kCars, "stint laps left", [&](ValueReader& r) {
        for (int k = 1; k <= kCars; ++k)
            r.Int(g_CarStintLapsLeft[k]);
    });
    line(kCars, "pit strategy", [&](ValueReader& r) {
        for (int k = 1; k <= kCars; ++k)
            r.Int(g_CarPitStrategy[k]);
    });
    line(kCars, "profile", [&](ValueReader& r) {
        for (int k = 1; k <= kCars; ++k)
            r.Double(g_CarProfileA[k]);
    });
    line(kCars, "profile", [&](ValueReader& r) {
        for (int k = 1; k <= kCars; ++k)
            r.Double(g_CarProfileB[k]);
    });
    line(kCars, "in the pit", [&](ValueReader& r) {
        for (int k = 1; k <= kCars; ++k)
            r.Bool(g_CarInPit[k]);
    });
    for (int f = 0; f < kPitFields; ++f) {
        line(kCars, "pit table", [&](ValueReader& r) {
            for (int k = 1; k <= kCars; ++k)
                r.Int(g_PitTable[k][f], f == 0 ? 0 : -32768, f == 0 ? kCars : 32767);
        });
    }
    if (!ok)
        return std::nullopt;
    out.highlights = lines.mid(at);
    return out;
}

void ApplySnapshot(ParsedSnapshot& parsed)
{
    g_OnlineTurnCar = parsed.turnCar;
    g_MovesLeft = parsed.movesLeft;
    g_OnlineRcvNewRound = parsed.movementPhase;
    g_OnlineRcvLocalTurn = parsed.speedPhase;
    g_OnlineRcvPosition = parsed.position;
    Run(parsed.apply);
    // The sender recounted the cars out as it built the snapshot; no line carries the count, so it is taken here
    // from the same cars (the final standings classify the cars that are not out).
    g_CarsOut = int16_t(CountCarsOut());
    g_Highlights = parsed.highlights;
}

}  // namespace online
