/*
 * Fetches and parses documents with as little around the libraries as possible, as a yardstick for
 * timings. The raw fetch leaves spare capacity behind the body so the parse can read it without a
 * copy.
 */
#include "fetch_floor.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QCoroNetworkReply>

#include <curl/curl.h>
#include <simdjson.h>

#include <memory>

namespace fetch_floor {

QByteArray rawCurl(const QByteArray &url)
{
    QByteArray body;
    CURL *h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    // The unary plus turns the lambda into the plain function pointer that variadic
    // curl_easy_setopt needs.
    curl_easy_setopt(
        h, CURLOPT_WRITEFUNCTION, +[](char *data, size_t size, size_t n, void *user) {
            auto *out = static_cast<QByteArray *>(user);
            // Doubling keeps regrowth rare: 1000 bytes held and 500 arriving reserve 3000 plus the
            // padding.
            if (out->capacity() < out->size() + qsizetype(size * n + simdjson::SIMDJSON_PADDING))
                out->reserve((out->size() + qsizetype(size * n)) * 2 + qsizetype(simdjson::SIMDJSON_PADDING));
            out->append(data, qsizetype(size * n));
            return size * n;
        });
    curl_easy_perform(h);
    curl_easy_cleanup(h);
    return body;
}

std::size_t bareParse(const QByteArray &padded)
{
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // False forbids simdjson its padded copy, so the caller's buffer must have SIMDJSON_PADDING
    // bytes allocated past its size.
    if (parser.parse(reinterpret_cast<const uint8_t *>(padded.constData()), size_t(padded.size()), false).get(root))
        return 0;
    if (root.is_array())
        return root.get_array().size();
    return root.is_object() ? root.get_object().size() : 1;
}

QCoro::Task<QByteArray> networkAccessManager(QUrl url)
{
    QNetworkAccessManager manager;
    manager.setTransferTimeout(0);
    // Declared after the manager, so the reply is destroyed before its parent.
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    co_await qCoro(reply.get()).waitForFinished();
    co_return reply->readAll();
}

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // If this fails, VmHWM keeps the earlier peak.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace fetch_floor
