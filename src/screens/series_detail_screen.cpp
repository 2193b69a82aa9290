/*
 * Turns one series record into the texts, season keys and episode rows its view reads, and opens
 * the player for a chosen row. The constructor loads the seasons and selects the first, so the
 * constant season list is filled before a view can read it. Choosing a season replaces the
 * selected key and the episodes together, and row numbers index the season selected at that
 * moment. Playing and going back act only while this screen is the navigator's current one.
 */
#include "screens/series_detail_screen.h"

#include "screens/navigator.h"
#include "catalog/records.h"
#include "screens/movie_player_screen.h"

#include <QVariantMap>

// The base is built before m_screen, so the favourite key is taken from the record before the move
// empties it.
SeriesDetailScreenState::SeriesDetailScreenState(SeriesDetailScreen screen, QObject *parent)
    : DetalleConFavoritoState(records::claveFavorito(screen.serie, true), parent), m_screen(std::move(screen))
{
    _inicializarTemporadas();
}

QUrl SeriesDetailScreenState::view() const
{
    return viewUrl("screens/SeriesDetailScreen.qml");
}

QString SeriesDetailScreenState::titulo() const
{
    return records::textoMostrado(m_screen.serie, "nombre", QStringLiteral("Detalle de Serie"));
}

QString SeriesDetailScreenState::encabezado() const
{
    return records::textoMostrado(m_screen.serie, "nombre");
}

QString SeriesDetailScreenState::poster() const
{
    return records::texto(m_screen.serie, "poster");
}

QString SeriesDetailScreenState::sinopsis() const
{
    return records::textoMostrado(m_screen.serie, "descripcion", QStringLiteral("Sin descripción disponible."),
                                  textopantalla::kParrafo);
}

void SeriesDetailScreenState::_inicializarTemporadas()
{
    m_temporadas = records::temporadas(m_screen.serie);
    // Without seasons the selected key stays "1", there are no rows and nothing is signalled.
    if (m_temporadas.empty())
        return;
    for (const auto &temporada : m_temporadas)
        m_listaTemporadas << temporada.first;
    _obtenerEpisodiosDeTemporada(m_listaTemporadas.constFirst());
}

void SeriesDetailScreenState::_obtenerEpisodiosDeTemporada(const QString &key)
{
    const auto temporada = std::find_if(m_temporadas.begin(), m_temporadas.end(),
                                        [&](const auto &t) { return t.first == key; });
    if (temporada == m_temporadas.end())
        return; // the chooser offers only the keys
    // Key and episodes are both replaced before the signal, which notifies both properties: a view
    // rereading them never pairs one season's key with another's rows.
    m_temporadaSeleccionada = key;
    m_episodiosActuales = temporada->second;
    emit temporadaSeleccionadaChanged();
}

QVariantList SeriesDetailScreenState::episodiosActuales() const
{
    QVariantList filas;
    for (const JsonValue &episodio : m_episodiosActuales)
        filas << QVariantMap{
            {QStringLiteral("titulo"), textopantalla::recortado(records::tituloEpisodio(episodio))},
            {QStringLiteral("subtitulo"), textopantalla::recortado(records::subtituloEpisodio(episodio))}};
    return filas;
}

QString SeriesDetailScreenState::urlEpisodio(int fila) const
{
    // With 3 episodes, rows 0 to 2 pass; -1 and 3 give an empty text.
    if (fila < 0 || fila >= numeroEpisodios())
        return {};
    const QString url = records::urlDeStream(m_episodiosActuales[fila]);
    return m_screen.corregirUrl ? m_screen.corregirUrl(url) : url;
}

QString SeriesDetailScreenState::tituloEpisodio(int fila) const
{
    if (fila < 0 || fila >= numeroEpisodios())
        return {};
    return records::tituloReproduccionEpisodio(m_screen.serie, m_temporadaSeleccionada, m_episodiosActuales[fila]);
}

void SeriesDetailScreenState::reproducirEpisodio(int fila)
{
    Navigator *stack = navigator();
    // A tap arriving once another screen is current is ignored, so it cannot push a second player.
    if (!stack || stack->current() != this || fila < 0 || fila >= numeroEpisodios())
        return;
    stack->push(std::make_unique<MoviePlayerScreenState>(MoviePlayerScreen{urlEpisodio(fila), tituloEpisodio(fila)}));
}

void SeriesDetailScreenState::volver()
{
    if (Navigator *stack = navigator(); stack && stack->current() == this)
        stack->goBack();
}
