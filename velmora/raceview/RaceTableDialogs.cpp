/*
 * Connects the rule engine's dialog requests to the race window's forms. Each RaceTableDialogs
 * override looks up the form for a table and writes a roll caption, a result text or a colour into
 * it, and does nothing when that form is not loaded. Modal tables go through RunDialog, which asks
 * for the form, runs it only if it is still loaded afterwards, and then unloads it. The free Show
 * functions are the race window's ways of opening each table by hand, and ShowRaceDialogWindow
 * picks one of them from a RaceDialog value.
 */
#include "velmora/raceview/RaceTableDialogs.h"

#include <QLabel>
#include <QPushButton>

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/raceview/DiceDialogs.h"
#include "velmora/raceview/RuleDialogs.h"
#include "velmora/raceview/WeatherDialogs.h"
#include "velmora/raceview/frmEnterDiceResult.h"
#include "velmora/raceview/frmResultTableSetup.h"
#include "velmora/raceview/frmWeatherHover.h"

using platform::Form;
using platform::IsLoaded;
using platform::Unload;

namespace {

// Shows a dialog modally unless it closed itself while loading, then makes sure it is gone.
template <class T>
void RunDialog()
{
    // Asking for the form loads it. A load step that unloads the form again leaves IsLoaded false,
    // so no modal run starts.
    T& dialog = Form<T>();
    if (IsLoaded<T>())
        platform::Dialogs().RunModal(dialog);
    // Unloaded whether or not it ran, so a form loaded here is never left behind.
    Unload<T>();
}

// Maps a ResultColour onto the dialog's matching paint method, so T must offer GreenResult,
// RedResult and YellowResult. A value outside the three cases paints nothing.
template <class T>
void Paint(T& dialog, ResultColour colour)
{
    switch (colour) {
    case ResultColour::Green: dialog.GreenResult(); break;
    case ResultColour::Red: dialog.RedResult(); break;
    case ResultColour::Yellow: dialog.YellowResult(); break;
    }
}

}  // namespace

void RaceTableDialogs::ShowDiceDialog(DiceTable table) { ShowDiceTableDialog(table); }

// Only a dice dialog that is already loaded gets its roll button renamed to "Continue"; otherwise
// nothing happens.
void RaceTableDialogs::DiceRolled(DiceTable table)
{
    if (DiceTableDialog* d = LoadedDiceDialog(table))
        d->RollButton->setText("Continue");
}

void RaceTableDialogs::DiceResult(DiceTable table, const QString& text, ResultColour colour)
{
    DiceTableDialog* d = LoadedDiceDialog(table);
    if (!d)
        return;
    d->ShowResult(text);
    // Dice dialogs here know two colours: anything but Green, Yellow included, is painted red.
    if (colour == ResultColour::Green)
        d->GreenResult();
    else
        d->RedResult();
}

// Answers false when the dialog for that table is not loaded.
bool RaceTableDialogs::OptionSelected(RuleTable dialog, int panel, int index)
{
    return RuleOptionSelected(dialog, panel, index);
}

void RaceTableDialogs::ShowCrashNotice() { RunDialog<frmCollision>(); }

// The start and cycle weather tables are separate forms, each checked on its own. Any other table
// value changes nothing.
void RaceTableDialogs::WeatherRolled(WeatherTable table)
{
    if (table == WeatherTable::Start && IsLoaded<frmWeatherTableStart>())
        Form<frmWeatherTableStart>().RollButton->setText("Continue");
    if (table == WeatherTable::Cycle && IsLoaded<frmWeatherTable>())
        Form<frmWeatherTable>().RollButton->setText("Continue");
}

void RaceTableDialogs::WeatherStartResult(const QString& weather, const QString& trackCondition, ResultColour colour)
{
    if (!IsLoaded<frmWeatherTableStart>())
        return;
    frmWeatherTableStart& d = Form<frmWeatherTableStart>();
    d.WeatherResult->setText(weather);
    d.lblTrackCondition->setText(trackCondition);
    Paint(d, colour);
}

// Only an open dialog is written: a dialog loaded hidden here would come up later already rolled.
void RaceTableDialogs::WeatherCycleLabels(const QString& weather, const QString& trackCondition)
{
    if (!IsLoaded<frmWeatherTable>())
        return;
    frmWeatherTable& d = Form<frmWeatherTable>();
    d.lblWeatherResult->setText(weather);
    d.lblTrackCondition->setText(trackCondition);
}

// Kept apart from WeatherCycleLabels so a caller can paint after the texts are written. A closed
// dialog is left untouched.
void RaceTableDialogs::WeatherCycleColour(ResultColour colour)
{
    if (IsLoaded<frmWeatherTable>())
        Paint(Form<frmWeatherTable>(), colour);
}

// The die count and the result travel through globals that the dialog reads and writes. The result
// is zeroed first, so a dialog that sets nothing returns 0.
int16_t RaceTableDialogs::EnterDiceResult(int16_t count)
{
    g_ManualDiceCount = count;
    g_ManualDiceResult = 0;
    RunDialog<frmEnterDiceResult>();
    return g_ManualDiceResult;
}

void RaceTableDialogs::ShowCarPicture(int16_t car) { View().ShowCarPicture(car); }

void RaceTableDialogs::ShowWeatherIndicator() { View().ShowWeatherPicture(g_WeatherValue); }

void RaceTableDialogs::ShowWeatherHover() { ShowWeatherHoverBriefly(); }

// Each RaceDialog value opens its table, either modally through RunDialog or through the table's
// own Show function.
void ShowRaceDialogWindow(RaceDialog dialog)
{
    switch (dialog) {
    case RaceDialog::Cornering: ShowCorneringTable(); break;
    case RaceDialog::CollisionAvoidance: RunDialog<frmCollisionAvoidanceTable>(); break;
    case RaceDialog::Deceleration: RunDialog<frmDecelerationTable>(); break;
    case RaceDialog::StartSpeed: ShowDiceTableDialog(DiceTable::StartSpeed); break;
    case RaceDialog::Acceleration: ShowDiceTableDialog(DiceTable::Acceleration); break;
    case RaceDialog::WeatherCycle: ShowWeatherTableDialog(); break;
    case RaceDialog::PitEntry: RunDialog<frmPitEntry>(); break;
    }
}

void ShowChanceTable() { ShowDiceTableDialog(DiceTable::Chance); }

void ShowCorneringTable()
{
    frmCorneringTable& dialog = Form<frmCorneringTable>();
    // The dialog's first activation may settle the excess without a choice.
    dialog.Form_Activate();
    // Form_Activate may already have unloaded the form, for instance when there is no excess. In
    // that case no modal run starts, and Unload still follows.
    if (IsLoaded<frmCorneringTable>())
        platform::Dialogs().RunModal(dialog);
    Unload<frmCorneringTable>();
}

void ShowTestBrakes() { ShowDiceTableDialog(DiceTable::TestBrakes); }
void ShowWeatherTableStart() { RunDialog<frmWeatherTableStart>(); }
void ShowWeatherTableDialog() { RunDialog<frmWeatherTable>(); }
void ShowResultTableSetup() { RunDialog<frmResultTableSetup>(); }
