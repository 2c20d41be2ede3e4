/*
 * A small window for setting this player's car number by hand. An editable box offering 1 to 10
 * writes each valid entry straight into g_OnlineLocalCar as the text changes, Form_Load shows the
 * number currently held, and OK closes the window.
 */
#include "velmora/online/frmOnlineTestCC.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "platform/Forms.h"
#include "velmora/data/Globals.h"

frmOnlineTestCC::frmOnlineTestCC()
{
    setObjectName("frmOnlineTestCC");
    setWindowTitle("Online Testing CC");
    auto* row = new QHBoxLayout(this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(true);
    for (int car = 1; car <= 10; ++car)
        Combo1->addItem(QString::number(car));
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    row->addWidget(Combo1);
    row->addWidget(Command1);
    connect(Combo1, &QComboBox::currentTextChanged, this, &frmOnlineTestCC::Combo1_Change);
    connect(Command1, &QPushButton::clicked, this, &frmOnlineTestCC::Command1_Click);
}

void frmOnlineTestCC::Form_Load()
{
    // The blocker keeps setEditText from emitting currentTextChanged, so showing the number does
    // not run Combo1_Change.
    const QSignalBlocker quiet(Combo1);
    Combo1->setEditText(QString::number(g_OnlineLocalCar));
}

void frmOnlineTestCC::Combo1_Change()
{
    // Only a car of the race may be this player's: other text leaves the number as it was.
    bool ok = false;
    // Empty text or letters leave ok false; " 7 " gives 7; a typed 41 is past kMaxCars and is
    // ignored, though numbers above the listed 10 up to kMaxCars are taken.
    const int car = Combo1->currentText().trimmed().toInt(&ok);
    if (ok && car >= 1 && car <= vdata::kMaxCars)
        g_OnlineLocalCar = int16_t(car);
}

void frmOnlineTestCC::Command1_Click()
{
    // The instance that platform::Form returns is unloaded through platform; any other instance of
    // this class is only closed.
    if (platform::IsLoaded<frmOnlineTestCC>() && &platform::Form<frmOnlineTestCC>() == this)
        platform::Unload<frmOnlineTestCC>();
    else
        close();
}
