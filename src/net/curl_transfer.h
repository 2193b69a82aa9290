#pragma once

#include "net/http_response.h"

#include <QUrl>

// The blocking half of the HTTP helper: one libcurl transfer, run on a worker thread.
namespace curl_transfer {

struct Request {
    QUrl url;
    bool post = false;
    HttpHeaders headers;
    QByteArray body;
    qsizetype cap = 0; // largest body accepted
    http::TimeLimits limits;
};

// Runs one exchange to its end on the calling thread. Any failure, before or after the status line,
// comes back with statusArrived false and an empty body.
HttpResponse run(const Request &request);

// Ends every transfer under way at once (they fail). With `closing`, later ones fail at the start.
void abortAll(bool closing);

// Spare room kept after every body, so the JSON parser can read it in place.
constexpr qsizetype kParserPadding = 64;

} // namespace curl_transfer
