#include "platform/TcpSocket.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <utility>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace platform {

namespace {

// Connections offered by a listener while its ConnectionRequest handler runs, by request number.
// Accept is called on another socket object, which knows only the number.
QHash<int, QPointer<QTcpSocket>>& PendingRequests()
{
    static QHash<int, QPointer<QTcpSocket>> pending;
    return pending;
}
int g_lastRequestID = 0;

// The most a connection takes from the system in one read. Its user handles in one event whatever came in one
// read, so this bounds the work of that event however much the far side writes at once: the rest waits in the
// system's buffers, which then hold the far side back. 256 KiB is four of the longest lines a peer may send; the
// network window, this class's busiest user, handles that well within a tenth of a second (bench_chatflood). A
// line that spans two reads is joined by the user, and the next read follows once this one is taken.
constexpr qint64 kReadChunk = 256 * 1024;

// How long a closed connection may take to hand its last text to the far side before it is cut.
constexpr int kLingerMs = 10000;

// Connections given up but still handing over their last text. Each frees itself once the far side has it or
// the time is up; whatever is left when the application ends is freed then, as no event loop will run again.
QSet<QTcpSocket*>& Lingering()
{
    static QSet<QTcpSocket*> lingering;
    return lingering;
}

void FreeLingering()
{
    const QSet<QTcpSocket*> left = std::exchange(Lingering(), {});
    for (QTcpSocket* s : left) {
        s->abort();
        delete s;
    }
}

void KeepUntilExit(QTcpSocket* s)
{
    static const bool registered = [] {
        qAddPostRoutine(FreeLingering);
        return true;
    }();
    (void)registered;
    Lingering().insert(s);
    QObject::connect(s, &QObject::destroyed, [s] { Lingering().remove(s); });
}

int ErrorNumberOf(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return TcpSocket::sckConnectionRefused;
    case QAbstractSocket::HostNotFoundError: return TcpSocket::sckHostNotFound;
    case QAbstractSocket::SocketAccessError: return TcpSocket::sckAccessDenied;
    case QAbstractSocket::SocketTimeoutError: return TcpSocket::sckTimedout;
    case QAbstractSocket::NetworkError: return TcpSocket::sckNetworkUnreachable;
    case QAbstractSocket::AddressInUseError: return TcpSocket::sckAddressInUse;
    case QAbstractSocket::SocketAddressNotAvailableError: return TcpSocket::sckAddressNotAvailable;
    case QAbstractSocket::RemoteHostClosedError: return TcpSocket::sckConnectionReset;
    default: return TcpSocket::sckUnknownError;
    }
}

bool IsPort(int port, int lowest)
{
    return port >= lowest && port <= 65535;
}

}  // namespace

TcpSocket::TcpSocket(QObject* parent) : QObject(parent) {}

void TcpSocket::Later(std::function<void()> raise)
{
    // Raised from a call of this object's own, never from inside a QTcpSocket or QTcpServer signal: a handler
    // may close the connection or open a message box, and the Qt object must not be freed (by a nested event
    // loop running its deferred deletes) while one of its own calls is still on the stack.
    QMetaObject::invokeMethod(this, std::move(raise), Qt::QueuedConnection);
}

TcpSocket::~TcpSocket()
{
    Release();
}

bool TcpSocket::SetLocalPort(int port)
{
    if (m_state != sckClosed)
        return false;
    m_localPort = port;
    return true;
}

bool TcpSocket::SetRemotePort(int port)
{
    if (m_state != sckClosed)
        return false;
    m_remotePort = port;
    return true;
}

bool TcpSocket::SetRemoteHost(const QString& host)
{
    if (m_state != sckClosed)
        return false;
    m_remoteHost = host;
    return true;
}

QString TcpSocket::LocalIP()
{
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QStringLiteral("127.0.0.1");
}

bool TcpSocket::Bind(int localPort, const QString& localIP)
{
    if (m_state != sckClosed)
        return false;
    QHostAddress address = QHostAddress::Any;
    if (!localIP.isEmpty() && !address.setAddress(localIP))
        return false;
    m_localPort = localPort;
    m_bindAddress = address;
    return true;
}

bool TcpSocket::Listen()
{
    if (m_state != sckClosed) {
        Fail(sckBadState, tr("The socket is already in use."));
        return false;
    }
    if (!IsPort(m_localPort, 0)) {
        Fail(sckOutOfRange, tr("Port %1 is out of range.").arg(m_localPort));
        return false;
    }
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &TcpSocket::OnIncoming);
    if (!m_server->listen(m_bindAddress, static_cast<quint16>(m_localPort))) {
        const int number = ErrorNumberOf(m_server->serverError());
        const QString description = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        Fail(number, description);
        return false;
    }
    m_localPort = m_server->serverPort();
    m_state = sckListening;
    return true;
}

void TcpSocket::LaterOnce(bool& pending, std::function<void()> raise)
{
    // Many signals before the call runs make one call: it takes whatever has come by then.
    if (pending)
        return;
    pending = true;
    Later([&pending, raise = std::move(raise)] {
        pending = false;
        raise();
    });
}

void TcpSocket::OnIncoming()
{
    LaterOnce(m_offerPending, [this] { OfferIncoming(); });
}

void TcpSocket::OfferIncoming()
{
    const QPointer<QTcpServer> server = m_server;
    const QPointer<TcpSocket> self = this;
    while (server && server == m_server && server->hasPendingConnections()) {
        QTcpSocket* incoming = server->nextPendingConnection();
        const int id = ++g_lastRequestID;
        PendingRequests().insert(id, incoming);
        emit ConnectionRequest(id);
        // Not accepted inside the handler: refused.
        if (QPointer<QTcpSocket> left = PendingRequests().take(id)) {
            left->abort();
            left->deleteLater();
        }
        if (!self)
            return;
    }
}

bool TcpSocket::Accept(int requestID)
{
    if (m_state != sckClosed) {
        Fail(sckBadState, tr("The socket is already in use."));
        return false;
    }
    const QPointer<QTcpSocket> incoming = PendingRequests().take(requestID);
    if (!incoming) {
        Fail(sckInvalidArg, tr("There is no connection request %1.").arg(requestID));
        return false;
    }
    Adopt(incoming);
    m_state = sckConnected;
    TakeAddresses();
    m_remoteHost = m_remoteHostIP;
    // Text or a close that came before the hand-over is announced once the caller's handler is done.
    QTimer::singleShot(0, this, [this, s = incoming] {
        if (m_socket != s)
            return;
        if (s->bytesAvailable() > 0)
            OnReadyRead();
        if (m_socket == s && s->state() == QAbstractSocket::UnconnectedState)
            OnDisconnected();
    });
    return true;
}

bool TcpSocket::Connect()
{
    return Connect(m_remoteHost, m_remotePort);
}

bool TcpSocket::Connect(const QString& host)
{
    return Connect(host, m_remotePort);
}

bool TcpSocket::Connect(const QString& host, int port)
{
    if (m_state != sckClosed) {
        Fail(sckBadState, tr("The socket is already in use."));
        return false;
    }
    m_remoteHost = host.trimmed();
    m_remotePort = port;
    if (m_remoteHost.isEmpty()) {
        Fail(sckInvalidArg, tr("No host address was given."));
        return false;
    }
    if (!IsPort(port, 1)) {
        Fail(sckOutOfRange, tr("Port %1 is out of range.").arg(port));
        return false;
    }
    auto* socket = new QTcpSocket(this);
    Adopt(socket);
    connect(socket, &QAbstractSocket::stateChanged, this, &TcpSocket::OnStateChanged);
    connect(socket, &QAbstractSocket::connected, this, [this, socket] {
        Later([this, socket] {
            if (m_socket != socket || socket->state() != QAbstractSocket::ConnectedState)
                return;
            m_state = sckConnected;
            TakeAddresses();
            emit ConnectEvent();
        });
    });
    m_state = sckResolvingHost;
    socket->connectToHost(m_remoteHost, static_cast<quint16>(port));
    return m_socket == socket;  // a failure raised during the call has released it
}

void TcpSocket::OnStateChanged()
{
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectingState)
        m_state = sckConnecting;
}

bool TcpSocket::SendData(const QString& text)
{
    if (m_state != sckConnected || !m_socket) {
        Fail(sckBadState, tr("The socket is not connected."));
        return false;
    }
    return m_socket->write(text.toLatin1()) >= 0;
}

QString TcpSocket::GetData()
{
    const QString text = QString::fromLatin1(m_inbox);
    m_inbox.clear();
    return text;
}

void TcpSocket::Close()
{
    // A close that is on its way to the handlers is not raised once the connection is given up here.
    Release();
    m_state = sckClosed;
    m_inbox.clear();
    m_holding = false;
}

void TcpSocket::Fail(int number, const QString& description)
{
    emit Error(number, description);
}

void TcpSocket::Adopt(QTcpSocket* socket)
{
    socket->setParent(this);
    socket->setReadBufferSize(kReadChunk);
    m_socket = socket;
    m_inbox.clear();
    connect(socket, &QIODevice::readyRead, this, &TcpSocket::OnReadyRead);
    connect(socket, &QAbstractSocket::disconnected, this, &TcpSocket::OnDisconnected);
    connect(socket, &QAbstractSocket::errorOccurred, this, &TcpSocket::OnSocketError);
}

void TcpSocket::Release()
{
    ++m_released;
    m_farSideClosed = false;
    if (m_server) {
        m_server->close();
        m_server->disconnect(this);
        m_server->deleteLater();
        m_server = nullptr;
    }
    if (QTcpSocket* s = m_socket) {
        m_socket = nullptr;
        s->disconnect(this);
        s->setParent(nullptr);  // it may outlive this object while its last text leaves
        KeepUntilExit(s);
        if (s->state() == QAbstractSocket::ConnectedState) {
            connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
            QTimer::singleShot(kLingerMs, s, [s] {
                s->abort();
                s->deleteLater();
            });
            s->disconnectFromHost();
        } else {
            s->abort();
            s->deleteLater();
        }
    }
}

void TcpSocket::TakeAddresses()
{
    QHostAddress peer = m_socket->peerAddress();
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    if (isV4)
        peer = QHostAddress(v4);
    m_remoteHostIP = peer.toString();
    m_remotePort = m_socket->peerPort();
    m_localPort = m_socket->localPort();
}

void TcpSocket::HoldReading(bool hold)
{
    if (m_holding == hold)
        return;
    m_holding = hold;
    if (!hold)
        Later([this] { OnReadyRead(); });  // what waited raises no readyRead of its own
}

qint64 TcpSocket::BytesToSend() const { return m_socket ? m_socket->bytesToWrite() : 0; }

void TcpSocket::OnReadyRead()
{
    if (!m_socket || (m_holding && !m_farSideClosed))
        return;
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    m_inbox += bytes;
    Announce();
}

void TcpSocket::Announce()
{
    LaterOnce(m_announcePending, [this] {
        // Text and a close are raised in the order they came: the text first, so the last of it is not lost.
        if (!m_inbox.isEmpty() && m_state == sckConnected) {
            const QPointer<TcpSocket> self = this;
            emit DataArrival(static_cast<int>(m_inbox.size()));
            if (!self)
                return;
        }
        if (m_farSideClosed && m_state == sckConnected) {
            m_farSideClosed = false;
            m_state = sckClosing;
            emit CloseEvent();
        }
    });
}

void TcpSocket::OnDisconnected()
{
    if (m_state != sckConnected || !m_socket)
        return;
    m_farSideClosed = true;
    OnReadyRead();  // the last text before the close comes first, held or not
    Announce();
}

void TcpSocket::OnSocketError()
{
    QTcpSocket* s = m_socket;
    if (!s)
        return;
    if (m_state == sckConnected) {
        // An established connection that breaks is reported as closed, once it is.
        QTimer::singleShot(0, this, [this, s] {
            if (m_socket == s && s->state() == QAbstractSocket::UnconnectedState)
                OnDisconnected();
        });
        return;
    }
    const int number = ErrorNumberOf(s->error());
    const QString description = s->errorString();
    Release();
    m_state = sckClosed;
    // A Close before it is raised gives the attempt up without a word, as Close always does.
    Later([this, number, description, released = m_released] {
        if (released == m_released)
            Fail(number, description);
    });
}

}  // namespace platform
