#include "net/http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QCoroNetworkReply>

#include <memory>

#include <simdjson.h>

namespace http {
namespace {

enum class Method { Get, Post };

QCoro::Task<HttpResponse> send(Method method, QUrl url, HttpHeaders headers, QByteArray body)
{
    // A fresh manager per request: a fresh connection, nothing shared between requests.
    auto manager = std::make_unique<QNetworkAccessManager>();
    manager->setTransferTimeout(0);
    QNetworkRequest request(url);
    request.setTransferTimeout(0);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         method == Method::Get ? QNetworkRequest::NoLessSafeRedirectPolicy
                                               : QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    std::unique_ptr<QNetworkReply> reply(method == Method::Get ? manager->get(request)
                                                               : manager->post(request, body));
    co_await qCoro(reply.get()).waitForFinished();

    HttpResponse response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        response.error = reply->errorString();
        co_return response;
    }
    response.statusArrived = true;
    response.status = status.toInt();
    response.contentType = reply->rawHeader("Content-Type");
    response.body = reply->readAll();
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

} // namespace

QCoro::Task<HttpResponse> get(QUrl url)
{
    return send(Method::Get, std::move(url), {}, {});
}

QCoro::Task<HttpResponse> post(QUrl url, HttpHeaders headers, QByteArray body)
{
    return send(Method::Post, std::move(url), std::move(headers), std::move(body));
}

std::optional<QByteArray> bodyAsUtf8(const HttpResponse &response)
{
    QByteArray charset = charsetOf(response.contentType);
    if (charset.isEmpty())
        charset = isJsonMediaType(response.contentType) ? "utf-8" : "iso-8859-1";

    if (charset == "utf-8" || charset == "utf8") {
        // Validate in place (SIMD, no decoded copy): the parsers read UTF-8 bytes directly.
        if (!simdjson::validate_utf8(response.body.constData(), size_t(response.body.size())))
            return std::nullopt;
        return response.body;
    }
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "latin-1" || charset == "us-ascii")
        return QString::fromLatin1(response.body).toUtf8();

    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return std::nullopt;
    const QString text = decoder.decode(response.body);
    if (decoder.hasError())
        return std::nullopt;
    return text.toUtf8();
}

} // namespace http
