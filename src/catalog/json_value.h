#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class JsonDocument;

// A read-only view of one value inside a parsed JSON document. The view shares ownership of the
// document, so a record handed from a list to a detail screen stays valid as long as anyone holds
// it; copying a view never copies data. Objects keep their members in document order.
//
// A key that is absent and a key whose value is null look the same to readers (`isNull()`), and
// looking a key up in something that is not an object yields an absent value, never an error.
class JsonValue {
public:
    enum class Kind { Absent, Null, Bool, Integer, Real, String, Array, Object };

    JsonValue() = default; // absent

    // Parses UTF-8 text; nullopt when it is not valid JSON (invalid UTF-8 included). The text is
    // read in place when its buffer has the parser's padding spare after it, else copied once.
    // One value the parser cannot hold does not refuse the document: a number out of range (1e400,
    // a 30-digit id) reads as a string of its own text, and an escape of half a surrogate pair as
    // U+FFFD.
    static std::optional<JsonValue> parse(const QByteArray &utf8);

    Kind kind() const;
    bool isNull() const
    {
        const Kind k = kind();
        return k == Kind::Absent || k == Kind::Null;
    }
    bool isAbsent() const { return kind() == Kind::Absent; }
    bool isString() const { return kind() == Kind::String; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isNumber() const
    {
        const Kind k = kind();
        return k == Kind::Integer || k == Kind::Real;
    }
    bool isTrue() const; // the JSON value true, nothing else

    // Object member; absent when this is not an object or has no such key.
    JsonValue operator[](std::string_view key) const;
    // Array elements / object members, in document order (empty for other kinds).
    std::vector<JsonValue> elements() const;
    std::vector<std::pair<QString, JsonValue>> members() const;
    // The same with each key as its bytes (valid while the document lives), so a caller can convert
    // only the part it keeps.
    std::vector<std::pair<std::string_view, JsonValue>> membersUtf8() const;
    std::size_t size() const; // elements of an array or members of an object, else 0

    QString toString() const;      // a string's text; "" for every other kind
    std::string_view utf8() const; // a string's bytes, valid while the document lives
    double toDouble() const;       // numbers only, else 0
    std::int64_t toInt64() const;  // integers (reals truncated), else 0

    // Text form: a string unchanged; an integer in decimal without a decimal point (2019); a real
    // with one (7.5, 7.0); true/false; null (absent included) as "null"; arrays and objects as
    // compact JSON.
    QString textForm() const;

    // Same value of the same document.
    bool sameAs(const JsonValue &other) const;

private:
    friend class JsonDocument;
    JsonValue(std::shared_ptr<const JsonDocument> document, const void *element);
    const void *element() const { return m_element; }

    std::shared_ptr<const JsonDocument> m_document;
    alignas(8) unsigned char m_element[16] = {}; // simdjson::dom::element, kept opaque here
};
