#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace onlinetest {

// A peer that is no player: it joins under a name and then writes drawn lines (each sent back to every member,
// itself too) of `lineChars` characters, sixteen to a write, as fast as the host takes them. It reads what it is
// sent and throws it away, or reads nothing at all. A peer that could not connect fails the test at once, and its
// callers stop at Connected(): a flood that never started would otherwise look like one the host holds back.
class FloodPeer {
public:
    FloodPeer(int port, const QByteArray& name, bool reads, int lineChars = 1000)
    {
        if (reads)
            QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
                if (m_socket.isOpen())
                    m_socket.readAll();
            });
        else
            m_socket.setReadBufferSize(64 * 1024);
        m_socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        // The host listens in this process or another; the system completes the connection without either.
        if (!m_socket.waitForConnected(60000)) {
            ADD_FAILURE() << "the peer " << name.toStdString() << " could not connect to 127.0.0.1:" << port << ": "
                          << m_socket.errorString().toStdString();
            return;
        }
        m_socket.write("[Joined]" + name + "\r\n");
        QByteArray burst;
        for (int k = 0; k < 16; ++k)
            burst += "[Line]" + QByteArray::number(k) + "," + QByteArray(lineChars, 'l') + "\r\n";
        QObject::connect(&m_pump, &QTimer::timeout, [this, burst] {
            while (m_socket.state() == QAbstractSocket::ConnectedState && m_socket.bytesToWrite() < 256 * 1024) {
                m_socket.write(burst);
                m_written += burst.size();
            }
        });
    }
    // Starts or stops the flood.
    void Flood(bool on) { on ? m_pump.start(1) : m_pump.stop(); }
    qint64 Written() const { return m_written; }
    bool Connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

private:
    QTcpSocket m_socket;
    QTimer m_pump;
    qint64 m_written = 0;
};

}  // namespace onlinetest
