#pragma once

#include <QDialog>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "velmora/online/ChatProtocol.h"
#include "velmora/common/modCarFiles.h"
#include "velmora/data/RaceBounds.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
namespace platform {
class ShownLines;
class TcpSocket;
}

namespace online {
// What a snapshot from a peer can hold, from what the largest race (RaceBounds.h) puts into one: beyond it a peer
// is not sending a race, and the block is refused the moment it passes. Sizes are characters as received (a letter
// of a name may take three bytes on the wire), the whole block with its start and end tags and line ends: every
// section but the highlights at its bound (TurnBlockBound) comes to under 700,000 characters, and the highlights
// are at most the most a race posts, each of the longest with its tag and line end.
inline constexpr qsizetype kMaxTurnBlockStateChars = qsizetype(1) << 20;
inline constexpr qsizetype kMaxTurnBlockBytes =
    kMaxTurnBlockStateChars + qsizetype(vdata::kMaxHighlightLines) * (vdata::kMaxHighlightLength + 8);
}  // namespace online

// The network window: hosts or joins a race, sends every message through one queue, keeps the member list
// and the chat, and takes apart what arrives. One copy of it is the program's; tests may make more (a host
// and its clients in one process).
class frmChatMain : public QWidget {
    Q_OBJECT

public:
    frmChatMain();
    ~frmChatMain() override;

    void Form_Load();
    void Form_Unload();

    // Where the settings file lives (the program folder's "parlox.ini").
    static QString SettingsFile();
    void GetPreferences();
    void WritePreferences();

    // Commands.
    void cmdHost_Click();
    void cmdConnect_Click();
    void cmdDisconnect_Click();
    void cmdSend_Click();
    void cmdPorts_Click();
    void chkTutorial_Click();
    void optLocalCar_Click(int index);

    // Senders: every message leaves through the queue, one per tick of tmrSendData.
    void SendToServer(const QString& text);
    void SendToPerson(const QString& text, int index);
    void SendToAll(const QString& text, bool alsoSelf);
    void SendToSelf(const QString& text);
    void SendToAllButOriginator(const QString& text, int index);
    void tmrSendData_Timer();
    void ClearStuff();
    int QueueLength() const { return int(colSendData.size()); }

    // What one connection sends, or leaves unread, costs that connection alone.
    //
    // A player's chat, drawn lines and joins make the host send lines to the others (relays), and they wait in the
    // one queue with the race's own lines, which leaves one line a tick for every destination in turn. Past this
    // share of the queue the host reads that connection no further, and acts on none of its lines already read,
    // until its relays are down to half: a peer that sends faster than the queue serves slows itself down (TCP holds
    // it back) and nobody else, and the race's lines wait behind at most a share of each connection's relays.
    static constexpr int kRelayShareLines = 256;
    static constexpr qsizetype kRelayShareChars = qsizetype(1) << 20;
    // What one connection's relays can hold of the queue at most, in bytes on the wire: the share, and what one more
    // line makes (the longest line a connection takes, sent to every other connection).
    static constexpr qint64 kMostRelayedBytes =
        kRelayShareChars + 2 * kRelayShareLines +
        qint64(online::kMaxConnectionIndex) * (online::kMaxLineLength + 2);
    // The most a connection whose player reads can have unsent: queued for it, or handed to its socket and not yet
    // taken by the system. Between two points where it waits for a player who must first have read all that came
    // before, the host queues at most three snapshots for every connection (its own move's end, the cycle's end and
    // the first move of the next cycle), each no larger than the joined copy's reader takes (kMaxTurnBlockBytes,
    // worked out from the largest race), and beside them every other connection's relays. A connection past it does
    // not read: it is closed as a Kick closes it, so that what it leaves unread cannot grow without end.
    static constexpr qint64 kMostUnsentBytes =
        3 * online::kMaxTurnBlockBytes + qint64(online::kMaxConnectionIndex) * kMostRelayedBytes;
    // Whether the host holds the reading of that connection for its relays; what waits to go to it.
    bool ReadingHeld(int index) const;
    // The lines in the queue that count against that connection's share.
    int RelaysWaiting(int index) const;
    qint64 Unsent(int index) const;
    const QStringList& QueuedTexts() const { return colSendData; }
    const QStringList& QueuedDestinations() const { return colSendTo; }

    // The received text of one connection (-1: the host as seen from here), cut into lines and acted on.
    void ProcessData(const QString& text, int index);

    // Member list.
    void AddName(int index, const QString& name);
    void ChangeAddName(int index, const QString& name);
    void RemoveName(int index);
    QString sConnectionName(int index) const;
    // A connection as the status box names it: its member's name, or its number before it has one.
    QString StatusName(int index) const;
    void SendPeopleList();
    // "name|index" per entry, in list order (tests and the player see the same list).
    QStringList Members() const;

    // Race data.
    void Send_Winsock_CRS();
    void Send_Winsock_SIP();
    void Send_Winsock_TIP();
    void Send_Winsock_TEP();
    // Reads this car's turn file back and applies it to the race state (not the turn itself: LoadTIP does
    // that). False, nothing changed, when the file cannot be read or does not hold a sound snapshot.
    bool ReadTIP(int car);
    // The same for an end-of-cycle snapshot; `sender` is the car it must describe (0: any).
    bool ReadTEP(int car, int sender = 0);
    // The host's control of an online cycle: the speed check that closes the speed phase and the walk
    // through the running order. Both do nothing on a client.
    void CheckSpeeds();
    void SteeringSequence();
    // The car whose end-of-cycle snapshot the host waits for (0: none).
    int AwaitedCar() const { return m_AwaitedCar; }
    // The host has started its race: the joined players' cars in it are raced from now on, and a player who
    // joins from now until the flag takes no car.
    void RaceStarted();
    // Runs the action once no modal box or nested event loop is open.
    void WhenIdle(const std::function<void()>& action);

    // Member commands.
    void cmdKick_Click();
    void cmdDeselect_Click();
    void cmdSendTip_Click();

    bool bConnected() const;
    bool Hosting() const { return m_Hosting; }
    int MaxConnection() const { return m_MaxConnection; }
    int ConnectionState(int index) const;  // socket state of element index, or of sckConnect for -1
    QString StatusText() const;
    QString DialogText() const;
    QStringList SentLog() const;
    QStringList ReceivedLog() const;

    void UpdateStatus(const QString& text);
    void UpdateDialog(const QString& text);

    // The set-up dialogs the commands show: hosting runs the race set-up and then the car set-up, joining the
    // car set-up; each answers whether the player confirmed. Tests put their own answers here.
    static std::function<bool()>& HostSetup();
    static std::function<bool()>& JoinSetup();

    // What the chat box shows at its largest, the window filling the 1366 x 768 screen with its tutorial view
    // hidden: beside the member list and between the status box and the message row, at most 1,110 pixels wide and
    // 566 high, or 370 columns and 41 rows of the narrowest character (platform/ShownLines.h). A chat line is shown
    // cut to it.
    static constexpr int kDialogColumns = 370, kDialogRows = 41;

    // Controls (named as the window's design names them).
    QLineEdit *txtHostIP, *txtName, *txtIP, *txtMessage;
    QPushButton *cmdDisconnect, *cmdPorts, *cmdHost, *cmdConnect, *cmdSend, *cmdDeselect, *cmdKick, *cmdSendTip;
    QPlainTextEdit *txtStatus, *txtDialog;
    QListWidget *lstConnections, *lstSent, *lstReceived;
    QCheckBox *chkPrivate, *chkTutorial;
    QLabel *lblSent, *lblRecv, *lblOnlineCCNumber, *picCommunicating;
    std::vector<QRadioButton*> optLocalCar;
    QTimer* tmrSendData;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void OpenConnection();
    void CloseConnection();
    platform::TcpSocket* LoadConnection(int index);
    void sckConnection_ConnectionRequest(int index, int requestID);
    void sckConnection_DataArrival(int index);
    void sckConnection_Close(int index);
    void sckConnect_DataArrival();
    void sckConnect_Close();
    void DropConnection(int index);
    bool ConnectionOpen(int index) const;
    void ProcessLine(const QString& line, int index);
    void ShowSentData(const QString& text);
    void ShowReceivedData(const QString& text);
    void ReceiveSpeedBlockLine(const QString& tag, const QString& params, int index);
    void ReceiveTurnBlockLine(const QString& tag, const QString& params, int index);
    void FinishTurnBlock(int index);
    // Refuses the snapshot being received on that connection: nothing of it is written or applied.
    void DropTurnBlock(int index, const QString& why);
    void ReportBadBlock(int index, const QString& why);
    void ClearDraw();
    void PlayerLeft(int index);
    // A departed player's car: given back if he never raced it, else driven by the computer from now on.
    // True when the car was in the race the host runs.
    bool ReleaseCar(int index);
    void ReleaseEveryCar();
    bool RaceInProgress() const;
    void Queue(const QString& text, int index);
    void Unqueue(qsizetype k);
    // Drops every line waiting for that connection.
    void UnqueueFor(int index);
    // Holds or lets go the reading of a connection for its share of the queue.
    void PaceRelays(int from);
    // Closes a connection as the Kick command does, and says so.
    void Kick(int index);
    void CloseUnreadConnections();
    void RelayPrivateMessage(const QString& params, int index);
    // The name a peer gives itself in "[Joined]" or "[Change Name]"; nullopt when it names nobody.
    std::optional<QString> PeerName(const QString& params, int index);
    bool ApplyReadSnapshot(bool endOfCycle, const QString& file, int sender);
    void EndJoinedRace();
    void Walk();
    void EndMovementPhase();

    platform::TcpSocket* sckConnect;
    std::vector<platform::TcpSocket*> sckConnection;  // element 0 listens
    int m_MaxConnection = 0;
    bool m_Hosting = false;
    QStringList colSendData, colSendTo;
    // Beside each queued line: the connection it goes to (-1: the host) and the one whose line made the host send
    // it (0: the host's own).
    QList<int> m_sendIndex, m_sendFrom;
    // Bytes on the wire queued for each connection, by index + 1.
    std::array<qint64, online::kMaxConnectionIndex + 2> m_queuedFor{};
    // The relays a connection has in the queue, by its index; a connection past its share is held. They count there
    // until they have gone, after the connection has closed too: whoever is given its index next waits for them.
    struct Relays {
        int lines = 0;
        qsizetype chars = 0;
        bool held = false;
    };
    std::array<Relays, online::kMaxConnectionIndex + 1> m_relays{};
    // The connection whose line is being acted on, when what it makes the host send counts as its relays.
    int m_relayingFor = 0;
    std::map<int, online::LineBuffer> m_inbox;
    // Speed-block lines received so far, per connection; applied only when the block is complete.
    std::map<int, QStringList> m_speedBlocks;
    // A snapshot being received, per connection: its lines so far and the run of its counted section.
    struct TurnBlock {
        bool endOfCycle = false;
        QStringList lines;
        QChar letter;
        int count = 0;
        // What it has taken so far, against what a snapshot can hold: bytes, and lines kept of each letter
        // (the lap range first, then A to Q).
        qsizetype bytes = 0;
        std::array<int, 18> kept{};
    };
    std::map<int, TurnBlock> m_turnBlocks;
    // Lines are acted on one at a time: what arrives while one is being acted on waits in its buffer.
    bool m_Dispatching = false;
    bool m_EndRacePending = false;
    // The lines of the status and chat boxes and of the tutorial view: each shown as it comes, cut to what the
    // screen can show of it, the latest kept.
    platform::ShownLines *m_StatusLines, *m_DialogLines, *m_SentLog, *m_ReceivedLog;
    // Per connection, the car its player's set-up replaced: the host's own, given back to the computer if the
    // player leaves without having raced it.
    struct JoinedCar {
        CarRecord before;
        bool raced = false;
    };
    std::map<int, JoinedCar> m_CarsBeforeJoin;
    // Connections that gave a name naming nobody and have none: they take no car.
    std::set<int> m_NameRefused;
    bool m_RaceStarted = false;
    // A joined player has taken the cars' set-ups as the host's race started (from its first turn).
    bool m_StartSetupTaken = false;
    int m_AwaitedCar = 0;
    bool m_InTurnControl = false;
    bool m_CheckAgain = false;

public:
    // The lap range of the last snapshot read.
    QString m_FirstLap;
    int m_LastLap = 0;
};

// The port dialog.
class frmChatPorts : public QDialog {
    Q_OBJECT

public:
    frmChatPorts();
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtPort;
    QPushButton *cmdOK, *cmdCancel;
};

// Speed and turn files of online play ("Online Files/"): the current block of car n goes to "OnlineA<n>",
// the one before it is kept as "OnlineB<n>".
namespace online {
enum class BlockFile { Turn, EndOfCycle, Speed };
// Opens the file for car n (rotating the previous one), writes the lines as quoted items and closes it.
// False when it cannot be written (reported through the common file-error message).
bool WriteBlockFile(BlockFile kind, int car, const QStringList& lines);
// The lines of a block file, each one quoted item; nullopt when it cannot be read.
std::optional<QStringList> ReadBlockFile(const QString& path);

// The lines of one section letter, and the longest of them (its tag left out). The letter is A to Q, or null
// for the lap range ("[TEPLaps]").
struct TurnBlockLetterBound {
    int lines;
    int lineChars;
};
TurnBlockLetterBound TurnBlockBound(QChar letter);
}  // namespace online
