#pragma once

#include "catalog/json_value.h"
#include "catalog/texto_pantalla.h"

#include <QString>

#include <string_view>
#include <utility>
#include <vector>

// Lookups on movie, series and episode records. Every reader asks for a key when it needs it and
// gives the default of its own place; absent and null take the default, an empty string does not.
// A member of a kind no text field takes (an array, an object) reads as missing too, so one wrongly
// typed member never hides the rest of the record.
namespace records {

// Whether `key` holds a text: a string, or a number or boolean (read in their text form).
bool tieneTexto(const JsonValue &record, std::string_view key);

// Text of a field: a string as it is, a number or boolean in its text form, the default when the
// key is missing.
QString texto(const JsonValue &record, std::string_view key, const QString &porDefecto = {});
// texto() as a place on screen shows it: cut to `maximo` (textopantalla), converting only that part.
QString textoMostrado(const JsonValue &record, std::string_view key, const QString &porDefecto = {},
                      qsizetype maximo = textopantalla::kEtiqueta);

// The text a search looks in: texto() lower-cased as a place on screen shows it (cut like
// textoMostrado), so a search finds what the tile shows and an endless name costs no more than a
// label.
QString textoBuscado(const JsonValue &record, std::string_view key);

// Members of an object with their keys cut like a label (textopantalla), converting only that part.
// Object keys name categories, programmes and seasons, which screens show and hand back: two keys
// alike up to the cut are one key (the first), as two equal keys are.
std::vector<std::pair<QString, JsonValue>> miembros(const JsonValue &objeto);

// Stream URL of a movie or an episode: "stream" when present (even empty), else "url", else "".
QString urlDeStream(const JsonValue &record);

// Seasons of a series as (key, episodes), ordered by the integer value of their keys. A null season
// counts as no episodes. Keys that are not whole numbers come after the numbered ones, in document
// order. A "temporadas" that is not an object gives no seasons.
std::vector<std::pair<QString, std::vector<JsonValue>>> temporadas(const JsonValue &serie);

// Row title of an episode, cut like a label: "titulo", else "Capítulo " + text form of "episodio", else "Capítulo"
// (a missing number leaves the word out rather than showing "null").
QString tituloEpisodio(const JsonValue &episodio);

// Row subtitle of an episode: "Episodio " + text form of "episodio", or "Episodio" without one.
QString subtituloEpisodio(const JsonValue &episodio);

// Player title of an episode: nombre (cut like a label) + " - T" + season key + ":E" + episodio
// (Las Flores - T2:E5).
// A missing "nombre" drops "nombre - ", a missing "episodio" drops ":E…", rather than showing "null".
QString tituloReproduccionEpisodio(const JsonValue &serie, const QString &temporada, const JsonValue &episodio);

// Favourites key: "pelicula_"/"serie_" + text form of "id", or of the title key when "id" is missing.
QString claveFavorito(const JsonValue &record, bool esSerie);

} // namespace records
