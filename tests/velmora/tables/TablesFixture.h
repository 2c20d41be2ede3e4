#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <tuple>
#include <vector>

#include "platform/Random.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RaceView.h"
#include "velmora/tables/TableDialogs.h"
#include "velmora/tables/modResultTables.h"

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Stands in for the race window and the rule dialogs: records what the rules show and answers the rule
// dialogs' options from the test. A dice dialog is "rolled" at once, as the player's Roll click would.
class RecordingDialogs : public TableDialogs {
public:
    QStringList log;
    std::map<std::tuple<RuleTable, int, int>, bool> options;

    void ShowDiceDialog(DiceTable t) override
    {
        log << QString("dialog %1").arg(int(t));
        RollTable(t);
    }
    void DiceRolled(DiceTable t) override { log << QString("rolled %1").arg(int(t)); }
    void DiceResult(DiceTable t, const QString& text, ResultColour c) override
    {
        log << QString("result %1 %2 %3").arg(int(t)).arg(text).arg(Colour(c));
    }
    bool OptionSelected(RuleTable d, int panel, int index) override
    {
        const auto it = options.find({d, panel, index});
        return it != options.end() && it->second;
    }
    void ShowCrashNotice() override { log << "crash notice"; }
    int16_t EnterDiceResult(int16_t) override { return -1; }
    void WeatherRolled(WeatherTable t) override { log << QString("weather rolled %1").arg(int(t)); }
    void WeatherStartResult(const QString& w, const QString& c, ResultColour colour) override
    {
        log << QString("start %1 %2 %3").arg(w, c, Colour(colour));
    }
    void WeatherCycleLabels(const QString& w, const QString& c) override { log << QString("labels %1 %2").arg(w, c); }
    void WeatherCycleColour(ResultColour c) override { log << QString("cycle %1").arg(Colour(c)); }
    void ShowCarPicture(int16_t car) override { log << QString("car picture %1").arg(car); }
    void ShowWeatherIndicator() override { log << "indicator"; }
    void ShowWeatherHover() override { log << "hover"; }

    static QString Colour(ResultColour c)
    {
        return c == ResultColour::Green ? "green" : c == ResultColour::Red ? "red" : "yellow";
    }
};

// Stands in for the race window: keeps every highlight line in order.
class RecordingRaceView : public RaceView {
public:
    QStringList lines;

    void ShowCarPicture(int16_t) override {}
    void AddHighlightLine(const QString& line) override { lines << line; }
    void SetFastestLapCaption(const QString&) override {}
    void RefreshLeaderBoard() override {}
    void RefreshPitLane() override {}
    void RefreshCarSetup() override {}
};

// Car 1, computer-driven, on lap 1 of 10 with 10 wears, at lane 2 space 50, on a set of rows where every
// table partitions its rolls.
class TablesTest : public ::testing::Test {
protected:
    RecordingDialogs dialogs;
    RecordingRaceView highlights;

    static inline const QString kDriver = "Ann Driver";

    void SetUp() override
    {
        vdata::ResetGlobals();
        platform::ClearRndQueue();
        SetTableDialogs(&dialogs);
        highlights.lines.clear();
        SetRaceView(&highlights);
        dialogs.log.clear();
        dialogs.options.clear();
        SetRows({{{2, 2, 9}, {0, 10, 12},                // start speed
                  {2, 2, 9}, {0, 10, 12},                // acceleration
                  {2, 2, 9}, {0, 10, 12},                // test brakes
                  {2, 2, 8}, {0, 9, 11}, {0, 12, 12},    // chance
                  {2, 2, 8}, {0, 9, 11}, {0, 12, 12},    // collision
                  {1, 1, 3}, {0, 4, 4}, {0, 5, 5}, {0, 6, 6},  // spin damage
                  {2, 2, 5}, {0, 6, 8}, {0, 9, 12}}});  // weather
        g_CurrentCar = 1;
        g_CarCount = 1;
        g_RunningOrder[1] = 1;
        g_CarIsComputer[1] = true;
        g_DriverName[1] = kDriver;
        g_RaceLaps = 10;
        g_CarLap[1] = 1;
        g_CarWearsLeft[1] = 10;
        g_CarLane[1] = 2;
        g_CarSpace[1] = 50;
        g_SpaceCar[2][50] = 1;
        g_CarAccel[1] = 60;
        g_CarDecel[1] = 60;
        g_CarTopSpeed[1] = 200;
        g_CarSpeed[1] = 140;
        g_CarPrevSpeed[1] = 140;
        g_MoveSpeed = 140;
        g_MovesLeft = 7;
    }
    void TearDown() override
    {
        SetTableDialogs(nullptr);
        SetRaceView(nullptr);
        EXPECT_EQ(platform::QueuedRndCount(), 0) << "queued random numbers were left unused";
        platform::ClearRndQueue();
    }

    static void SetRows(const ResultRows& rows) { g_ResultRow = rows; }

    // Queues Rnd values that throw exactly these dice.
    static void QueueDice(std::initializer_list<int> dice)
    {
        for (int d : dice)
            platform::QueueRnd({(d - 1) / 6.0 + 0.01});
    }
    // Queues two dice that total `total` (2..12).
    static void QueueTotal(int total)
    {
        const int first = std::min(6, total - 1);
        QueueDice({first, total - first});
    }

    // Highlight lines of car 1, which stays at move 0 of lap 1.
    static QString OnLap(const QString& event) { return "(Lap 1/Move 0) " + event; }
    static QString SafeChance(const QString& table)
    {
        return OnLap("Successful Chance Roll, " + table + " - " + kDriver);
    }
    static QString Spun(const QString& text) { return OnLap("Spin -  " + kDriver + ", " + text); }
    static QString Crashed(const QString& text) { return OnLap("Crash -  " + kDriver + ", " + text); }
    static QString Damaged(const QString& what) { return OnLap("Car Damage -  " + kDriver + ", " + what); }
    static QString BrakeDamaged() { return Damaged("Brakes: Deceleration reduced by 20 MPH"); }
    static QString AccelDamaged() { return Damaged("Engine: Acceleration reduced by 20 MPH"); }
    static QString TopSpeedDamaged() { return Damaged("Engine: Top Speed reduced by 20 MPH"); }
};
