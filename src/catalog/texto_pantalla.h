#pragma once

#include <QString>

#include <string_view>

// Server text is cut to what its place can show before it reaches a text item: a text item lays
// out the whole of its text, however little of it fits, so one endless name would hold up the
// window and take gigabytes. Searches and keys keep using the full text.
namespace textopantalla {

// One- and two-line labels: tiles, titles, headings, list rows, the player title, the greeting.
inline constexpr qsizetype kEtiqueta = 500;
// Texts that wrap over many lines: a synopsis.
inline constexpr qsizetype kParrafo = 5000;

// `texto` itself when it has at most `maximo` UTF-16 units; else its start (never half of a
// surrogate pair) followed by "…", so the cut shows even where the whole rest would fit.
QString recortado(const QString &texto, qsizetype maximo = kEtiqueta);
// The same from UTF-8 text, converting only the part that is kept.
QString recortado(std::string_view utf8, qsizetype maximo = kEtiqueta);

} // namespace textopantalla
