#include "playback/playback_qml.h"

#include "platform/platform.h"
#include "playback/media_player.h"
#include "playback/playback_text.h"
#include "playback/video_controller.h"
#include "playback/video_surface.h"
#include "playback/video_view_binding.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml>

QString Playback::textoTiempo(double valorUs, double referenciaUs) const
{
    return playbacktext::textoTiempo(qint64(valorUs), qint64(referenciaUs));
}

QString Playback::textoSubtitulos(const QString &primario, const QString &secundario) const
{
    return playbacktext::textoSubtitulos(primario, secundario);
}

double Playback::escalaSubtitulos(double ancho, double alto) const
{
    return playbacktext::escalaSubtitulos(ancho, alto);
}

double Playback::saltoArrastre(double dx, double duracionUs) const
{
    return double(playbacktext::saltoArrastre(dx, qint64(duracionUs)));
}

double Playback::destinoSalto(double posicionUs, double segundos, double duracionUs) const
{
    return double(playbacktext::destinoSalto(qint64(posicionUs), segundos, qint64(duracionUs)));
}

bool Playback::saltoCabe(double posicionUs, double segundos, double duracionUs) const
{
    return playbacktext::saltoCabe(qint64(posicionUs), segundos, qint64(duracionUs));
}

QString Playback::textoSalto(double segundos, double duracionUs) const
{
    return playbacktext::textoSalto(segundos, qint64(duracionUs));
}

void Playback::pantallaCompleta(QQuickItem *item, bool activa) const
{
    if (item && item->window())
        platform::setFullScreen(item->window(), activa);
}
