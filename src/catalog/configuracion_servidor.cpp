#include "catalog/configuracion_servidor.h"

#include <optional>

namespace {

// A string member, or its default when absent or null; nullopt for any other kind.
std::optional<QString> cadena(const JsonValue &value, const QString &porDefecto)
{
    if (value.isNull())
        return porDefecto;
    if (value.isString())
        return value.toString();
    return std::nullopt;
}

} // namespace

ConfiguracionServidor leerConfiguracion(const JsonValue &documento, const QString &origenPorDefecto)
{
    using Campo = ConfiguracionServidor::Campo;
    ConfiguracionServidor out;
    auto escribir = [&out](Campo campo, const JsonValue &value, const QString &porDefecto) {
        if (!out.completa)
            return;
        if (const std::optional<QString> text = cadena(value, porDefecto))
            out.escrituras.emplace_back(campo, *text);
        else
            out.completa = false;
    };

    if (!documento.isObject()) {
        out.completa = false;
        return out;
    }
    escribir(Campo::OrigenActual, documento["dominio_iptv_actual"], origenPorDefecto);

    const JsonValue banner = documento["banner"];
    if (!banner.isNull()) {
        if (!banner.isObject()) {
            out.completa = false;
            return out;
        }
        escribir(Campo::TituloBanner, banner["titulo"], QStringLiteral("Evento en Vivo"));
        escribir(Campo::SubtituloBanner, banner["subtitulo"], QStringLiteral("Transmisión Directa HD"));
        escribir(Campo::UrlBanner, banner["url"], QString());
    } else {
        escribir(Campo::TituloBanner, documento["banner_titulo"], QStringLiteral("Universitario vs Sporting Cristal"));
        escribir(Campo::SubtituloBanner, documento["banner_subtitulo"], QStringLiteral("Liga 1 Max • Transmisión Directa HD"));
        escribir(Campo::UrlBanner, documento["banner_url"], QString());
    }
    return out;
}
