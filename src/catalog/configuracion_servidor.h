#pragma once

#include "catalog/json_value.h"

#include <QString>

#include <utility>
#include <vector>

// What the configuration document "/config.php" writes into the catalog screen, in the order it is
// written. A member of the wrong kind reads as missing and takes its default. Only a document that
// is not an object leaves `completa` false, so the load goes no further.
struct ConfiguracionServidor {
    enum class Campo { OrigenActual, TituloBanner, SubtituloBanner, UrlBanner };
    std::vector<std::pair<Campo, QString>> escrituras;
    bool completa = true;
};

// Reads `dominio_iptv_actual`, then either the `banner` object or, when it is not an object, the flat
// `banner_*` members. A document that is not an object writes nothing and is incomplete.
ConfiguracionServidor leerConfiguracion(const JsonValue &documento, const QString &origenPorDefecto);
