/*
 * Serves canned HTTP answers to a client in the same test, plain or over TLS. Each accepted socket
 * collects bytes until a whole request is there; the request is recorded, announced by a signal,
 * and then answered from the route table or queued while answers are held. TLS comes either from
 * Qt's own server or from an outside front that forwards to the plain listener, and origin() and
 * port() hide the difference. It all runs on the event loop of the object's thread, so the test
 * must keep that loop turning.
 */
#include "loopback_server.h"

#include "test_platform.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTemporaryDir>

LoopbackServer::LoopbackServer(QObject *parent) : QObject(parent)
{
}

namespace {

const char *kCertificateScript = "VELORIX_TEST_CERTIFICATE_SCRIPT";
const char *kFront = "VELORIX_TEST_TLS_FRONT";
const char *kFrontDir = "VELORIX_TEST_TLS_DIR";
// openssl makes two RSA keys: seconds on a busy machine.
constexpr int kCertificatesMs = 60'000;
// The front answers at once; a busy machine may keep it a while.
constexpr int kFrontMs = 10'000;

const char *fileName(LoopbackServer::Certificate certificate)
{
    switch (certificate) {
    case LoopbackServer::Certificate::Trusted: return "trusted";
    case LoopbackServer::Certificate::OtherName: return "other-name";
    case LoopbackServer::Certificate::SelfSigned: break;
    }
    return "self-signed";
}

// The folder of the certificates: the front's, or one made for this process.
QString certificateDir()
{
    // The front presents certificates from its own folder, so the client has to be given the
    // authority from there too.
    if (qEnvironmentVariableIsSet(kFront))
        return qEnvironmentVariable(kFrontDir);
    static QTemporaryDir dir;
    // Both statics are set up on the first call only: later servers share the same authority, and
    // a failed script is not run again. The folder is removed when the process ends.
    static const bool made = [] {
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        script.setStandardOutputFile(QProcess::nullDevice());
        script.start(qEnvironmentVariable(kCertificateScript), {dir.path()});
        return script.waitForFinished(kCertificatesMs) && script.exitStatus() == QProcess::NormalExit
            && script.exitCode() == 0;
    }();
    return made ? dir.path() : QString();
}

} // namespace

bool LoopbackServer::tlsAvailable(QString *why)
{
    // A front takes precedence on any platform, matching the choice in listenTls().
    if (qEnvironmentVariableIsSet(kFront)
        || (!testplatform::underWine() && qEnvironmentVariableIsSet(kCertificateScript)))
        return true;
    *why = testplatform::underWine()
        ? QStringLiteral("Wine's Schannel cannot act as a TLS server, and no TLS front was handed over (%1)")
              .arg(QLatin1String(kFront))
        : QStringLiteral("%1 does not name the script that makes the test certificates")
              .arg(QLatin1String(kCertificateScript));
    return false;
}

QString LoopbackServer::authorityFile()
{
    return QDir(certificateDir()).filePath(QStringLiteral("ca.pem"));
}

bool LoopbackServer::listen(quint16 port)
{
    m_server = new QTcpServer(this);
    // One signal can stand for several queued connections, so the queue is drained.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            accept(socket);
    });
    return m_server->listen(QHostAddress::LocalHost, port);
}

bool LoopbackServer::listenTls(Certificate certificate)
{
    const QString name = QString::fromLatin1(fileName(certificate));
    if (qEnvironmentVariableIsSet(kFront))
        return listenThroughFront(name);
    const QString dir = certificateDir();
    QFile certFile(dir + QLatin1Char('/') + name + QStringLiteral(".pem"));
    QFile keyFile(dir + QLatin1Char('/') + name + QStringLiteral(".key"));
    // An empty folder name means the certificates could not be made.
    if (dir.isEmpty() || !certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return false;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(certFile.readAll()));
    config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    auto *server = new QSslServer(this);
    server->setSslConfiguration(config);
    m_server = server;
    m_scheme = QStringLiteral("https");
    // For a TLS server this signal comes once the handshake is done, so accept() sees decrypted
    // data as with plain HTTP.
    connect(server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            accept(socket);
    });
    return server->listen(QHostAddress::LocalHost, 0);
}

bool LoopbackServer::listenThroughFront(const QString &certificate)
{
    if (!listen())
        return false;
    m_front = new QTcpSocket(this);
    m_front->connectToHost(QHostAddress::LocalHost, quint16(qEnvironmentVariableIntValue(kFront)));
    if (!m_front->waitForConnected(kFrontMs))
        return false;
    // The request is one line, such as "trusted 40123", naming the certificate and the plain port
    // to forward to. The answer is one line with the port the front opened.
    m_front->write(certificate.toLatin1() + ' ' + QByteArray::number(m_server->serverPort()) + '\n');
    QByteArray answer;
    // The 10 seconds apply to each wait, and a timeout or a closed connection leaves whatever came
    // so far to be judged below.
    while (!answer.endsWith('\n') && m_front->waitForReadyRead(kFrontMs))
        answer += m_front->readAll();
    bool ok = false;
    // Empty or non-numeric text clears `ok`, and a port of 0 counts as failure as well.
    m_frontPort = quint16(answer.trimmed().toUInt(&ok));
    m_scheme = QStringLiteral("https");
    return ok && m_frontPort != 0;
}

QString LoopbackServer::origin() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme).arg(port());
}

quint16 LoopbackServer::port() const
{
    // Clients must go through the front, since the listener behind it speaks no TLS.
    if (m_frontPort)
        return m_frontPort;
    return m_server ? m_server->serverPort() : 0;
}

void LoopbackServer::route(const QByteArray &path, QByteArray rawResponse)
{
    // Fixed bytes are wrapped in a handler so that the table holds a single kind of entry.
    m_routes[path] = [rawResponse](const Request &) { return rawResponse; };
}

void LoopbackServer::route(const QByteArray &path, Handler handler)
{
    m_routes[path] = std::move(handler);
}

void LoopbackServer::release()
{
    m_holding = false;
    // The queue is emptied before anything is sent, so a request arriving meanwhile is answered at
    // once and no answer goes out twice.
    const auto pending = std::exchange(m_pending, {});
    for (const auto &send : pending)
        send();
}

QList<QByteArray> LoopbackServer::requestedPaths() const
{
    QList<QByteArray> paths;
    for (const Request &request : requests)
        paths << request.path;
    return paths;
}

QByteArray LoopbackServer::response(int status, const QByteArray &contentType, const QByteArray &body,
                                    const QByteArray &extraHeaders)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    // Only a null type omits the header; an empty, non-null one is still written.
    if (!contentType.isNull())
        out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // Inserted as they stand, so each extra header must end with "\r\n".
    out += extraHeaders;
    out += "Connection: close\r\n\r\n";
    return out + body;
}

void LoopbackServer::accept(QTcpSocket *socket)
{
    // Shared by successive readyRead calls, because a request may arrive in several pieces.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        Request request;
        // Splitting at '\n' leaves a '\r' on each line, which trimmed() removes.
        const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        // "/list?page=2" is routed and recorded as "/list"; the query survives in `raw`.
        request.path = first.value(1).split('?').first();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // The 4 is the blank line's "\r\n\r\n". With the head ending at 60 and a body of 10,
        // nothing happens until 74 bytes are in.
        if (buffer->size() < headEnd + 4 + length)
            return;
        request.body = buffer->mid(headEnd + 4, length);
        request.raw = buffer->left(headEnd + 4 + length);
        // Keeps later bytes on this socket from recording the same request again.
        buffer->clear();
        requests << request;
        // Emitted before the held flag and the route are looked at, so a directly connected slot
        // can still change how this request is answered.
        emit requestReceived();
        if (m_holding) {
            // The client may give up while its answer is held, and the socket then deletes itself;
            // the guard turns that answer into nothing.
            QPointer<QTcpSocket> guard(socket);
            m_pending << [this, guard, request] {
                if (guard)
                    answer(guard, request);
            };
        } else {
            answer(socket, request);
        }
    });
}

void LoopbackServer::answer(QTcpSocket *socket, const Request &request)
{
    // Looked up at sending time, so a route changed while the request was held applies to it.
    const auto route = m_routes.find(request.path);
    socket->write(route != m_routes.end() ? (*route)(request) : response(404, "text/plain", "not found"));
    socket->flush();
    // Closes only after the written bytes have gone out.
    socket->disconnectFromHost();
}

TrustedAuthority::TrustedAuthority()
{
    // The first call may have to make the certificates, which can take seconds.
    qputenv("SSL_CERT_FILE", LoopbackServer::authorityFile().toUtf8());
}

TrustedAuthority::~TrustedAuthority()
{
    qunsetenv("SSL_CERT_FILE");
}
