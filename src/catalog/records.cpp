/*
 * Turns loosely typed catalog records into the strings the program shows, searches, plays and
 * stores. Each reader looks its key up on demand and falls back when the value is not a string,
 * number or boolean. The title, URL and favourites helpers build on those lookups, testing for a
 * text first where a missing field changes the wording or the key used. Seasons are gathered from
 * an object's members and then sorted.
 */
#include "catalog/records.h"

#include <algorithm>

namespace records {

namespace {

// Whether a value holds a text: a string, or a number or boolean (read in their text form).
bool esTexto(const JsonValue &value)
{
    switch (value.kind()) {
    case JsonValue::Kind::String:
    case JsonValue::Kind::Bool:
    case JsonValue::Kind::Integer:
    case JsonValue::Kind::Real: return true;
    default: return false;
    }
}

} // namespace

bool tieneTexto(const JsonValue &record, std::string_view key)
{
    return esTexto(record[key]);
}

QString texto(const JsonValue &record, std::string_view key, const QString &porDefecto)
{
    // One member lookup: a record's keys are found by a scan of its members.
    const JsonValue value = record[key];
    if (!esTexto(value))
        return porDefecto;
    return value.isString() ? value.toString() : value.textForm();
}

QString textoMostrado(const JsonValue &record, std::string_view key, const QString &porDefecto, qsizetype maximo)
{
    const JsonValue value = record[key];
    // A string is cut from its UTF-8 bytes, so an endless one is never converted whole; the other
    // kinds, and the default, are cut as a QString.
    if (value.isString())
        return textopantalla::recortado(value.utf8(), maximo);
    return textopantalla::recortado(esTexto(value) ? value.textForm() : porDefecto, maximo);
}

QString textoBuscado(const JsonValue &record, std::string_view key)
{
    return textoMostrado(record, key).toLower();
}

std::vector<std::pair<QString, JsonValue>> miembros(const JsonValue &objeto)
{
    std::vector<std::pair<QString, JsonValue>> out;
    for (auto &[key, value] : objeto.membersUtf8())
        out.emplace_back(textopantalla::recortado(key), std::move(value));
    return out;
}

QString urlDeStream(const JsonValue &record)
{
    // Presence decides, not content: an empty "stream" is returned as it is and "url" is not
    // tried.
    if (tieneTexto(record, "stream"))
        return texto(record, "stream");
    return texto(record, "url");
}

std::vector<std::pair<QString, std::vector<JsonValue>>> temporadas(const JsonValue &serie)
{
    struct Season {
        bool numbered;
        qlonglong number;
        std::size_t order;
        QString key;
        JsonValue episodes;
    };
    std::vector<Season> seasons;
    for (auto &[key, value] : miembros(serie["temporadas"])) {
        bool numbered = false;
        // The whole key must parse as a 64-bit integer. "Extras" or a number too large leaves
        // numbered false, and the season is sorted as an unnumbered one.
        const qlonglong number = key.toLongLong(&numbered);
        seasons.push_back({numbered, number, seasons.size(), key, value});
    }
    // Keys "10", "Extras", "2", "1" come out as "1", "2", "10", "Extras". Two unnumbered seasons,
    // or equal numbers such as "1" and "01", compare as equal, so only a stable sort keeps them in
    // document order.
    std::stable_sort(seasons.begin(), seasons.end(), [](const Season &a, const Season &b) {
        if (a.numbered != b.numbered)
            return a.numbered;
        return a.numbered && a.number < b.number;
    });
    std::vector<std::pair<QString, std::vector<JsonValue>>> out;
    out.reserve(seasons.size());
    for (const Season &season : seasons) {
        std::vector<JsonValue> episodes;
        for (const JsonValue &episode : season.episodes.elements())
            episodes.push_back(episode);
        // The key goes out as text, not as the parsed number, so "01" stays "01".
        out.emplace_back(season.key, std::move(episodes));
    }
    return out;
}

QString tituloEpisodio(const JsonValue &episodio)
{
    if (tieneTexto(episodio, "titulo"))
        return textoMostrado(episodio, "titulo");
    if (!tieneTexto(episodio, "episodio"))
        return QStringLiteral("Capítulo");
    return QStringLiteral("Capítulo ") + texto(episodio, "episodio");
}

QString subtituloEpisodio(const JsonValue &episodio)
{
    if (!tieneTexto(episodio, "episodio"))
        return QStringLiteral("Episodio");
    return QStringLiteral("Episodio ") + texto(episodio, "episodio");
}

QString tituloReproduccionEpisodio(const JsonValue &serie, const QString &temporada, const JsonValue &episodio)
{
    QString titulo;
    if (tieneTexto(serie, "nombre"))
        titulo = textoMostrado(serie, "nombre") + QStringLiteral(" - ");
    // Without a series name the title starts here, as in "T2:E5".
    titulo += QStringLiteral("T") + temporada;
    if (tieneTexto(episodio, "episodio"))
        titulo += QStringLiteral(":E") + texto(episodio, "episodio");
    return titulo;
}

QString claveFavorito(const JsonValue &record, bool esSerie)
{
    const std::string_view titulo = esSerie ? "nombre" : "titulo";
    // An "id" of 42 gives "pelicula_42" or "serie_42". The prefix keeps a movie and a series with
    // the same id apart. The text is used uncut, unlike the titles shown on screen.
    const std::string_view key = tieneTexto(record, "id") ? "id" : titulo;
    // With neither, the word null, as for a record that has no title at all.
    return (esSerie ? QStringLiteral("serie_") : QStringLiteral("pelicula_"))
        + texto(record, key, QStringLiteral("null"));
}

} // namespace records
