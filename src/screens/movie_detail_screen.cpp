#include "screens/movie_detail_screen.h"

#include "app/navigator.h"
#include "catalog/records.h"

MovieDetailScreenState::MovieDetailScreenState(MovieDetailScreen screen, QObject *parent)
    : ScreenState(parent), m_screen(std::move(screen))
{
}

QUrl MovieDetailScreenState::vista() const
{
    return QUrl(QStringLiteral("qrc:/qml/screens/MovieDetailScreen.qml"));
}

QString MovieDetailScreenState::titulo() const
{
    return registro::texto(m_screen.pelicula, "titulo", QStringLiteral("Película"));
}

void MovieDetailScreenState::volver()
{
    if (Navigator *navigator = navegador(); navigator && navigator->actual() == this)
        navigator->goBack();
}
