#pragma once

#include "catalog/json_value.h"
#include "net/http_response.h"

#include <QCoroTask>

#include <optional>
#include <vector>

// Decoding of catalog server responses. Charset check, parsing and the walk over a list all run off
// the user-interface thread for large bodies, so a 50,000-title catalog never stalls a frame.
namespace decode {

// The body as a JSON document (charset of its "Content-Type" applied); nullopt when the body is not
// valid in its encoding or is not JSON.
QCoro::Task<std::optional<JsonValue>> document(HttpResponse response);

// The body as a JSON array, its elements in document order; nullopt when it is not JSON or not an
// array.
QCoro::Task<std::optional<std::vector<JsonValue>>> array(HttpResponse response);

} // namespace decode
