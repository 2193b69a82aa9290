#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QCoroTask>

#include <optional>

// One HTTP exchange, as the screens judge it. `statusArrived` is false when the request failed before
// a status line came back (refused connection, name lookup, TLS failure).
struct HttpResponse {
    bool statusArrived = false;
    int status = 0;
    QByteArray contentType; // raw "Content-Type" header, empty when absent
    QByteArray body;
    QString error;          // transport error text when no status arrived
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

namespace http {

// Every request runs on a fresh client (its own connection pool), with no time limit.
// GET follows redirects; POST does not, so a 3xx reaches the caller as the status it is.
QCoro::Task<HttpResponse> get(QUrl url);
QCoro::Task<HttpResponse> post(QUrl url, HttpHeaders headers, QByteArray body);

// The body as UTF-8 bytes, decoded by the charset the "Content-Type" names: a JSON type without a
// charset is UTF-8, no charset at all is Latin-1. nullopt when the body is not valid in that
// encoding or the charset is unknown.
std::optional<QByteArray> bodyAsUtf8(const HttpResponse &response);

} // namespace http
