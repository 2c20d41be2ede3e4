/*
 * Builds and runs the about box: an icon, title, version, description, three clickable link
 * labels, a disclaimer, and OK and System Info buttons in a grid. The version text is filled in
 * only by Form_Load, so that must run before the box shows. Each link label calls its own member
 * handler, which looks up its address by index in one static array shared by every about box and
 * opens nothing while the address is empty. System Info tries a fixed list of desktop tools in
 * turn and shows a message when none of them starts.
 */
#include "velmora/mainwindow/frmAbout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "velmora/common/PaintGradient.h"
#include "velmora/mainwindow/StartScreenArt.h"
#include "velmora/common/Theme.h"
#include "velmora/common/modFileError.h"
#include "velmora/mainwindow/modPathRoutines.h"

namespace {

// A label that reports clicks.
class LinkLabel : public QLabel {
public:
    // A release of any mouse button over the label runs the callback. The callback is called
    // without a check, so it must not be empty.
    LinkLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Fires on release even when the press began outside the label.
    void mouseReleaseEvent(QMouseEvent*) override { m_onClick(); }

private:
    std::function<void()> m_onClick;
};

// The object name lets the theme and name lookups find the label; word wrap lets the long texts
// fit inside the fixed width of the box.
QLabel* CaptionLabel(const QString& text, QWidget* parent, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

}  // namespace

// The build number is left out: with major 2007, minor 1 and revision 1 the text is "Version
// 2007.1.1".
QString VersionLabel()
{
    return "Version " + QString::number(kVersionMajor) + "." + QString::number(kVersionMinor) + "." +
           QString::number(kVersionRevision);
}

// A function-local static, so there is one array for the whole program, made on first use. It
// starts as three empty strings, so no link opens anything until an address is stored.
std::array<QString, 3>& frmAbout::LinkAddresses()
{
    static std::array<QString, 3> addresses;
    return addresses;
}

frmAbout::frmAbout()
{
    setObjectName("frmAbout");
    setWindowTitle("About Velmora 2007");
    // Fixed, so the word-wrapped captions always lay out at the same width.
    setFixedSize(520, 400);
    picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    picIcon->setPixmap(VelmoraIcon().pixmap(64, 64));
    lblTitle = CaptionLabel("Velmora 2007", this, "lblTitle");
    theme::SetRole(lblTitle, theme::TextRole::Title);
    lblVersion = CaptionLabel(QString(), this, "lblVersion");
    lblDescription = CaptionLabel("Velmora is a motor-racing game for one or more players. Every move, corner and "
                                "overtake is settled by the rules and result tables of a dice-and-tables racing "
                                "board game, played out on tracks of your own design.",
                                this, "lblDescription");
    lblNotice = CaptionLabel("The rules of the board game remain the property of their rights holders; they are "
                           "followed here with respect for their work.",
                           this, "lblNotice");
    // Each label stores the member-function pointer it was given and calls it on this box, so
    // Label1 to Label3 each reach their own handler.
    auto link = [this](const char* name, const QString& text, void (frmAbout::*handler)()) {
        auto* l = new LinkLabel(text, this, [this, handler] { (this->*handler)(); });
        l->setObjectName(name);
        theme::SetRole(l, theme::TextRole::Link);
        return l;
    };
    Label1 = link("Label1", "The board game's publisher", &frmAbout::Label1_Click);
    Label2 = link("Label2", "The board game's designers", &frmAbout::Label2_Click);
    Label3 = link("Label3", "The Velmora project", &frmAbout::Label3_Click);
    lblDisclaimer = CaptionLabel("Warning: The designer, developer and distributor of Velmora is not responsible for "
                               "any problems caused as a result of the use of this program.",
                               this, "lblDisclaimer");
    theme::SetRole(lblDisclaimer, theme::TextRole::Fine);
    cmdSysInfo = new QPushButton("&System Info...", this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    // OK only closes the box.
    platform::SetCancelButton(*this, cmdOK);

    // The icon spans the title and version rows in the first column, and the texts sit in the
    // second column. Row 5 takes all the spare height, which pushes the disclaimer and buttons to
    // the bottom; those two rows span both columns.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 18, 20, 16);
    grid->addWidget(picIcon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    grid->addWidget(lblDescription, 2, 1);
    grid->addWidget(lblNotice, 3, 1);
    auto* links = new QVBoxLayout;
    links->addWidget(Label1);
    links->addWidget(Label2);
    links->addWidget(Label3);
    grid->addLayout(links, 4, 1);
    grid->setRowStretch(5, 1);
    grid->addWidget(lblDisclaimer, 6, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    grid->addLayout(buttons, 7, 0, 1, 2);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
}

// Paints the gradient and fills in the version. Call it after construction and before the box is
// shown.
void frmAbout::Form_Load()
{
    PaintDialogGradient(this);
    lblVersion->setText(VersionLabel());
}

void frmAbout::cmdOK_Click() { accept(); }
void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

namespace {
// The index must be 0, 1 or 2: std::array's operator[] does no range check.
void OpenLink(int index)
{
    const QString& address = frmAbout::LinkAddresses()[index];
    if (!address.isEmpty())
        ShowInBrowser(address);
}
}  // namespace

void frmAbout::Label1_Click() { OpenLink(0); }
void frmAbout::Label2_Click() { OpenLink(1); }
void frmAbout::Label3_Click() { OpenLink(2); }

// Whatever it is asked, this always clears value and returns false.
bool frmAbout::GetKeyValue(int32_t, const QString&, const QString&, QString& value)
{
    value.clear();
    return false;
}

// The first tool that is both found and started ends the search; a tool that is found but fails to
// start moves on to the next name. Starting it detached keeps the about box responsive and lets
// the tool outlive it.
void frmAbout::StartSysInfo()
{
    // The desktop's own system information tools, found on the search path by fixed name.
    for (const char* tool : {"hardinfo", "gnome-system-monitor", "ksysguard", "xfce4-taskmanager"}) {
        const QString path = QStandardPaths::findExecutable(tool);
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return;
    }
    platform::MsgBox("System Information Is Unavailable At This Time", platform::vbOKOnly, kVelmoraTitle);
}
