#pragma once

#include <QString>
#include <QtGlobal>

// Texts and figures the video view shows; pure functions, so the view holds no arithmetic.
namespace playbacktext {

// The time text of a value against a reference duration (both in microseconds): MM:SS up to one
// hour, HH:MM:SS up to a day, DDD:HH:MM:SS beyond; negative values are written unsigned.
QString textoTiempo(qint64 valorUs, qint64 referenciaUs);

// Primary and secondary subtitle texts trimmed, empty ones left out, joined by a line break.
QString textoSubtitulos(const QString &primario, const QString &secundario);

// Subtitle text scale for a view of this size: keeps size 32 on 1920x1080 and more.
double escalaSubtitulos(double ancho, double alto);

// Seconds previewed by a horizontal drag of `dx` over the full-screen picture, rounded half away
// from zero.
qint64 saltoArrastre(double dx, qint64 duracionUs);

// Where a jump of `segundos` from `posicionUs` lands, kept inside [0, duracionUs].
qint64 destinoSalto(qint64 posicionUs, double segundos, qint64 duracionUs);

// True when the jump lands inside [0, duracionUs] without clamping (a drag past either end keeps
// the last jump that fitted).
bool saltoCabe(qint64 posicionUs, double segundos, qint64 duracionUs);

// The drag box's text: the jump signed ("+ " or "- ") and written against the duration.
QString textoSalto(double segundos, qint64 duracionUs);

} // namespace playbacktext
