#include "catalog/json_async.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

namespace {
constexpr qsizetype kInlineLimit = 64 * 1024;
}

QCoro::Task<std::optional<JsonValue>> parseJsonAsync(QByteArray utf8)
{
    if (utf8.size() <= kInlineLimit)
        co_return JsonValue::parse(utf8);
    // The future is a named local: g++ 12 destroys some temporaries of a co_await operand twice.
    auto future = QtConcurrent::run([bytes = std::move(utf8)] { return JsonValue::parse(bytes); });
    std::optional<JsonValue> result = co_await future;
    co_return result;
}
