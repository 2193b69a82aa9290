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
struct EnCurso {
    CURLM *multi = nullptr;
    bool abortar = false;
};

std::mutex g_mutex;
std::set<EnCurso *> g_enCurso;
bool g_cerrado = false;

struct Destino {
    CURL *easy = nullptr;
    QByteArray body;
    qsizetype cap = 0;
    bool overCap = false;
};

// Streams the body into one buffer, growing it in place and keeping the parser's padding free.
size_t escribir(char *data, size_t size, size_t count, void *user)
{
    auto *destino = static_cast<Destino *>(user);
    const qsizetype n = qsizetype(size * count);
    const qsizetype needed = destino->body.size() + n;
    if (needed > destino->cap) {
        destino->overCap = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (needed + kParserPadding > destino->body.capacity()) {
        qsizetype want = std::max(needed, destino->body.capacity() * 2);
        if (destino->body.capacity() == 0) {
            // The declared length sizes the buffer once (a hint only: the body may be compressed).
            curl_off_t declared = -1;
            curl_easy_getinfo(destino->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
            want = std::max(needed, declared > 0 ? qsizetype(declared) : qsizetype(64 * 1024));
        }
        destino->body.reserve(std::min(want, destino->cap) + kParserPadding);
    }
    destino->body.append(data, n);
    return size_t(n);
}

struct EasyDeleter { void operator()(CURL *h) const { curl_easy_cleanup(h); } };
struct MultiDeleter { void operator()(CURLM *h) const { curl_multi_cleanup(h); } };
struct ListDeleter { void operator()(curl_slist *l) const { curl_slist_free_all(l); } };

HttpResponse fallo(QString error)
{
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

} // namespace

HttpResponse run(const Peticion &peticion)
{
    static std::once_flag iniciado;
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi)
        return fallo(QStringLiteral("could not start a transfer"));

    Destino destino{easy.get(), {}, peticion.cap};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = peticion.url.toEncoded();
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
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, ""); // the cap applies to the decoded bytes
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(peticion.cap)); // a declared length over it
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, escribir);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &destino);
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
    if (peticion.post) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, peticion.body.constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(peticion.body.size()));
        // No redirect: a 3xx reaches the caller as the status it is.
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        curl_slist *list = curl_slist_append(nullptr, "Expect:"); // the body goes at once
        for (const auto &[name, value] : peticion.headers)
            list = curl_slist_append(list, QByteArray(name + ": " + value).constData());
        headers.reset(list);
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, 20L);
        // Never from https down to http.
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR,
                         peticion.url.scheme() == QLatin1String("https") ? "https" : "http,https");
    }

    EnCurso enCurso{multi.get()};
    {
        const std::lock_guard lock(g_mutex);
        if (g_cerrado)
            return fallo(QStringLiteral("the application is closing"));
        g_enCurso.insert(&enCurso);
    }
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(peticion.limits.connect.count())); // TLS included
    curl_multi_add_handle(multi.get(), h);
    // A transfer that keeps receiving runs as long as it takes; one that receives nothing for the
    // idle limit (before or after the status line) ends as a failure, as does abortAll.
    using Reloj = std::chrono::steady_clock;
    const auto silencioMaximo = peticion.limits.idle;
    auto ultimoDato = Reloj::now();
    curl_off_t recibidoAntes = 0;
    bool abortado = false, callado = false;
    for (int running = 1;;) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK || !running)
            break;
        {
            const std::lock_guard lock(g_mutex);
            abortado = enCurso.abortar;
        }
        if (abortado)
            break;
        // Headers and body bytes both count as data; a redirect's headers too.
        curl_off_t cuerpo = 0;
        long cabeceras = 0;
        curl_easy_getinfo(h, CURLINFO_SIZE_DOWNLOAD_T, &cuerpo);
        curl_easy_getinfo(h, CURLINFO_HEADER_SIZE, &cabeceras);
        const auto ahora = Reloj::now();
        if (cuerpo + cabeceras != recibidoAntes) {
            recibidoAntes = cuerpo + cabeceras;
            ultimoDato = ahora;
        }
        const auto resta = silencioMaximo - std::chrono::duration_cast<std::chrono::milliseconds>(ahora - ultimoDato);
        if (resta.count() <= 0) {
            callado = true;
            break;
        }
        if (curl_multi_poll(multi.get(), nullptr, 0, int(std::min<qint64>(resta.count(), 60000)), nullptr) != CURLM_OK)
            break;
    }
    {
        const std::lock_guard lock(g_mutex);
        g_enCurso.erase(&enCurso);
    }
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int queued = 0;
    while (CURLMsg *message = curl_multi_info_read(multi.get(), &queued))
        if (message->msg == CURLMSG_DONE && message->easy_handle == h)
            result = message->data.result;
    curl_multi_remove_handle(multi.get(), h);

    if (abortado)
        return fallo(QStringLiteral("aborted"));
    if (callado)
        return fallo(QStringLiteral("nothing received for %1 ms").arg(silencioMaximo.count()));
    if (destino.overCap)
        return fallo(QStringLiteral("body over %1 bytes").arg(peticion.cap));
    if (result != CURLE_OK)
        return fallo(QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result)));

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status <= 0)
        return fallo(QStringLiteral("no status line"));
    HttpResponse response;
    response.statusArrived = true;
    response.status = int(status);
    curl_header *contentType = nullptr;
    if (curl_easy_header(h, "Content-Type", 0, CURLH_HEADER, -1, &contentType) == CURLHE_OK)
        response.contentType = QByteArray(contentType->value);
    if (destino.body.capacity() < destino.body.size() + kParserPadding)
        destino.body.reserve(destino.body.size() + kParserPadding);
    response.body = std::move(destino.body);
    return response;
}

void abortAll(bool closing)
{
    const std::lock_guard lock(g_mutex);
    g_cerrado = g_cerrado || closing;
    for (EnCurso *enCurso : g_enCurso) {
        enCurso->abortar = true;
        curl_multi_wakeup(enCurso->multi);
    }
}

} // namespace curl_transfer
