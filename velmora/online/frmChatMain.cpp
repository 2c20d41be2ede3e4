#include "velmora/online/frmChatMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "platform/Dialogs.h"
#include "platform/EscapeKey.h"
#include "platform/Forms.h"
#include "platform/IniFile.h"
#include "platform/ShownLines.h"
#include "platform/TcpSocket.h"
#include "velmora/common/modFileError.h"
#include "velmora/common/modSaveError.h"
#include "velmora/data/Globals.h"
#include "velmora/engine/RaceView.h"
#include "velmora/mainwindow/TrackAndChatWindows.h"
#include "velmora/setup/SetupDialogs.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/mainwindow/frmMain.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/raceview/frmTrack.h"

using platform::TcpSocket;
using namespace online;

namespace {
// The address a Join Race connects to unless the window is told another.
const QString kDefaultHostAddress = QStringLiteral("192.168.0.1");
// A speed block has a handful of lines and one per highlight; a peer that never ends one is not playing.
constexpr int kMaxSpeedBlockLines = 20000;

QString ConnectionName(int index)
{
    return index < 0 ? QStringLiteral("sckConnect") : QStringLiteral("sckConnection(%1)").arg(index);
}

QString LogPrefix(int index) { return index < 0 ? QStringLiteral("sckConnect: ") : ConnectionName(index) + ": "; }

// What the status and chat boxes and the tutorial view keep: the latest lines a player scrolls back over. Each
// is cut to what its view shows at its largest, so that whatever a peer sends, a list holds at most this many
// rows and a box no more text than fills them.
constexpr int kLogLines = 5000;
// The status box is no higher than 70 pixels: 5 rows of the screen's width (platform/ShownLines.h).
constexpr int kStatusRows = 5;
}  // namespace

std::function<bool()>& frmChatMain::HostSetup()
{
    static std::function<bool()> setup = [] {
        g_SetupConfirmed = false;
        if (platform::IsLoaded<frmMain>())
            platform::Form<frmMain>().mnuRaceSetup_Click();
        if (!g_SetupConfirmed)
            return false;
        ShowCarSetup();
        return g_SetupConfirmed;
    };
    return setup;
}

std::function<bool()>& frmChatMain::JoinSetup()
{
    static std::function<bool()> setup = [] {
        g_SetupConfirmed = false;
        ShowCarSetup();
        return g_SetupConfirmed;
    };
    return setup;
}

frmChatMain::frmChatMain()
{
    setObjectName("frmChatMain");
    setWindowTitle("VLM Chat");
    sckConnect = new TcpSocket(this);
    connect(sckConnect, &TcpSocket::DataArrival, this, [this](int) { sckConnect_DataArrival(); });
    connect(sckConnect, &TcpSocket::CloseEvent, this, [this] { sckConnect_Close(); });
    // A join that fails after Connect has returned (refused, unreachable) is reported like one that fails at once.
    connect(sckConnect, &TcpSocket::Error, this, [this](int, const QString&) {
        if (m_Hosting || sckConnect->State() == TcpSocket::sckConnected)
            return;
        sckConnect->Close();
        platform::MsgBox("Unable to connect.", platform::vbExclamation, kVelmoraTitle);
        UpdateStatus("Disconnected.");
        ClearStuff();
        CloseConnection();
    });
    LoadConnection(0);
    BuildWindow();
    tmrSendData = new QTimer(this);
    tmrSendData->setTimerType(Qt::PreciseTimer);
    tmrSendData->setInterval(1);
    connect(tmrSendData, &QTimer::timeout, this, &frmChatMain::tmrSendData_Timer);
    tmrSendData->start();
}

frmChatMain::~frmChatMain() = default;

void frmChatMain::BuildWindow()
{
    auto* grid = new QGridLayout(this);
    const auto label = [this](const QString& text) { return new QLabel(text, this); };
    const auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    txtHostIP = new QLineEdit(this);
    txtHostIP->setReadOnly(true);
    txtName = new QLineEdit(this);
    txtName->hide();
    txtIP = new QLineEdit(this);
    txtIP->hide();
    cmdHost = button("cmdHost", "Host");
    cmdConnect = button("cmdConnect", "Connect");
    cmdDisconnect = button("cmdDisconnect", "Disconnect");
    cmdPorts = button("cmdPorts", "Port Settings");
    cmdSend = button("cmdSend", "Send");
    cmdDeselect = button("cmdDeselect", "Deselect All");
    cmdKick = button("cmdKick", "Kick");
    cmdSendTip = button("cmdSendTip", "Send TIP");
    chkPrivate = new QCheckBox("Private", this);
    chkTutorial = new QCheckBox("Tutorial Mode", this);
    txtStatus = new QPlainTextEdit(this);
    txtStatus->setReadOnly(true);
    txtStatus->setMaximumHeight(70);
    txtDialog = new QPlainTextEdit(this);
    txtDialog->setReadOnly(true);
    // Read-only boxes that grow line by line: an undo history would only keep every old state.
    txtStatus->setUndoRedoEnabled(false);
    txtDialog->setUndoRedoEnabled(false);
    txtMessage = new QLineEdit(this);
    txtMessage->installEventFilter(this);
    lstConnections = new QListWidget(this);
    lstConnections->setSelectionMode(QAbstractItemView::MultiSelection);
    lstSent = new QListWidget(this);
    lstReceived = new QListWidget(this);
    lstSent->setUniformItemSizes(true);
    lstReceived->setUniformItemSizes(true);
    m_StatusLines = new platform::ShownLines(txtStatus, kLogLines, kStatusRows * platform::kShownColumns);
    m_DialogLines = new platform::ShownLines(txtDialog, kLogLines, kDialogColumns * kDialogRows);
    m_SentLog = new platform::ShownLines(lstSent, kLogLines);
    m_ReceivedLog = new platform::ShownLines(lstReceived, kLogLines);
    lblSent = label("Sent:");
    lblRecv = label("Received:");
    lblOnlineCCNumber = label("Not Entered");
    picCommunicating = label("Communicating...");
    picCommunicating->setVisible(false);
    for (int k = 0; k < 2; ++k) {
        auto* o = new QRadioButton(QString("Car %1").arg(k + 1), this);
        o->hide();
        connect(o, &QRadioButton::clicked, this, [this, k] { optLocalCar_Click(k); });
        optLocalCar.push_back(o);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(label("Hosting IP Address:"));
    top->addWidget(txtHostIP);
    top->addWidget(cmdHost);
    top->addWidget(cmdConnect);
    top->addWidget(cmdDisconnect);
    top->addWidget(cmdPorts);
    top->addWidget(picCommunicating);
    top->addWidget(lblOnlineCCNumber);
    grid->addLayout(top, 0, 0, 1, 3);
    grid->addWidget(txtStatus, 1, 0, 1, 3);
    grid->addWidget(label("Members:"), 2, 0);
    grid->addWidget(label("Message Dialog:"), 2, 1, 1, 2);
    grid->addWidget(lstConnections, 3, 0);
    grid->addWidget(txtDialog, 3, 1, 1, 2);
    auto* members = new QHBoxLayout;
    members->addWidget(cmdDeselect);
    members->addWidget(cmdKick);
    members->addWidget(cmdSendTip);
    grid->addLayout(members, 4, 0);
    auto* input = new QHBoxLayout;
    input->addWidget(label("Message:"));
    input->addWidget(txtMessage, 1);
    input->addWidget(chkPrivate);
    input->addWidget(cmdSend);
    grid->addLayout(input, 4, 1, 1, 2);
    grid->addWidget(chkTutorial, 5, 0);
    grid->addWidget(lblSent, 5, 1);
    grid->addWidget(lblRecv, 5, 2);
    grid->addWidget(lstSent, 6, 1);
    grid->addWidget(lstReceived, 6, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    resize(900, 600);

    cmdHost->hide();
    cmdConnect->hide();
    cmdKick->hide();
    connect(cmdHost, &QPushButton::clicked, this, &frmChatMain::cmdHost_Click);
    connect(cmdConnect, &QPushButton::clicked, this, &frmChatMain::cmdConnect_Click);
    connect(cmdDisconnect, &QPushButton::clicked, this, &frmChatMain::cmdDisconnect_Click);
    connect(cmdPorts, &QPushButton::clicked, this, &frmChatMain::cmdPorts_Click);
    connect(cmdSend, &QPushButton::clicked, this, &frmChatMain::cmdSend_Click);
    connect(cmdDeselect, &QPushButton::clicked, this, &frmChatMain::cmdDeselect_Click);
    connect(cmdKick, &QPushButton::clicked, this, &frmChatMain::cmdKick_Click);
    connect(cmdSendTip, &QPushButton::clicked, this, &frmChatMain::cmdSendTip_Click);
    connect(chkTutorial, &QCheckBox::clicked, this, &frmChatMain::chkTutorial_Click);
}

// ---- start-up and shut-down ----

void frmChatMain::Form_Load()
{
    GetPreferences();
    g_SetupCancelled = false;
    txtHostIP->setText(TcpSocket::LocalIP());
    optLocalCar[0]->setChecked(true);
    optLocalCar_Click(0);
    txtIP->setText(kDefaultHostAddress);
    if (g_AutoHost)
        cmdHost_Click();
    if (g_AutoConnect)
        cmdConnect_Click();
}

void frmChatMain::Form_Unload()
{
    if (m_Hosting)
        ReleaseEveryCar();
    sckConnect->Close();
    for (TcpSocket* s : sckConnection)
        s->Close();
    g_OnlineHost = false;
    g_OnlineGame = false;
    WritePreferences();
    UnloadTrackWindow();
    if (platform::IsLoaded<frmMain>()) {
        frmMain& m = platform::Form<frmMain>();
        m.mnuRaceLevel->setEnabled(true);
        m.mnuHelp->setEnabled(true);
        m.mnuExitMode->setText("Exit Single Race Mode");
        m.mnuExitMode->setEnabled(true);
    }
}

void frmChatMain::closeEvent(QCloseEvent* event)
{
    // Closing the program's own window by its frame unloads it; a window made by a test just closes.
    if (platform::IsLoaded<frmChatMain>() && &platform::Form<frmChatMain>() == this) {
        event->ignore();
        platform::Unload<frmChatMain>();
        return;
    }
    QWidget::closeEvent(event);
}

QString frmChatMain::SettingsFile() { return g_AppFolder + "parlox.ini"; }

void frmChatMain::GetPreferences()
{
    const QString file = SettingsFile();
    bool ok = false;
    const int port = platform::GetPrivateProfileString(kVelmoraTitle, "Port", "600", file).trimmed().toInt(&ok);
    // A hand-edited value that is no port falls back to the default one.
    g_ChatPort = ok && port >= 1 && port <= 65535 ? port : 600;
    const int tutorial = platform::GetPrivateProfileString(kVelmoraTitle, "Tutorial", "1", file).trimmed().toInt(&ok);
    chkTutorial->setChecked(!ok || tutorial != 0);
    chkTutorial_Click();
}

void frmChatMain::WritePreferences()
{
    const QString file = SettingsFile();
    // Each setting is tried on its own; the player is told once when either could not be kept.
    const bool port = platform::WritePrivateProfileString(kVelmoraTitle, "Port", QString::number(g_ChatPort), file);
    const bool tutorial =
        platform::WritePrivateProfileString(kVelmoraTitle, "Tutorial", chkTutorial->isChecked() ? "1" : "0", file);
    if (!port || !tutorial)
        ReportSaveError(file);
}

void frmChatMain::chkTutorial_Click()
{
    const bool on = chkTutorial->checkState() != Qt::Unchecked;
    lblSent->setVisible(on);
    lblRecv->setVisible(on);
    lstSent->setVisible(on);
    lstReceived->setVisible(on);
}

void frmChatMain::optLocalCar_Click(int index) { g_OnlineLocalCar = int16_t(index); }

void frmChatMain::OpenConnection()
{
    cmdHost->hide();
    cmdConnect->hide();
    cmdPorts->hide();
}

void frmChatMain::CloseConnection()
{
    cmdHost->show();
    cmdConnect->show();
    cmdPorts->show();
    // Without a connection this player has no car in anyone's race.
    lblOnlineCCNumber->setText("Not Entered");
}

// ---- hosting, joining, leaving ----

void frmChatMain::cmdHost_Click()
{
    txtName->setText("Host");
    OpenConnection();
    m_Hosting = true;
    g_OnlineHost = true;
    m_AwaitedCar = 0;
    m_CarsBeforeJoin.clear();
    m_NameRefused.clear();
    m_RaceStarted = false;
    ClearStuff();
    sckConnect->Close();
    TcpSocket* listener = sckConnection[0];
    listener->Close();
    listener->SetLocalPort(g_ChatPort);
    if (!listener->Listen()) {
        platform::MsgBox(QString("Unable to host on port %1.").arg(g_ChatPort), platform::vbExclamation,
                         kVelmoraTitle);
        cmdDisconnect_Click();
        g_OnlineHost = false;
        return;
    }
    UpdateStatus("Hosting.");
    txtName->setText("HOST: " + OneLine(g_DriverName[1]));
    AddName(-1, txtName->text());
    cmdKick->show();
    g_OnlineGame = true;
    g_RaceMode = "Single";
    // A race finished before is over for good: the one set up now starts as after a fresh start, its grid
    // placed and its qualifying run, with no finishers of the last one on its board. Every turn a player sent
    // in it marked that race as one to resume, and this one is new.
    g_RaceOver = g_EndRaceRequested = false;
    g_ResumeRace = g_LoadingRace = false;
    g_SpeedPhase = g_MovementPhase = false;
    g_FinishedCars = g_FinishOrderCount = 0;
    if (!HostSetup()()) {
        cmdDisconnect_Click();
        g_OnlineGame = false;
        return;
    }
    lblOnlineCCNumber->setText("1");
    g_OnlineLocalCar = 1;
}

void frmChatMain::cmdConnect_Click()
{
    txtName->setText("Client");
    OpenConnection();
    m_Hosting = false;
    g_OnlineHost = false;
    // The host names this player's car when it takes him into its race; until then he has none.
    g_OnlineLocalCar = 0;
    m_StartSetupTaken = false;
    lblOnlineCCNumber->setText("Not Entered");
    ClearStuff();
    UpdateStatus("Connecting...");
    sckConnect->Close();
    m_inbox[-1].Clear();
    sckConnect->SetRemotePort(g_ChatPort);
    g_OnlineGame = true;
    // The host's race is a single race, and so is this player's copy of it.
    g_RaceMode = "Single";
    if (JoinSetup()()) {
        g_OnlineOwnCar = CarRecord::FromCar(1);
        Send_Winsock_CRS();
        txtName->setText(OneLine(g_DriverName[1]));
        if (sckConnect->Connect(txtIP->text().trimmed())) {
            SendToServer("[Joined]" + txtName->text());
            return;
        }
        platform::MsgBox("Unable to connect.", platform::vbExclamation, kVelmoraTitle);
        ClearStuff();
    }
    sckConnect->Close();
    UpdateStatus("Disconnected.");
    CloseConnection();
}

void frmChatMain::cmdDisconnect_Click()
{
    const bool joined = !m_Hosting && (sckConnect->State() != TcpSocket::sckClosed || g_OnlineGame);
    // The players go with their connections, and so do their cars.
    if (m_Hosting)
        ReleaseEveryCar();
    m_RaceStarted = false;
    sckConnect->Close();
    for (int i = 0; i <= m_MaxConnection; ++i)
        DropConnection(i);
    m_inbox.clear();
    m_speedBlocks.clear();
    m_turnBlocks.clear();
    m_AwaitedCar = 0;
    // Without its connections this window takes no further part in an online race.
    if (m_Hosting)
        g_OnlineHost = false;
    m_Hosting = false;
    g_OnlineGame = false;
    UpdateStatus("Disconnected.");
    ClearStuff();
    CloseConnection();
    if (joined)
        EndJoinedRace();
}

void frmChatMain::cmdPorts_Click()
{
    if (bConnected()) {
        platform::MsgBox("One or more connections are currently open.  Disconnect before attempting to change the "
                         "port settings.",
                         platform::vbInformation, kVelmoraTitle);
        return;
    }
    frmChatPorts dialog;
    dialog.Form_Load();
    platform::Dialogs().RunModal(dialog);
}

bool frmChatMain::bConnected() const
{
    for (int i = 1; i <= m_MaxConnection; ++i)
        if (sckConnection[i]->State() != TcpSocket::sckClosed)
            return true;
    return sckConnect->State() != TcpSocket::sckClosed;
}

int frmChatMain::ConnectionState(int index) const
{
    if (index < 0)
        return sckConnect->State();
    return index <= m_MaxConnection ? sckConnection[index]->State() : TcpSocket::sckClosed;
}

bool frmChatMain::ConnectionOpen(int index) const { return ConnectionState(index) != TcpSocket::sckClosed; }

// ---- sockets ----

TcpSocket* frmChatMain::LoadConnection(int index)
{
    auto* s = new TcpSocket(this);
    sckConnection.push_back(s);
    if (index == 0) {
        connect(s, &TcpSocket::ConnectionRequest, this, [this](int id) { sckConnection_ConnectionRequest(0, id); });
    } else {
        connect(s, &TcpSocket::DataArrival, this, [this, index](int) { sckConnection_DataArrival(index); });
        connect(s, &TcpSocket::CloseEvent, this, [this, index] { sckConnection_Close(index); });
    }
    return s;
}

void frmChatMain::sckConnection_ConnectionRequest(int index, int requestID)
{
    if (index != 0)
        return;
    int use = 0;
    for (int i = 1; i <= m_MaxConnection && use == 0; ++i)
        if (sckConnection[i]->State() == TcpSocket::sckClosed)
            use = i;
    if (use == 0) {
        // Cars run to 40 and connection i drives car i + 1: a further player is refused, not seated nowhere.
        if (m_MaxConnection >= kMaxConnectionIndex)
            return;
        use = ++m_MaxConnection;
        LoadConnection(use);
    }
    TcpSocket* s = sckConnection[use];
    m_inbox[use].Clear();
    m_speedBlocks.erase(use);
    m_NameRefused.erase(use);
    UnqueueFor(use);
    s->SetLocalPort(0);
    if (s->Accept(requestID)) {
        // What the last connection in this place made the host send, and has not gone out, still counts here: were
        // it forgiven, a peer could leave and come back to queue share after share ahead of everyone else.
        s->HoldReading(ReadingHeld(use));
    }
}

void frmChatMain::sckConnection_DataArrival(int index) { ProcessData(sckConnection[index]->GetData(), index); }

void frmChatMain::sckConnect_DataArrival() { ProcessData(sckConnect->GetData(), -1); }

void frmChatMain::DropConnection(int index)
{
    if (index > m_MaxConnection)
        return;
    sckConnection[index]->Close();
    m_inbox[index].Clear();
    m_speedBlocks.erase(index);
    if (index == 0)
        return;
    // What was queued for this player must not reach whoever is given the same connection next. What his lines
    // made the host send to the others goes on, and counts against this place in the list until it has gone.
    UnqueueFor(index);
}

void frmChatMain::sckConnection_Close(int index)
{
    DropConnection(index);
    const QString name = sConnectionName(index);
    if (name.isEmpty()) {
        // Never a member, yet his set-up may have taken a car.
        if (m_CarsBeforeJoin.count(index))
            PlayerLeft(index);
        return;
    }
    UpdateStatus(name + " disconnected.");
    RemoveName(index);
    SendToAll("[Disconnected]" + sFormatSend(index), false);
    PlayerLeft(index);
}

void frmChatMain::sckConnect_Close()
{
    UpdateStatus("Disconnected.");
    sckConnect->Close();
    m_inbox[-1].Clear();
    m_turnBlocks.erase(-1);
    lstConnections->clear();
    ClearStuff();
    CloseConnection();
    g_OnlineGame = false;
    EndJoinedRace();
}

void frmChatMain::EndJoinedRace()
{
    // Without the host a joined player's race cannot go on: its window is closed as the race's end closes it,
    // once no handler of that window (or a box it shows) is running, so nothing is freed under it.
    if (m_Hosting || !IsTrackWindowLoaded() || m_EndRacePending)
        return;
    m_EndRacePending = true;
    WhenIdle([this] {
        m_EndRacePending = false;
        if (m_Hosting || g_OnlineGame || !IsTrackWindowLoaded() || !platform::IsLoaded<frmMain>())
            return;
        platform::Form<frmMain>().mnuRaceEndRace_Click();
        // The host's snapshots raced the host's car as car 1 here: the player's own car takes its place again.
        if (g_OnlineOwnCar)
            std::exchange(g_OnlineOwnCar, std::nullopt)->ToCar(1);
    });
}

void frmChatMain::WhenIdle(const std::function<void()>& action)
{
    QTimer::singleShot(0, this, [this, action] {
        if (QThread::currentThread()->loopLevel() > 1 || QApplication::activeModalWidget()) {
            QTimer::singleShot(50, this, [this, action] { WhenIdle(action); });
            return;
        }
        action();
    });
}

// ---- send queue ----

void frmChatMain::Queue(const QString& text, int index)
{
    // A connection of the host's that is not open has nobody to read it, and the next connection in its place is
    // somebody else. (A joining player's first lines wait for the connection he is opening.)
    if (index >= 0 && ConnectionState(index) != TcpSocket::sckConnected)
        return;
    colSendData << text;
    colSendTo << ConnectionName(index);
    m_sendIndex << index;
    m_sendFrom << m_relayingFor;
    m_queuedFor[index + 1] += text.size() + 2;
    if (m_relayingFor >= 1) {
        Relays& r = m_relays[m_relayingFor];
        ++r.lines;
        r.chars += text.size();
        PaceRelays(m_relayingFor);
    }
}

void frmChatMain::Unqueue(qsizetype k)
{
    const qsizetype size = colSendData[k].size();
    const int from = m_sendFrom[k];
    m_queuedFor[m_sendIndex[k] + 1] -= size + 2;
    colSendTo.removeAt(k);
    colSendData.removeAt(k);
    m_sendIndex.removeAt(k);
    m_sendFrom.removeAt(k);
    if (from >= 1) {
        Relays& r = m_relays[from];
        --r.lines;
        r.chars -= size;
        PaceRelays(from);
    }
}

void frmChatMain::UnqueueFor(int index)
{
    for (int k = int(m_sendIndex.size()) - 1; k >= 0; --k)
        if (m_sendIndex[k] == index)
            Unqueue(k);
}

qint64 frmChatMain::Unsent(int index) const
{
    if (index < -1 || index > kMaxConnectionIndex)
        return 0;
    TcpSocket* s = index < 0 ? sckConnect : index <= m_MaxConnection ? sckConnection[index] : nullptr;
    return m_queuedFor[index + 1] + (s ? s->BytesToSend() : 0);
}

bool frmChatMain::ReadingHeld(int index) const
{
    return index >= 1 && index <= kMaxConnectionIndex && m_relays[index].held;
}

int frmChatMain::RelaysWaiting(int index) const
{
    return index >= 1 && index <= kMaxConnectionIndex ? m_relays[index].lines : 0;
}

void frmChatMain::PaceRelays(int from)
{
    Relays& r = m_relays[from];
    const bool over = r.lines > kRelayShareLines || r.chars > kRelayShareChars;
    const bool under = 2 * r.lines <= kRelayShareLines && 2 * r.chars <= kRelayShareChars;
    if (r.held ? !under : !over)
        return;
    r.held = !r.held;
    if (from > m_MaxConnection)
        return;
    sckConnection[from]->HoldReading(r.held);
    // Its lines already read wait in its buffer while it is held: they are acted on again once the event loop
    // turns (never from inside the send timer or a sender).
    if (!r.held)
        QTimer::singleShot(0, this, [this, from] {
            if (!ReadingHeld(from) && ConnectionOpen(from) && m_inbox[from].HasLine())
                ProcessData(QString(), from);
        });
}

void frmChatMain::CloseUnreadConnections()
{
    for (int i = 1; i <= m_MaxConnection; ++i)
        if (sckConnection[i]->State() == TcpSocket::sckConnected && Unsent(i) > kMostUnsentBytes)
            Kick(i);
}

void frmChatMain::SendToServer(const QString& text) { Queue(text, -1); }

void frmChatMain::SendToPerson(const QString& text, int index) { Queue(text, index); }

void frmChatMain::SendToAll(const QString& text, bool alsoSelf)
{
    for (int i = 1; i <= m_MaxConnection; ++i)
        if (sckConnection[i]->State() == TcpSocket::sckConnected)
            SendToPerson(text, i);
    if (alsoSelf)
        SendToSelf(text);
}

void frmChatMain::SendToAllButOriginator(const QString& text, int index)
{
    for (int i = 1; i <= m_MaxConnection; ++i)
        if (i != index && sckConnection[i]->State() == TcpSocket::sckConnected)
            SendToPerson(text, i);
}

void frmChatMain::SendToSelf(const QString& text)
{
    LineBuffer own;
    own.Append(text + "\r\n");
    while (auto line = own.TakeLine())
        ProcessLine(*line, -1);
}

void frmChatMain::tmrSendData_Timer()
{
    for (int k = 0; k < m_sendIndex.size(); ++k) {
        const int index = m_sendIndex[k];
        TcpSocket* s = index < 0 ? sckConnect : index <= m_MaxConnection ? sckConnection[index] : nullptr;
        if (!s || s->State() != TcpSocket::sckConnected)
            continue;
        const QString text = colSendData[k];
        s->SendData(text + "\r\n");
        ShowSentData(LogPrefix(index) + text);
        Unqueue(k);
        break;
    }
    if (m_Hosting)
        CloseUnreadConnections();
    // Shown while messages wait; switched only on a change, as a re-layout every millisecond would cost.
    const bool waiting = !colSendTo.isEmpty();
    if (picCommunicating->isVisibleTo(this) != waiting)
        picCommunicating->setVisible(waiting);
}

void frmChatMain::ClearStuff()
{
    colSendData.clear();
    colSendTo.clear();
    m_sendIndex.clear();
    m_sendFrom.clear();
    m_queuedFor.fill(0);
    m_relays.fill(Relays());
    for (int i = 1; i <= m_MaxConnection; ++i)
        sckConnection[i]->HoldReading(false);
    cmdKick->hide();
    lstConnections->clear();
    m_DialogLines->Clear();
}

// ---- receiving ----

void frmChatMain::ProcessData(const QString& text, int index)
{
    if (!m_inbox[index].Append(text)) {
        // No line end in 64 KiB: whatever that peer is, it is not a player.
        if (index < 0) {
            sckConnect_Close();
        } else {
            sckConnection_Close(index);
        }
        return;
    }
    // A line being acted on can run the race view, which lets further arrivals in: they wait in their
    // buffers and are acted on, in order, once that line is done.
    if (m_Dispatching)
        return;
    m_Dispatching = true;
    for (auto& [i, block] : m_turnBlocks) {
        block.letter = QChar();
        block.count = 0;
    }
    int next = index;
    for (;;) {
        std::optional<QString> line;
        if (!ConnectionOpen(next))
            m_inbox[next].Clear();  // the connection closed while its lines were handled: the rest is nobody's
        else if (!ReadingHeld(next))
            line = m_inbox[next].TakeLine();
        if (line) {
            ProcessLine(*line, next);
            continue;
        }
        bool waiting = false;
        for (const auto& [i, buffer] : m_inbox) {
            if (buffer.HasLine() && ConnectionOpen(i) && !ReadingHeld(i)) {
                next = i;
                waiting = true;
                break;
            }
        }
        if (!waiting)
            break;
    }
    m_Dispatching = false;
}

void frmChatMain::ProcessLine(const QString& line, int index)
{
    ShowReceivedData(LogPrefix(index) + line);
    QString tag, params;
    SplitTag(line, tag, params);
    // Each side takes only what the other side sends: a host hears its clients, a client hears its host.
    const bool fromClient = m_Hosting && index >= 1;
    const bool fromHost = !m_Hosting && index < 0;
    // What a player's chat and membership lines make the host send counts as his; what his race data makes it send
    // (the race's next snapshot) is the race's own.
    const bool raceData = tag.contains("SIP") || tag.contains("TIP") || tag.contains("TEP");
    const int relaying = std::exchange(m_relayingFor, fromClient && !raceData ? index : 0);
    const auto restore = qScopeGuard([this, relaying] { m_relayingFor = relaying; });
    if (tag == "[Joined]") {
        if (!fromClient) {
            if (fromHost)
                UpdateStatus(params + " joined.");
        } else if (const auto name = PeerName(params, index)) {
            // Each entry of the list goes to every member, one entry a connection however often it says it joined.
            UpdateStatus(*name + " joined.");
            SendToAll("[Joined]" + *name, false);
            ChangeAddName(index, *name);
            SendPeopleList();
        }
    } else if (tag == "[Change Name]") {
        const std::optional<QString> name = fromClient ? PeerName(params, index) : std::nullopt;
        if (name) {
            ChangeAddName(index, *name);
            SendPeopleList();
        }
    } else if (tag == "[NEW NAME LIST]") {
        if (fromHost)
            lstConnections->clear();
    } else if (tag == "[People]") {
        if (const auto who = FieldNumber(sParam(params, 1)); fromHost && who)
            ChangeAddName(*who, sLongParam(params, 2));
    } else if (tag == "[Disconnected]") {
        if (const auto who = FieldNumber(sParam(params, 1)); fromHost && who) {
            UpdateStatus(sConnectionName(*who) + " disconnected.");
            RemoveName(*who);
        }
    } else if (tag == "[CRS]") {
        // A player who joins a race already under way takes no car of it: he may watch and chat. Nor does a
        // connection whose name was refused.
        if (fromClient && index + 1 <= vdata::kMaxCars && !RaceInProgress() && !m_NameRefused.count(index)) {
            // The slot's own car is kept: it is given back if this player leaves before racing it.
            const CarRecord before = CarRecord::FromCar(index + 1);
            if (ReadCRSValues(index + 1, params)) {
                m_CarsBeforeJoin.try_emplace(index, JoinedCar{before});
                SendToPerson("[ONLINECC]" + sFormatSend(index + 1), index);
            }
        }
    } else if (tag == "[ONLINECC]") {
        const auto car = FieldNumber(sParam(params, 1));
        if (fromHost && car && *car >= 1 && *car <= vdata::kMaxCars) {
            g_OnlineLocalCar = int16_t(*car);
            lblOnlineCCNumber->setText(QString::number(*car));
        }
    } else if (tag == "[Message]") {
        if (fromClient || fromHost || index < 0)
            UpdateDialog(params);
        if (fromClient)
            SendToAllButOriginator("[Message]" + params, index);
    } else if (tag == "[Clear Draw]") {
        if (fromClient)
            SendToAllButOriginator("[Clear Draw]", index);
    } else if (tag == "[Kicked]") {
        if (const auto who = FieldNumber(sParam(params, 1)); fromHost && who) {
            UpdateStatus("Kicked " + StatusName(*who) + ".");
            RemoveName(*who);
        }
    } else if (tag == "[Line]") {
        if (fromClient)
            SendToAll("[Line]" + params, false);
    } else if (tag == "[Private Message]") {
        if (fromClient)
            RelayPrivateMessage(params, index);
    } else if (tag.startsWith("[") && tag.contains("SIP")) {
        if (fromClient)
            ReceiveSpeedBlockLine(tag, params, index);
    } else if (tag.contains("TIP") || tag.contains("TEP")) {
        if (tag != "[LOADTIP]" && tag != "[LOADTEP]")
            ReceiveTurnBlockLine(tag, params, index);
    }
}

void frmChatMain::RelayPrivateMessage(const QString& params, int index)
{
    const auto count = FieldNumber(sParam(params, 1));
    if (!count || *count < 1 || *count > kMaxConnectionIndex + 1)
        return;
    const QString text = sLongParam(params, *count + 2);
    for (int k = 2; k <= *count + 1; ++k) {
        const auto to = FieldNumber(sParam(params, k));
        if (!to || *to == index)
            continue;
        if (*to == -1)
            UpdateDialog(text);
        else if (*to >= 1 && *to <= m_MaxConnection)
            SendToPerson("[Message]" + text, *to);
    }
}

void frmChatMain::ReceiveSpeedBlockLine(const QString& tag, const QString& params, int index)
{
    const int car = index + 1;
    if (tag == "[STARTSIP]") {
        // Only a car whose speed the host still waits for may send one, and only its own: before the start or
        // after the flag a block would only carry that player's values into the race unasked.
        // A computer car's speed is the host's own to plan, whoever sits on its connection.
        if (car <= std::min<int>(g_CarCount, vdata::kMaxCars) && !g_CarIsComputer[car] && !g_CarSpeedReceived[car] &&
            g_SpeedPhase && !g_MovementPhase && g_OnlineGame && !g_RaceOver)
            m_speedBlocks[index] = QStringList();
        return;
    }
    const auto open = m_speedBlocks.find(index);
    if (open == m_speedBlocks.end())
        return;
    if (tag == "[SIPA]" || tag == "[SIPB]" || tag == "[SIPC]" || tag == "[SIPD]" || tag == "[SIPE]") {
        const int expected = int(open->second.size());
        const bool inOrder = tag == "[SIPE]" ? expected >= 4 : tag == QString("[SIP%1]").arg(QChar('A' + expected));
        const bool ownCar = params.section(',', 0, 0).trimmed() == QString::number(car);
        if (!inOrder || !ownCar || expected >= kMaxSpeedBlockLines)
            m_speedBlocks.erase(open);
        else
            open->second << params;
        return;
    }
    if (tag != "[ENDSIP]")
        return;
    const QStringList lines = open->second;
    m_speedBlocks.erase(open);
    // A block without its four sections is nothing to keep: it would only push the last sound one aside.
    if (lines.size() < 4) {
        ReportBadBlock(index, "its speed block is not sound");
        return;
    }
    if (!WriteBlockFile(BlockFile::Speed, car, lines))
        return;
    const auto stored = ReadBlockFile(g_OnlineTipFileA);
    // Reading a speed block names its car current; the host's own turn stays where it was.
    const int16_t current = g_CurrentCar;
    const bool applied = stored && ApplySpeedBlock(car, *stored);
    g_CurrentCar = current;
    if (!applied) {
        ReportBadBlock(index, "its speed block is not sound");
        return;
    }
    g_CarSpeedReceived[car] = true;
    CheckSpeeds();
}

// ---- member list ----

std::optional<QString> frmChatMain::PeerName(const QString& params, int index)
{
    // A member is named by his driver's name, no longer than a name box takes and naming someone, as no car of a
    // race takes a driver's name that shows nothing from a peer.
    const QString name = platform::LeftWhole(params, vdata::kMaxNameLength);
    if (NamesSomeone(name)) {
        m_NameRefused.erase(index);
        return name;
    }
    // A member keeps the name he has. A connection refused its first name is no member, and the car follows the
    // name: a set-up it sent before is undone, and one it sends after takes no car.
    if (sConnectionName(index).isEmpty()) {
        m_NameRefused.insert(index);
        if (m_CarsBeforeJoin.count(index))
            PlayerLeft(index);
    }
    return std::nullopt;
}

void frmChatMain::AddName(int index, const QString& name)
{
    auto* item = new QListWidgetItem(name);
    item->setData(Qt::UserRole, index);
    lstConnections->addItem(item);
}

void frmChatMain::ChangeAddName(int index, const QString& name)
{
    for (int k = 0; k < lstConnections->count(); ++k) {
        if (lstConnections->item(k)->data(Qt::UserRole).toInt() == index) {
            delete lstConnections->takeItem(k);
            break;
        }
    }
    AddName(index, name);
}

void frmChatMain::RemoveName(int index)
{
    for (int k = 0; k < lstConnections->count(); ++k) {
        if (lstConnections->item(k)->data(Qt::UserRole).toInt() == index) {
            delete lstConnections->takeItem(k);
            return;
        }
    }
}

QString frmChatMain::sConnectionName(int index) const
{
    for (int k = 0; k < lstConnections->count(); ++k)
        if (lstConnections->item(k)->data(Qt::UserRole).toInt() == index)
            return lstConnections->item(k)->text();
    return QString();
}

QString frmChatMain::StatusName(int index) const
{
    const QString name = sConnectionName(index);
    return name.isEmpty() ? QString("connection %1").arg(index) : name;
}

void frmChatMain::SendPeopleList()
{
    for (int i = 0; i < lstConnections->count(); ++i) {
        const int d = lstConnections->item(i)->data(Qt::UserRole).toInt();
        if (d == -1)
            continue;
        SendToPerson("[NEW NAME LIST]", d);
        for (int j = 0; j < lstConnections->count(); ++j) {
            const QListWidgetItem* e = lstConnections->item(j);
            SendToPerson("[People]" + sFormatSend(e->data(Qt::UserRole).toInt()) + e->text(), d);
        }
    }
}

QStringList frmChatMain::Members() const
{
    QStringList out;
    for (int k = 0; k < lstConnections->count(); ++k)
        out << lstConnections->item(k)->text() + "|" + QString::number(lstConnections->item(k)->data(Qt::UserRole).toInt());
    return out;
}

// ---- chat ----

void frmChatMain::cmdSend_Click()
{
    const QString name = OneLine(txtName->text()), text = OneLine(txtMessage->text());
    const bool privately = chkPrivate->checkState() == Qt::Checked;
    const QString line = privately ? "*" + name + "*: " + text : name + ": " + text;
    if (!privately) {
        if (m_Hosting)
            SendToAll("[Message]" + line, false);
        else
            SendToServer("[Message]" + line);
    } else {
        QStringList to;
        for (int k = 0; k < lstConnections->count(); ++k) {
            const QListWidgetItem* e = lstConnections->item(k);
            const int index = e->data(Qt::UserRole).toInt();
            if (!e->isSelected() || (m_Hosting && index == -1))
                continue;
            if (m_Hosting)
                SendToPerson("[Message]" + line, index);
            else
                to << sFormatSend(index);
        }
        if (!m_Hosting && !to.isEmpty())
            SendToServer("[Private Message]" + sFormatSend(to.size()) + to.join(QString()) + line);
    }
    UpdateDialog(line);
}

void frmChatMain::cmdDeselect_Click() { lstConnections->clearSelection(); }

void frmChatMain::cmdKick_Click()
{
    for (int k = lstConnections->count() - 1; k >= 0; --k) {
        const QListWidgetItem* gone = lstConnections->item(k);
        const int index = gone->data(Qt::UserRole).toInt();
        if (gone->isSelected() && index != -1)
            Kick(index);
    }
    lstConnections->clearSelection();
}

// The others are told, save those kicked with him: what was queued for them goes as they go.
void frmChatMain::Kick(int index)
{
    const QString name = StatusName(index);
    for (int k = 0; k < lstConnections->count(); ++k) {
        const int other = lstConnections->item(k)->data(Qt::UserRole).toInt();
        if (other != -1 && other != index && ConnectionState(other) == TcpSocket::sckConnected)
            SendToPerson("[Kicked]" + sFormatSend(index), other);
    }
    DropConnection(index);
    UpdateStatus("Kicked " + name + ".");
    RemoveName(index);
    PlayerLeft(index);
}

bool frmChatMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtMessage && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdSend_Click();
            txtMessage->clear();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmChatMain::UpdateStatus(const QString& text) { m_StatusLines->Append(text); }
void frmChatMain::UpdateDialog(const QString& text) { m_DialogLines->Append(text); }
void frmChatMain::ShowSentData(const QString& text) { m_SentLog->Append(text); }
void frmChatMain::ShowReceivedData(const QString& text) { m_ReceivedLog->Append(text); }

QString frmChatMain::StatusText() const { return m_StatusLines->Text(); }
QString frmChatMain::DialogText() const { return m_DialogLines->Text(); }

QStringList frmChatMain::SentLog() const { return m_SentLog->Lines(); }
QStringList frmChatMain::ReceivedLog() const { return m_ReceivedLog->Lines(); }

// ---- race data ----

void frmChatMain::Send_Winsock_CRS()
{
    View().SetDashboardEnabled(false);
    if (g_OnlineHost)
        View().SetDashboardEnabled(true);
    if (m_Hosting)
        return;
    g_OnlineSendBuffer = CarSetupValues(1).join(',');
    SendToServer("[CRS]" + g_OnlineSendBuffer);
}

void frmChatMain::Send_Winsock_SIP()
{
    View().SetDashboardEnabled(false);
    if (g_OnlineHost)
        View().SetDashboardEnabled(true);
    // The host takes its own speed choice directly; queued for a server it never connects to, it would only pile up.
    if (m_Hosting)
        return;
    for (const QString& line : SpeedBlockLines(g_CurrentCar))
        SendToServer(line);
}

// ---- port dialog ----

frmChatPorts::frmChatPorts()
{
    setObjectName("frmChatPorts");
    setWindowTitle("Ports");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Port for Establishing Connections:", this));
    txtPort = new QLineEdit(this);
    layout->addWidget(txtPort);
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    platform::SetCancelButton(*this, cmdCancel);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &frmChatPorts::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmChatPorts::cmdCancel_Click);
}

void frmChatPorts::Form_Load() { txtPort->setText(QString::number(g_ChatPort)); }

void frmChatPorts::cmdOK_Click()
{
    bool ok = false;
    const int port = txtPort->text().trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535) {
        platform::MsgBox("The port must be a whole number from 1 to 65535.", platform::vbExclamation, kVelmoraTitle);
        txtPort->setFocus();
        return;
    }
    g_ChatPort = port;
    accept();
}

void frmChatPorts::cmdCancel_Click() { reject(); }
