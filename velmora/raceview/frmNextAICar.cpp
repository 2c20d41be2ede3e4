/*
 * Modal prompt shown before a computer car moves. Form_Load names g_CurrentCar on the only button,
 * as "Car 7" for car 7, and pressing the button unloads the form; ShowNextAICar runs the prompt
 * modally and unloads it afterwards as well.
 */
#include "velmora/raceview/frmNextAICar.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/Forms.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/data/Globals.h"

frmNextAICar::frmNextAICar()
{
    setObjectName("frmNextAICar");
    setWindowTitle("Move Next AI Car");
    setModal(true);
    RollButton = new QPushButton("Continue", this);
    RollButton->setObjectName("RollButton");
    RollButton->setDefault(true);
    platform::SetCancelButton(*this, nullptr);
    // As the dialog's only control, this button sets the dialog's size through the fixed-size
    // layout.
    RollButton->setMinimumSize(140, 60);
    connect(RollButton, &QPushButton::clicked, this, [this] { RollButton_Click(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RollButton);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmNextAICar::Form_Load()
{
    RollButton->setText("Car " + QString::number(g_CurrentCar));
    adjustSize();
    PaintDialogGradient(this);
}

void frmNextAICar::RollButton_Click() { platform::Unload<frmNextAICar>(); }

void ShowNextAICar()
{
    platform::Dialogs().RunModal(platform::Form<frmNextAICar>());
    platform::Unload<frmNextAICar>();
}
