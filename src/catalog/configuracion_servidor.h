#pragma once

#include "catalog/json_value.h"

#include <QString>

#include <utility>
#include <vector>

// What the configuration document "/config.php" writes into the catalog screen, in the order it is
// written. A member of the wrong kind ends the list there: the writes before it stand, and
// `completa` is false so the load goes no further.
struct ConfiguracionServidor {
    enum class Campo { OrigenActual, TituloBanner, SubtituloBanner, UrlBanner };
    std::vector<std::pair<Campo, QString>> escrituras;
    bool completa = true;
};

// Reads `dominio_iptv_actual`, then either the `banner` object or the flat `banner_*` members.
// A document that is not an object writes nothing and is incomplete.
ConfiguracionServidor leerConfiguracion(const JsonValue &documento, const QString &origenPorDefecto);
