/*
 * Loads the catalog and routes the user from it to the detail, player and browser screens. The
 * first showing starts one coroutine that fetches the configuration and both lists in turn, and
 * fills the banner, the origins and the two models. Screens opened from here receive a URL
 * correction that shares the origins with this state. Sections 3 and 4 are embedded as child
 * screens, while details and playback are pushed on the navigator.
 */
#include "screens/main_catalog_screen.h"

#include "screens/navigator.h"
#include "catalog/configuracion_servidor.h"
#include "catalog/decode.h"
#include "net/http_client.h"
#include "screens/live_tv_screen.h"
#include "screens/movie_detail_screen.h"
#include "screens/movie_player_screen.h"
#include "screens/peru_programming_screen.h"
#include "screens/series_detail_screen.h"
#include "settings/deployment_settings.h"

#include <functional>

MainCatalogScreenState::MainCatalogScreenState(MainCatalogScreen screen, QObject *parent)
    : ScreenState(parent),
      m_screen(std::move(screen)),
      m_peliculas(new ListaRegistros(false, this)),
      m_series(new ListaRegistros(true, this)),
      m_origenes(std::make_shared<Origenes>())
{
    // Both origins start equal, so the correction has nothing different to put in until a
    // configuration brings another origin.
    m_origenes->porDefecto = settings::defaultStreamingOrigin();
    m_origenes->actual = m_origenes->porDefecto;
}

MainCatalogScreenState::~MainCatalogScreenState() = default;

QUrl MainCatalogScreenState::view() const
{
    return viewUrl("screens/MainCatalogScreen.qml");
}

QString MainCatalogScreenState::logoUrl() const
{
    return settings::logoImageUrl();
}

void MainCatalogScreenState::onShown()
{
    if (m_cargaIniciada)
        return;
    m_cargaIniciada = true;
    cargarTodoElSistema();
}

void MainCatalogScreenState::setCargando(bool value)
{
    if (value == m_cargando)
        return;
    m_cargando = value;
    emit cargandoChanged();
}

// The field is passed by reference along with its change signal, so one function serves the banner
// texts and the origin. The value is stored before the signal, so handlers read the new one.
void MainCatalogScreenState::setTexto(QString &field, const QString &value, void (MainCatalogScreenState::*changed)())
{
    if (field == value)
        return;
    field = value;
    emit std::invoke(changed, this);
}

bool MainCatalogScreenState::aplicarConfiguracion(const JsonValue &documento)
{
    using Campo = ConfiguracionServidor::Campo;
    const ConfiguracionServidor configuracion = leerConfiguracion(documento, m_origenes->porDefecto);
    // The writes are applied even when the document turns out incomplete; the caller learns of
    // that only from the result.
    for (const auto &[campo, valor] : configuracion.escrituras) {
        switch (campo) {
        case Campo::OrigenActual:
            setTexto(m_origenes->actual, valor, &MainCatalogScreenState::origenActualChanged);
            break;
        case Campo::TituloBanner: setTexto(m_tituloBanner, valor, &MainCatalogScreenState::tituloBannerChanged); break;
        case Campo::SubtituloBanner:
            setTexto(m_subtituloBanner, valor, &MainCatalogScreenState::subtituloBannerChanged);
            break;
        case Campo::UrlBanner: setTexto(m_urlBanner, valor, &MainCatalogScreenState::urlBannerChanged); break;
        }
    }
    return configuracion.completa;
}

QCoro::Task<> MainCatalogScreenState::cargarTodoElSistema()
{
    QPointer<MainCatalogScreenState> self(this);
    const QString servidor = settings::catalogServerUrl();
    // Ends the sequence: the screen, if still shown, leaves the spinner with whatever it holds.
    auto detener = [self] {
        if (stillShown(self))
            self->setCargando(false);
    };

    // The configuration first. Once the screen is gone nothing is applied, but the requests still go out.
    // (named: GCC 12, see README)
    const QUrl urlConfig(servidor + QStringLiteral("/config.php"));
    const QUrl urlSeries(servidor + QStringLiteral("/series.json"));
    const QUrl urlPeliculas(servidor + QStringLiteral("/pelisapp.json"));
    const HttpResponse config = co_await http::get(urlConfig, http::kShortReplyCap);
    // A missing reply ends the load, but a status other than 200 only skips the configuration:
    // after a 404 the lists are still requested with the default origin and banner.
    if (!config.statusArrived)
        co_return detener();
    if (config.status == 200) {
        const std::optional<JsonValue> documento = co_await decode::document(config);
        if (!documento)
            co_return detener();
        // When the screen is gone the first test fails, so the document is ignored and the list
        // requests below still go out.
        if (stillShown(self) && !self->aplicarConfiguracion(*documento))
            co_return detener();
    }

    // Then both lists, strictly one after the other.
    HttpResponse series = co_await http::get(urlSeries);
    if (!series.statusArrived)
        co_return detener();
    HttpResponse peliculas = co_await http::get(urlPeliculas);
    // Nothing has been decoded yet, so a missing movie reply leaves the series list empty too,
    // even if its own reply arrived.
    if (!peliculas.statusArrived)
        co_return detener();
    if (!stillShown(self))
        co_return;

    // Decoded off the UI thread and applied in one change. A list that fails to decode ends the
    // sequence: what was decoded before it is kept, the rest stays empty.
    std::vector<JsonValue> listaSeries;
    std::vector<JsonValue> listaPeliculas;
    // Turns false only when a 200 reply fails to decode. Any other status just leaves its list
    // empty: series with 500 and movies with 200 show the movies alone.
    bool completo = true;
    if (series.status == 200) {
        std::optional<std::vector<JsonValue>> lista = co_await decode::array(std::move(series));
        if (!stillShown(self))
            co_return;
        if (lista)
            listaSeries = std::move(*lista);
        else
            completo = false;
    }
    // After a series list that failed to decode, the movie reply is not decoded. In the opposite
    // case the series are kept.
    if (completo && peliculas.status == 200) {
        std::optional<std::vector<JsonValue>> lista = co_await decode::array(std::move(peliculas));
        if (lista)
            listaPeliculas = std::move(*lista);
        else
            completo = false;
    }
    if (!stillShown(self))
        co_return;
    // An empty list leaves the model untouched.
    if (!listaSeries.empty())
        self->m_series->reemplazar(std::move(listaSeries));
    if (!listaPeliculas.empty())
        self->m_peliculas->reemplazar(std::move(listaPeliculas));
    self->setCargando(false);
}

QString MainCatalogScreenState::corregirRutaUrl(const QString &url) const
{
    return corregirRuta(url, m_origenes->porDefecto, m_origenes->actual);
}

CorreccionUrl MainCatalogScreenState::corregirUrl() const
{
    // Captures the shared origins, not this, so the function can outlive the screen. The current
    // origin is read at each call, so a function handed out before the configuration arrived uses
    // the new origin afterwards.
    return [origenes = std::shared_ptr<const Origenes>(m_origenes)](QString url) {
        return corregirRuta(url, origenes->porDefecto, origenes->actual);
    };
}

void MainCatalogScreenState::seleccionarVista(int numero)
{
    if (numero == m_vistaSeleccionada)
        return;
    // Stored first because renovarVistaEmbebida() chooses the browser from it. Both signals go out
    // once section and browser agree.
    m_vistaSeleccionada = numero;
    renovarVistaEmbebida();
    emit vistaSeleccionadaChanged();
}

// Going from 3 to 4 swaps one browser for another; going from 4 to 1 leaves none, as does any
// number other than 3 or 4.
void MainCatalogScreenState::renovarVistaEmbebida()
{
    // Leaving a browser discards its state; choosing one creates it anew, so it loads again.
    if (m_vistaEmbebida) {
        m_vistaEmbebida->unembed();
        m_vistaEmbebida->deleteLater(); // its view may still be bound to it until the rebuild
        m_vistaEmbebida = nullptr;
    }
    ScreenState *nueva = nullptr;
    if (m_vistaSeleccionada == ProgramacionPeru)
        nueva = new PeruProgrammingScreenState(PeruProgrammingScreen{}, this);
    else if (m_vistaSeleccionada == CanalesEnVivo)
        nueva = new LiveTvScreenState(LiveTvScreen{corregirUrl()}, this);
    m_vistaEmbebida = nueva;
    if (nueva)
        nueva->embedIn(this);
    emit vistaEmbebidaChanged();
}

void MainCatalogScreenState::verAhora()
{
    // With section 4 already selected, this changes nothing.
    if (m_urlBanner.isEmpty()) {
        seleccionarVista(CanalesEnVivo);
        return;
    }
    if (Navigator *stack = navigator())
        stack->push(
            std::make_unique<MoviePlayerScreenState>(MoviePlayerScreen{corregirRutaUrl(m_urlBanner), m_tituloBanner}));
}

void MainCatalogScreenState::abrirPelicula(int fila)
{
    Navigator *stack = navigator();
    // The row comes from QML, so it is checked against the model: with 3 movies, rows 0 to 2 are
    // accepted. The record is taken only after that.
    if (!stack || fila < 0 || fila >= m_peliculas->count())
        return;
    stack->push(
        std::make_unique<MovieDetailScreenState>(MovieDetailScreen{m_peliculas->registro(fila), corregirUrl()}));
}

void MainCatalogScreenState::abrirSerie(int fila)
{
    Navigator *stack = navigator();
    if (!stack || fila < 0 || fila >= m_series->count())
        return;
    stack->push(std::make_unique<SeriesDetailScreenState>(SeriesDetailScreen{m_series->registro(fila), corregirUrl()}));
}

void MainCatalogScreenState::cerrarSesion()
{
    Navigator *stack = navigator();
    // Going back is right only while this screen is on top; otherwise another screen would be the
    // one to leave.
    if (!stack || stack->current() != this)
        return;
    // Going back empties the stack (sign-in replaced itself); a fresh sign-in keeps the window useful.
    stack->goBack();
    // Uses the local pointer because goBack() may already have destroyed this screen.
    stack->pushStartScreen();
}
