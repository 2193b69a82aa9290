/*
 * Ties a player's life to its screen through m_disposed. Once that is set, player() creates
 * nothing more and a further onDiscarded() returns at once, so leaving the stack and then being
 * deleted disposes the player a single time.
 */
#include "screens/player_screen_base.h"

#include "net/url_policy.h"

Q_LOGGING_CATEGORY(lcRejectedUrl, "velorix.player.url")

PlayerScreenBase::~PlayerScreenBase()
{
    // A state deleted without leaving a stack still releases its player.
    PlayerScreenBase::onDiscarded();
}

MediaPlayer *PlayerScreenBase::player()
{
    if (!m_player && !m_disposed)
        m_player = new MediaPlayer;
    return m_player;
}

VideoController *PlayerScreenBase::controller()
{
    // player() can give null after disposal, and then no output is made.
    if (!m_controller && player())
        m_controller = new VideoController(m_player, this);
    return m_controller;
}

void PlayerScreenBase::onDiscarded()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_player)
        disposeOnClose(m_player);
}

bool PlayerScreenBase::urlRechazada(const QString &url)
{
    if (url.isEmpty() || urlpolicy::isNetworkUrl(url))
        return false;
    // Logs at most 200 characters, so a huge URL cannot fill the log.
    qCWarning(lcRejectedUrl) << "URL de stream rechazada, solo se abren http y https:" << url.left(200);
    return true;
}
