#include "net/curl_transfer.h"

#include <curl/curl.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>

static_assert(curl_transfer::kParserPadding >= qsizetype(simdjson::SIMDJSON_PADDING));

namespace curl_transfer {
namespace {

// One transfer under way; abortAll flags it and wakes its poll.
struct Transfer {
    CURLM *multi = nullptr;
    bool abortRequested = false;
};

std::mutex g_mutex;
std::set<Transfer *> g_transfers;
bool g_closing = false;

struct Sink {
    CURL *easy = nullptr;
    QByteArray body;
    qsizetype cap = 0;
    bool overCap = false;
};

// Streams the body into one buffer, growing it in place and keeping the parser's padding free.
size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const qsizetype n = qsizetype(size * count);
    const qsizetype needed = sink->body.size() + n;
    if (needed > sink->cap) {
        sink->overCap = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (needed + kParserPadding > sink->body.capacity()) {
        qsizetype want = std::max(needed, sink->body.capacity() * 2);
        if (sink->body.capacity() == 0) {
            // The declared length sizes the buffer once (a hint only: the body may be compressed).
            curl_off_t declared = -1;
            curl_easy_getinfo(sink->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
            want = std::max(needed, declared > 0 ? qsizetype(declared) : qsizetype(64 * 1024));
        }
        sink->body.reserve(std::min(want, sink->cap) + kParserPadding);
    }
    sink->body.append(data, n);
    return size_t(n);
}

struct EasyDeleter {
    void operator()(CURL *h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter {
    void operator()(CURLM *h) const { curl_multi_cleanup(h); }
};
struct ListDeleter {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

HttpResponse failure(QString error)
{
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

} // namespace

HttpResponse run(const Request &request)
{
    static std::once_flag started;
    std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi)
        return failure(QStringLiteral("could not start a transfer"));

    Sink sink{easy.get(), {}, request.cap};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = request.url.toEncoded();
    CURL *h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L); // an aborted name lookup is not waited for at quit
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_PROXY, ""); // straight to the server, as before: no proxy from the environment
    // A fresh connection for every request, closed after it: nothing is shared or reused, and so
    // nothing is ever re-sent on a connection that died.
    curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");                        // the cap applies to the decoded bytes
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.cap)); // a declared length over it
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Windows' own certificate store where curl is built on OpenSSL (Schannel reads it anyway);
    // libcurl ignores the flag on other systems.
    curl_easy_setopt(h, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
    // The usual OpenSSL variable for where the system's certificates are, as Qt's own stack honours it.
    const QByteArray caFile = qgetenv("SSL_CERT_FILE");
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());

    std::unique_ptr<curl_slist, ListDeleter> headers;
    if (request.post) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        // No redirect: a 3xx reaches the caller as the status it is.
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        curl_slist *list = curl_slist_append(nullptr, "Expect:"); // the body goes at once
        for (const auto &[name, value] : request.headers)
            list = curl_slist_append(list, QByteArray(name + ": " + value).constData());
        headers.reset(list);
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, 20L);
        // Never from https down to http.
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR,
                         request.url.scheme() == QLatin1String("https") ? "https" : "http,https");
    }

    Transfer transfer{multi.get()};
    {
        const std::lock_guard lock(g_mutex);
        if (g_closing)
            return failure(QStringLiteral("the application is closing"));
        g_transfers.insert(&transfer);
    }
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(request.limits.connect.count())); // TLS included
    curl_multi_add_handle(multi.get(), h);
    // A transfer that keeps receiving runs as long as it takes; one that receives nothing for the
    // idle limit (before or after the status line) ends as a failure, as does abortAll.
    using Clock = std::chrono::steady_clock;
    const auto idleLimit = request.limits.idle;
    auto lastData = Clock::now();
    curl_off_t receivedBefore = 0;
    bool aborted = false, silent = false;
    for (int running = 1;;) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK || !running)
            break;
        {
            const std::lock_guard lock(g_mutex);
            aborted = transfer.abortRequested;
        }
        if (aborted)
            break;
        // Headers and body bytes both count as data; a redirect's headers too.
        curl_off_t bodyBytes = 0;
        long headerBytes = 0;
        curl_easy_getinfo(h, CURLINFO_SIZE_DOWNLOAD_T, &bodyBytes);
        curl_easy_getinfo(h, CURLINFO_HEADER_SIZE, &headerBytes);
        const auto now = Clock::now();
        if (bodyBytes + headerBytes != receivedBefore) {
            receivedBefore = bodyBytes + headerBytes;
            lastData = now;
        }
        const auto remaining = idleLimit - std::chrono::duration_cast<std::chrono::milliseconds>(now - lastData);
        if (remaining.count() <= 0) {
            silent = true;
            break;
        }
        if (curl_multi_poll(multi.get(), nullptr, 0, int(std::min<qint64>(remaining.count(), 60000)), nullptr)
            != CURLM_OK)
            break;
    }
    {
        const std::lock_guard lock(g_mutex);
        g_transfers.erase(&transfer);
    }
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int queued = 0;
    while (CURLMsg *message = curl_multi_info_read(multi.get(), &queued))
        if (message->msg == CURLMSG_DONE && message->easy_handle == h)
            result = message->data.result;
    curl_multi_remove_handle(multi.get(), h);

    if (aborted)
        return failure(QStringLiteral("aborted"));
    if (silent)
        return failure(QStringLiteral("nothing received for %1 ms").arg(idleLimit.count()));
    if (sink.overCap)
        return failure(QStringLiteral("body over %1 bytes").arg(request.cap));
    if (result != CURLE_OK)
        return failure(QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result)));

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status <= 0)
        return failure(QStringLiteral("no status line"));
    HttpResponse response;
    response.statusArrived = true;
    response.status = int(status);
    curl_header *contentType = nullptr;
    if (curl_easy_header(h, "Content-Type", 0, CURLH_HEADER, -1, &contentType) == CURLHE_OK)
        response.contentType = QByteArray(contentType->value);
    if (sink.body.capacity() < sink.body.size() + kParserPadding)
        sink.body.reserve(sink.body.size() + kParserPadding);
    response.body = std::move(sink.body);
    return response;
}

void abortAll(bool closing)
{
    const std::lock_guard lock(g_mutex);
    g_closing = g_closing || closing;
    for (Transfer *transfer : g_transfers) {
        transfer->abortRequested = true;
        curl_multi_wakeup(transfer->multi);
    }
}

} // namespace curl_transfer
