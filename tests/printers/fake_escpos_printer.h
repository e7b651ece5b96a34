#pragma once

// A thermal printer on 127.0.0.1 for tests: it keeps every byte it receives
// and answers the real-time status requests (DLE EOT n) it was told to. It
// runs in a thread of its own, so it answers while the printer code waits.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QMap>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QWaitCondition>

class FakeEscPosPrinter final : public QThread {
public:
    // answers: request number n -> the byte answered; other requests get no answer.
    explicit FakeEscPosPrinter(QMap<int, quint8> answers = {}) : m_answers(std::move(answers))
    {
        start();
        QMutexLocker lock(&m_mutex);
        while (m_port == 0)
            m_changed.wait(&m_mutex);
    }
    ~FakeEscPosPrinter() override
    {
        quit();
        wait();
    }

    quint16 port() const { return m_port; }

    // Every byte received, once the connection was closed by the sender (or
    // what came before the time ran out).
    QByteArray received(int timeoutMs = 5000)
    {
        QMutexLocker lock(&m_mutex);
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_closed)
            if (!m_changed.wait(&m_mutex, deadline))
                break;
        return m_bytes;
    }

    int connections()
    {
        QMutexLocker lock(&m_mutex);
        return m_connections;
    }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            QTcpSocket* socket = server.nextPendingConnection();
            {
                QMutexLocker lock(&m_mutex);
                ++m_connections;
            }
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { take(*socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                take(*socket);
                QMutexLocker lock(&m_mutex);
                m_closed = true;
                m_changed.wakeAll();
            });
        });
        {
            QMutexLocker lock(&m_mutex);
            m_port = server.serverPort();
            m_changed.wakeAll();
        }
        exec();
    }

private:
    void take(QTcpSocket& socket)
    {
        const QByteArray in = socket.readAll();
        QMutexLocker lock(&m_mutex);
        m_bytes += in;
        for (; m_scanned + 2 < m_bytes.size(); ++m_scanned) {
            if (m_bytes.at(m_scanned) != 0x10 || m_bytes.at(m_scanned + 1) != 0x04)
                continue;
            const int n = quint8(m_bytes.at(m_scanned + 2));
            if (m_answers.contains(n))
                socket.write(QByteArray(1, char(m_answers.value(n))));
            m_scanned += 2;
        }
        socket.flush();
    }

    const QMap<int, quint8> m_answers;
    QMutex m_mutex;
    QWaitCondition m_changed;
    quint16 m_port = 0;
    QByteArray m_bytes;
    qsizetype m_scanned = 0;
    int m_connections = 0;
    bool m_closed = false;
};

// A port on 127.0.0.1 where nothing listens.
inline quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}
