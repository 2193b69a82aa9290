/*
 * Answers each loopback request with the bytes scripted for its path, then ends the connection in
 * the way the script names. A connection gathers bytes until the request head is complete,
 * answer() looks the path up and writes, and the ending starts once the socket's write buffer has
 * drained. Stalled sockets wait in a list that finish() empties. The threaded wrapper builds,
 * calls and deletes such a server on its own thread through enHilo(), which is why the plain
 * counters need no lock. The functions in faults only build scripts, so listen() and route() must
 * come before the client's request.
 */
#include "script_server.h"

#include "test_platform.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

ScriptServer::ScriptServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Takes the socket over from m_server. Nothing deletes it when it disconnects, so it
            // lives as long as this object.
            socket->setParent(this);
            ++connections;
            // The client went away while the server still had something to say.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // Each deliberate ending sets "closing" before it closes or aborts, because
                // abort() can emit disconnected() at once. Setting it afterwards would count the
                // server's own close as the client's.
                if (!socket->property("closing").toBool())
                    ++closedByClient;
            });
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // "GET /api.php?x=1 HTTP/1.1" gives "/api.php". A line without spaces gives an
                // empty path, which gets the 404 unless a script is routed there.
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
    const auto written = [this, guard, ending = script.ending, stallMs = script.stallMs, trickle = script.trickle,
                          repeat = script.repeat] {
        // bytesWritten() can report part of the answer, so the ending waits until Qt holds nothing
        // more to send.
        if (!guard || guard->bytesToWrite() > 0)
            return;
        // Makes the ending run once. It has to precede the switch: it drops every bytesWritten()
        // connection to this object, and Endless makes a new one.
        QObject::disconnect(guard, &QTcpSocket::bytesWritten, this, nullptr);
        emit scriptWritten();
        switch (ending) {
        case Ending::Close:
            guard->setProperty("closing", true);
            guard->disconnectFromHost();
            break;
        case Ending::Reset: {
            // Needs the descriptor still open, so it comes before abort(), which closes it.
            testplatform::resetOnClose(guard->socketDescriptor());
            guard->setProperty("closing", true);
            guard->abort();
            break;
        }
        case Ending::Endless: {
            const QByteArray chunk = repeat.isEmpty() ? QByteArray(64 * 1024, ' ') : repeat;
            const auto more = [this, guard, chunk] {
                // Refills only below one chunk, so with 64 KB chunks Qt never holds 128 KB. When
                // the client stops reading, bytesWritten() stops too, and so does the refilling.
                if (guard && guard->state() == QAbstractSocket::ConnectedState
                    && guard->bytesToWrite() < chunk.size()) {
                    guard->write(chunk);
                    bytesSent += chunk.size();
                }
            };
            connect(guard, &QTcpSocket::bytesWritten, this, more);
            more();
            break;
        }
        case Ending::Trickle: {
            auto resto = std::make_shared<QByteArrayList>(trickle);
            auto *reloj = new QTimer(guard);
            connect(reloj, &QTimer::timeout, guard, [this, guard, resto, reloj] {
                // The close takes a tick of its own: 19 pieces every 200 ms end at 3.8 s and the
                // connection closes at 4.0 s.
                if (resto->isEmpty()) {
                    reloj->stop();
                    guard->setProperty("closing", true);
                    guard->disconnectFromHost();
                    return;
                }
                bytesSent += guard->write(resto->takeFirst());
            });
            reloj->start(stallMs);
            break;
        }
        case Ending::Stall:
            m_stalled << guard;
            if (stallMs > 0)
                QTimer::singleShot(stallMs, guard.data(), [this, guard] {
                    m_stalled.removeAll(guard);
                    guard->setProperty("closing", true);
                    guard->disconnectFromHost();
                });
            break;
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, this, written);
    // Writing nothing emits no bytesWritten(), so an empty script has to start its ending by hand.
    if (script.bytes.isEmpty())
        written();
}

void ScriptServer::finish(const QByteArray &rest)
{
    // The list is emptied before the loop, so a second finish() writes nothing to these sockets.
    // Entries whose socket was destroyed read as null.
    for (const QPointer<QTcpSocket> &socket : std::exchange(m_stalled, {})) {
        if (!socket)
            continue;
        socket->write(rest);
        socket->setProperty("closing", true);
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

template <typename F>
auto ThreadedScriptServer::enHilo(F f) const
{
    // The result is built first and then assigned, so f must return a default-constructible value;
    // callers with nothing to return give 0. Calling this from the server's own thread would
    // deadlock, since it blocks until that thread runs f.
    decltype(f()) result{};
    QMetaObject::invokeMethod(
        m_ancla, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

ThreadedScriptServer::ThreadedScriptServer()
{
    // A plain object that lives in the thread gives enHilo() a target before the server exists.
    // The server is then created there, so its sockets belong to that thread's event loop.
    m_ancla = new QObject;
    m_ancla->moveToThread(&m_thread);
    m_thread.start();
    m_server = enHilo([] { return new ScriptServer; });
}

ThreadedScriptServer::~ThreadedScriptServer()
{
    // Must run before quit(): with the event loop stopped, nobody would run the call and it would
    // block forever.
    enHilo([this] {
        delete m_server;
        return 0;
    });
    m_thread.quit();
    m_thread.wait();
    delete m_ancla;
}

bool ThreadedScriptServer::listen()
{
    return enHilo([this] { return m_server->listen(); });
}

QString ThreadedScriptServer::origin() const
{
    return enHilo([this] { return m_server->origin(); });
}

void ThreadedScriptServer::route(const QByteArray &path, ScriptServer::Script script)
{
    enHilo([&] {
        m_server->route(path, std::move(script));
        return 0;
    });
}

void ThreadedScriptServer::finish(const QByteArray &rest)
{
    enHilo([&] {
        m_server->finish(rest);
        return 0;
    });
}

int ThreadedScriptServer::requests() const
{
    return enHilo([this] { return m_server->requests; });
}

qint64 ThreadedScriptServer::bytesSent() const
{
    return enHilo([this] { return m_server->bytesSent; });
}

int ThreadedScriptServer::connections() const
{
    return enHilo([this] { return m_server->connections; });
}

int ThreadedScriptServer::closedByClient() const
{
    return enHilo([this] { return m_server->closedByClient; });
}

namespace faults {

QString refusedOrigin()
{
    // A port that was free a moment ago and is closed again: the connection is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), after which serverPort() is 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

Script ok(const QByteArray &contentType, const QByteArray &body)
{
    return {head200(contentType, body.size()) + body};
}

Script status(int code)
{
    return {"HTTP/1.1 " + QByteArray::number(code)
            + " Fallo\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
              "Connection: close\r\n\r\n[]"};
}

Script resetMidBody(const QByteArray &contentType)
{
    return {head200(contentType, 100000) + "[" + QByteArray(999, ' '), ScriptServer::Ending::Reset};
}

Script stall()
{
    return {QByteArray(), ScriptServer::Ending::Stall, kStallMs};
}

Script statusThenSilence()
{
    return {head200("application/json", 1000), ScriptServer::Ending::Stall};
}

Script endlessBody(const QByteArray &contentType)
{
    return {head200(contentType, -1) + "[", ScriptServer::Ending::Endless};
}

Script garbage(const QByteArray &contentType)
{
    QByteArray bytes(kGarbageBytes, Qt::Uninitialized);
    QRandomGenerator generator(20);
    // 20,971,520 bytes are 5,242,880 whole words, so no byte stays uninitialized. The fixed seed
    // repeats the same bytes in each run.
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return {head200(contentType, bytes.size()) + bytes};
}

Script invalidUtf8()
{
    return ok("application/json; charset=utf-8", "{\"titulo\": \"Per\xfa \xc3\x28 \xff\"}");
}

Script latin1WithoutCharset(const QByteArray &latin1Body)
{
    return ok("text/plain", latin1Body);
}

Script redirect(const QString &location)
{
    return {"HTTP/1.1 302 Found\r\nLocation: " + location.toUtf8()
            + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"};
}

namespace {

QByteArray chunk(const QByteArray &data)
{
    // The size is in hexadecimal: 26 bytes start with "1a". Empty data would give "0", the chunk
    // that ends the body, so callers pass some.
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

QByteArray playlistHead()
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/vnd.apple.mpegurl\r\nTransfer-Encoding: chunked\r\n\r\n"
        + chunk("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n");
}

QByteArray segmentLines(int first, int count)
{
    QByteArray lines;
    for (int i = first; i < first + count; ++i)
        lines += "#EXTINF:2.000,\nsegmento" + QByteArray::number(i).rightJustified(9, '0') + ".ts\n";
    return lines;
}

} // namespace

// A segment takes 36 bytes, so the repeated piece carries 72,000. It is a complete HTTP chunk,
// which keeps the framing valid however often it is sent, and no zero-size chunk follows.
Script endlessPlaylist()
{
    // The same lines again and again: what FFmpeg keeps of them does not depend on their names.
    return {playlistHead(), ScriptServer::Ending::Endless, 0, {}, chunk(segmentLines(0, 2000))};
}

Script tricklingPlaylist(int everyMs)
{
    // Far longer than any time limit a test sets.
    constexpr int kPieces = 3000;
    QByteArrayList pieces;
    for (int i = 0; i < kPieces; ++i)
        pieces << chunk(segmentLines(i, 1));
    return {playlistHead(), ScriptServer::Ending::Trickle, everyMs, pieces};
}

} // namespace faults
