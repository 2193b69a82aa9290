#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QThread>

class QTcpSocket;

// A loopback HTTP server whose answers misbehave on purpose: a body cut off by a reset or a close, a
// body that never ends, a status line followed by silence. Counts every request it reads.
class ScriptServer : public QObject {
    Q_OBJECT
public:
    enum class Ending {
        Close,   // write the bytes, then close the connection normally
        Reset,   // write the bytes, then reset the connection (TCP RST)
        Endless, // write the bytes, then `repeat` (64 KB of spaces if empty) for as long as the client reads
        Stall,   // write the bytes, then keep the connection open and silent until finish()
        Trickle, // write the bytes, then the pieces of `trickle` one every `stallMs`, then close
    };
    struct Script {
        QByteArray bytes;
        Ending ending = Ending::Close;
        int stallMs = 0; // Stall: close the connection after this long (0: wait for finish())
        QByteArrayList trickle = {};
        QByteArray repeat = {};
    };

    explicit ScriptServer(QObject *parent = nullptr);
    bool listen();
    QString origin() const;

    void route(const QByteArray &path, Script script) { m_scripts[path] = std::move(script); }
    // Ends every stalled answer by writing these bytes and closing.
    void finish(const QByteArray &rest);

    int requests = 0;
    qint64 bytesSent = 0;
    int connections = 0;
    int closedByClient = 0; // connections the client closed or reset

signals:
    void requestReceived();
    void scriptWritten(); // the scripted bytes have left for the client

private:
    void answer(QTcpSocket *socket, const QByteArray &path);

    QTcpServer m_server;
    QMap<QByteArray, Script> m_scripts;
    QList<QPointer<QTcpSocket>> m_stalled;
};

// Head of a 200 answer; no Content-Length when `length` is negative.
QByteArray head200(const QByteArray &contentType, qint64 length, const QByteArray &extra = {});

// The same server on a thread of its own, so that heavy answers (20 MB of garbage, an endless body)
// take no time from the caller's event loop, the one that draws the window under test.
class ThreadedScriptServer {
public:
    ThreadedScriptServer();
    ~ThreadedScriptServer();
    bool listen();
    QString origin() const;
    void route(const QByteArray &path, ScriptServer::Script script);
    void finish(const QByteArray &rest);
    int requests() const;
    qint64 bytesSent() const;
    int connections() const;
    int closedByClient() const;

private:
    template <typename F>
    auto enHilo(F f) const;
    QThread m_thread;
    QObject *m_ancla = nullptr;
    ScriptServer *m_server = nullptr;
};

// The faults a screen that fetches is tried against, as scripts for either server. Every one stays
// on loopback; a refused connection is an origin nobody listens on.
namespace faults {
using Script = ScriptServer::Script;
inline constexpr qint64 kGarbageBytes = qint64(20) << 20;
inline constexpr int kStallMs = 30000;

QString refusedOrigin();
Script ok(const QByteArray &contentType, const QByteArray &body);
Script status(int code);
Script resetMidBody(const QByteArray &contentType = "application/json");
Script stall();             // silent for kStallMs after the request, then closed without an answer
Script statusThenSilence(); // a 200 status line and headers, then silent until the server goes away
Script endlessBody(const QByteArray &contentType = "application/json");
Script garbage(const QByteArray &contentType = "application/json"); // kGarbageBytes of random bytes
Script invalidUtf8(); // "application/json; charset=utf-8" with bytes that are not UTF-8
Script latin1WithoutCharset(const QByteArray &latin1Body); // "text/plain", no charset
Script redirect(const QString &location);
// A live HLS playlist served chunked that never ends: segment after segment, as fast as it is read,
// or one segment every `everyMs`.
Script endlessPlaylist();
Script tricklingPlaylist(int everyMs);
} // namespace faults
