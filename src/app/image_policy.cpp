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
#include <QTimer>

Q_LOGGING_CATEGORY(lcImages, "velorix.images", QtWarningMsg)

namespace imagepolicy {
namespace {

QMutex g_mutex;
Limits g_limits;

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
        QNetworkRequest request(original);
        if (!urlpolicy::isNetworkUrl(request.url()))
            request.setUrl(QUrl()); // the manager answers an empty URL with an error reply
        request.setTransferTimeout(int(bounds.stallLimit.count()));
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, data);
        QPointer<QNetworkReply> guard(reply);
        const auto cut = [guard] {
            if (guard && guard->isRunning())
                guard->abort();
        };
        QTimer::singleShot(bounds.totalLimit, reply, cut);
        const qint64 maxBytes = bounds.maxBytes;
        connect(reply, &QNetworkReply::downloadProgress, reply, [cut, maxBytes](qint64 received, qint64 total) {
            if (received > maxBytes || total > maxBytes)
                cut();
        });
        return reply;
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
