#include "net/http_client.h"

#include "net/curl_transfer.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

#include <atomic>
#include <bit>
#include <cstring>
#include <mutex>

#include <simdjson.h>

namespace http {
namespace {

// Transfers wait as long as their server does, so they get threads of their own rather than the
// shared pool's two, which decoding needs.
QThreadPool *g_pool = nullptr;

std::atomic<qint64> g_connectMs{TimeLimits{}.connect.count()};
std::atomic<qint64> g_idleMs{TimeLimits{}.idle.count()};

void shutDownWorkers()
{
    curl_transfer::abortAll(true);
    if (g_pool) {
        g_pool->waitForDone();
        delete g_pool;
        g_pool = nullptr;
    }
}

QThreadPool *pool()
{
    static std::once_flag created;
    std::call_once(created, [] {
        g_pool = new QThreadPool;
        g_pool->setMaxThreadCount(64);
        if (QCoreApplication *app = QCoreApplication::instance()) {
            // Quitting ends what is under way; the application object's teardown then waits for
            // the workers (post routines run before Qt waits for its own pools).
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] { curl_transfer::abortAll(false); });
            qAddPostRoutine(shutDownWorkers);
        }
    });
    return g_pool;
}

QCoro::Task<HttpResponse> send(curl_transfer::Request request)
{
    QThreadPool *workers = pool();
    if (!workers)
        co_return HttpResponse{false, 0, {}, {}, QStringLiteral("the application is closing")};
    // (named: GCC 12, see README)
    auto future = QtConcurrent::run(workers, curl_transfer::run, std::move(request));
    HttpResponse response = co_await future;
    co_return response;
}

// Parameters of a media type, e.g. `application/json; charset="UTF-8"`.
QByteArray charsetOf(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value.toLower();
    }
    return {};
}

bool isJsonMediaType(const QByteArray &contentType)
{
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    return type == "application/json" || type.endsWith("+json");
}

// Each Latin-1 byte is one code point: bytes below 0x80 stay, the rest become two bytes. A scan
// counts the bytes that widen; then one pass, from the last byte to the first, widens the buffer in
// place (each byte is read before its slot is written), so a body no one else holds is never copied.
QByteArray latin1ToUtf8(QByteArray body)
{
    constexpr quint64 kHighBits = 0x8080808080808080ull;
    const qsizetype n = body.size();
    const char *in = body.constData();
    qsizetype high = 0, i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, in + i, 8);
        high += std::popcount(word & kHighBits);
    }
    for (; i < n; ++i)
        high += static_cast<unsigned char>(in[i]) >> 7;
    if (high == 0)
        return body; // plain ASCII is already UTF-8
    QByteArray out;
    if (body.isDetached()) {
        out = std::move(body);
        out.reserve(n + high + curl_transfer::kParserPadding);
    } else {
        out.reserve(n + high + curl_transfer::kParserPadding);
        out.append(body); // held elsewhere too: copied once, into room for the wider text
        body = QByteArray();
    }
    out.resize(n + high);
    auto *bytes = reinterpret_cast<unsigned char *>(out.data());
    qsizetype o = n + high; // one past the next byte to write
    for (i = n; i > 0;) {
        quint64 word;
        if (i >= 8 && (std::memcpy(&word, bytes + i - 8, 8), (word & kHighBits) == 0)) {
            // Eight ASCII bytes move as one word; the slots written were all read already.
            std::memcpy(bytes + o - 8, &word, 8);
            i -= 8;
            o -= 8;
            continue;
        }
        const unsigned char c = bytes[--i];
        if (c < 0x80) {
            bytes[--o] = c;
        } else {
            bytes[--o] = 0x80 | (c & 0x3F);
            bytes[--o] = 0xC0 | (c >> 6);
        }
    }
    return out;
}

enum class Charset { Utf8, Latin1, Ascii, Other };

Charset charsetKind(const QByteArray &name)
{
    if (name == "utf-8" || name == "utf8")
        return Charset::Utf8;
    if (name == "us-ascii" || name == "ascii")
        return Charset::Ascii;
    if (name.startsWith("utf-16") || name.startsWith("utf-32"))
        return Charset::Other;
    // Latin-1 by any of its names, and any charset not recognised.
    return Charset::Latin1;
}

} // namespace

void setTimeLimits(TimeLimits limits)
{
    g_connectMs = limits.connect.count();
    g_idleMs = limits.idle.count();
}

TimeLimits timeLimits()
{
    return {std::chrono::milliseconds(g_connectMs.load()), std::chrono::milliseconds(g_idleMs.load())};
}

QCoro::Task<HttpResponse> get(QUrl url, qsizetype cap)
{
    return send({std::move(url), false, {}, {}, cap, timeLimits()});
}

QCoro::Task<HttpResponse> post(QUrl url, HttpHeaders headers, QByteArray body, qsizetype cap)
{
    return send({std::move(url), true, std::move(headers), std::move(body), cap, timeLimits()});
}

std::optional<QByteArray> bodyAsUtf8(const HttpResponse &response)
{
    HttpResponse copy = response; // shares the body's bytes
    return bodyAsUtf8(std::move(copy));
}

std::optional<QByteArray> bodyAsUtf8(HttpResponse &&response)
{
    QByteArray body = std::move(response.body); // released when this returns
    QByteArray charset = charsetOf(response.contentType);
    if (charset.isEmpty())
        charset = isJsonMediaType(response.contentType) ? "utf-8" : "iso-8859-1";
    // A UTF-8 byte order mark (PHP endpoints commonly send one) says UTF-8 whatever the label, as
    // browsers read it; it is dropped, which only moves the buffer's start.
    if (body.startsWith("\xEF\xBB\xBF")) {
        body.remove(0, 3);
        charset = "utf-8";
    }

    switch (charsetKind(charset)) {
    case Charset::Utf8:
        // Validated in place (SIMD, no decoded copy): the parser reads the received bytes directly.
        if (!simdjson::validate_utf8(body.constData(), size_t(body.size())))
            return std::nullopt;
        return body;
    case Charset::Ascii:
        for (const char c : std::as_const(body))
            if (static_cast<unsigned char>(c) >= 0x80)
                return std::nullopt;
        return body;
    case Charset::Latin1: return latin1ToUtf8(std::move(body));
    case Charset::Other: break;
    }
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return latin1ToUtf8(std::move(body));
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text.toUtf8();
}

} // namespace http
