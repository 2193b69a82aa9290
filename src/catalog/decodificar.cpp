#include "catalog/decodificar.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

#include <memory>

namespace decodificar {
namespace {

// Below this, a worker round trip costs more than the work itself.
constexpr qsizetype kEnLinea = 64 * 1024;

std::optional<JsonValue> aDocumento(const HttpResponse &response)
{
    const std::optional<QByteArray> utf8 = http::bodyAsUtf8(response);
    if (!utf8)
        return std::nullopt;
    return JsonValue::parse(*utf8);
}

std::optional<std::vector<Registro>> aLista(const HttpResponse &response)
{
    const std::optional<JsonValue> document = aDocumento(response);
    if (!document || !document->isArray())
        return std::nullopt;
    return document->elements();
}

template <typename Fn>
auto fueraDelHilo(HttpResponse response, Fn fn) -> QCoro::Task<decltype(fn(response))>
{
    if (response.body.size() <= kEnLinea)
        co_return fn(response);
    // The future is a named local: g++ 12 destroys some temporaries of a co_await operand twice.
    auto future = QtConcurrent::run([r = std::move(response), fn] { return fn(r); });
    auto result = co_await future;
    co_return result;
}

HttpResponse descargarAqui(const QUrl &url)
{
    // Shared with the request's coroutine, which may outlive this call if the app quits first.
    auto response = std::make_shared<HttpResponse>();
    {
        QEventLoop loop;
        QPointer<QEventLoop> done(&loop);
        auto fetch = [](QUrl target, std::shared_ptr<HttpResponse> out, QPointer<QEventLoop> done) -> QCoro::Task<> {
            *out = co_await http::get(target);
            if (done)
                done->quit();
        };
        auto task = fetch(url, response, done);
        // No time limit is set on requests, so a stalled server must not keep the app from exiting:
        // the thread pool is waited for when the application object goes away.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
        if (!task.isReady())
            loop.exec();
    }
    // The client's parts are released with deleteLater; this thread runs no loop after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return *response;
}

} // namespace

QCoro::Task<HttpResponse> descargar(QUrl url)
{
    auto future = QtConcurrent::run(descargarAqui, url);
    HttpResponse response = co_await future;
    co_return response;
}

QCoro::Task<std::optional<JsonValue>> documento(HttpResponse response)
{
    return fueraDelHilo(std::move(response), aDocumento);
}

QCoro::Task<std::optional<std::vector<Registro>>> lista(HttpResponse response)
{
    return fueraDelHilo(std::move(response), aLista);
}

} // namespace decodificar
