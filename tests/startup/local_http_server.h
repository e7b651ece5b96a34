#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A web server on 127.0.0.1 for the update tests: answers GET with the body
// stored for the path, 404 for any other path, or (silent, for every path or
// for one) takes the request and never answers.
class LocalHttpServer final : public QTcpServer {
public:
    LocalHttpServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                // Parenting each socket to the server makes the server delete the sockets it has
                // not already freed when it is destroyed.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }

    void put(const QString& path, const QByteArray& body) { m_bodies.insert(path, body); }
    void setSilent(bool silent) { m_silent = silent; }
    void silence(const QString& path) { m_silentPaths << path; }
    QUrl url(const QString& path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }
    QList<QByteArray> requests() const { return m_requests; }

private:
    void answer(QTcpSocket* socket)
    {
        // Requests can arrive in pieces. The buffer keeps growing until "\r\n\r\n" appears, and
        // any request body after the headers is ignored.
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        m_requests << pending;
        const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
        m_pending.remove(socket);
        // The second token of the request line, such as "/x" in "GET /x HTTP/1.1". A query string
        // stays part of it, and a malformed line gives an empty path.
        const QString path = QString::fromLatin1(requestLine.value(1));
        if (m_silent || m_silentPaths.contains(path))
            return;
        QByteArray response;
        if (m_bodies.contains(path)) {
            const QByteArray& body = m_bodies[path];
            response = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                       "\r\nConnection: close\r\n\r\n" + body;
        } else {
            response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        socket->write(response);
        socket->disconnectFromHost();
    }

    QHash<QString, QByteArray> m_bodies;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QList<QByteArray> m_requests;
    QStringList m_silentPaths;
    bool m_silent = false;
};
