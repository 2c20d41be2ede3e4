#pragma once

#include <QString>
#include <cstdint>

// What the table rules show to a player. The rules decide; the windows only show rolls, offer choices
// and report them back. The race window installs its implementation; without one, a headless default
// plays each dialog as its default button would, so a race of computer cars runs with no window at all.

enum class DiceTable { StartSpeed, Acceleration, TestBrakes, Chance, Collision, SpinDamage };
enum class RuleTable { Cornering, PitEntry, CollisionAvoidance, Deceleration };
enum class WeatherTable { Start, Cycle };
enum class ResultColour { Green, Red, Yellow };

class TableDialogs {
public:
    virtual ~TableDialogs() = default;

    // Shows the dice dialog of `table` modally for the current (human) car: frmStartTable,
    // frmAccelerationTable, frmTestBrakes, frmChanceTable, frmCollisionTable or frmSpinDamageTable.
    // Its Roll button runs RollTable(table).
    virtual void ShowDiceDialog(DiceTable table) = 0;
    // The dice dialog has been rolled: its button now reads "Continue".
    virtual void DiceRolled(DiceTable table) = 0;
    // The outcome of the roll, written into the dialog's result label, and its colour (GreenResult / RedResult).
    virtual void DiceResult(DiceTable table, const QString& text, ResultColour colour) = 0;

    // Whether option `index` of the penalty panel for `panel` MPH (Option20 / Option40) is selected in the
    // open rule dialog (frmCorneringTable, frmPitEntry, frmCollisionAvoidanceTable, frmDecelerationTable).
    virtual bool OptionSelected(RuleTable dialog, int panel, int index) = 0;

    // The crash notice frmCollision for the current (human) car, modally.
    virtual void ShowCrashNotice() = 0;

    // Weather dialogs (frmWeatherTableStart, frmWeatherTable); the rules write them also when the roll runs
    // without the dialog on screen.
    virtual void WeatherRolled(WeatherTable table) = 0;
    // frmWeatherTableStart: WeatherResult, lblTrackCondition and the colour.
    virtual void WeatherStartResult(const QString& weather, const QString& trackCondition, ResultColour colour) = 0;
    // frmWeatherTable: lblWeatherResult and lblTrackCondition.
    virtual void WeatherCycleLabels(const QString& weather, const QString& trackCondition) = 0;
    // frmWeatherTable: the colour of a cycle roll.
    virtual void WeatherCycleColour(ResultColour colour) = 0;

    // Manual dice entry (frmEnterDiceResult): the total the player typed in for `count` dice; -1 when
    // nobody can be asked, and the dice are rolled instead.
    virtual int16_t EnterDiceResult(int16_t count) = 0;

    // Race window: a spun or crashed car drawn beside the track.
    virtual void ShowCarPicture(int16_t car) = 0;
    // Race window: the wet/dry pictures and the weather picture of g_WeatherValue (hiding g_WeatherValuePrev's).
    virtual void ShowWeatherIndicator() = 0;
    // The weather pop-up frmWeatherHover: shown, drawn at once, 2 seconds' pause, unloaded.
    virtual void ShowWeatherHover() = 0;
};

// The implementation in force: the installed one, or the headless default.
TableDialogs& TableWindows();
// Installs an implementation (not owned); nullptr restores the headless default.
void SetTableDialogs(TableDialogs* dialogs);

// No windows: a dice dialog rolls at once, a rule dialog answers with the option it opens with (option 0),
// everything else shows nothing.
class HeadlessTableDialogs : public TableDialogs {
public:
    void ShowDiceDialog(DiceTable table) override;
    void DiceRolled(DiceTable) override {}
    void DiceResult(DiceTable, const QString&, ResultColour) override {}
    bool OptionSelected(RuleTable, int, int index) override { return index == 0; }
    void ShowCrashNotice() override {}
    void WeatherRolled(WeatherTable) override {}
    void WeatherStartResult(const QString&, const QString&, ResultColour) override {}
    void WeatherCycleLabels(const QString&, const QString&) override {}
    void WeatherCycleColour(ResultColour) override {}
    int16_t EnterDiceResult(int16_t) override { return -1; }
    void ShowCarPicture(int16_t) override {}
    void ShowWeatherIndicator() override {}
    void ShowWeatherHover() override {}
};
