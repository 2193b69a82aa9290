#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QCoroTask>

#include <chrono>
#include <optional>

#include "net/http_response.h"

namespace http {

// Largest body accepted, by kind of document; a larger one is that request's failure. Lists hold
// 200,000 titles with room to spare.
inline constexpr qsizetype kShortReplyCap = qsizetype(1) << 20; // sign-in reply, server configuration
inline constexpr qsizetype kListCap = qsizetype(256) << 20;     // catalog lists, channels, recordings

// The limits of requests started from now on (tests set short ones).
void setTimeLimits(TimeLimits limits);
TimeLimits timeLimits();

// Every request runs on a fresh connection, closed after it, on a worker thread (the UI thread only
// awaits it), within the time limits above and never re-sent. TLS is verified against the system's
// certificates. GET follows redirects, never from https to http; POST does not, so a 3xx reaches the
// caller as the status it is. The body streams into one buffer that the JSON parser reads in place.
// Transfers still under way when the application quits are ended, so a stalled server never holds
// the exit.
QCoro::Task<HttpResponse> get(QUrl url, qsizetype cap = kListCap);
QCoro::Task<HttpResponse> post(QUrl url, HttpHeaders headers, QByteArray body, qsizetype cap = kShortReplyCap);

// The body as UTF-8 bytes, decoded by the charset the "Content-Type" names: a JSON type without a
// charset is UTF-8, no charset at all (or one not recognised) is Latin-1; a leading UTF-8 byte order
// mark means UTF-8 and is dropped. nullopt when the body is not
// valid in that encoding. UTF-8 is validated in place and handed back without a copy; Latin-1 is
// converted in one pass. The rvalue form releases the response's body as soon as it is converted.
std::optional<QByteArray> bodyAsUtf8(const HttpResponse &response);
std::optional<QByteArray> bodyAsUtf8(HttpResponse &&response);

} // namespace http
