#include "app/image_policy.h"

#include "net/url_policy.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QSet>
#include <QTimer>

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

// The reply the picture reader gets, with the transfer's own reply inside. The reader cancels a
// picture its item no longer wants (a tile that scrolled away, or was resized before its picture
// came) with close() while the reply runs; Qt's reply, failed by an error status but not yet
// finished, would then fail a second time and warn. Here a failed reply ignores being cancelled:
// its end is already on its way.
class ImageReply final : public QNetworkReply {
public:
    ImageReply(QNetworkReply *transfer, QObject *parent) : QNetworkReply(parent), m_transfer(transfer)
    {
        transfer->setParent(this);
        setRequest(transfer->request());
        setUrl(transfer->url());
        setOperation(transfer->operation());
        open(QIODevice::ReadOnly);
        connect(transfer, &QNetworkReply::metaDataChanged, this, [this] {
            copiarCabeceras();
            emit metaDataChanged();
        });
        connect(transfer, &QNetworkReply::readyRead, this, &QNetworkReply::readyRead);
        connect(transfer, &QNetworkReply::downloadProgress, this, &QNetworkReply::downloadProgress);
        connect(transfer, &QNetworkReply::errorOccurred, this, [this](NetworkError code) {
            setError(code, m_transfer->errorString());
            emit errorOccurred(code);
        });
        connect(transfer, &QNetworkReply::finished, this, [this] {
            copiarCabeceras();
            setUrl(m_transfer->url());
            setFinished(true);
            emit readChannelFinished();
            emit finished();
        });
    }

    void abort() override { cancelar(); }
    void close() override { cancelar(); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return QNetworkReply::bytesAvailable() + m_transfer->bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override { return m_transfer->read(data, maxSize); }

private:
    void cancelar()
    {
        if (m_transfer->isRunning() && m_transfer->error() == NoError)
            m_transfer->abort();
    }
    void copiarCabeceras()
    {
        for (const RawHeaderPair &cabecera : m_transfer->rawHeaderPairs())
            setRawHeader(cabecera.first, cabecera.second);
        for (const auto atributo :
             {QNetworkRequest::HttpStatusCodeAttribute, QNetworkRequest::HttpReasonPhraseAttribute})
            setAttribute(atributo, m_transfer->attribute(atributo));
    }

    QNetworkReply *const m_transfer;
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
        QNetworkReply *transfer = QNetworkAccessManager::createRequest(op, request, data);
        vigilar(transfer, url, bounds);
        return new ImageReply(transfer, this);
    }

private:
    // Bounds one reply. The picture reader takes a reply's bytes only once it has finished, so the
    // reply's read buffer holds a whole picture at the cap and one byte more: past that, the
    // transfer thread stops reading the connection instead of queueing everything that arrives
    // faster than this thread counts it, and the byte past the cap shows here and cuts the reply.
    static void vigilar(QNetworkReply *reply, const QUrl &url, const Limits &bounds)
    {
        const qint64 maxBytes = bounds.maxBytes;
        reply->setReadBufferSize(maxBytes + 1);
        QPointer<QNetworkReply> guard(reply);
        // Only a reply still under way is cut: failing one that has failed already (an error
        // status that is still finishing) is a second failure Qt warns about.
        const auto cut = [guard] {
            if (guard && guard->isRunning() && guard->error() == QNetworkReply::NoError)
                guard->abort();
        };
        QTimer::singleShot(bounds.totalLimit, reply, cut);
        const auto demasiado = [guard, cut, url, maxBytes] {
            const qint64 anunciado = guard->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (guard->bytesAvailable() <= maxBytes && anunciado <= maxBytes)
                return;
            recordarRechazo(url);
            cut();
        };
        connect(reply, &QNetworkReply::metaDataChanged, reply, demasiado);
        connect(reply, &QNetworkReply::readyRead, reply, demasiado);
        connect(reply, &QNetworkReply::finished, reply, [guard, url] {
            if (guard->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400)
                recordarRechazo(url);
        });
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
