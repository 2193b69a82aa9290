#pragma once

#include <QByteArray>
#include <QString>

// Writes a flat JSON object of string members, in the order they are added.
class JsonObjectWriter {
public:
    JsonObjectWriter &add(const char *name, const QString &value);
    QByteArray bytes() const { return m_body + '}'; }

private:
    QByteArray m_body = "{";
};
