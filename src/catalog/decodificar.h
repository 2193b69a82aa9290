#pragma once

#include "catalog/json_value.h"
#include "net/http_client.h"

#include <QCoroTask>

#include <optional>
#include <vector>

// Decoding of catalog server responses. Charset check, parsing and the walk over a list all run off
// the user-interface thread for large bodies, so a 50,000-title catalog never stalls a frame.
namespace decodificar {

// http::get run on a worker thread with its own event loop: a body of tens of megabytes arrives in
// hundreds of chunks, and handing each to the UI thread would hold it up for several frames.
QCoro::Task<HttpResponse> descargar(QUrl url);

// The body as a JSON document (charset of its "Content-Type" applied); nullopt when the body is not
// valid in its encoding or is not JSON.
QCoro::Task<std::optional<JsonValue>> documento(HttpResponse response);

// The body as a JSON array, its elements in document order; nullopt when it is not JSON or not an
// array.
QCoro::Task<std::optional<std::vector<Registro>>> lista(HttpResponse response);

} // namespace decodificar
