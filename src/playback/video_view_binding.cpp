/*
 * Holds the wake lock while this binding is primary and its player is playing and not disposed,
 * and pauses playback when the application leaves the screen. Changes of player, role or playback
 * state lead to updateWakeLock, which compares the wanted state with m_held.
 */
#include "playback/video_view_binding.h"

#include "playback/media_player.h"
#include "playback/wake_lock_counter.h"

#include <QGuiApplication>

VideoViewBinding::VideoViewBinding(QObject *parent) : QObject(parent)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &VideoViewBinding::onApplicationStateChanged);
}

VideoViewBinding::~VideoViewBinding()
{
    // Gives back a hold still taken, which would otherwise outlive this object in the shared
    // counter.
    if (m_held)
        WakeLockCounter::release();
}

void VideoViewBinding::setPlayer(MediaPlayer *player)
{
    if (m_player == player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (player) {
        connect(player, &MediaPlayer::playingChanged, this, &VideoViewBinding::updateWakeLock);
        connect(player, &MediaPlayer::disposedChanged, this, &VideoViewBinding::updateWakeLock);
    }
    emit playerChanged();
    updateWakeLock();
}

void VideoViewBinding::setPrimary(bool value)
{
    if (m_primary == value)
        return;
    m_primary = value;
    emit primaryChanged();
    updateWakeLock();
}

void VideoViewBinding::updateWakeLock()
{
    const bool hold = m_primary && m_player && !m_player->disposed() && m_player->playing();
    // Repeated signals stop here, so each acquire is matched by one release.
    if (hold == m_held)
        return;
    m_held = hold;
    if (hold)
        WakeLockCounter::acquire();
    else
        WakeLockCounter::release();
    emit wakeLockHeldChanged();
}

void VideoViewBinding::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (!m_primary || !m_player || m_player->disposed() || !m_player->playing())
        return;
    // Losing focus alone (ApplicationInactive) does not pause, and returning to the active state
    // does not resume.
    if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden)
        m_player->pause();
}
