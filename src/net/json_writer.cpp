/*
 * Builds the object as text in one buffer that stays without its closing brace: bytes() adds that
 * to a copy, so more members can follow.
 */
#include "net/json_writer.h"

namespace {

void appendString(QByteArray &out, const QByteArray &utf8)
{
    out += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += QByteArray("\\u00")
                    + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    out += '"';
}

} // namespace

JsonObjectWriter &JsonObjectWriter::add(const char *name, const QString &value)
{
    // The buffer starts as "{", so a size above 1 means a member precedes.
    if (m_body.size() > 1)
        m_body += ',';
    appendString(m_body, QByteArray(name));
    m_body += ':';
    appendString(m_body, value.toUtf8());
    return *this;
}
