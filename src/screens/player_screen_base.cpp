#include "screens/player_screen_base.h"

#include "net/url_policy.h"

Q_LOGGING_CATEGORY(lcUrlRechazada, "velorix.reproduccion.url")

PlayerScreenBase::~PlayerScreenBase()
{
    // A state deleted without leaving a stack still releases its player.
    PlayerScreenBase::alDescartar();
}

MediaPlayer *PlayerScreenBase::player()
{
    if (!m_player && !m_desechado)
        m_player = new MediaPlayer;
    return m_player;
}

VideoController *PlayerScreenBase::controller()
{
    if (!m_controller && player())
        m_controller = new VideoController(m_player, this);
    return m_controller;
}

void PlayerScreenBase::alDescartar()
{
    if (m_desechado)
        return;
    m_desechado = true;
    if (m_player)
        desecharAlCerrar(m_player);
}

bool PlayerScreenBase::urlRechazada(const QString &url)
{
    if (url.isEmpty() || urlpolicy::isNetworkUrl(url))
        return false;
    qCWarning(lcUrlRechazada) << "URL de stream rechazada, solo se abren http y https:" << url.left(200);
    return true;
}
