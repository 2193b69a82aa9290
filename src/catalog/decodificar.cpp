#include "catalog/decodificar.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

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
    co_return co_await QtConcurrent::run([r = std::move(response), fn] { return fn(r); });
}

} // namespace

QCoro::Task<std::optional<JsonValue>> documento(HttpResponse response)
{
    return fueraDelHilo(std::move(response), aDocumento);
}

QCoro::Task<std::optional<std::vector<Registro>>> lista(HttpResponse response)
{
    return fueraDelHilo(std::move(response), aLista);
}

} // namespace decodificar
