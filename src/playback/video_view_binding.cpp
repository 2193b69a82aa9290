#include "playback/video_view_binding.h"

#include "playback/media_player.h"
#include "playback/wake_lock_counter.h"

#include <QGuiApplication>

VideoViewBinding::VideoViewBinding(QObject *parent) : QObject(parent)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &VideoViewBinding::estadoAplicacion);
}

VideoViewBinding::~VideoViewBinding()
{
    if (m_tomado)
        WakeLockCounter::soltar();
}

void VideoViewBinding::setPlayer(MediaPlayer *player)
{
    if (m_player == player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (player) {
        connect(player, &MediaPlayer::reproduciendoChanged, this, &VideoViewBinding::actualizar);
        connect(player, &MediaPlayer::desechadoChanged, this, &VideoViewBinding::actualizar);
    }
    emit playerChanged();
    actualizar();
}

void VideoViewBinding::setPrincipal(bool value)
{
    if (m_principal == value)
        return;
    m_principal = value;
    emit principalChanged();
    actualizar();
}

void VideoViewBinding::actualizar()
{
    const bool tomar = m_principal && m_player && !m_player->desechado() && m_player->reproduciendo();
    if (tomar == m_tomado)
        return;
    m_tomado = tomar;
    if (tomar)
        WakeLockCounter::tomar();
    else
        WakeLockCounter::soltar();
    emit bloqueoTomadoChanged();
}

void VideoViewBinding::estadoAplicacion(Qt::ApplicationState state)
{
    if (!m_principal || !m_player || m_player->desechado() || !m_player->reproduciendo())
        return;
    if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden)
        m_player->pause();
}
