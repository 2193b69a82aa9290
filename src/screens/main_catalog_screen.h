#pragma once

#include <QtQml/qqmlregistration.h>
#include "screens/screen_state.h"
#include "catalog/correccion_url.h"
#include "catalog/lista_registros.h"
#include "catalog/texto_pantalla.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>

// The home screen after sign-in; its only input is the user name the sign-in server returned.
struct MainCatalogScreen {
    QString nombreUsuario;
};

class MainCatalogScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(QString nombreUsuario READ nombreUsuario CONSTANT)
    Q_PROPERTY(int vistaSeleccionada READ vistaSeleccionada NOTIFY vistaSeleccionadaChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(ListaRegistros *peliculas READ peliculas CONSTANT)
    Q_PROPERTY(ListaRegistros *series READ series CONSTANT)
    Q_PROPERTY(QString origenActual READ origenActual NOTIFY origenActualChanged)
    Q_PROPERTY(QString tituloBanner READ tituloBanner NOTIFY tituloBannerChanged)
    Q_PROPERTY(QString subtituloBanner READ subtituloBanner NOTIFY subtituloBannerChanged)
    Q_PROPERTY(QString urlBanner READ urlBanner NOTIFY urlBannerChanged)
    Q_PROPERTY(QString logoUrl READ logoUrl CONSTANT)
    // The browser embedded in the main area for sections 3 and 4, else null.
    Q_PROPERTY(ScreenState *vistaEmbebida READ vistaEmbebida NOTIFY vistaEmbebidaChanged)
public:
    enum Seccion { Peliculas = 1, Series = 2, ProgramacionPeru = 3, CanalesEnVivo = 4 };
    Q_ENUM(Seccion)

    explicit MainCatalogScreenState(MainCatalogScreen screen, QObject *parent = nullptr);
    ~MainCatalogScreenState() override;

    QUrl view() const override;

    QString nombreUsuario() const { return textopantalla::recortado(m_screen.nombreUsuario); }
    int vistaSeleccionada() const { return m_vistaSeleccionada; }
    bool cargando() const { return m_cargando; }
    ListaRegistros *peliculas() const { return m_peliculas; }
    ListaRegistros *series() const { return m_series; }
    QString origenActual() const { return m_origenes->actual; }
    QString tituloBanner() const { return textopantalla::recortado(m_tituloBanner); }
    QString subtituloBanner() const { return textopantalla::recortado(m_subtituloBanner); }
    QString urlBanner() const { return m_urlBanner; }
    QString logoUrl() const;
    ScreenState *vistaEmbebida() const { return m_vistaEmbebida; }

    // The start-up load: configuration, then series, then movies, one request after another.
    // Started once, when the screen is first shown; results are applied only while it is shown.
    QCoro::Task<> cargarTodoElSistema();

    // Rewrites the default streaming origin to the current one, read at the moment of the call.
    QString corregirRutaUrl(const QString &url) const;
    // The same correction as a function value for the screens that play. It shares the origins
    // with this state, so it stays safe (with the last origin received) after the state is gone.
    CorreccionUrl corregirUrl() const;

    // Sidebar entry: selects a section; the section already shown is left untouched.
    Q_INVOKABLE void seleccionarVista(int numero);
    // "VER AHORA": plays the banner's stream, or opens the live channels when it has none.
    Q_INVOKABLE void verAhora();
    // Tiles: push the detail screen with the record itself.
    Q_INVOKABLE void abrirPelicula(int fila);
    Q_INVOKABLE void abrirSerie(int fila);
    // "Cerrar Sesión": leaves the catalog and shows a fresh sign-in screen.
    Q_INVOKABLE void cerrarSesion();

signals:
    void vistaSeleccionadaChanged();
    void cargandoChanged();
    void origenActualChanged();
    void tituloBannerChanged();
    void subtituloBannerChanged();
    void urlBannerChanged();
    void vistaEmbebidaChanged();

protected:
    void onShown() override;

private:
    struct Origenes {
        QString porDefecto;
        QString actual;
    };

    // False when a member had the wrong kind (the load stops there).
    bool aplicarConfiguracion(const JsonValue &documento);
    void setCargando(bool value);
    void setTexto(QString &field, const QString &value, void (MainCatalogScreenState::*changed)());
    void renovarVistaEmbebida();

    const MainCatalogScreen m_screen;
    int m_vistaSeleccionada = Peliculas;
    bool m_cargando = true;
    ListaRegistros *m_peliculas;
    ListaRegistros *m_series;
    std::shared_ptr<Origenes> m_origenes;
    QString m_tituloBanner = QStringLiteral("Cargando evento...");
    QString m_subtituloBanner = QStringLiteral("Transmisión en vivo");
    QString m_urlBanner;
    QPointer<ScreenState> m_vistaEmbebida;
    bool m_cargaIniciada = false;
};
