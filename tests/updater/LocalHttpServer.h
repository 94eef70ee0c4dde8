#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace quorvia::test {

/// A tiny HTTP server on 127.0.0.1 for tests: answers each path with fixed bytes, records the
/// requests, and can hold a connection open to play a slow or stalled server, or keep sending
/// to play an endless one.
class LocalHttpServer {
public:
    struct Answer {
        QByteArray bytes;  // written as is: status line, headers, body
        bool close = true; // close the connection after writing (false: keep it open, stalled)
        // When set, asked for the next bytes each time what was written has mostly gone out; the
        // connection closes when it gives none (or when the client goes away).
        std::function<QByteArray()> more = {};
    };

    LocalHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    bool listening() const { return m_server.isListening(); }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    void set(const QByteArray& path, Answer answer) { m_answers[path] = std::move(answer); }
    /// A complete reply with the given status, extra header lines (each ending in CR LF) and body;
    /// Content-Length is the body's length unless a length is given.
    static QByteArray reply(int status, const QByteArray& reason, const QByteArray& body,
                            const QByteArray& extraHeaders = {}, qint64 contentLength = -1)
    {
        return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n" +
               "Content-Length: " + QByteArray::number(contentLength < 0 ? body.size() : contentLength) +
               "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body;
    }
    /// Runs with the request's head whenever a request arrives (before it is answered).
    void onRequest(std::function<void(const QByteArray&)> hook) { m_hook = std::move(hook); }
    QList<QByteArray> requests() const { return m_requests; }
    /// Writes `rest` on each connection held open for `path` and closes it.
    void release(const QByteArray& path, const QByteArray& rest)
    {
        for (const QPointer<QTcpSocket>& socket : m_held.take(path)) {
            if (socket) {
                socket->write(rest);
                socket->disconnectFromHost();
            }
        }
    }

private:
    void serve(QTcpSocket* socket)
    {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            QByteArray& head = m_pending[socket];
            head += socket->readAll();
            if (!head.contains("\r\n\r\n"))
                return;
            const QByteArray request = head;
            m_pending.remove(socket);
            m_requests.append(request);
            QPointer<QTcpSocket> alive(socket);
            if (m_hook)
                m_hook(request);
            if (!alive)
                return;
            const QByteArray path = request.split(' ').value(1);
            const Answer answer = m_answers.value(path, Answer{reply(404, "Not Found", "no such file")});
            socket->write(answer.bytes);
            if (answer.more) {
                const auto pump = [socket, more = answer.more] {
                    while (socket->bytesToWrite() < 64 * 1024) {
                        const QByteArray next = more();
                        if (next.isEmpty()) {
                            socket->disconnectFromHost();
                            return;
                        }
                        socket->write(next);
                    }
                };
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
                pump();
            } else if (answer.close) {
                socket->disconnectFromHost();
            } else {
                m_held[path].append(socket);
            }
        });
    }

    QTcpServer m_server;
    QMap<QByteArray, Answer> m_answers;
    QMap<QTcpSocket*, QByteArray> m_pending;
    QList<QByteArray> m_requests;
    QMap<QByteArray, QList<QPointer<QTcpSocket>>> m_held;
    std::function<void(const QByteArray&)> m_hook;
};

} // namespace quorvia::test
