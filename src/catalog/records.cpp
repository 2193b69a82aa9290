#include "catalog/records.h"

#include <algorithm>

namespace registro {

QString texto(const Registro &record, std::string_view key, const QString &porDefecto)
{
    const JsonValue value = record[key];
    switch (value.kind()) {
    case JsonValue::Kind::String: return value.toString();
    case JsonValue::Kind::Bool:
    case JsonValue::Kind::Integer:
    case JsonValue::Kind::Real: return value.textForm();
    default: return porDefecto;
    }
}

QString textoMostrado(const Registro &record, std::string_view key, const QString &porDefecto, qsizetype maximo)
{
    const JsonValue value = record[key];
    if (value.isString())
        return textopantalla::recortado(value.utf8(), maximo);
    return textopantalla::recortado(texto(record, key, porDefecto), maximo);
}

QString urlDeStream(const Registro &record)
{
    if (!record["stream"].isNull())
        return texto(record, "stream");
    return texto(record, "url");
}

std::vector<std::pair<QString, std::vector<Registro>>> temporadas(const Registro &serie)
{
    struct Season {
        bool numbered;
        qlonglong number;
        std::size_t order;
        QString key;
        JsonValue episodes;
    };
    std::vector<Season> seasons;
    for (auto &[key, value] : serie["temporadas"].members()) {
        bool numbered = false;
        const qlonglong number = key.toLongLong(&numbered);
        seasons.push_back({numbered, number, seasons.size(), key, value});
    }
    std::stable_sort(seasons.begin(), seasons.end(), [](const Season &a, const Season &b) {
        if (a.numbered != b.numbered)
            return a.numbered;
        return a.numbered && a.number < b.number;
    });
    std::vector<std::pair<QString, std::vector<Registro>>> out;
    out.reserve(seasons.size());
    for (const Season &season : seasons) {
        std::vector<Registro> episodes;
        for (const JsonValue &episode : season.episodes.elements())
            episodes.push_back(episode);
        out.emplace_back(season.key, std::move(episodes));
    }
    return out;
}

QString tituloEpisodio(const Registro &episodio)
{
    if (!episodio["titulo"].isNull())
        return texto(episodio, "titulo");
    if (episodio["episodio"].isNull())
        return QStringLiteral("Capítulo");
    return QStringLiteral("Capítulo ") + texto(episodio, "episodio");
}

QString subtituloEpisodio(const Registro &episodio)
{
    if (episodio["episodio"].isNull())
        return QStringLiteral("Episodio");
    return QStringLiteral("Episodio ") + texto(episodio, "episodio");
}

QString tituloReproduccionEpisodio(const Registro &serie, const QString &temporada, const Registro &episodio)
{
    QString titulo;
    if (!serie["nombre"].isNull())
        titulo = texto(serie, "nombre") + QStringLiteral(" - ");
    titulo += QStringLiteral("T") + temporada;
    if (!episodio["episodio"].isNull())
        titulo += QStringLiteral(":E") + texto(episodio, "episodio");
    return titulo;
}

QString claveFavorito(const Registro &record, bool esSerie)
{
    const JsonValue id = record["id"];
    const JsonValue source = id.isNull() ? record[esSerie ? "nombre" : "titulo"] : id;
    return (esSerie ? QStringLiteral("serie_") : QStringLiteral("pelicula_")) + source.textForm();
}

} // namespace registro
