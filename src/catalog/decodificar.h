#pragma once

#include "catalog/json_value.h"
#include "net/http_client.h"

#include <QCoroTask>

#include <optional>
#include <vector>

// Decoding of catalog server responses. Charset check, parsing and the walk over a list all run off
// the user-interface thread for large bodies, so a 50,000-title catalog never stalls a frame.
namespace decodificar {

// A document fetched by GET (on the HTTP helper's worker thread, streamed into one buffer), with the
// size cap of its kind: lists (catalog lists, channels, recordings) unless told otherwise.
QCoro::Task<HttpResponse> descargar(QUrl url, qsizetype cap = http::kListCap);

// The body as a JSON document (charset of its "Content-Type" applied); nullopt when the body is not
// valid in its encoding or is not JSON.
QCoro::Task<std::optional<JsonValue>> documento(HttpResponse response);

// The body as a JSON array, its elements in document order; nullopt when it is not JSON or not an
// array.
QCoro::Task<std::optional<std::vector<Registro>>> lista(HttpResponse response);

} // namespace decodificar
