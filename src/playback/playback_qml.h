#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <QQuickItem>

// The playback helpers the video view calls from QML, as the singleton `Playback`.
class Playback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString textoTiempo(double valorUs, double referenciaUs) const;
    Q_INVOKABLE QString textoSubtitulos(const QString &primario, const QString &secundario) const;
    Q_INVOKABLE double escalaSubtitulos(double ancho, double alto) const;
    Q_INVOKABLE double saltoArrastre(double dx, double duracionUs) const;
    Q_INVOKABLE double destinoSalto(double posicionUs, double segundos, double duracionUs) const;
    Q_INVOKABLE bool saltoCabe(double posicionUs, double segundos, double duracionUs) const;
    Q_INVOKABLE QString textoSalto(double segundos, double duracionUs) const;
    // Puts the item's window into or out of the system's full-screen mode.
    Q_INVOKABLE void pantallaCompleta(QQuickItem *item, bool activa) const;
};
