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

    // The certificate a TLS server shows (made by make-test-certificates.sh beside this file).
    enum class Certificate {
        Trusted,    // signed by the test authority for 127.0.0.1
        OtherName,  // signed by the test authority for another host name
        SelfSigned, // for 127.0.0.1, signed by itself
    };

    explicit LoopbackServer(QObject *parent = nullptr);

    // Plain HTTP on a free port, or on `port` when one is given.
    bool listen(quint16 port = 0);
    // HTTPS on a free port. Qt's TLS server with certificates made once per process (the script that
    // VELORIX_TEST_CERTIFICATE_SCRIPT names, with openssl); under Wine, whose Schannel cannot act as
    // a TLS server, the TLS front that scripts/windows/test.sh runs on the Linux side
    // (VELORIX_TEST_TLS_FRONT: its control port; VELORIX_TEST_TLS_DIR: its certificates) takes the
    // connections and hands them over decrypted to this server's plain port.
    bool listenTls(Certificate certificate = Certificate::SelfSigned);
    // Whether listenTls can work here; if not, `why` says in one line.
    static bool tlsAvailable(QString *why);
    // The test authority's certificate, for a client told to trust it (TrustedAuthority).
    static QString authorityFile();

    QString origin() const;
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
    bool listenThroughFront(const QString &certificate);
    void accept(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);

    QTcpServer *m_server = nullptr;
    QMap<QByteArray, Handler> m_routes;
    bool m_holding = false;
    QList<std::function<void()>> m_pending;
    QString m_scheme = QStringLiteral("http");
    QTcpSocket *m_front = nullptr; // the TLS front's control connection: its port lives while it does
    quint16 m_frontPort = 0;
};

Q_DECLARE_METATYPE(LoopbackServer::Certificate)

// While it lives, the client trusts the test authority as if it were the system's (the usual
// OpenSSL variable for the file of trusted certificates, which the app's HTTP client honours).
struct TrustedAuthority {
    TrustedAuthority();
    ~TrustedAuthority();
};
