/*
 * Turns one movie record into the texts of its detail page and opens the player for it. The
 * getters read m_screen, which is const, on each call and cache nothing. reproducir() and volver()
 * act through the navigator, and both first check that this screen is on top.
 */
#include "screens/movie_detail_screen.h"

#include "screens/navigator.h"
#include "catalog/records.h"
#include "screens/movie_player_screen.h"

MovieDetailScreenState::MovieDetailScreenState(MovieDetailScreen screen, QObject *parent)
    : DetalleConFavoritoState(records::claveFavorito(screen.pelicula, false), parent), m_screen(std::move(screen))
{
}

QUrl MovieDetailScreenState::view() const
{
    return viewUrl("screens/MovieDetailScreen.qml");
}

QString MovieDetailScreenState::titulo() const
{
    return records::textoMostrado(m_screen.pelicula, "titulo", QStringLiteral("Película"));
}

QString MovieDetailScreenState::encabezado() const
{
    return records::textoMostrado(m_screen.pelicula, "titulo");
}

QString MovieDetailScreenState::poster() const
{
    return records::texto(m_screen.pelicula, "poster");
}

QString MovieDetailScreenState::lineaGenero() const
{
    if (!records::tieneTexto(m_screen.pelicula, "genero_principal"))
        return {};
    QString linea = records::textoMostrado(m_screen.pelicula, "genero_principal") + QLatin1Char(' ');
    if (records::tieneTexto(m_screen.pelicula, "anio"))
        linea += QStringLiteral("• ") + records::textoMostrado(m_screen.pelicula, "anio");
    return linea;
}

QString MovieDetailScreenState::sinopsis() const
{
    return records::textoMostrado(m_screen.pelicula, "descripcion", QStringLiteral("Sin descripción disponible."),
                                  textopantalla::kParrafo);
}

QString MovieDetailScreenState::urlReproduccion() const
{
    const QString url = records::urlDeStream(m_screen.pelicula);
    // With no correction set, the record's URL goes out unchanged.
    return m_screen.corregirUrl ? m_screen.corregirUrl(url) : url;
}

void MovieDetailScreenState::reproducir()
{
    Navigator *stack = navigator();
    // push() makes the player current at once, so a second tap during the page transition stops
    // here and does not stack a second player.
    if (!stack || stack->current() != this)
        return;
    stack->push(std::make_unique<MoviePlayerScreenState>(MoviePlayerScreen{urlReproduccion(), titulo()}));
}

void MovieDetailScreenState::volver()
{
    // Without the check against current(), a repeated tap would take the screen underneath off the
    // stack too.
    if (Navigator *stack = navigator(); stack && stack->current() == this)
        stack->goBack();
}
