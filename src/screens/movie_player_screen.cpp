#include "screens/movie_player_screen.h"

#include "playback/media_player.h"
#include "playback/video_controller.h"

Q_LOGGING_CATEGORY(lcPlayerScreen, "velorix.player")

const QString MoviePlayerScreenState::kAgenteNavegador = QStringLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Safari/537.36");

namespace {

// Built outside the coroutine (GCC 12, see README).
MediaItem itemConAgenteNavegador(const QString &url)
{
    return MediaItem{url, {{QStringLiteral("User-Agent"), MoviePlayerScreenState::kAgenteNavegador}}};
}

QString lineaError(const QString &texto)
{
    return QStringLiteral("Error al reproducir el video: ") + texto;
}

} // namespace

MoviePlayerScreenState::MoviePlayerScreenState(MoviePlayerScreen screen, QObject *parent)
    : PlayerScreenBase(parent), m_screen(std::move(screen))
{
    // The screen starts with its player, then its video output.
    controller();
    // A stream that cannot be loaded (unreachable, not a stream, past the player's limits) fails
    // after the open has finished: the log has it too, and the view shows the stopped player.
    if (MediaPlayer *reproductor = player())
        connect(reproductor, &MediaPlayer::loadFailed, this,
                [](const QString &error) { qCWarning(lcPlayerScreen).noquote() << lineaError(error); });
}

QUrl MoviePlayerScreenState::view() const
{
    return viewUrl("screens/MoviePlayerScreen.qml");
}

void MoviePlayerScreenState::onShown()
{
    _iniciarReproduccion();
}

QCoro::Task<> MoviePlayerScreenState::_iniciarReproduccion()
{
    if (m_screen.urlVideo.isEmpty() || urlRechazada(m_screen.urlVideo))
        co_return;
    // The player outlives this state until its dispose has run, so it is safe to hold here.
    QPointer<MediaPlayer> player = this->player();
    if (!player)
        co_return;
    try {
        // (named: GCC 12, see README)
        MediaOperation abrir = player->open(itemConAgenteNavegador(m_screen.urlVideo));
        co_await abrir;
        if (player) {
            MediaOperation reproducir = player->play();
            co_await reproducir;
        }
    } catch (const MediaPlayerError &error) {
        qCWarning(lcPlayerScreen).noquote() << lineaError(error.text());
    }
}
