#include "app/image_policy.h"

#include "net/url_policy.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QSet>
#include <QTimer>

#include <utility>

Q_LOGGING_CATEGORY(lcImages, "velorix.images", QtWarningMsg)

namespace imagepolicy {
namespace {

QMutex g_mutex;
Limits g_limits;
// Pictures the server refused this run (an error status, or past the size cap): asked for again,
// they fail at once without a request, as a picture that loaded is drawn again from the engine's
// cache. A later run asks again. Failures of the transfer itself (refused, reset, silent) say
// nothing about the picture and are not kept.
QSet<QUrl> g_rechazadas;

void recordarRechazo(const QUrl &url)
{
    QMutexLocker lock(&g_mutex);
    g_rechazadas.insert(url);
}

bool rechazada(const QUrl &url)
{
    QMutexLocker lock(&g_mutex);
    return g_rechazadas.contains(url);
}

// The program's own resources that views and the toolkit name by URL: QML files, scripts, fonts,
// and the pictures of the toolkit's controls. Anything else in qrc: is treated like a local file.
bool esRecursoPropio(const QUrl &url)
{
    if (url.scheme() != u"qrc")
        return false;
    const QString path = url.path();
    if (path.startsWith(u"/qt-project.org/imports/"))
        return true;
    static const QStringList sufijos{QStringLiteral(".qml"), QStringLiteral(".js"),  QStringLiteral(".mjs"),
                                     QStringLiteral(".ttf"), QStringLiteral(".otf"), QStringLiteral("/qmldir")};
    for (const QString &sufijo : sufijos)
        if (path.endsWith(sufijo))
            return true;
    return false;
}

// Sees every URL a view gives a url property (an Image's source among them) after it is resolved
// against the QML file. QML files, scripts and qmldir files the engine itself loads pass untouched.
class Interceptor : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl &url, DataType type) override
    {
        if (type != UrlString || url.isEmpty() || urlpolicy::isNetworkUrl(url) || esRecursoPropio(url))
            return url;
        qCInfo(lcImages) << "URL no de red descartada:" << url.toString().left(200);
        return QUrl();
    }
};

// The reply the picture reader gets, with the transfer's own reply inside, bounded in time and
// size. A transfer is ended by destroying it, never by aborting it: Qt's reply, aborted while its
// failure (an error status) is still on its way from the transfer thread, fails a second time when
// that failure lands and warns. The reader aborts a picture its item no longer wants (a tile that
// scrolled away, or was resized before its picture came), so that race is an everyday one.
class ImageReply final : public QNetworkReply {
public:
    ImageReply(QNetworkReply *transfer, const QUrl &url, const Limits &bounds, QObject *parent)
        : QNetworkReply(parent), m_transfer(transfer), m_url(url), m_maxBytes(bounds.maxBytes)
    {
        // Owned here but no child of this reply: a manager being destroyed deletes every reply it
        // finds among its descendants, and would delete this one's transfer a second time.
        transfer->setParent(nullptr);
        setRequest(transfer->request());
        setUrl(transfer->url());
        setOperation(transfer->operation());
        open(QIODevice::ReadOnly);
        // The picture reader takes a reply's bytes only once it has finished, so the read buffer
        // holds a whole picture at the cap and one byte more: past that, the transfer thread stops
        // reading the connection instead of queueing everything that arrives faster than this
        // thread counts it, and the byte past the cap shows here and ends the reply.
        transfer->setReadBufferSize(m_maxBytes + 1);
        QTimer::singleShot(bounds.totalLimit, this, [this] { terminar(); });
        connect(transfer, &QNetworkReply::metaDataChanged, this, [this] {
            copiarCabeceras();
            emit metaDataChanged();
            vigilarTamano();
        });
        connect(transfer, &QNetworkReply::readyRead, this, [this] {
            emit readyRead();
            vigilarTamano();
        });
        connect(transfer, &QNetworkReply::downloadProgress, this, &QNetworkReply::downloadProgress);
        connect(transfer, &QNetworkReply::errorOccurred, this, [this](NetworkError code) {
            setError(code, m_transfer->errorString());
            emit errorOccurred(code);
        });
        connect(transfer, &QNetworkReply::finished, this, [this] {
            copiarCabeceras();
            setUrl(m_transfer->url());
            if (attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400)
                recordarRechazo(m_url);
            acabar();
        });
    }

    ~ImageReply() override { delete m_transfer; }

    void abort() override { terminar(); }
    void close() override { terminar(); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return QNetworkReply::bytesAvailable() + (m_transfer ? m_transfer->bytesAvailable() : 0);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override { return m_transfer ? m_transfer->read(data, maxSize) : -1; }

private:
    void vigilarTamano()
    {
        const qint64 anunciado = m_transfer->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (m_transfer->bytesAvailable() <= m_maxBytes && anunciado <= m_maxBytes)
            return;
        recordarRechazo(m_url);
        terminar();
    }
    // Ends a reply still under way as canceled, the transfer destroyed (which stops it quietly).
    void terminar()
    {
        if (isFinished() || !m_transfer)
            return;
        delete std::exchange(m_transfer, nullptr);
        setError(OperationCanceledError, QStringLiteral("Operation canceled"));
        emit errorOccurred(OperationCanceledError);
        acabar();
    }
    void acabar()
    {
        setFinished(true);
        emit readChannelFinished();
        emit finished();
    }
    void copiarCabeceras()
    {
        for (const RawHeaderPair &cabecera : m_transfer->rawHeaderPairs())
            setRawHeader(cabecera.first, cabecera.second);
        for (const auto atributo :
             {QNetworkRequest::HttpStatusCodeAttribute, QNetworkRequest::HttpReasonPhraseAttribute})
            setAttribute(atributo, m_transfer->attribute(atributo));
    }

    QNetworkReply *m_transfer;
    const QUrl m_url;
    const qint64 m_maxBytes;
};

// One per thread that asks (the engine's picture reader has its own). Pictures only come from
// http(s); each request is bounded in silence, total time and size.
class ImageNetworkAccessManager : public QNetworkAccessManager {
public:
    explicit ImageNetworkAccessManager(QObject *parent) : QNetworkAccessManager(parent)
    {
        setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &original, QIODevice *data) override
    {
        const Limits bounds = limits();
        const QUrl url = original.url();
        QNetworkRequest request(original);
        // The manager answers an empty URL with an error reply, without a request.
        if (!urlpolicy::isNetworkUrl(url) || rechazada(url))
            request.setUrl(QUrl());
        request.setTransferTimeout(int(bounds.stallLimit.count()));
        return new ImageReply(QNetworkAccessManager::createRequest(op, request, data), url, bounds, this);
    }
};

// Called on the thread that will use the manager; the manager belongs to `parent`.
class Factory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager *create(QObject *parent) override { return new ImageNetworkAccessManager(parent); }
};

} // namespace

void install(QQmlEngine &engine)
{
    // Both hold no state, so one of each serves every engine; they outlive the engines (the
    // engine takes ownership of neither, and its picture reader may ask the factory until its end).
    static Factory factory;
    static Interceptor interceptor;
    engine.setNetworkAccessManagerFactory(&factory);
    engine.addUrlInterceptor(&interceptor);
}

void setLimits(Limits limits)
{
    QMutexLocker lock(&g_mutex);
    g_limits = limits;
}

Limits limits()
{
    QMutexLocker lock(&g_mutex);
    return g_limits;
}

} // namespace imagepolicy
