/*
 * Builds and runs the two weather dialogs, one before the race start and one at each weather
 * cycle. Both share a layout: a "Possible Results" panel, a modifier panel beside the Roll button,
 * and bold result labels. The button's text decides what a click does. While it reads "Roll", a
 * click runs the weather rule and leaves the dialog open. Any other text shows the weather now in
 * force on the race window and unloads the dialog. Closing the window or pressing Escape goes
 * through reject, which rolls first if that has not yet happened.
 */
#include "velmora/raceview/WeatherDialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/EscapeKey.h"
#include "platform/Forms.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/common/Theme.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RaceView.h"
#include "velmora/raceview/RulePanels.h"
#include "velmora/tables/modResultTables.h"

namespace {

// The modifier panel with the roll button beside it.
void ModifierRow(QDialog* dialog, QVBoxLayout* outer, QLabel*& drm, QPushButton*& roll)
{
    auto* row = new QHBoxLayout;
    QVBoxLayout* body = nullptr;
    // `body` is the panel's own layout, set by CaptionPanel, so the modifier label sits under its
    // caption.
    row->addWidget(CaptionPanel(dialog, "Track Roll Modifier", body));
    drm = NamedLabel(dialog, "LabelDRM", "0");
    drm->setAlignment(Qt::AlignCenter);
    body->addWidget(drm);
    roll = new QPushButton("Roll", dialog);
    roll->setObjectName("RollButton");
    // As the default button, it is pressed by Enter.
    roll->setDefault(true);
    roll->setMinimumWidth(110);
    row->addWidget(roll, 0, Qt::AlignVCenter);
    outer->addLayout(row);
}

QLabel* LabelPanel(QDialog* dialog, QVBoxLayout* outer, const QString& caption, const QString& name)
{
    QVBoxLayout* body = nullptr;
    outer->addWidget(CaptionPanel(dialog, caption, body));
    QLabel* label = NamedLabel(dialog, name);
    // The minimum width keeps the panel from shrinking while its label holds only a blank, as
    // after Form_Load.
    label->setMinimumWidth(260);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    body->addWidget(label);
    return label;
}

// What "Continue" does in both dialogs: the race window shows the weather now in force.
void ShowWeatherNow() { View().ShowWeatherPicture(g_WeatherValue); }

}  // namespace

QString WeatherDialogText(int value)
{
    // e.g. 6 gives "Cloudy (6)"; 1 or 13 fall through to "Error (1)" and "Error (13)".
    if (value >= 2 && value <= 4)
        return QString("Raining (%1)").arg(value);
    if (value >= 5 && value <= 6)
        return QString("Cloudy (%1)").arg(value);
    if (value >= 7 && value <= 12)
        return QString("Clear (%1)").arg(value);
    return QString("Error (%1)").arg(value);
}

// ---- race start ----

frmWeatherTableStart::frmWeatherTableStart()
{
    setObjectName("frmWeatherTableStart");
    setWindowTitle("Weather Table - Race Start");
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    QVBoxLayout* body = nullptr;
    outer->addWidget(CaptionPanel(this, "Possible Results", body));
    for (const char* line : {"2 - 4     Rain", "5 - 6     Cloudy", "7 - 12   Clear"}) {
        auto* row = new QLabel(line, this);
        theme::SetRole(row, theme::TextRole::Row);
        body->addWidget(row);
    }
    ModifierRow(this, outer, LabelDRM, RollButton);
    platform::SetCancelButton(*this, nullptr);
    WeatherResult = LabelPanel(this, outer, "Weather Conditions", "WeatherResult");
    lblTrackCondition = LabelPanel(this, outer, "Track Condition:", "lblTrackCondition");
    // The dialog takes exactly the size its layout asks for and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    connect(RollButton, &QPushButton::clicked, this, [this] { RollButton_Click(); });
}

void frmWeatherTableStart::Form_Load()
{
    PaintTableGradient(this);
    lblTrackCondition->setText(g_TrackCondition);
    LabelDRM->setText("0");  // the weather has no modifier
    // Puts the button back in its first state, so the next click rolls.
    RollButton->setText("Roll");
}

void frmWeatherTableStart::RollButton_Click()
{
    if (RollButton->text() == "Roll") {
        // The dialog stays open after the roll, so the result can be read before the second click.
        RollWeatherStart();
        // The rolled value also becomes the previous weather.
        g_WeatherValuePrev = g_WeatherValue;
        return;
    }
    ShowWeatherNow();
    platform::Unload<frmWeatherTableStart>();
}

void frmWeatherTableStart::GreenResult() { PaintGreenGradient(this); }
void frmWeatherTableStart::YellowResult() { PaintTableGradient(this); }
void frmWeatherTableStart::RedResult() { PaintRedGradient(this); }

void frmWeatherTableStart::closeEvent(QCloseEvent* event)
{
    // The close is refused here and handled by reject, which runs the button's steps instead.
    event->ignore();
    reject();
}

void frmWeatherTableStart::reject()
{
    // With no roll made yet, the first call rolls. The second call then closes only if the roll
    // changed the button's text away from "Roll".
    if (RollButton->text() == "Roll")
        RollButton_Click();
    RollButton_Click();
}

// ---- weather cycle ----

frmWeatherTable::frmWeatherTable()
{
    setObjectName("frmWeatherTable");
    setWindowTitle("Weather Table");
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    QVBoxLayout* body = nullptr;
    outer->addWidget(CaptionPanel(this, "Possible Results", body));
    Label1 = NamedLabel(this, "Label1");
    Label2 = NamedLabel(this, "Label2");
    Label7 = NamedLabel(this, "Label7");
    for (QLabel* l : {Label1, Label2, Label7}) {
        theme::SetRole(l, theme::TextRole::Row);
        body->addWidget(l);
    }
    ModifierRow(this, outer, LabelDRM, RollButton);
    platform::SetCancelButton(*this, nullptr);
    lblPreviousWeatherResult = LabelPanel(this, outer, "Previous Weather", "lblPreviousWeatherResult");
    lblWeatherResult = LabelPanel(this, outer, "Current Weather", "lblWeatherResult");
    lblPreviousTrackCondition = LabelPanel(this, outer, "Previous Track Condition:", "lblPreviousTrackCondition");
    lblTrackCondition = LabelPanel(this, outer, "Current Track Condition:", "lblTrackCondition");
    outer->setSizeConstraint(QLayout::SetFixedSize);
    connect(RollButton, &QPushButton::clicked, this, [this] { RollButton_Click(); });
}

void frmWeatherTable::Form_Load()
{
    PaintTableGradient(this);
    LabelDRM->setText("0");
    // row[1] and row[2] are the low and high rolls of a result: a row holding 2 and 4 gives "2 - 4
    // Move Left".
    const auto line = [](const ResultRow& row, const char* move) {
        return QString("%1 - %2%3").arg(row[1]).arg(row[2]).arg(move);
    };
    Label1->setText(line(g_ResultRowWeatherRain, "  Move Left"));
    Label2->setText(line(g_ResultRowWeatherCloudy, "  Steady"));
    Label7->setText(line(g_ResultRowWeatherClear, "  Move Right"));
    // Before the roll, g_WeatherValue still holds the last weather, so it shows as previous; the
    // current labels stay blank until the rule fills them.
    lblPreviousWeatherResult->setText(WeatherDialogText(g_WeatherValue));
    lblWeatherResult->setText(" ");
    lblPreviousTrackCondition->setText(g_TrackCondition);
    lblTrackCondition->setText(" ");
    RollButton->setText("Roll");
}

void frmWeatherTable::RollButton_Click()
{
    if (RollButton->text() == "Roll") {
        RollWeatherCycle();
        return;
    }
    ShowWeatherNow();
    // Clearing the flag marks this cycle's roll as done before the dialog unloads.
    g_WeatherRollDue = false;
    platform::Unload<frmWeatherTable>();
}

void frmWeatherTable::GreenResult() { PaintGreenGradient(this); }
void frmWeatherTable::RedResult() { PaintRedGradient(this); }
void frmWeatherTable::YellowResult() { PaintTableGradient(this); }

void frmWeatherTable::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

void frmWeatherTable::reject()
{
    if (RollButton->text() == "Roll")
        RollButton_Click();
    RollButton_Click();
}
