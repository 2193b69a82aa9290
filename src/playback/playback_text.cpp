#include "playback/playback_text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace playbacktext {
namespace {

constexpr qint64 kSegundo = 1000000;
constexpr qint64 kHora = 3600 * kSegundo;
constexpr qint64 kDia = 24 * kHora;

QString dos(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString textoTiempo(qint64 valorUs, qint64 referenciaUs)
{
    const qint64 total = std::llabs(valorUs) / kSegundo;
    const qint64 referencia = std::llabs(referenciaUs);
    const qint64 segundos = total % 60;
    if (referencia <= kHora)
        return dos(total / 60) + QLatin1Char(':') + dos(segundos);
    const qint64 minutos = (total / 60) % 60;
    if (referencia <= kDia)
        return dos(total / 3600) + QLatin1Char(':') + dos(minutos) + QLatin1Char(':') + dos(segundos);
    const qint64 horas = (total / 3600) % 24;
    return QStringLiteral("%1").arg(total / 86400, 3, 10, QLatin1Char('0')) + QLatin1Char(':') + dos(horas)
        + QLatin1Char(':') + dos(minutos) + QLatin1Char(':') + dos(segundos);
}

QString textoSubtitulos(const QString &primario, const QString &secundario)
{
    QStringList lineas;
    for (const QString &texto : {primario, secundario}) {
        const QString limpio = texto.trimmed();
        if (!limpio.isEmpty())
            lineas << limpio;
    }
    return lineas.join(QLatin1Char('\n'));
}

double escalaSubtitulos(double ancho, double alto)
{
    return std::sqrt(std::clamp(ancho * alto / 2073600.0, 0.0, 1.0));
}

qint64 saltoArrastre(double dx, qint64 duracionUs)
{
    return qint64(std::round(dx * double(duracionUs / kSegundo) / 1000.0));
}

qint64 destinoSalto(qint64 posicionUs, double segundos, qint64 duracionUs)
{
    const qint64 destino = posicionUs + qint64(std::llround(segundos * double(kSegundo)));
    return std::clamp(destino, qint64(0), std::max(qint64(0), duracionUs));
}

bool saltoCabe(qint64 posicionUs, double segundos, qint64 duracionUs)
{
    const qint64 destino = posicionUs + qint64(std::llround(segundos * double(kSegundo)));
    return destino >= 0 && destino <= duracionUs;
}

QString textoSalto(double segundos, qint64 duracionUs)
{
    return (segundos >= 0 ? QStringLiteral("+ ") : QStringLiteral("- "))
        + textoTiempo(qint64(std::llround(std::abs(segundos) * double(kSegundo))), duracionUs);
}

} // namespace playbacktext
