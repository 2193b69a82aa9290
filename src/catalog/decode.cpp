#include "catalog/decode.h"

#include "net/http_client.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

#include <memory>

namespace decode {
namespace {

// Below this, a worker round trip costs more than the work itself.
constexpr qsizetype kInline = 64 * 1024;

// The response is taken whole so its body is released once converted: a Latin-1 body and its UTF-8
// form are both held only during the conversion, never during the parse.
std::optional<JsonValue> toDocument(HttpResponse response)
{
    const std::optional<QByteArray> utf8 = http::bodyAsUtf8(std::move(response));
    if (!utf8)
        return std::nullopt;
    return JsonValue::parse(*utf8);
}

std::optional<std::vector<JsonValue>> toArray(HttpResponse response)
{
    const std::optional<JsonValue> document = toDocument(std::move(response));
    if (!document || !document->isArray())
        return std::nullopt;
    return document->elements();
}

template <typename Fn>
auto offThread(HttpResponse response, Fn fn) -> QCoro::Task<decltype(fn(std::move(response)))>
{
    if (response.body.size() <= kInline)
        co_return fn(std::move(response));
    // (named: GCC 12, see README)
    auto future = QtConcurrent::run([r = std::move(response), fn]() mutable { return fn(std::move(r)); });
    auto result = co_await future;
    co_return result;
}

} // namespace

QCoro::Task<std::optional<JsonValue>> document(HttpResponse response)
{
    return offThread(std::move(response), toDocument);
}

QCoro::Task<std::optional<std::vector<JsonValue>>> array(HttpResponse response)
{
    return offThread(std::move(response), toArray);
}

} // namespace decode
