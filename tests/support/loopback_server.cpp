#include "loopback_server.h"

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

LoopbackServer::~LoopbackServer()
{
    if (!m_tlsDir.isEmpty())
        QDir(m_tlsDir).removeRecursively();
}

bool LoopbackServer::listen(quint16 port)
{
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            accept(socket);
    });
    return m_server->listen(QHostAddress::LocalHost, port);
}

bool LoopbackServer::listenTls()
{
    QString cert = qEnvironmentVariable("VELORIX_TEST_TLS_CERT");
    QString key = qEnvironmentVariable("VELORIX_TEST_TLS_KEY");
    if ((cert.isEmpty() || key.isEmpty()) && !makeCertificate(&cert, &key))
        return false;
    m_certFile = cert;
    QFile certFile(cert), keyFile(key);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return false;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(certFile.readAll()));
    config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    auto *server = new QSslServer(this);
    server->setSslConfiguration(config);
    m_server = server;
    m_scheme = QStringLiteral("https");
    connect(server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            accept(socket);
    });
    return server->listen(QHostAddress::LocalHost, 0);
}

bool LoopbackServer::makeCertificate(QString *cert, QString *key)
{
    QTemporaryDir dir;
    dir.setAutoRemove(false);
    m_tlsDir = dir.path();
    *cert = m_tlsDir + QStringLiteral("/cert.pem");
    *key = m_tlsDir + QStringLiteral("/key.pem");
    QProcess openssl;
    openssl.setStandardOutputFile(QProcess::nullDevice());
    openssl.setStandardErrorFile(QProcess::nullDevice());
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-keyout"), *key,
                   QStringLiteral("-out"), *cert});
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

QString LoopbackServer::origin() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme).arg(port());
}

quint16 LoopbackServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

void LoopbackServer::route(const QByteArray &path, QByteArray rawResponse)
{
    m_routes[path] = [rawResponse](const Request &) { return rawResponse; };
}

void LoopbackServer::route(const QByteArray &path, Handler handler)
{
    m_routes[path] = std::move(handler);
}

void LoopbackServer::release()
{
    m_holding = false;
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
    if (!contentType.isNull())
        out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += extraHeaders;
    out += "Connection: close\r\n\r\n";
    return out + body;
}

void LoopbackServer::accept(QTcpSocket *socket)
{
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1).split('?').first();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer->size() < headEnd + 4 + length)
            return;
        request.body = buffer->mid(headEnd + 4, length);
        request.raw = buffer->left(headEnd + 4 + length);
        buffer->clear();
        requests << request;
        emit requestReceived();
        if (m_holding) {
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
    const auto route = m_routes.find(request.path);
    socket->write(route != m_routes.end() ? (*route)(request) : response(404, "text/plain", "not found"));
    socket->flush();
    socket->disconnectFromHost();
}
