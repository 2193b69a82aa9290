#include "catalog/json_value.h"

#include <simdjson.h>

#include <charconv>
#include <cstring>

namespace dom = simdjson::dom;

static_assert(sizeof(dom::element) <= 16 && alignof(dom::element) <= 8);
static_assert(std::is_trivially_copyable_v<dom::element>);

// Owns the parsed tape and strings; the parser (and its large index buffers) is dropped after parsing.
class JsonDocument {
public:
    dom::document document;
};

namespace {

dom::element elementOf(const void *raw)
{
    dom::element e;
    std::memcpy(static_cast<void *>(&e), raw, sizeof e);
    return e;
}

} // namespace

JsonValue::JsonValue(std::shared_ptr<const JsonDocument> document, const void *element)
    : m_document(std::move(document))
{
    std::memcpy(m_element, element, sizeof(dom::element));
}

std::optional<JsonValue> JsonValue::parse(const QByteArray &utf8)
{
    auto document = std::make_shared<JsonDocument>();
    dom::element root;
    {
        dom::parser parser;
        // Bodies from the HTTP helper keep the parser's padding free after their bytes: read in place.
        const bool padded = utf8.capacity() - utf8.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
        if (parser.parse_into_document(document->document, reinterpret_cast<const uint8_t *>(utf8.constData()),
                                       size_t(utf8.size()), !padded)
                .get(root))
            return std::nullopt;
    }
    return JsonValue(std::move(document), &root);
}

JsonValue::Kind JsonValue::kind() const
{
    if (!m_document)
        return Kind::Absent;
    switch (elementOf(m_element).type()) {
    case dom::element_type::ARRAY: return Kind::Array;
    case dom::element_type::OBJECT: return Kind::Object;
    case dom::element_type::INT64:
    case dom::element_type::UINT64: return Kind::Integer;
    case dom::element_type::DOUBLE: return Kind::Real;
    case dom::element_type::STRING: return Kind::String;
    case dom::element_type::BOOL: return Kind::Bool;
    case dom::element_type::NULL_VALUE: return Kind::Null;
    }
    return Kind::Absent;
}

bool JsonValue::isTrue() const
{
    bool value = false;
    return kind() == Kind::Bool && !elementOf(m_element).get_bool().get(value) && value;
}

JsonValue JsonValue::operator[](std::string_view key) const
{
    if (kind() != Kind::Object)
        return {};
    dom::object object;
    dom::element member;
    if (elementOf(m_element).get_object().get(object) || object.at_key(key).get(member))
        return {};
    return JsonValue(m_document, &member);
}

std::vector<JsonValue> JsonValue::elements() const
{
    std::vector<JsonValue> out;
    if (kind() != Kind::Array)
        return out;
    dom::array array;
    if (elementOf(m_element).get_array().get(array))
        return out;
    out.reserve(array.size());
    for (dom::element e : array)
        out.push_back(JsonValue(m_document, &e));
    return out;
}

std::vector<std::pair<QString, JsonValue>> JsonValue::members() const
{
    std::vector<std::pair<QString, JsonValue>> out;
    if (kind() != Kind::Object)
        return out;
    dom::object object;
    if (elementOf(m_element).get_object().get(object))
        return out;
    for (dom::key_value_pair member : object) {
        out.emplace_back(QString::fromUtf8(member.key.data(), qsizetype(member.key.size())),
                         JsonValue(m_document, &member.value));
    }
    return out;
}

std::size_t JsonValue::size() const
{
    if (!m_document)
        return 0;
    dom::array array;
    if (!elementOf(m_element).get_array().get(array))
        return array.size();
    dom::object object;
    if (!elementOf(m_element).get_object().get(object))
        return object.size();
    return 0;
}

std::string_view JsonValue::utf8() const
{
    if (kind() != Kind::String)
        return {};
    std::string_view text;
    if (elementOf(m_element).get_string().get(text))
        return {};
    return text;
}

QString JsonValue::toString() const
{
    const std::string_view text = utf8();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

double JsonValue::toDouble() const
{
    double value = 0;
    if (isNumber() && !elementOf(m_element).get_double().get(value))
        return value;
    return 0;
}

std::int64_t JsonValue::toInt64() const
{
    const dom::element e = elementOf(m_element);
    switch (kind()) {
    case Kind::Integer:
        if (e.is_int64())
            return e.get_int64().value_unsafe();
        return std::int64_t(e.get_uint64().value_unsafe());
    case Kind::Real: return std::int64_t(e.get_double().value_unsafe());
    default: return 0;
    }
}

QString JsonValue::textForm() const
{
    const dom::element e = elementOf(m_element);
    switch (kind()) {
    case Kind::Absent:
    case Kind::Null: return QStringLiteral("null");
    case Kind::Bool: return isTrue() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::String: return toString();
    case Kind::Integer:
        return e.is_int64() ? QString::number(e.get_int64().value_unsafe())
                            : QString::number(e.get_uint64().value_unsafe());
    case Kind::Real: {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, e.get_double().value_unsafe());
        QString text = QString::fromLatin1(buffer, result.ptr - buffer);
        // Shortest round-trip form; a real always shows it is one.
        if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n'))
            text += QStringLiteral(".0");
        return text;
    }
    case Kind::Array:
    case Kind::Object: return QString::fromStdString(simdjson::minify(e));
    }
    return {};
}

bool JsonValue::sameAs(const JsonValue &other) const
{
    return m_document == other.m_document && std::memcmp(m_element, other.m_element, sizeof m_element) == 0;
}
