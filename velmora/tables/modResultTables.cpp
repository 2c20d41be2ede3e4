/*
 * Applies the race's result tables to the current car. The excess-speed rules (cornering, pit
 * entry, collision avoidance and deceleration) charge wear or send the car on to dice tables. Each
 * dice table forms a roll from its first row's dice plus the car's modifier, then acts on every
 * row whose lowest-to-highest range holds it. Outcomes meet in ApplyTableResult, which spends
 * wear, spins, damages or crashes a car and posts highlights; while the computer plans
 * (g_SimulatedMove or g_SilentRun) it only subtracts wear. Human cars see each roll through
 * TableWindows(), whose dice dialog calls back into RollTable; computer cars roll directly and
 * choose risks through DecideAIRisk. State passes through globals: g_CurrentCar picks the car,
 * g_TableRoll holds the roll, g_WearShortfall holds unpaid wear, and the weather rolls keep
 * g_WeatherValue within 2..12.
 */
#include "velmora/tables/modResultTables.h"

#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Random.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/tables/Highlights.h"

namespace {

// Car numbers run from 1 to vdata::kMaxCars, so index 0 never counts as a car here.
bool ValidCar(int car) { return car >= 1 && car <= vdata::kMaxCars; }

// A car the rules may still change.
bool Racing(int car) { return ValidCar(car) && !g_CarOutOfRace[car]; }

// A human player sees the roll; the computer's silent planning never opens a window.
bool Human(int car) { return !g_CarIsComputer[car] && !g_SimulatedMove && !g_SilentRun; }

// A row is dice count, lowest, highest; it holds when g_TableRoll lies between lowest and highest,
// both included. A switched-off row stored as 1 to 1 never holds a 2..12 roll, and 0 to 0 never
// holds a 1..6 roll.
bool RowHolds(const ResultRow& row) { return row[1] <= g_TableRoll && g_TableRoll <= row[2]; }

// Clamps in int before narrowing, so a sum beyond the int16_t range cannot wrap.
int16_t Clamp(int value, int low, int high) { return static_cast<int16_t>(std::clamp(value, low, high)); }

// Car tables: the dice of the table's first row, plus the car's modifier, within 2..12.
void FormTableRoll(const ResultRow& firstRow)
{
    // The total is zeroed first because RollDice leaves it untouched for a dice count outside
    // 1..3; the roll is then the modifier alone, raised to at least 2.
    g_DiceTotal = 0;
    RollDice(firstRow[0], g_DiceTotal, false);
    // Example: DRM -1 with a two-dice total of 2 gives 1, which is raised to 2; DRM 2 with 12
    // gives 14, which is lowered to 12.
    g_TableRoll = Clamp(g_CarDRM[g_CurrentCar] + g_DiceTotal, 2, 12);
}

// Shorthands for ApplyTableResult, whose six flags are, in order: spin, crash, brake damage,
// engine-accel damage, engine-top damage and stall. A single space stands for no table code.
void Wear(int16_t car, int16_t wears) { ApplyTableResult(car, wears, false, false, false, false, false, false, " "); }
void Spin(int16_t car, const QString& text) { ApplyTableResult(car, 0, true, false, false, false, false, false, text); }
void Crash(int16_t car, const QString& text) { ApplyTableResult(car, 0, false, true, false, false, false, false, text); }

void Chance()
{
    // RollChanceTimes zeroes its count through the reference, so a local 1 is passed rather than a
    // shared counter.
    int16_t once = 1;
    RollChanceTimes(once);
}

// Pays unpaid wear with one chance roll per missing wear; for a racing car g_WearShortfall is
// zeroed afterwards.
void Shortfall() { RollChanceTimes(g_WearShortfall); }

void TestBrakes()
{
    int16_t once = 1;
    RollTestBrakesTimes(once);
}

// Shows the outcome in the dice dialog of a human car.
void Show(bool human, DiceTable table, const QString& text, ResultColour colour)
{
    if (human)
        TableWindows().DiceResult(table, text, colour);
}

// The common start of a car table: the roll formed and, for a human car, the dialog's button turned to
// "Continue". False for a car that is out of the race.
bool StartTableRoll(DiceTable table, const ResultRow& firstRow, bool& human)
{
    // Checked before rolling, so a car out of the race takes no roll and its dialog is left as it
    // is.
    if (!Racing(g_CurrentCar))
        return false;
    FormTableRoll(firstRow);
    human = Human(g_CurrentCar);
    if (human)
        TableWindows().DiceRolled(table);
    return true;
}

void BrakeDamage(int16_t car) { ApplyTableResult(car, 0, false, false, true, false, false, false, " "); }
void EngineAccDamage(int16_t car) { ApplyTableResult(car, 0, false, false, false, true, false, false, " "); }
void EngineTopDamage(int16_t car) { ApplyTableResult(car, 0, false, false, false, false, true, false, " "); }

// The other table after a spin: the spin-damage roll, in its dialog for a human car.
void SpinDamage(bool human)
{
    // The dialog's Roll button runs RollTable, which dispatches to RollSpinDamageTable, so both
    // paths end in the same roll.
    if (human)
        TableWindows().ShowDiceDialog(DiceTable::SpinDamage);
    else
        RollSpinDamageTable();
}

// Takes `by` off a speed or a move, never below 0: a spun car already stands at 0 when the spin-damage
// roll damages its engine.
template <class T>
void Lower(T& value, int by)
{
    // Computed in double so that no T can wrap below zero; for example, speed 10 lowered by 20
    // gives 0, not -10.
    value = static_cast<T>(std::max<double>(0, static_cast<double>(value) - by));
}

// The corner and pit-entry excess, by the player's option or the computer's risk.
void ChargeCornerExcess(int16_t car, RuleTable dialog)
{
    // Example: excess 35 gives band 40, while 61 or more gives 80 (the top); no excess gives band
    // 0, which charges nothing.
    const int band = ExcessBand(g_CornerExcess, 80);
    const bool human = Human(car);
    bool risky = false;
    // Only the 20 and 40 bands offer a choice: option 0 is the safe wear, and option 1 is the
    // risky chance roll.
    if (band == 20 || band == 40) {
        if (human) {
            risky = TableWindows().OptionSelected(dialog, band, 1);
            if (!risky && !TableWindows().OptionSelected(dialog, band, 0))
                return;  // no option chosen: nothing to charge
        } else {
            // The computer's cornering risk percentage decides for pit entry too.
            DecideAIRisk(g_AIRiskFlag, car, QStringLiteral("C"));
            risky = g_AIRiskFlag;
        }
    }
    switch (band) {
    case 20:
        if (risky)
            Chance();
        else
            Wear(car, 1);
        break;
    case 40:
        if (risky) {
            Wear(car, 1);
            Chance();
        } else {
            Wear(car, 2);
        }
        break;
    case 60:
        Wear(car, 2);
        Chance();
        break;
    // Band 80 covers any excess above 60 MPH and ends the car's race.
    case 80: Crash(car, "Cornering"); break;
    default: break;
    }
}

}  // namespace

// Rounds the excess up to the next multiple of 20, capped at `top`: 1..20 gives 20, 21..40 gives
// 40, and 95 with a top of 60 gives 60.
int ExcessBand(int excess, int top)
{
    if (excess <= 0)
        return 0;
    return std::min((excess + 19) / 20 * 20, top);
}

// ---- dice and risk ----

void RollDice(int16_t count, int16_t& result, bool alwaysManual)
{
    // With no valid current car, the roll is treated as a human's, so manual entry applies.
    const bool human = ValidCar(g_CurrentCar) ? !g_CarIsComputer[g_CurrentCar] : true;
    // Manual entry is asked only for a human car, unless `alwaysManual` is set. A negative answer
    // (the headless default returns -1) falls through to random dice.
    if (g_ManualDiceEntry && (human || alwaysManual)) {
        g_ManualDiceCount = count;
        const int16_t entered = TableWindows().EnterDiceResult(count);
        if (entered >= 0) {
            g_ManualDiceResult = entered;
            result = entered;
            return;
        }
    }
    // A count outside 1..3 leaves `result` as it was, which is why callers that read it zero it
    // first.
    if (count < 1 || count > 3)
        return;
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += static_cast<int>(platform::Int(platform::Rnd() * 6 + 1));
    result = static_cast<int16_t>(total);
}

// Maps the table code to the car's risk percentage. An unknown code or 0 % never takes the risk;
// at 30 %, the risk is taken when Rnd()*100 is at most 30.
void DecideAIRisk(bool& takeRisk, int16_t car, const QString& tableCode)
{
    takeRisk = false;
    if (!ValidCar(car))
        return;
    int percentage = 0;
    if (tableCode == QLatin1StringView("SS"))
        percentage = g_RiskStartSpeed[car];
    else if (tableCode == QLatin1StringView("D"))
        percentage = g_RiskDecel[car];
    else if (tableCode == QLatin1StringView("A"))
        percentage = g_RiskAccel[car];
    else if (tableCode == QLatin1StringView("T"))
        percentage = g_RiskTopSpeed[car];
    else if (tableCode == QLatin1StringView("C"))
        percentage = g_RiskCornering[car];
    else if (tableCode == QLatin1StringView("CA"))
        percentage = g_RiskCollisionAvoid[car];
    if (percentage != 0)
        takeRisk = platform::Rnd() * 100 <= percentage;
}

// ---- table outcomes ----

void ApplyTableResult(int16_t car, int16_t wear, bool spin, bool crash, bool brakeDamage, bool engineAccDamage,
                      bool engineTopDamage, bool stall, const QString& tableCode)
{
    // Cars out of the race, or whose lap exceeds g_RaceLaps, are left alone.
    if (!Racing(car) || g_CarLap[car] > g_RaceLaps)
        return;
    // Reset on every call, so g_WearShortfall reports only this outcome's unpaid wear; callers
    // read it right after.
    g_WearShortfall = 0;

    // While the computer plans, only the wear cost counts: a spin or crash costs 5 wears, any
    // other outcome its own wear, and nothing else changes.
    if (g_SimulatedMove || g_SilentRun) {
        if (spin || crash)
            g_CarWearsLeft[car] = static_cast<int16_t>(g_CarWearsLeft[car] - 5);
        else if (wear > 0)
            g_CarWearsLeft[car] = static_cast<int16_t>(g_CarWearsLeft[car] - wear);
        return;
    }

    // A stall ends the current move and sets all of the car's speeds to 0 with status 5, but the
    // car stays in the race.
    if (stall) {
        AddHighlight(2, car, 0, " ");
        g_MoveSpeed = 0;
        g_MovesLeft = 0;
        g_CarStatus[car] = 5;
        g_CarPrevSpeed[car] = 0;
        g_CarSpeed[car] = 0;
        return;
    }
    // A spin ends the move and sets status 1 without touching the car's speeds; any damage comes
    // from the spin-damage roll the caller runs next.
    if (spin) {
        AddHighlight(3, car, 0, tableCode);
        g_MoveSpeed = 0;
        g_MovesLeft = 0;
        g_CarStatus[car] = 1;
        return;
    }
    // Damage takes 20 MPH off a car value; below its floor the car can race no more. Engine damage also
    // slows the current move.
    const auto damage = [car, &crash](int16_t code, int16_t& value, int floor, bool engine) {
        AddHighlight(code, car, 0, " ");
        value = static_cast<int16_t>(value - 20);
        (engine ? g_CarEngineDamage : g_CarBrakeDamage)[car] = true;
        if (engine) {
            Lower(g_MoveSpeed, 20);
            Lower(g_CarSpeed[car], 20);
            Lower(g_CarPrevSpeed[car], 20);
            Lower(g_MovesLeft, 1);
        }
        if (value < floor) {
            crash = true;
            g_CarStatus[car] = 2;
        }
    };
    // The three damage checks can combine; each one subtracts 20 and may set crash.
    if (brakeDamage)
        damage(4, g_CarDecel[car], 1, false);
    if (engineAccDamage)
        damage(5, g_CarAccel[car], 1, true);
    if (engineTopDamage)
        damage(6, g_CarTopSpeed[car], 121, true);
    if (crash) {
        // A start-speed crash posts highlight 16 without a table name; every other crash posts 7
        // with its table code.
        if (tableCode == QLatin1StringView("SS"))
            AddHighlight(16, car, 0, " ");
        else
            AddHighlight(7, car, 0, tableCode);
        g_MoveSpeed = 0;
        g_CarOutOfRace[car] = true;
        g_MovesLeft = 0;
        g_CarStatus[car] = 2;
        TableWindows().ShowCarPicture(car);
        // The car's grid cell is cleared only when lane and space are in range and the cell still
        // names this car.
        const int lane = g_CarLane[car];
        const int space = g_CarSpace[car];
        if (lane >= 0 && lane < static_cast<int>(g_SpaceCar.size()) && space >= 0 && space <= vdata::kMaxSpaces &&
            g_SpaceCar[lane][space] == car)
            g_SpaceCar[lane][space] = 0;
        g_CarsOut = static_cast<int16_t>(g_CarsOut + 1);
        if (!g_CarIsComputer[car])
            TableWindows().ShowCrashNotice();
        return;
    }
    // The lap index is clamped into the tally's range. Example: wear 3 with 1 wear left spends
    // that 1 on this lap's tally, leaves 0 wears and sets g_WearShortfall to 2 for the caller to
    // pay with chance rolls.
    if (wear > 0) {
        const int lap = std::clamp<int>(g_CarLap[car], 0, vdata::kMaxLaps);
        const int left = g_CarWearsLeft[car];
        if (wear > left) {
            g_WearShortfall = static_cast<int16_t>(wear - left);
            g_LapWearUsed[lap][car] = static_cast<int16_t>(g_LapWearUsed[lap][car] + left);
            g_CarWearsLeft[car] = 0;
        } else {
            g_CarWearsLeft[car] = static_cast<int16_t>(left - wear);
            g_LapWearUsed[lap][car] = static_cast<int16_t>(g_LapWearUsed[lap][car] + wear);
        }
    }
}

// ---- excess-speed rules ----

void RollChanceTimes(int16_t& count)
{
    const int16_t car = g_CurrentCar;
    if (!Racing(car))
        return;
    // The count is copied before the loop because each roll's outcome runs ApplyTableResult, which
    // resets g_WearShortfall, the variable often passed here.
    const int times = count;
    for (int i = 0; i < times; ++i) {
        if (Human(car))
            TableWindows().ShowDiceDialog(DiceTable::Chance);
        else
            RollChanceTable();
    }
    // Zeroed only for a racing car; the early return leaves the count as it was.
    count = 0;
}

// Rolls once whatever the count, then zeroes it.
void RollTestBrakesTimes(int16_t& count)
{
    const int16_t car = g_CurrentCar;
    if (!Racing(car))
        return;
    if (Human(car))
        TableWindows().ShowDiceDialog(DiceTable::TestBrakes);
    else
        RollTestBrakesTable();
    count = 0;
}

void ApplyCorneringTable()
{
    const int16_t car = g_CurrentCar;
    if (!Racing(car))
        return;
    // Not applied while the computer plans, so a planning car pays the normal table instead.
    if (g_BlueFlagCurrent != 0 && !g_SimulatedMove && !g_SilentRun) {
        // A car being lapped gives way instead of paying: it slows to the corner and loses two spaces.
        const int16_t limit = g_SpaceMaxSpeed[std::clamp<int>(g_CarLane[car], 0, vdata::kMaxLanes)]
                                             [std::clamp<int>(g_CarSpace[car], 0, vdata::kMaxSpaces)];
        // A limit of 999 leaves the car untouched; a limit under 300 becomes the car's speed, and
        // any other limit lowers the speed by the corner excess. Moves left drop by two, so 3
        // becomes 1 and 2 becomes 0.
        if (limit == 999)
            return;
        g_MovesLeft = g_MovesLeft <= 2 ? 0 : g_MovesLeft - 2;
        if (limit < 300)
            g_CarSpeed[car] = limit;
        else
            Lower(g_CarSpeed[car], g_CornerExcess);
        g_CarPrevSpeed[car] = g_CarSpeed[car];
        g_MoveSpeed = g_CarSpeed[car];
        g_CornerExcess = 0;
        return;
    }
    // The name labels the next highlight posted, which then blanks it again.
    g_HighlightTableName = "Cornering";
    ChargeCornerExcess(car, RuleTable::Cornering);
    // Wear the car could not pay is taken as chance rolls before the excess is added to its
    // running total.
    if (g_WearShortfall > 0)
        Shortfall();
    g_CarCornerExcessPaid[car] = g_CarCornerExcessPaid[car] + g_CornerExcess;
}

void ApplyPitEntryTable()
{
    const int16_t car = g_CurrentCar;
    if (!Racing(car))
        return;
    g_HighlightTableName = "Pit Entry";
    ChargeCornerExcess(car, RuleTable::PitEntry);
    if (g_WearShortfall > 0)
        Shortfall();

    // Admission: only a car still in good order enters the pit lane.
    if (g_CarStatus[car] != 0 || g_PitCarCount >= vdata::kMaxCars)
        return;
    g_CarInPit[car] = true;
    g_CarCornerExcessPaid[car] = g_CarCornerExcessPaid[car] + g_CornerExcess;

    // Computer cars pick their pit work here; a human car's g_PitChoice flags are used as they
    // stand.
    const bool damaged = g_CarBrakeDamage[car] || g_CarEngineDamage[car];
    if (g_CarIsComputer[car]) {
        g_PitChoiceWear = g_PitChoiceRepair = g_PitChoiceWearRepair = g_PitChoiceSplashGo = false;
        // Dry tyres are fitted unless weather is on and the track is wet.
        g_PitDryTyres = !(g_WeatherOn && g_TrackCondition == "Wet");
        // With g_PitRepairOnly, a computer car is given repair work only when damaged, and no work
        // otherwise.
        if (g_PitRepairOnly) {
            g_PitChoiceRepair = damaged;
        } else if (damaged) {
            g_PitChoiceWearRepair = true;
        } else {
            g_PitChoiceWear = true;
            // The plain half of a replenishment: 12.5 laps of wear outlast 12 laps to go.
            if (g_PitReplenishment / 2.0 > g_RaceLaps - g_CarLap[car])
                g_PitChoiceSplashGo = true;
        }
    }

    // g_PitTable rows start at 1: the count is raised before its row is taken, and the check above
    // keeps it within kMaxCars.
    g_PitCarCount = static_cast<int16_t>(g_PitCarCount + 1);
    auto& row = g_PitTable[g_PitCarCount];
    // The work code is a base of 0 (dry) or 4 (wet) plus 1..4 for wear, repair, both, or
    // splash-and-go, and the last flag set wins; no work is 0 on dry tyres and 9 on wet. Example:
    // wet with repair gives 6.
    int code = g_PitDryTyres ? 0 : 9;
    const int base = g_PitDryTyres ? 0 : 4;
    if (g_PitChoiceWear)
        code = base + 1;
    if (g_PitChoiceRepair)
        code = base + 2;
    if (g_PitChoiceWearRepair)
        code = base + 3;
    if (g_PitChoiceSplashGo)
        code = base + 4;
    row[2] = static_cast<int16_t>(code);

    // Pit turns are g_MinPitDuration+1, but dry splash-and-go (code 4) takes Int(60 % of that) +
    // 1. Example: a minimum of 4 gives 5 turns, or Int(3.0)+1 = 4 for code 4.
    int turns = g_MinPitDuration + 1;
    if (code == 4)
        turns = static_cast<int>(platform::Int((g_MinPitDuration + 1) * 0.6)) + 1;
    row[0] = car;
    // Any work code, unless the wear choice is set, adds Int(minimum × Rnd × 0.5) + 1 random
    // turns.
    if (code != 0 && code != 9 && !g_PitChoiceWear)
        turns += static_cast<int>(platform::Int(g_MinPitDuration * platform::Rnd() * 0.5)) + 1;
    row[1] = static_cast<int16_t>(turns);
}

void ApplyCollisionAvoidanceTable()
{
    const int16_t car = g_CurrentCar;
    if (!Racing(car))
        return;
    g_HighlightTableName = "Collision Avoidance";
    const bool human = Human(car);
    // A human car rolls the collision table through its dialog; a computer car rolls it directly.
    const auto collision = [human] {
        if (human)
            TableWindows().ShowDiceDialog(DiceTable::Collision);
        else
            RollCollisionTable();
    };
    switch (ExcessBand(g_CAExcess, 60)) {
    // At 20 MPH, a human who takes the risk rolls the collision table, but a computer car taking
    // the risk rolls the chance table instead. A human with neither option chosen pays nothing.
    case 20:
        if (human) {
            if (TableWindows().OptionSelected(RuleTable::CollisionAvoidance, 20, 0))
                Wear(car, 1);
            else if (TableWindows().OptionSelected(RuleTable::CollisionAvoidance, 20, 1))
                collision();
        } else {
            DecideAIRisk(g_AIRiskFlag, car, QStringLiteral("CA"));
            if (g_AIRiskFlag)
                Chance();
            else
                Wear(car, 1);
        }
        break;
    case 40:
        // At 40 MPH only option 0 is read: a human who has not chosen it pays nothing; otherwise
        // the car pays one wear and a collision roll.
        if (human && !TableWindows().OptionSelected(RuleTable::CollisionAvoidance, 40, 0))
            break;
        Wear(car, 1);
        collision();
        break;
    case 60: Crash(car, "Collision Avoidance"); break;
    default: break;
    }
}

void ApplyDecelerationTable()
{
    const int16_t car = g_CurrentCar;
    if (!Racing(car))
        return;
    g_HighlightTableName = "Deceleration";
    const bool human = Human(car);
    // Braking can go at most 80 MPH below the lowest allowed speed; anything further is not charged.
    const int band = g_CAExcess > 80 ? 0 : ExcessBand(g_CAExcess, 80);
    int choice = 0;  // 0 safe option, 1 risky option, -1 none chosen
    if (band == 20 || band == 40) {
        if (human) {
            choice = TableWindows().OptionSelected(RuleTable::Deceleration, band, 0)   ? 0
                     : TableWindows().OptionSelected(RuleTable::Deceleration, band, 1) ? 1
                                                                                      : -1;
        } else {
            DecideAIRisk(g_AIRiskFlag, car, QStringLiteral("D"));
            choice = g_AIRiskFlag ? 1 : 0;
        }
    }
    // Safe options pay wear, then settle any shortfall. Risky options add a test-brakes roll for a
    // human car but a chance roll for a computer car.
    switch (band) {
    case 20:
        if (choice == 0) {
            Wear(car, 1);
            Shortfall();
        } else if (choice == 1) {
            if (human) {
                TestBrakes();
                Shortfall();
            } else {
                Chance();
            }
        }
        break;
    case 40:
        if (choice == 0) {
            Wear(car, 2);
            Shortfall();
        } else if (choice == 1) {
            Wear(car, 1);
            Shortfall();
            if (human) {
                TestBrakes();
                Shortfall();
            } else {
                Chance();
            }
        }
        break;
    // Bands 60 and 80 offer no choice: 2 or 3 wears, then a test-brakes roll for any car.
    case 60:
    case 80:
        Wear(car, band == 60 ? 2 : 3);
        Shortfall();
        TestBrakes();
        Shortfall();
        break;
    default: break;
    }
    // A shortfall left by the last roll is still paid before the excess is cleared.
    if (g_WearShortfall > 0)
        Shortfall();
    // Cleared on every path for a racing car, whether or not an option was chosen.
    g_CAExcess = 0;
}

// ---- dice tables ----

void RollStartSpeedTable()
{
    const int16_t car = g_CurrentCar;
    g_HighlightTableName = "Start Speed";
    bool human = false;
    // The first row is also the safe row, so its dice count sets how many dice are thrown.
    if (!StartTableRoll(DiceTable::StartSpeed, g_ResultRowStartSafe, human))
        return;
    if (RowHolds(g_ResultRowStartSafe)) {
        Show(human, DiceTable::StartSpeed, "Start Speed Safely Exceeded", ResultColour::Green);
        AddHighlight(13, car, 0, " ");
    }
    // The rows are checked independently of the safe row above.
    if (RowHolds(g_ResultRowStartStall)) {
        Show(human, DiceTable::StartSpeed, "Engine Stalled", ResultColour::Red);
        // Stalling from standstill after the start ends the car's race; at the start it only loses the turn.
        if (g_CarPrevSpeed[car] == 0 && !g_StartingRound)
            Crash(car, "SS");
        else
            ApplyTableResult(car, 0, false, false, false, false, false, true, " ");
    }
    // Cleared after each roll of a racing car, whatever the outcome.
    g_AccelExcess = 0;
    g_TopSpeedExcess = 0;
}

void RollAccelerationTable()
{
    const int16_t car = g_CurrentCar;
    bool human = false;
    if (!StartTableRoll(DiceTable::Acceleration, g_ResultRowAccelSafe, human))
        return;
    if (RowHolds(g_ResultRowAccelSafe)) {
        if (g_AccelExcess > 0)
            Show(human, DiceTable::Acceleration, "Acceleration Safely Exceeded", ResultColour::Green);
        if (g_TopSpeedExcess > 0)
            Show(human, DiceTable::Acceleration, "Top Speed Safely Exceeded", ResultColour::Green);
        if (g_AccelExcess > 0)
            AddHighlight(11, car, 0, " ");
        if (g_TopSpeedExcess > 0)
            AddHighlight(12, car, 0, " ");
    }
    // Engine damage hits acceleration, top speed or both, according to which excess was charged;
    // each hit costs 20 and may crash the car.
    if (RowHolds(g_ResultRowAccelEngineDamage)) {
        Show(human, DiceTable::Acceleration, "Engine Damage", ResultColour::Red);
        if (g_AccelExcess > 0)
            EngineAccDamage(car);
        if (g_TopSpeedExcess > 0)
            EngineTopDamage(car);
    }
    g_AccelExcess = 0;
    g_TopSpeedExcess = 0;
}

void RollTestBrakesTable()
{
    const int16_t car = g_CurrentCar;
    bool human = false;
    if (!StartTableRoll(DiceTable::TestBrakes, g_ResultRowBrakesSafe, human))
        return;
    if (RowHolds(g_ResultRowBrakesSafe)) {
        Show(human, DiceTable::TestBrakes, "Safely Driven", ResultColour::Green);
        AddHighlight(10, car, 0, " ");
    }
    // Brake damage comes first: if it crashes the car, the wear after it does nothing, because
    // ApplyTableResult skips cars out of the race.
    if (RowHolds(g_ResultRowBrakesFail)) {
        Show(human, DiceTable::TestBrakes, "Brakes Fail - Use 1 Wear AND Brake Damage", ResultColour::Red);
        BrakeDamage(car);
        Wear(car, 1);
        Shortfall();
    }
}

namespace {

// The chance and collision tables: driven safely, a spin (and then the spin-damage roll) or a crash.
// `first` is the table's first row; `planningWears` what a roll costs while the computer plans a move.
void RollSpinOrCrashTable(DiceTable table, int first, int16_t planningWears, const QString& safeText,
                          int16_t safeCode, const QString& tableName)
{
    const int16_t car = g_CurrentCar;
    if (!Racing(car))
        return;
    // Rows `first`, `first`+1 and `first`+2 of g_ResultRow are this table's safe, spin and crash
    // rows.
    const ResultRow& safe = g_ResultRow[first];
    // Only g_SimulatedMove short-cuts the roll; under g_SilentRun alone the roll runs without a
    // dialog, and ApplyTableResult charges just its wear. While planning, a chance roll costs 1
    // wear and a collision roll 5.
    if (g_SimulatedMove) {
        // Planning a move: the roll is thrown but only its fixed cost counts.
        RollDice(safe[0], g_DiceTotal, false);
        Wear(car, planningWears);
        return;
    }
    bool human = false;
    StartTableRoll(table, safe, human);
    if (RowHolds(safe)) {
        Show(human, table, safeText, ResultColour::Green);
        AddHighlight(safeCode, car, 0, " ");
    }
    // After a spin, the spin-damage table is rolled at once, inside this roll.
    if (RowHolds(g_ResultRow[first + 1])) {
        Show(human, table, "Spin On Track", ResultColour::Red);
        Spin(car, tableName);
        SpinDamage(human);
    }
    if (RowHolds(g_ResultRow[first + 2])) {
        Show(human, table, "Crash - Out of Race", ResultColour::Red);
        Crash(car, tableName);
    }
}

}  // namespace

// Chance rows are 6..8 of g_ResultRow, and collision rows are 9..11.
void RollChanceTable() { RollSpinOrCrashTable(DiceTable::Chance, 6, 1, "Safely Driven", 8, "Chance Table"); }

void RollCollisionTable()
{
    RollSpinOrCrashTable(DiceTable::Collision, 9, 5, "Speed Reduced", 9, "Collision Table");
}

void RollSpinDamageTable()
{
    const int16_t car = g_CurrentCar;
    if (!Racing(car))
        return;
    // While planning, a spin-damage roll costs 5 wears and nothing else.
    if (g_SimulatedMove) {
        RollDice(g_ResultRowSpinNoDamage[0], g_Die1, false);
        Wear(car, 5);
        return;
    }
    const int previous = g_CarPrevSpeed[car];
    // The previous speed sets a modifier: under 100 MPH gives -1, 100..139 gives 0, 140..179 gives
    // +1, and 180 or more gives +2. Example: 150 MPH, DRM 0 and a die of 6 give 7, which is held
    // to 6.
    const int speedModifier = previous < 100 ? -1 : previous < 140 ? 0 : previous < 180 ? 1 : 2;
    g_Die1 = 0;
    RollDice(g_ResultRowSpinNoDamage[0], g_Die1, false);
    g_TableRoll = Clamp(g_CarDRM[car] + g_Die1 + speedModifier, 1, 6);
    const bool human = Human(car);
    if (human)
        TableWindows().DiceRolled(DiceTable::SpinDamage);
    if (RowHolds(g_ResultRowSpinNoDamage))
        Show(human, DiceTable::SpinDamage, "No Additional Damage", ResultColour::Green);
    if (RowHolds(g_ResultRowSpinEngineAccel)) {
        Show(human, DiceTable::SpinDamage, " Spin - Engine Damage - Accel", ResultColour::Red);
        EngineAccDamage(car);
    }
    if (RowHolds(g_ResultRowSpinBrake)) {
        Show(human, DiceTable::SpinDamage, " Spin - Brake Damage", ResultColour::Red);
        BrakeDamage(car);
    }
    if (RowHolds(g_ResultRowSpinEngineTop)) {
        Show(human, DiceTable::SpinDamage, " Spin - Engine Damage - Top Speed", ResultColour::Red);
        EngineTopDamage(car);
    }
}

// Entry point for the dialogs' Roll buttons and for the headless default.
void RollTable(DiceTable table)
{
    switch (table) {
    case DiceTable::StartSpeed: RollStartSpeedTable(); break;
    case DiceTable::Acceleration: RollAccelerationTable(); break;
    case DiceTable::TestBrakes: RollTestBrakesTable(); break;
    case DiceTable::Chance: RollChanceTable(); break;
    case DiceTable::Collision: RollCollisionTable(); break;
    case DiceTable::SpinDamage: RollSpinDamageTable(); break;
    }
}

// ---- weather ----

namespace {

// The weather roll: the weather table's dice, no modifier, within 2..12; entered by hand whenever manual
// dice are on, whoever drives.
void FormWeatherRoll()
{
    g_DiceTotal = 0;
    RollDice(g_ResultRowWeatherRain[0], g_DiceTotal, true);
    g_TableRoll = Clamp(g_DiceTotal, 2, 12);
}

void PostWeather(int16_t code, const QString& text)
{
    // Weather highlights are posted against g_RunningOrder[1].
    AddHighlight(code, g_RunningOrder[1], 0, text);
}

}  // namespace

QString WeatherText(int16_t value)
{
    // A value outside 2..12 gives an empty text; ShowWeatherState then writes "Error" instead.
    const QString v = QString::number(value);
    if (value >= 2 && value <= 4)
        return "Raining (" + v + ")";
    if (value >= 5 && value <= 6)
        return "Cloudy (" + v + ")";
    if (value >= 7 && value <= 12)
        return "Clear (" + v + ")";
    return QString();
}

void RollWeatherStart()
{
    FormWeatherRoll();
    TableWindows().WeatherRolled(WeatherTable::Start);
    const int16_t roll = g_TableRoll;
    // Example: roll 5 gives yellow and a dry track, while roll 4 gives red and a wet one.
    const ResultColour colour = roll <= 4 ? ResultColour::Red : roll <= 6 ? ResultColour::Yellow : ResultColour::Green;
    g_TrackCondition = roll <= 4 ? "Wet" : "Dry";
    TableWindows().WeatherStartResult(WeatherText(roll), g_TrackCondition, colour);
    PostWeather(19, WeatherText(roll));
    g_WeatherValue = roll;
    // Previous is set to the same value, so ShowWeatherState reads 5..6 as dry at the start.
    g_WeatherValuePrev = roll;
    ShowWeatherState();
}

void RollWeatherCycle()
{
    FormWeatherRoll();
    TableWindows().WeatherRolled(WeatherTable::Cycle);
    // Rain lowers the value one step, down to 2, and clear raises it one step, up to 12. The
    // previous value is saved first, so a change from 4 to 5 keeps the track wet.
    if (RowHolds(g_ResultRowWeatherRain)) {
        g_WeatherValuePrev = g_WeatherValue;
        g_WeatherValue = static_cast<int16_t>(std::max(2, g_WeatherValue - 1));
        ShowWeatherState();
        TableWindows().WeatherCycleColour(ResultColour::Red);
        PostWeather(20, "Worsening (" + QString::number(g_WeatherValue) + ")");
    }
    // Steady still copies the value into previous, so a track left wet at 5 or 6 reads dry on the
    // next steady roll.
    if (RowHolds(g_ResultRowWeatherCloudy)) {
        g_WeatherValuePrev = g_WeatherValue;
        ShowWeatherState();
        TableWindows().WeatherCycleColour(ResultColour::Yellow);
        PostWeather(20, "Steady (" + QString::number(g_WeatherValue) + ")");
    }
    if (RowHolds(g_ResultRowWeatherClear)) {
        g_WeatherValuePrev = g_WeatherValue;
        g_WeatherValue = static_cast<int16_t>(std::min(12, g_WeatherValue + 1));
        ShowWeatherState();
        TableWindows().WeatherCycleColour(ResultColour::Green);
        PostWeather(20, "Improving (" + QString::number(g_WeatherValue) + ")");
    }
}

void ShowWeatherState()
{
    const int16_t value = g_WeatherValue;
    QString text = WeatherText(value);
    // A value outside 2..12 leaves g_TrackCondition as it was and shows "Error".
    if (value >= 2 && value <= 4)
        g_TrackCondition = "Wet";
    else if (value >= 5 && value <= 6)
        g_TrackCondition = g_WeatherValuePrev < 5 ? "Wet" : "Dry";  // the track has not dried yet after rain
    else if (value >= 7 && value <= 12)
        g_TrackCondition = "Dry";
    else
        text = "Error";
    TableWindows().WeatherCycleLabels(text, g_TrackCondition);
    TableWindows().ShowWeatherIndicator();
    // The hover pop-up shows only when g_FirstHumanCar is 0.
    if (g_FirstHumanCar == 0)
        TableWindows().ShowWeatherHover();
}
