#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

// One TCP endpoint with the states, properties, methods and events of the classic socket control:
// either a listener that offers incoming connections (ConnectionRequest) for another TcpSocket to
// Accept, or one connection made by Connect or Accept. Text travels as Latin-1, one byte per
// character. It knows nothing of what the text means: lines, framing and checks belong to its user.
//
// Events are Qt signals raised from the event loop. Two of them would share their names with the
// methods Connect and Close, so they are called ConnectEvent and CloseEvent.
namespace platform {

class TcpSocket : public QObject {
    Q_OBJECT

public:
    enum SocketState {
        sckClosed = 0,
        sckOpen = 1,
        sckListening = 2,
        sckConnectionPending = 3,
        sckResolvingHost = 4,
        sckHostResolved = 5,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,  // the far side has closed; Close releases the socket
        sckError = 9,
    };

    // Error numbers raised through Error.
    enum ErrorNumber {
        sckBadState = 40006,        // the call does not fit the socket's state
        sckInvalidArg = 40014,      // no such connection request, or no host given
        sckOutOfRange = 40021,      // port outside 0..65535
        sckAccessDenied = 10013,
        sckAddressInUse = 10048,
        sckAddressNotAvailable = 10049,
        sckNetworkUnreachable = 10051,
        sckConnectionReset = 10054,
        sckTimedout = 10060,
        sckConnectionRefused = 10061,
        sckHostNotFound = 11001,
        sckUnknownError = 10050,
    };

    explicit TcpSocket(QObject* parent = nullptr);
    ~TcpSocket() override;

    int State() const { return m_state; }

    // The port listened on or connected from. Set it before Listen (0: any free port; after Listen
    // it reads back the port chosen). Changing it while the socket is not closed is refused.
    int LocalPort() const { return m_localPort; }
    bool SetLocalPort(int port);
    // The far side's port: set it before Connect(); after Accept it is the peer's port.
    int RemotePort() const { return m_remotePort; }
    bool SetRemotePort(int port);
    // The host name or address to connect to; after Accept, the peer's address.
    QString RemoteHost() const { return m_remoteHost; }
    bool SetRemoteHost(const QString& host);
    // The far side's address once connected (kept after the connection closes).
    QString RemoteHostIP() const { return m_remoteHostIP; }
    // This machine's address on the network (its first non-loopback IPv4 address, else 127.0.0.1).
    static QString LocalIP();

    // Chooses the local port and the local address the next Listen uses (by default every address).
    bool Bind(int localPort, const QString& localIP = QString());
    // Listens on LocalPort. On failure (a port out of range or in use) the state stays closed, Error
    // is raised and the result is false. Listen, Accept and Connect on a socket that is not closed
    // raise Error sckBadState and change nothing.
    bool Listen();
    // Takes over the connection offered by a listener's ConnectionRequest. Only valid inside the
    // handler of that event and on a closed socket; otherwise Error is raised and the result is false.
    bool Accept(int requestID);
    // Connects to RemoteHost on RemotePort (or to the host and port given, which are stored in them).
    // A call that cannot start fails at once; a connection that fails later (refused, host unknown,
    // timed out) raises Error from the event loop. Either way the state returns to closed.
    bool Connect();
    bool Connect(const QString& host);
    bool Connect(const QString& host, int port);
    // Queues the text on a connected socket; false with Error sckBadState when not connected.
    bool SendData(const QString& text);
    // Everything that has arrived and not yet been taken.
    QString GetData();
    // While reading is held, what arrives waits in the system's buffers and no DataArrival is raised: the far
    // side is slowed down by TCP itself, as a reader that cannot keep up slows a writer. Letting go raises
    // what waited. A close is still raised, after the text before it.
    void HoldReading(bool hold);
    // What SendData was given that has not yet been handed to the system.
    qint64 BytesToSend() const;
    // Stops listening, or ends the connection (text already sent still leaves); back to closed.
    // Raises no event.
    void Close();

signals:
    // A listener was knocked on; another socket (or this one, once closed) may Accept(requestID)
    // inside the handler. A request nobody accepts is refused when the handler returns.
    void ConnectionRequest(int requestID);
    // A connection made by Connect is established.
    void ConnectEvent();
    // Data arrived; bytesTotal is everything waiting for GetData.
    void DataArrival(int bytesTotal);
    // The far side closed an established connection (or it broke): the state is sckClosing until
    // Close is called.
    void CloseEvent();
    // A Listen, Accept, Connect or SendData failed. Errors of an established connection show
    // themselves as CloseEvent instead.
    void Error(int number, const QString& description);

private:
    void Fail(int number, const QString& description);
    void Later(std::function<void()> raise);
    void LaterOnce(bool& pending, std::function<void()> raise);
    void Announce();
    void OfferIncoming();
    void Adopt(QTcpSocket* socket);
    void Release();
    void OnIncoming();
    void OnReadyRead();
    void OnDisconnected();
    void OnSocketError();
    void OnStateChanged();
    void TakeAddresses();

    int m_state = sckClosed;
    int m_localPort = 0;
    int m_remotePort = 0;
    QString m_remoteHost;
    QString m_remoteHostIP;
    QHostAddress m_bindAddress = QHostAddress::Any;
    QTcpServer* m_server = nullptr;
    QTcpSocket* m_socket = nullptr;
    QByteArray m_inbox;
    bool m_announcePending = false;
    bool m_offerPending = false;
    bool m_holding = false;
    bool m_farSideClosed = false;  // the far side has closed; raised once the text before it has been raised
    int m_released = 0;            // counts the connections given up, so a late event of an old one is not raised
};

}  // namespace platform
