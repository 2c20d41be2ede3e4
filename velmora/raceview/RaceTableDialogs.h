#pragma once

#include "velmora/engine/RaceView.h"
#include "velmora/tables/TableDialogs.h"

// The rules' dialogs as a person at the race window meets them: every roll and choice that concerns a
// person's car is shown in its own modal dialog. The race window installs this while a race is on screen.
class RaceTableDialogs : public TableDialogs {
public:
    void ShowDiceDialog(DiceTable table) override;
    void DiceRolled(DiceTable table) override;
    void DiceResult(DiceTable table, const QString& text, ResultColour colour) override;
    bool OptionSelected(RuleTable dialog, int panel, int index) override;
    void ShowCrashNotice() override;
    void WeatherRolled(WeatherTable table) override;
    void WeatherStartResult(const QString& weather, const QString& trackCondition, ResultColour colour) override;
    void WeatherCycleLabels(const QString& weather, const QString& trackCondition) override;
    void WeatherCycleColour(ResultColour colour) override;
    int16_t EnterDiceResult(int16_t count) override;
    void ShowCarPicture(int16_t car) override;
    void ShowWeatherIndicator() override;
    void ShowWeatherHover() override;
};

// Shows the rule or weather dialog the engine asks for, modally; returns when it has been played and closed.
// The race window's view answers RaceView::ShowRaceDialog with this.
void ShowRaceDialogWindow(RaceDialog dialog);

// The dialogs the main window opens by command.
void ShowChanceTable();         // frmChanceTable
void ShowCorneringTable();      // frmCorneringTable for g_CornerExcess
void ShowTestBrakes();          // frmTestBrakes
void ShowWeatherTableStart();   // frmWeatherTableStart
void ShowWeatherTableDialog();  // frmWeatherTable
void ShowResultTableSetup();    // frmResultTableSetup
