#include "catalog/configuracion_servidor.h"

namespace {

// A string member, or its default when absent, null or of another kind: one member of the wrong
// kind must not keep the rest of the configuration, or the catalog, from loading.
QString cadena(const JsonValue &value, const QString &porDefecto)
{
    return value.isString() ? value.toString() : porDefecto;
}

} // namespace

ConfiguracionServidor leerConfiguracion(const JsonValue &documento, const QString &origenPorDefecto)
{
    using Campo = ConfiguracionServidor::Campo;
    ConfiguracionServidor out;
    if (!documento.isObject()) {
        out.completa = false;
        return out;
    }
    out.escrituras.emplace_back(Campo::OrigenActual, cadena(documento["dominio_iptv_actual"], origenPorDefecto));

    // A banner that is not an object reads as missing: the flat members are read instead.
    if (const JsonValue banner = documento["banner"]; banner.isObject()) {
        out.escrituras.emplace_back(Campo::TituloBanner, cadena(banner["titulo"], QStringLiteral("Evento en Vivo")));
        out.escrituras.emplace_back(Campo::SubtituloBanner,
                                    cadena(banner["subtitulo"], QStringLiteral("Transmisión Directa HD")));
        out.escrituras.emplace_back(Campo::UrlBanner, cadena(banner["url"], QString()));
    } else {
        out.escrituras.emplace_back(
            Campo::TituloBanner,
            cadena(documento["banner_titulo"], QStringLiteral("Universitario vs Sporting Cristal")));
        out.escrituras.emplace_back(
            Campo::SubtituloBanner,
            cadena(documento["banner_subtitulo"], QStringLiteral("Liga 1 Max • Transmisión Directa HD")));
        out.escrituras.emplace_back(Campo::UrlBanner, cadena(documento["banner_url"], QString()));
    }
    return out;
}
