#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// A loopback HTTP server whose answers misbehave on purpose: a body cut off by a reset or a close, a
// body that never ends, a status line followed by silence. Counts every request it reads.
class ScriptServer : public QObject {
    Q_OBJECT
public:
    enum class Ending {
        Close,   // write the bytes, then close the connection normally
        Reset,   // write the bytes, then reset the connection (TCP RST)
        Endless, // write the bytes, then more body for as long as the client reads
        Stall,   // write the bytes, then keep the connection open and silent until finish()
    };
    struct Script {
        QByteArray bytes;
        Ending ending = Ending::Close;
    };

    explicit ScriptServer(QObject *parent = nullptr);
    bool listen();
    QString origin() const;

    void route(const QByteArray &path, Script script) { m_scripts[path] = std::move(script); }
    // Ends every stalled answer by writing these bytes and closing.
    void finish(const QByteArray &rest);

    int requests = 0;
    qint64 bytesSent = 0;

signals:
    void requestReceived();
    void scriptWritten(); // the scripted bytes have left for the client

private:
    void answer(QTcpSocket *socket, const QByteArray &path);

    QTcpServer m_server;
    QMap<QByteArray, Script> m_scripts;
    QList<QTcpSocket *> m_stalled;
};

// Head of a 200 answer; no Content-Length when `length` is negative.
QByteArray head200(const QByteArray &contentType, qint64 length, const QByteArray &extra = {});
