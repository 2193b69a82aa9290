#include "catalog/decodificar.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

#include <memory>

namespace decodificar {
namespace {

// Below this, a worker round trip costs more than the work itself.
constexpr qsizetype kEnLinea = 64 * 1024;

// The response is taken whole so its body is released once converted: a Latin-1 body and its UTF-8
// form are both held only during the conversion, never during the parse.
std::optional<JsonValue> aDocumento(HttpResponse response)
{
    const std::optional<QByteArray> utf8 = http::bodyAsUtf8(std::move(response));
    if (!utf8)
        return std::nullopt;
    return JsonValue::parse(*utf8);
}

std::optional<std::vector<Registro>> aLista(HttpResponse response)
{
    const std::optional<JsonValue> document = aDocumento(std::move(response));
    if (!document || !document->isArray())
        return std::nullopt;
    return document->elements();
}

template <typename Fn>
auto fueraDelHilo(HttpResponse response, Fn fn) -> QCoro::Task<decltype(fn(std::move(response)))>
{
    if (response.body.size() <= kEnLinea)
        co_return fn(std::move(response));
    // The future is a named local: g++ 12 destroys some temporaries of a co_await operand twice.
    auto future = QtConcurrent::run([r = std::move(response), fn]() mutable { return fn(std::move(r)); });
    auto result = co_await future;
    co_return result;
}

} // namespace

QCoro::Task<HttpResponse> descargar(QUrl url, qsizetype cap)
{
    return http::get(std::move(url), cap);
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
