#include "screens/player_screen.h"

#include "settings/deployment_settings.h"

namespace {

// Open then play, neither awaited by the screen; the queue runs them in call order, so the last
// tap wins. The outcome is not watched: a player disposed meanwhile only ends the pair.
QCoro::Task<> abrirYReproducir(QPointer<MediaPlayer> player, QString url)
{
    MediaOperation abrir = player->open(MediaItem{url, {}});
    MediaOperation reproducir = player->play();
    try {
        co_await abrir;
    } catch (const MediaPlayerError &) {
    }
    try {
        co_await reproducir;
    } catch (const MediaPlayerError &) {
    }
}

} // namespace

PlayerScreenState::PlayerScreenState(PlayerScreen screen, QObject *parent, QDateTime ahora)
    : PlayerScreenBase(parent),
      m_screen(std::move(screen)),
      m_resultados(new ListaClaves("identificador", this)),
      m_mesMostrado(std::move(ahora))
{
    _normalizarCapitulos();
    _determinarFechaInicial(m_mesMostrado);
}

PlayerScreenState::~PlayerScreenState() = default;

QUrl PlayerScreenState::view() const
{
    return viewUrl("screens/PlayerScreen.qml");
}

void PlayerScreenState::_normalizarCapitulos()
{
    m_modelo = capitulos::ModeloCapitulos(capitulos::ModeloCapitulos::normalizar(m_screen.capitulosPrograma));
    m_resultados->cargar(m_modelo.lista(), [this] { return m_modelo.enMinusculas(); });
}

void PlayerScreenState::_determinarFechaInicial(const QDateTime &ahora)
{
    m_mesMostrado = m_modelo.fechaInicial(ahora);
}

QString PlayerScreenState::claveDelDia(int dia) const
{
    const capitulos::Mes m = mes();
    return capitulos::claveDia(m.anio, m.mes, dia);
}

QString PlayerScreenState::textoFecha(const QString &identificador) const
{
    return capitulos::textoFecha(capitulos::claveFecha(identificador));
}

void PlayerScreenState::_filtrarCapitulos(const QString &consulta)
{
    m_busquedaCapitulos = consulta;
    m_buscando = capitulos::ModeloCapitulos::esBusqueda(consulta);
    // The same rule as ModeloCapitulos::filtrar, over the list made once; no search shows them all.
    // Leaving a search, the result list goes off screen before its rows change, not after.
    if (!m_buscando)
        emit busquedaChanged();
    m_resultados->filtrar(m_buscando ? consulta : QString());
    if (m_buscando)
        emit busquedaChanged();
}

void PlayerScreenState::setMes(const capitulos::Mes &mes)
{
    m_mesMostrado = QDateTime(mes.primerDia(), QTime(0, 0), Qt::LocalTime);
    emit mesMostradoChanged();
}

void PlayerScreenState::mesAnterior()
{
    setMes(mes().anterior());
}

void PlayerScreenState::mesSiguiente()
{
    setMes(mes().siguiente());
}

QString PlayerScreenState::urlCapitulo(const QString &identificador) const
{
    return capitulos::urlStream(settings::recordingsServerHost(), settings::recordingsServerPort(), m_screen.categoria,
                                identificador);
}

void PlayerScreenState::_reproducirVideo(const QString &identificador, const QString &clave)
{
    const QString url = urlCapitulo(identificador);
    if (!m_diasReproducidos.contains(clave)) {
        m_diasReproducidos << clave;
        emit diasReproducidosChanged();
    }
    MediaPlayer *reproductor = player();
    if (!reproductor || url.isEmpty() || urlRechazada(url))
        return;
    abrirYReproducir(reproductor, url);
}

void PlayerScreenState::onDiscarded()
{
    // The search text goes first, then the player (which releases the video output with it).
    m_busquedaCapitulos.clear();
    PlayerScreenBase::onDiscarded();
}
