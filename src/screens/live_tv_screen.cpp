#include "screens/live_tv_screen.h"

#include "screens/navigator.h"
#include "catalog/decode.h"
#include "net/http_client.h"
#include "screens/live_player_screen.h"
#include "settings/deployment_settings.h"

#include <QPointer>

namespace {
const QString kSinConexion = QStringLiteral("Sin conexión.");
}

LiveTvScreenState::LiveTvScreenState(LiveTvScreen screen, QObject *parent)
    : ScreenState(parent), m_screen(std::move(screen)), m_canalesFiltrados(new ListaCanales(m_screen.corregirUrl, this))
{
}

QUrl LiveTvScreenState::view() const
{
    return viewUrl("screens/LiveTvScreen.qml");
}

void LiveTvScreenState::onShown()
{
    if (m_cargaIniciada)
        return;
    m_cargaIniciada = true;
    _cargarCanales();
}

void LiveTvScreenState::setCargando(bool value)
{
    if (value == m_cargando)
        return;
    m_cargando = value;
    emit cargandoChanged();
}

void LiveTvScreenState::setMensajeError(const QString &mensaje)
{
    if (mensaje == m_mensajeError)
        return;
    m_mensajeError = mensaje;
    emit mensajeErrorChanged();
}

QCoro::Task<> LiveTvScreenState::_cargarCanales()
{
    QPointer<LiveTvScreenState> self(this);
    const QUrl url(settings::catalogServerUrl() + QStringLiteral("/canalesenvivo.json"));
    HttpResponse respuesta = co_await http::get(url);
    if (!stillShown(self))
        co_return;
    if (!respuesta.statusArrived)
        co_return self->aplicarError(kSinConexion);
    if (respuesta.status != 200)
        co_return self->aplicarError(QStringLiteral("Error de servidor (%1)").arg(respuesta.status));
    // Not JSON, or JSON that is not an array, reads as a failed fetch.
    std::optional<std::vector<JsonValue>> canales = co_await decode::array(std::move(respuesta));
    if (!stillShown(self))
        co_return;
    if (!canales)
        co_return self->aplicarError(kSinConexion);
    self->aplicarCanales(std::move(*canales));
}

void LiveTvScreenState::aplicarCanales(std::vector<JsonValue> canales)
{
    // A new document shows every channel, even while the field still holds a search: the search
    // applies again at the field's next edit. A successful load also clears an earlier error,
    // which would otherwise hide the grid.
    m_canalesFiltrados->cargar(std::move(canales));
    setMensajeError(QString());
    setCargando(false);
}

void LiveTvScreenState::aplicarError(const QString &mensaje)
{
    setMensajeError(mensaje);
    setCargando(false);
}

void LiveTvScreenState::setBusquedaCanales(const QString &texto)
{
    if (texto == m_busquedaCanales)
        return;
    m_busquedaCanales = texto;
    emit busquedaCanalesChanged();
    _filtrarCanales(texto);
}

void LiveTvScreenState::_filtrarCanales(const QString &texto)
{
    m_canalesFiltrados->filtrar(texto);
}

void LiveTvScreenState::refrescar()
{
    setCargando(true);
    _cargarCanales();
}

void LiveTvScreenState::limpiarBusqueda()
{
    // Emptying the field filters once; an already empty field still shows every channel.
    if (m_busquedaCanales.isEmpty())
        _filtrarCanales(QString());
    else
        setBusquedaCanales(QString());
}

void LiveTvScreenState::abrirCanal(const QString &urlCanal, const QString &nombreCanal)
{
    if (Navigator *stack = navigator())
        stack->push(std::make_unique<LivePlayerScreenState>(LivePlayerScreen{urlCanal, nombreCanal}));
}
