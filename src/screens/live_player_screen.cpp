/*
 * Opens one channel when its screen is shown, inside a supervised coroutine, because the opening
 * code lets errors through.
 */
#include "screens/live_player_screen.h"

#include "playback/media_player.h"
#include "playback/unhandled_error.h"
#include "playback/video_controller.h"

LivePlayerScreenState::LivePlayerScreenState(LivePlayerScreen screen, QObject *parent)
    : PlayerScreenBase(parent), m_screen(std::move(screen))
{
}

QUrl LivePlayerScreenState::view() const
{
    return viewUrl("screens/LivePlayerScreen.qml");
}

QString LivePlayerScreenState::textoPie() const
{
    // The name is shortened before it is upper-cased: "Canal 5" ends the band as "CANAL 5".
    return QStringLiteral("TRANSMISIÓN EN DIRECTO: ") + nombreCanal().toUpper();
}

void LivePlayerScreenState::onShown()
{
    runSupervised(_iniciarLiveStream());
}

QCoro::Task<> LivePlayerScreenState::_iniciarLiveStream()
{
    MediaPlayer *reproductor = player();
    // Without a player, or with a rejected URL, nothing is opened.
    if (!reproductor || urlRechazada(m_screen.urlCanal))
        co_return;
    // (named: GCC 12, see README)
    MediaOperation abrir = reproductor->open(MediaItem{m_screen.urlCanal, {}});
    co_await abrir;
}
