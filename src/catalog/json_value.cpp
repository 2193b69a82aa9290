/*
 * Turns JSON bytes into a simdjson document and hands out small views of its values. Parsing makes
 * a heap-allocated document shared by the views; each view carries a raw copy of a simdjson
 * element that refers into that document, so the two must stay together. When the first parse
 * fails on a number or a string, the text goes through a rewriting pass and is parsed once more.
 * Accessors check the kind or the document before asking the element anything, since an absent
 * view holds only zero bytes.
 */
#include "catalog/json_value.h"

#include <simdjson.h>

#include <charconv>
#include <cstring>
#include <string>

namespace dom = simdjson::dom;

// The header reserves 16 bytes aligned to 8 for an element it cannot name; a larger or stricter
// simdjson element must stop the build here.
static_assert(sizeof(dom::element) <= 16 && alignof(dom::element) <= 8);
// Elements travel in and out of that storage by memcpy, which is only defined for trivially
// copyable types.
static_assert(std::is_trivially_copyable_v<dom::element>);

// Owns the parsed tape and strings; the parser (and its large index buffers) is dropped after parsing.
class JsonDocument {
public:
    // Elements point back at this object, so it must neither move nor die while a view exists.
    dom::document document;
};

namespace {

// Copies the bytes out rather than casting the pointer, which would break aliasing rules. For an
// absent view the result refers to no document and must not be queried.
dom::element elementOf(const void *raw)
{
    dom::element e;
    std::memcpy(static_cast<void *>(&e), raw, sizeof e);
    return e;
}

bool esDigito(char c)
{
    return c >= '0' && c <= '9';
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool esNumeroJson(std::string_view t)
{
    // The index advances through the grammar and the text passes only if all of it was used. "012"
    // takes the single zero, finds no fraction or exponent, and fails at the end with i = 1 of 3.
    std::size_t i = 0;
    const auto digitos = [&] {
        const std::size_t inicio = i;
        while (i < t.size() && esDigito(t[i]))
            ++i;
        return i > inicio;
    };
    if (i < t.size() && t[i] == '-')
        ++i;
    if (i < t.size() && t[i] == '0')
        ++i;
    else if (!digitos())
        return false;
    // The comma expression steps over the point before requiring digits, so "1." is refused.
    if (i < t.size() && t[i] == '.' && (++i, !digitos()))
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (!digitos())
            return false;
    }
    return i == t.size();
}

// A valid number the parser refuses: beyond a double (1e400) or a 64-bit integer (a 30-digit id).
// Numbers of up to 18 digits and no exponent always fit; the rest ask the parser itself.
bool fueraDeRango(std::string_view numero, dom::parser &sonda)
{
    // The largest 18-digit integer, 999999999999999999, is below 2^63. The length also counts sign
    // and point, which only sends a few more numbers to the parser.
    if (numero.size() <= 18 && numero.find_first_of("eE") == std::string_view::npos)
        return false;
    dom::element e;
    // The caller has already checked the grammar, so a failure here is about range, not syntax.
    // Reusing one parser avoids new buffers for each number.
    return sonda.parse(simdjson::padded_string(numero)).get(e) != simdjson::SUCCESS;
}

int hex4(std::string_view t, std::size_t i)
{
    // Gives -1 for fewer than four characters or a non-hexadecimal one, which no surrogate range
    // test accepts. "00e9" gives 14 * 16 + 9 = 233.
    if (i + 4 > t.size())
        return -1;
    int valor = 0;
    for (std::size_t k = i; k < i + 4; ++k) {
        const char c = t[k];
        const int d = esDigito(c)    ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
        if (d < 0)
            return -1;
        valor = valor * 16 + d;
    }
    return valor;
}

// What the parser refuses but servers plausibly send, rewritten so the rest of the document reads:
// a number out of range becomes a string of its own text; a surrogate escape without its other half
// becomes \uFFFD. Numbers in key position and everything else are left as they are, so a document
// that is not JSON stays refused. Empty when there was nothing to rewrite. The result keeps the
// parser's padding spare after it.
std::string reparar(std::string_view t)
{
    std::string out;
    // Only quoted numbers lengthen the text, by two characters each; an escape and its replacement
    // are both six long. Many short ones can outgrow this reserve, so the caller checks the spare
    // capacity again.
    out.reserve(t.size() + t.size() / 8 + simdjson::SIMDJSON_PADDING);
    std::vector<char> abiertos; // '{' and '[' not yet closed
    char previo = 0;            // last character outside strings and white space
    bool cambiado = false;
    dom::parser sonda;
    std::size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '"') {
            std::size_t j = i + 1;
            out += '"';
            while (j < t.size() && t[j] != '"') {
                if (t[j] != '\\' || j + 1 >= t.size()) {
                    // Copies plain text in one run up to the next quote or backslash. Searching
                    // from j + 1 guarantees progress even when t[j] is a backslash ending the
                    // text.
                    const std::size_t fin = t.find_first_of("\"\\", j + 1);
                    const std::size_t hasta = fin == std::string_view::npos ? t.size() : fin;
                    out.append(t.substr(j, hasta - j));
                    j = hasta;
                    continue;
                }
                const int u = t[j + 1] == 'u' ? hex4(t, j + 2) : -1;
                if (u >= 0xD800 && u <= 0xDBFF && j + 12 <= t.size() && t[j + 6] == '\\' && t[j + 7] == 'u') {
                    const int bajo = hex4(t, j + 8);
                    if (bajo >= 0xDC00 && bajo <= 0xDFFF) {
                        out.append(t.substr(j, 12));
                        j += 12;
                        continue;
                    }
                }
                if (u >= 0xD800 && u <= 0xDFFF) {
                    out += "\\uFFFD";
                    cambiado = true;
                    j += 6;
                    continue;
                }
                // Taking the backslash with its next character keeps an escaped quote from ending
                // the string.
                out.append(t.substr(j, 2));
                j += 2;
            }
            // An unterminated string has no closing quote to copy and stays unterminated, so the
            // second parse still refuses it.
            if (j < t.size())
                out += t[j++];
            i = j;
            previo = '"';
            continue;
        }
        if (c == '-' || esDigito(c)) {
            std::size_t j = i;
            // Takes the longest run of number characters, so "1-2" is one piece that fails the
            // grammar and is copied unchanged.
            while (j < t.size()
                   && (esDigito(t[j]) || t[j] == '-' || t[j] == '+' || t[j] == '.' || t[j] == 'e' || t[j] == 'E'))
                ++j;
            const std::string_view numero = t.substr(i, j - i);
            // After a comma only the innermost open bracket tells a value from a key. In [1,1e400]
            // it is '[', giving [1,"1e400"]; in {"a":1,1e400:2} it is '{', and quoting there would
            // turn invalid text into a valid key.
            const bool enValor = previo == 0 || previo == ':' || previo == '['
                || (previo == ',' && !abiertos.empty() && abiertos.back() == '[');
            if (enValor && esNumeroJson(numero) && fueraDeRango(numero, sonda)) {
                out += '"';
                out.append(numero);
                out += '"';
                cambiado = true;
            } else {
                out.append(numero);
            }
            i = j;
            // Stands for any number; it is not a character that lets a value follow.
            previo = '0';
            continue;
        }
        if (c == '{' || c == '[')
            abiertos.push_back(c);
        else if ((c == '}' || c == ']') && !abiertos.empty())
            abiertos.pop_back();
        // White space is skipped so that "[ 1e400" still sees the bracket as what came before.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            previo = c;
        out += c;
        ++i;
    }
    if (!cambiado)
        return {};
    return out;
}

} // namespace

JsonValue::JsonValue(std::shared_ptr<const JsonDocument> document, const void *element)
    : m_document(std::move(document))
{
    // The unused tail of m_element, if any, keeps its zeros, which sameAs relies on when comparing
    // the whole array.
    std::memcpy(m_element, element, sizeof(dom::element));
}

std::optional<JsonValue> JsonValue::parse(const QByteArray &utf8)
{
    // Allocated before parsing because the elements will hold this address.
    auto document = std::make_shared<JsonDocument>();
    dom::element root;
    {
        dom::parser parser;
        // Bodies from the HTTP helper keep the parser's padding free after their bytes: read in place.
        const bool padded = utf8.capacity() - utf8.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
        // The last argument asks simdjson to copy the text into a padded buffer, needed because it
        // reads past the end. Strings are unescaped into the document itself, so the input is not
        // needed after the parse.
        const simdjson::error_code error = parser
                                               .parse_into_document(document->document,
                                                                    reinterpret_cast<const uint8_t *>(utf8.constData()),
                                                                    size_t(utf8.size()), !padded)
                                               .get(root);
        if (error == simdjson::NUMBER_ERROR || error == simdjson::STRING_ERROR) {
            // One value the parser cannot hold should not refuse the whole document: read again with
            // that value rewritten (only documents that fail this way pay for the second pass).
            const std::string reparado = reparar(std::string_view(utf8.constData(), size_t(utf8.size())));
            // An empty result means nothing was rewritten, and parsing the same text again would
            // fail the same way.
            if (reparado.empty()
                || parser
                       .parse_into_document(document->document, reinterpret_cast<const uint8_t *>(reparado.data()),
                                            reparado.size(),
                                            reparado.capacity() - reparado.size() < simdjson::SIMDJSON_PADDING)
                       .get(root))
                return std::nullopt;
        } else if (error) {
            return std::nullopt;
        }
    }
    return JsonValue(std::move(document), &root);
}

JsonValue::Kind JsonValue::kind() const
{
    // This guard is what makes kind() usable on absent views, and the other accessors lean on it.
    if (!m_document)
        return Kind::Absent;
    switch (elementOf(m_element).type()) {
    case dom::element_type::ARRAY: return Kind::Array;
    case dom::element_type::OBJECT: return Kind::Object;
    // simdjson uses the unsigned type only for integers above the signed 64-bit maximum; callers
    // see one integer kind.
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
    // A simdjson get returns an error code where zero is success, so the negation reads as "it
    // worked". The kind test must come first.
    return kind() == Kind::Bool && !elementOf(m_element).get_bool().get(value) && value;
}

JsonValue JsonValue::operator[](std::string_view key) const
{
    if (kind() != Kind::Object)
        return {};
    dom::object object;
    dom::element member;
    // The search is linear and takes the first match, so with duplicate keys the earliest wins,
    // whereas the member lists keep them all. Callers reading many keys of a large object pay for
    // each scan.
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
    // Each view shares ownership, so keeping one element keeps the whole document in memory.
    for (dom::element e : array)
        out.push_back(JsonValue(m_document, &e));
    return out;
}

std::vector<std::pair<std::string_view, JsonValue>> JsonValue::membersUtf8() const
{
    std::vector<std::pair<std::string_view, JsonValue>> out;
    if (kind() != Kind::Object)
        return out;
    dom::object object;
    if (elementOf(m_element).get_object().get(object))
        return out;
    // The keys are views into the document's own string storage, not copies; they dangle once the
    // last view of the document is gone.
    for (dom::key_value_pair member : object)
        out.emplace_back(member.key, JsonValue(m_document, &member.value));
    return out;
}

std::vector<std::pair<QString, JsonValue>> JsonValue::members() const
{
    std::vector<std::pair<QString, JsonValue>> out;
    for (auto &[key, value] : membersUtf8())
        out.emplace_back(QString::fromUtf8(key.data(), qsizetype(key.size())), std::move(value));
    return out;
}

std::size_t JsonValue::size() const
{
    // There is no kind() call here, so an absent view has to be turned away before its element is
    // queried.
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
    // An empty result does not tell an empty string from a value of another kind; check isString()
    // where that matters.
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
    // Integers are converted too, and beyond 2^53 they may round: 9007199254740993 gives
    // 9007199254740992.
    if (isNumber() && !elementOf(m_element).get_double().get(value))
        return value;
    return 0;
}

std::int64_t JsonValue::toInt64() const
{
    const dom::element e = elementOf(m_element);
    // The kind proves the type each branch reads, which is what permits value_unsafe. Reals drop
    // their fraction, 7.9 to 7 and -7.9 to -7. A number that parsing turned into a string gives 0
    // here, while textForm() still shows its digits.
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
        // Printing the unsigned case separately keeps large ids intact, such as
        // 18446744073709551615.
        return e.is_int64() ? QString::number(e.get_int64().value_unsafe())
                            : QString::number(e.get_uint64().value_unsafe());
    case Kind::Real: {
        char buffer[32];
        // to_chars ignores the locale and writes no terminator, so the length comes from the
        // returned pointer. The longest shortest-form double takes 24 characters. 7.0 comes out as
        // "7" and gains its ".0" below.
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
    // Compares identity, not content: two equal numbers at different places in one array differ,
    // and so do the same values from two parses. Two absent views match, both having no document
    // and zero bytes.
    return m_document == other.m_document && std::memcmp(m_element, other.m_element, sizeof m_element) == 0;
}
