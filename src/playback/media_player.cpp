/*
 * Turns each player command into a coroutine that waits for its turn in the queue, then for the
 * readiness it asked for, and then sends its commands to libmpv. Commands enter through operation;
 * inTurn holds the turn and a KeepAlive while the steps run, and waitFor sleeps on
 * readinessChanged. The constructor queues the initialisation first, so later operations find its
 * outcome in m_init. A dispose stops playback and starts the disposal timer, after which the
 * player deletes itself once no operation is in flight.
 */
#include "playback/media_player.h"

#include "playback/media_player_p.h"
#include "playback/media_queue.h"
#include "playback/mpv_config.h"
#include "playback/next_signal.h"

#include <QCoroFuture>
#include <QtConcurrent>

#include <utility>

Q_LOGGING_CATEGORY(lcPlayback, "velorix.playback", QtWarningMsg)

class MediaPlayer::KeepAlive {
public:
    explicit KeepAlive(MediaPlayer *player) : m_player(player) { ++m_player->m_operationsInFlight; }
    ~KeepAlive()
    {
        // The count drops first, so deleteWhenIdle sees zero when this was the last operation.
        --m_player->m_operationsInFlight;
        m_player->deleteWhenIdle();
    }
    KeepAlive(const KeepAlive &) = delete;
    KeepAlive &operator=(const KeepAlive &) = delete;

private:
    MediaPlayer *m_player;
};

MediaPlayer::MediaPlayer(QObject *parent) : QObject(parent), m_handle(std::make_shared<MpvHandle>()), m_client(m_handle)
{
    m_disposalTimer.setSingleShot(true);
    m_disposalTimer.setTimerType(Qt::PreciseTimer);
    m_disposalTimer.setInterval(kDisposalDelay);
    connect(&m_disposalTimer, &QTimer::timeout, this, &MediaPlayer::destroyHandle);
    connect(&m_client, &MpvClient::hookReached, this, &MediaPlayer::onHookReached);
    connect(&m_loadGuard, &LoadGuard::exceeded, this, &MediaPlayer::onLoadExceeded);
    connectClient();
    // Wait::Nothing, because this operation is what moves m_init out of Pending; waiting for that
    // here would hold the turn for ever.
    operation("create", Wait::Nothing, [this] { return initialize(); });
}

MediaPlayer::~MediaPlayer() = default;

MediaOperation MediaPlayer::operation(const char *name, Wait wait, Steps steps)
{
    return {inTurn(name, wait, std::move(steps)), name};
}

QCoro::Task<> MediaPlayer::inTurn(const char *name, Wait wait, Steps steps)
{
    checkUsable(name);
    // Declared before the turn and so destroyed after it: the player is not scheduled for deletion
    // while its turn is still held.
    KeepAlive keepAlive(this);
    co_await MediaQueue::instance().nextTurn();
    MediaQueue::Turn turn(&MediaQueue::instance());
    checkUsable(name);
    // (named: GCC 12, see README)
    auto ready = waitFor(wait);
    co_await ready;
    // The closure in steps stays in this coroutine's frame until run ends, which keeps its
    // captures alive across the awaits inside the steps.
    auto run = steps();
    co_await run;
}

QCoro::Task<> MediaPlayer::waitFor(Wait wait)
{
    const auto waiting = [&] {
        return m_init == Init::Pending
            || (wait == Wait::Ready && m_output && !m_output->ready() && !m_disposeRequested);
    };
    // The signal does not say what changed, so the condition is checked again after each one. A
    // failed initialisation also ends the wait: Ready then throws, while Initialized lets the
    // steps look at m_init themselves.
    while (wait != Wait::Nothing && waiting()) {
        auto change = nextSignal(this, &MediaPlayer::readinessChanged);
        co_await std::move(change);
    }
    if (wait == Wait::Ready && m_init == Init::Failed)
        throw MediaPlayerError(m_initError);
}

void MediaPlayer::checkUsable(const char *operation) const
{
    if (m_disposed)
        throw MediaPlayerError(QStringLiteral("el reproductor ya fue desechado (%1)").arg(QLatin1String(operation)));
}

QCoro::Task<> MediaPlayer::initialize()
{
    mpv_handle *handle = m_handle->handle();
    if (!handle) {
        m_init = Init::Failed;
        m_initError = QStringLiteral("libmpv no pudo crear el reproductor");
        emit readinessChanged();
        co_return;
    }
    // mpv_initialize and the configuration take a while; keep them off the GUI thread.
    QFuture<QString> configured = QtConcurrent::run(
        [handle, extras = mpvconfig::extraProperties()] { return mediaplayer::configure(handle, extras); });
    // The worker only returns a text, empty on success; the members are written here, after the
    // await. The raw handle stays valid meanwhile, because a dispose has to wait for this turn to
    // end.
    const QString error = co_await configured;
    m_init = error.isEmpty() ? Init::Done : Init::Failed;
    if (!error.isEmpty())
        m_initError = QStringLiteral("libmpv no pudo iniciarse: ") + error;
    emit readinessChanged();
}

void MediaPlayer::attachOutput(MediaOutput *output)
{
    Q_ASSERT(!m_output);
    m_output = output;
    connect(output, &MediaOutput::readyChanged, this, &MediaPlayer::readinessChanged);
    operation("attach video output", Wait::Initialized, [this]() -> QCoro::Task<> {
        bool ok = m_init == Init::Done;
        if (ok) {
            for (const auto &setting : mpvconfig::videoOutput()) {
                const int rc = co_await m_client.set(setting.name, setting.value.constData());
                // A refused setting does not skip the rest, but ok stays false from then on.
                ok = ok && rc >= 0;
            }
        }
        emit outputAttached(ok);
    });
}

MediaOperation MediaPlayer::open(MediaItem item)
{
    return operation("open", Wait::Ready, [this, item = std::move(item)]() -> QCoro::Task<> {
        // The wait also ends when a dispose comes while the output is still not ready: the
        // stream is then never loaded (the dispose queued behind must not wait for ever).
        if (m_output && !m_output->ready())
            throw MediaPlayerError(QStringLiteral("el reproductor se desechó antes de tener salida de video"));
        const QString uri = mediaplayer::mpvUri(item.url);
        const QByteArray uriBytes = uri.toUtf8();
        // The key must be the very string given to loadfile, since the load hook looks the headers
        // up by libmpv's path.
        m_headers.clear();
        if (!item.headers.isEmpty())
            m_headers.insert(uri, item.headers);
        m_items = {item};
        // Counted before the first await. A stop still queued for the previous open carries, say,
        // 1 while m_opens is now 2, so it returns without stopping this load.
        ++m_opens;
        m_loadFailed = false;
        m_fileStarted = false;
        emit itemCountChanged();
        auto stopped = stopAndClear();
        co_await stopped;
        co_await m_client.set(MpvProperty::Pause, "yes");
        emit loadRequested();
        // With append the entry is only added. The playlist was emptied above, so it sits at index
        // 0, and setting playlist-pos to 0 starts it.
        co_await m_client.command("loadfile", uriBytes.constData(), "append");
        setPlaying(true);
        co_await m_client.set(MpvProperty::Pause, "no");
        co_await m_client.set(MpvProperty::PlaylistPos, "0");
    });
}

MediaOperation MediaPlayer::play()
{
    return operation("play", Wait::Ready, [this]() -> QCoro::Task<> {
        auto restarted = restartIfCompleted();
        co_await restarted;
        setPlaying(!m_loadFailed);
        co_await m_client.set(MpvProperty::Pause, "no");
    });
}

MediaOperation MediaPlayer::playOrPause()
{
    return operation("play/pause", Wait::Ready, [this]() -> QCoro::Task<> {
        auto restarted = restartIfCompleted();
        co_await restarted;
        m_ignoreCoreIdle = true;
        // Worked out in its turn, not at the call, so two quick presses flip one after the other.
        setPlaying(!m_playing && !m_loadFailed);
        co_await m_client.command("cycle", "pause");
    });
}

MediaOperation MediaPlayer::seek(qint64 positionUs)
{
    return operation("seek", Wait::Ready, [this, positionUs]() -> QCoro::Task<> {
        setAtEnd(false);
        // libmpv takes seconds: 1234567 microseconds become "1.2346", with a decimal point in
        // every locale.
        const QByteArray seconds = QByteArray::number(double(positionUs) / 1e6, 'f', 4);
        co_await m_client.command("seek", seconds.constData(), "absolute");
    });
}

MediaOperation MediaPlayer::pause()
{
    return operation("pause", Wait::Ready, [this]() -> QCoro::Task<> {
        m_ignoreCoreIdle = true;
        setPlaying(false);
        co_await m_client.set(MpvProperty::Pause, "yes");
    });
}

MediaOperation MediaPlayer::dispose()
{
    // An open still waiting for its video output must not hold the queue for ever.
    if (!m_disposed) {
        // Set at the call, since the waiting open holds the turn and the steps below could not run
        // to release it.
        m_disposeRequested = true;
        emit readinessChanged();
    }
    // Not Wait::Ready, which would throw after a failed initialisation and leave the handle
    // undestroyed.
    return operation("dispose", Wait::Initialized, [this]() -> QCoro::Task<> {
        if (m_init == Init::Done) {
            auto stopped = stopAndClear();
            co_await stopped;
        }
        m_disposed = true;
        emit disposedChanged(); // the output lets go of the handle here
        m_disposalTimer.start();
    });
}

QCoro::Task<> MediaPlayer::stopAndClear()
{
    co_await m_client.command("stop");
    co_await m_client.command("playlist-clear");
    co_await m_client.command("playlist-play-index", "none");
}

// Runs within the caller's turn. Awaiting seek() here instead would wait for a turn the caller
// itself holds.
QCoro::Task<> MediaPlayer::restartIfCompleted()
{
    if (!m_atEnd)
        co_return;
    setAtEnd(false);
    co_await m_client.command("seek", "0.0000", "absolute");
}

void MediaPlayer::onLoadExceeded(const QString &reason)
{
    qCDebug(lcPlayback) << "load stopped:" << reason;
    stopLoad(reason);
}

void MediaPlayer::stopLoad(const QString &reason)
{
    if (m_disposeRequested)
        return; // the dispose stops it anyway
    // Through the queue, so a stop meant for this open never ends a later one.
    operation("stop load", Wait::Initialized, [this, reason, open = m_opens]() -> QCoro::Task<> {
        if (open != m_opens)
            co_return;
        // Only the guard gives a reason. The stop after a failed load comes without one, when
        // loading() is already false, and must still be sent.
        if (!reason.isEmpty()) {
            if (!m_loadGuard.loading())
                co_return; // it has opened or ended meanwhile
            m_loadStopped = reason;
        }
        co_await m_client.command("stop");
    });
}

void MediaPlayer::destroyHandle()
{
    m_client.release();
    m_handle.reset();
    m_handleDestroyed = true;
    deleteWhenIdle();
}

void MediaPlayer::deleteWhenIdle()
{
    // Reached from the timer and from each ending operation; whichever comes last schedules the
    // deletion. It is deferred because the caller is still running inside this object or one of
    // its coroutines.
    if (m_handleDestroyed && m_operationsInFlight == 0)
        deleteLater();
}

void MediaPlayer::onHookReached(quint64 userdata, quint64 hookId)
{
    // libmpv holds the load until continueHook, so the headers are set first. A path without an
    // entry yields an empty map, which clears them.
    if (userdata == mediaplayer::kLoadHook)
        mediaplayer::setRequestHeaders(m_client.handle(), m_headers.value(m_client.getString(MpvProperty::Path)));
    m_client.continueHook(hookId);
}

void disposeOnClose(QPointer<MediaPlayer> player)
{
    // A failure is already in the player's log; nobody awaits it.
    if (player)
        player->dispose();
}
