#include "script_server.h"

#include <QPointer>
#include <QTcpSocket>

#include <sys/socket.h>

ScriptServer::ScriptServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray path = buffer->left(buffer->indexOf('\n')).split(' ').value(1).split('?').first();
                buffer->clear();
                ++requests;
                emit requestReceived();
                answer(socket, path);
            });
        }
    });
}

bool ScriptServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString ScriptServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void ScriptServer::answer(QTcpSocket *socket, const QByteArray &path)
{
    const Script script = m_scripts.value(path, {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", Ending::Close});
    socket->write(script.bytes);
    bytesSent += script.bytes.size();
    QPointer<QTcpSocket> guard(socket);
    const auto written = [this, guard, ending = script.ending] {
        if (!guard || guard->bytesToWrite() > 0)
            return;
        QObject::disconnect(guard, &QTcpSocket::bytesWritten, this, nullptr);
        emit scriptWritten();
        switch (ending) {
        case Ending::Close:
            guard->disconnectFromHost();
            break;
        case Ending::Reset: {
            const linger now{1, 0}; // closing with a zero linger sends RST
            ::setsockopt(int(guard->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
            guard->abort();
            break;
        }
        case Ending::Endless: {
            const QByteArray chunk(64 * 1024, ' ');
            const auto more = [this, guard, chunk] {
                if (guard && guard->state() == QAbstractSocket::ConnectedState && guard->bytesToWrite() < chunk.size()) {
                    guard->write(chunk);
                    bytesSent += chunk.size();
                }
            };
            connect(guard, &QTcpSocket::bytesWritten, this, more);
            more();
            break;
        }
        case Ending::Stall:
            m_stalled << guard;
            break;
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, this, written);
    if (script.bytes.isEmpty())
        written();
}

void ScriptServer::finish(const QByteArray &rest)
{
    for (QTcpSocket *socket : std::exchange(m_stalled, {})) {
        socket->write(rest);
        socket->disconnectFromHost();
    }
}

QByteArray head200(const QByteArray &contentType, qint64 length, const QByteArray &extra)
{
    QByteArray head = "HTTP/1.1 200 OK\r\n";
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    if (length >= 0)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    return head + extra + "Connection: close\r\n\r\n";
}
