#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

class QSslServer;

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: answers each request with raw bytes chosen per
// path, records every request exactly as it arrived, and can hold answers back until released.
class LoopbackServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QByteArray raw; // head and body as received
    };
    using Handler = std::function<QByteArray(const Request &)>;

    explicit LoopbackServer(QObject *parent = nullptr);
    ~LoopbackServer() override;

    // Plain HTTP on a free port, or on `port` when one is given.
    bool listen(quint16 port = 0);
    // HTTPS with a freshly generated self-signed certificate (needs the openssl command), or with
    // the one VELORIX_TEST_TLS_CERT and VELORIX_TEST_TLS_KEY name (PEM files for 127.0.0.1), made
    // beforehand where this process cannot run openssl (under Wine).
    bool listenTls();

    QString origin() const;
    // The self-signed certificate of listenTls(), for a client told to trust it.
    QString certificateFile() const { return m_certFile; }
    quint16 port() const;

    // Answer for a path (exact, without query). Unknown paths get 404.
    void route(const QByteArray &path, QByteArray rawResponse);
    void route(const QByteArray &path, Handler handler);
    // While held, answers wait until release().
    void hold() { m_holding = true; }
    void release();

    QList<Request> requests;
    QList<QByteArray> requestedPaths() const;

    static QByteArray response(int status, const QByteArray &contentType, const QByteArray &body,
                               const QByteArray &extraHeaders = {});

signals:
    void requestReceived();

private:
    bool makeCertificate(QString *cert, QString *key);
    void accept(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);

    QTcpServer *m_server = nullptr;
    QMap<QByteArray, Handler> m_routes;
    bool m_holding = false;
    QList<std::function<void()>> m_pending;
    QString m_scheme = QStringLiteral("http");
    QString m_tlsDir;
    QString m_certFile;
};
