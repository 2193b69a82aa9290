#pragma once

#include "catalog/json_value.h"

#include <QByteArray>
#include <QCoroTask>

#include <optional>

// Parses off the user-interface thread when the document is large, so a big catalog never stalls a
// frame; small documents are parsed in place.
QCoro::Task<std::optional<JsonValue>> parseJsonAsync(QByteArray utf8);
