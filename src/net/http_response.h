#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>

// One HTTP exchange, as the screens judge it. `statusArrived` is true only for a whole exchange: status
// line, headers and the complete body within the size cap. Every failure (refused connection, name
// lookup, TLS, a redirect to a scheme not allowed, a connection lost or reset in the middle of the
// body, a body cut short of its declared length, a body over the cap) leaves it false, with status 0,
// an empty body and the reason in `error`.
struct HttpResponse {
    bool statusArrived = false;
    int status = 0;
    QByteArray contentType; // raw "Content-Type" header, empty when absent
    QByteArray body;
    QString error; // why the exchange failed, when it did
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

namespace http {

// How long a request may wait on its server: a connection not established within `connect`, or a
// transfer that receives nothing for `idle`, ends as that request's failure. A transfer that keeps
// receiving has no limit, however long it takes.
struct TimeLimits {
    std::chrono::milliseconds connect{30'000};
    std::chrono::milliseconds idle{60'000};
};

} // namespace http
