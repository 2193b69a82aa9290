#pragma once

#include <QString>

#include <functional>

// Text-to-text correction of stream URLs, handed from the catalog to every screen that plays a URL
// taken from a server document.
using CorreccionUrl = std::function<QString(QString)>;

// Replaces every occurrence of `origenPorDefecto` in `url` by `origenActual`, as plain text:
// nothing is parsed, so an origin with a trailing "/" gives "//" in the result. An empty default
// origin matches nothing (otherwise the text would be inserted between every character).
QString corregirRuta(const QString &url, const QString &origenPorDefecto, const QString &origenActual);
