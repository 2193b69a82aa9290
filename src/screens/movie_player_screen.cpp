#include "screens/movie_player_screen.h"

MoviePlayerScreenState::MoviePlayerScreenState(MoviePlayerScreen screen, QObject *parent)
    : ScreenState(parent), m_screen(std::move(screen))
{
}

QUrl MoviePlayerScreenState::vista() const
{
    return QUrl(QStringLiteral("qrc:/qml/screens/MoviePlayerScreen.qml"));
}
