/*
 * Swaps the default origin inside a URL for the current one, returning URLs without it unchanged.
 */
#include "catalog/correccion_url.h"

QString corregirRuta(const QString &url, const QString &origenPorDefecto, const QString &origenActual)
{
    if (origenPorDefecto.isEmpty() || !url.contains(origenPorDefecto, Qt::CaseSensitive))
        return url;
    QString corregida = url;
    return corregida.replace(origenPorDefecto, origenActual, Qt::CaseSensitive);
}
