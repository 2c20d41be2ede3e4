/*
 * Shows the local driver's name and the name of the driver whose turn came last, looked up in
 * g_DriverName by g_OnlineLocalCar and g_OnlineTurnCar, and applies the last received turn again
 * through frmMain::LoadTIP. The names are filled by RefreshOnlineWindow, once on Form_Load and
 * again only when it is called.
 */
#include "velmora/online/frmOnlineWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Forms.h"
#include "velmora/data/Globals.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/online/OnlineGlobals.h"

namespace {
// A number outside 0..kMaxCars shows an empty name instead of indexing past g_DriverName.
QString DriverOf(int car) { return car >= 0 && car <= vdata::kMaxCars ? g_DriverName[car] : QString(); }
}  // namespace

frmOnlineWindow::frmOnlineWindow()
{
    setObjectName("frmOnlineWindow");
    setWindowTitle("Online Window");
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel("Local Driver:", this);
    Label2 = new QLabel("Current Driver:", this);
    txtDriverName = new QLineEdit(this);
    txtCurrentDriverName = new QLineEdit(this);
    cmdLoadTip = new QPushButton("Load TIP", this);
    cmdLoadTip->setObjectName("cmdLoadTip");
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtDriverName, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txtCurrentDriverName, 1, 1);
    grid->addWidget(cmdLoadTip, 2, 1, Qt::AlignRight);
    connect(cmdLoadTip, &QPushButton::clicked, this, &frmOnlineWindow::cmdLoadTip_Click);
}

void frmOnlineWindow::Form_Load() { RefreshOnlineWindow(); }

void frmOnlineWindow::RefreshOnlineWindow()
{
    txtDriverName->setText(DriverOf(g_OnlineLocalCar));
    txtCurrentDriverName->setText(DriverOf(g_OnlineTurnCar));
}

void frmOnlineWindow::cmdLoadTip_Click()
{
    // Without a loaded main window the click does nothing.
    if (platform::IsLoaded<frmMain>())
        platform::Form<frmMain>().LoadTIP();
}
