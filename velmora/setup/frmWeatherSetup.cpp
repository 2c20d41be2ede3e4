/*
 * Offers the cycle counts that split the race's g_RaceLaps evenly, preselects the largest, and on
 * OK stores the chosen count in g_WeatherCycles and closes with accept.
 */
#include "velmora/setup/frmWeatherSetup.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/EscapeKey.h"
#include "platform/VbNum.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/data/Globals.h"

QList<int> WeatherCycleChoices(int laps)
{
    // 0 is always offered, so the list is never empty, even when laps is 0 or negative. Example:
    // 12 laps give 0, 1, 2, 3, 5 and 11, since 12 splits into 2, 3, 4, 6 or 12 equal parts.
    QList<int> choices{0};
    for (int c = 1; c <= 99; ++c)
        if (laps > 0 && laps % (c + 1) == 0)
            choices << c;
    return choices;
}

frmWeatherSetup::frmWeatherSetup()
{
    setObjectName("frmWeatherSetup");
    setWindowTitle("Weather Variables");
    auto* l = new QVBoxLayout(this);
    Label1 = new QLabel("Number of Weather Cycles During Race", this);
    Label1->setObjectName("Label1");
    cmbWeatherCycle = new QComboBox(this);
    cmbWeatherCycle->setObjectName("cmbWeatherCycle");
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    // OK is its only button, so Escape presses it, as in a message box: the cycles shown are set.
    platform::SetCancelButton(*this, Command1);
    l->addWidget(Label1);
    l->addWidget(cmbWeatherCycle);
    l->addWidget(Command1, 0, Qt::AlignRight);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    setFixedSize(sizeHint().expandedTo(QSize(320, 120)));
}

void frmWeatherSetup::Form_Load()
{
    PaintDialogGradient(this);
    cmbWeatherCycle->clear();
    // The choices come in rising order, so the last item is the largest, and with no laps set it
    // is 0.
    for (int c : WeatherCycleChoices(g_RaceLaps))
        cmbWeatherCycle->addItem(QString::number(c));
    cmbWeatherCycle->setCurrentIndex(cmbWeatherCycle->count() - 1);  // the most cycles the race allows
}

void frmWeatherSetup::Command1_Click()
{
    // Val then CInt turn the selected text back into a number; the list only holds numbers written
    // by QString::number above.
    g_WeatherCycles = platform::CInt(platform::Val(cmbWeatherCycle->currentText()));
    accept();
}
