#pragma once

#include <QtQml/qqmlregistration.h>
#include "screens/screen_state.h"
#include "catalog/correccion_url.h"
#include "catalog/lista_canales.h"

#include <QCoroTask>
#include <QString>

// The channel browser, embedded in the catalog's main area (section 4). It plays channel URLs only
// after passing them through the catalog's correction.
struct LiveTvScreen {
    CorreccionUrl corregirUrl;
};

class LiveTvScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(QString mensajeError READ mensajeError NOTIFY mensajeErrorChanged)
    Q_PROPERTY(ListaCanales *canalesFiltrados READ canalesFiltrados CONSTANT)
    Q_PROPERTY(QString busquedaCanales READ busquedaCanales WRITE setBusquedaCanales NOTIFY busquedaCanalesChanged)
public:
    explicit LiveTvScreenState(LiveTvScreen screen, QObject *parent = nullptr);

    QUrl view() const override;
    const CorreccionUrl &corregirUrl() const { return m_screen.corregirUrl; }

    bool cargando() const { return m_cargando; }
    QString mensajeError() const { return m_mensajeError; }
    // Every entry of the last document fetched; the model holds them and shows the filtered ones.
    const std::vector<JsonValue> &canales() const { return m_canalesFiltrados->canales(); }
    ListaCanales *canalesFiltrados() const { return m_canalesFiltrados; }
    QString busquedaCanales() const { return m_busquedaCanales; }
    // The search field's text; every change filters the channels.
    void setBusquedaCanales(const QString &texto);

    // Fetches the channel document and applies it if the screen is still shown. Overlapping fetches
    // each apply their result when they end, so the last one to end wins.
    QCoro::Task<> _cargarCanales();
    void _filtrarCanales(const QString &texto);

    // The refresh button: the spinner at once, then a new fetch. The search text stays.
    Q_INVOKABLE void refrescar();
    // The search field's clear button.
    Q_INVOKABLE void limpiarBusqueda();
    // A tile: plays its channel, with the URL the tile corrected when it was built.
    Q_INVOKABLE void abrirCanal(const QString &urlCanal, const QString &nombreCanal);

signals:
    void cargandoChanged();
    void mensajeErrorChanged();
    void busquedaCanalesChanged();

protected:
    void onShown() override;

private:
    void aplicarCanales(std::vector<JsonValue> canales);
    void aplicarError(const QString &mensaje);
    void setCargando(bool value);
    void setMensajeError(const QString &mensaje);

    const LiveTvScreen m_screen;
    bool m_cargando = true;
    QString m_mensajeError;
    ListaCanales *m_canalesFiltrados;
    QString m_busquedaCanales;
    bool m_cargaIniciada = false;
};
