// The player state derived from libmpv's events and observed properties.

#include "playback/media_player.h"

#include "playback/mpv_library.h"
#include "platform/platform.h"

#include <QThreadPool>

#include <utility>

void MediaPlayer::connectClient()
{
    connect(&m_client, &MpvClient::fileStarted, this, &MediaPlayer::onFileStarted);
    connect(&m_client, &MpvClient::fileLoaded, &m_loadGuard, &LoadGuard::finish);
    connect(&m_client, &MpvClient::fileEnded, this, &MediaPlayer::onFileEnded);
    connect(&m_client, &MpvClient::pauseChanged, this, [this](bool paused) {
        if (playbackWanted())
            setPlaying(!paused);
    });
    connect(&m_client, &MpvClient::timePosChanged, this,
            [this](qint64 us) { assign(m_position, us, &MediaPlayer::positionChanged); });
    connect(&m_client, &MpvClient::durationChanged, this,
            [this](qint64 us) { assign(m_duration, us, &MediaPlayer::durationChanged); });
    connect(&m_client, &MpvClient::demuxerCacheTimeChanged, this,
            [this](qint64 us) { assign(m_buffered, us, &MediaPlayer::bufferedChanged); });
    connect(&m_client, &MpvClient::pausedForCacheChanged, this, &MediaPlayer::setBuffering);
    connect(&m_client, &MpvClient::coreIdleChanged, this, &MediaPlayer::onCoreIdleChanged);
    connect(&m_client, &MpvClient::eofReachedChanged, this, &MediaPlayer::onEofReached);
    connect(&m_client, &MpvClient::subTextChanged, this,
            [this](const QString &text) { assign(m_primarySubtitle, text, &MediaPlayer::subtitlesChanged); });
    connect(&m_client, &MpvClient::secondarySubTextChanged, this,
            [this](const QString &text) { assign(m_secondarySubtitle, text, &MediaPlayer::subtitlesChanged); });
    connect(&m_client, &MpvClient::videoSizeChanged, this, [this](int width, int height) {
        if (width != m_videoWidth || height != m_videoHeight) {
            m_videoWidth = width;
            m_videoHeight = height;
            emit videoSizeChanged();
        }
    });
}

void MediaPlayer::onFileStarted()
{
    m_fileStarted = true;
    // The next entry of a playlist whose entry failed, before the stop queued for it has run.
    if (m_loadFailed)
        return;
    m_loadGuard.start();
    if (playbackWanted()) {
        setPlaying(true);
        setAtEnd(false);
    }
    setBuffering(true);
}

void MediaPlayer::onFileEnded(int reason, int error)
{
    if (!std::exchange(m_fileStarted, false))
        return;
    m_loadGuard.finish();
    if (const QString stopped = std::exchange(m_loadStopped, {}); !stopped.isEmpty()) {
        // FFmpeg has let go of what the stopped load had read; give it back to the system now
        // rather than when the player closes.
        QThreadPool::globalInstance()->start([] { platform::releaseFreedMemory(); });
        failLoad(stopped, false);
    } else if (reason == MPV_END_FILE_REASON_ERROR) {
        failLoad(QString::fromUtf8(mpvlib::api().mpv_error_string(error)), true);
    }
}

void MediaPlayer::failLoad(const QString &reason, bool stopRest)
{
    // One outcome per open.
    if (m_loadFailed)
        return;
    qCDebug(lcPlayback) << "load failed:" << reason;
    // Nothing is coming: the view shows the stopped player, not a spinner, until the next open.
    m_loadFailed = true;
    setPlaying(false);
    setBuffering(false);
    emit loadFailed(reason);
    // A stream that libmpv took for a playlist of other files (an HLS playlist FFmpeg refused is
    // read as a plain one, its segments then opened one by one) is not tried further.
    if (stopRest)
        stopLoad({});
}

void MediaPlayer::onCoreIdleChanged(bool idle)
{
    // Idle after a failed load: nothing is on its way.
    if (m_loadFailed)
        return;
    // Before anything was opened the core is idle because there is nothing to play, not because
    // it waits for data: no spinner for a stream nobody asked for.
    if (m_items.isEmpty())
        return;
    // A pause makes the core idle; that report is not buffering.
    if (std::exchange(m_ignoreCoreIdle, false))
        return;
    setBuffering(idle);
}

void MediaPlayer::onEofReached(bool reached)
{
    if (!reached)
        return;
    if (playbackWanted()) {
        setPlaying(false);
        setAtEnd(true);
    }
    setBuffering(false);
}
