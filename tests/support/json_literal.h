#pragma once

#include "catalog/json_value.h"

#include <QByteArray>

// JSON written with single quotes, so the literals in tests stay readable: every ' becomes ".
inline QByteArray json(QByteArray singleQuoted)
{
    return singleQuoted.replace('\'', '"');
}

// The same text parsed, as a screen is handed a record; absent when it is not JSON.
inline JsonValue jsonRecord(const QByteArray &singleQuoted)
{
    return JsonValue::parse(json(singleQuoted)).value_or(JsonValue());
}
