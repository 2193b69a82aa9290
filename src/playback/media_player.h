#pragma once

#include <QtQml/qqmlregistration.h>
#include "playback/media_operation.h"
#include "playback/load_guard.h"
#include "playback/media_output.h"
#include "playback/mpv_client.h"
#include "playback/mpv_handle.h"

#include <QCoroTask>
#include <QList>
#include <QLoggingCategory>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcPlayback)

// One media item: a URL and the HTTP headers libmpv must send for it.
struct MediaItem {
    QString url;
    QMap<QString, QString> headers;
};

// One libmpv handle with the app's fixed configuration, the operations the player screens call on
// it and the player state derived from libmpv's observed properties. Every operation goes through
// the process-wide MediaQueue.
//
// Lifetime: a player deletes itself once it has been disposed and its handle destroyed (the
// disposal delay after the dispose), so awaited operations never outlive it. Do not delete it
// directly.
class MediaPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool atEnd READ atEnd NOTIFY atEndChanged)
    Q_PROPERTY(bool buffering READ buffering NOTIFY bufferingChanged)
    Q_PROPERTY(double position READ positionUs NOTIFY positionChanged) // microseconds
    Q_PROPERTY(double duration READ durationUs NOTIFY durationChanged) // microseconds
    Q_PROPERTY(double buffered READ bufferedUs NOTIFY bufferedChanged) // microseconds
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemCountChanged)
    Q_PROPERTY(QString primarySubtitle READ primarySubtitle NOTIFY subtitlesChanged)
    Q_PROPERTY(QString secondarySubtitle READ secondarySubtitle NOTIFY subtitlesChanged)
    Q_PROPERTY(int videoWidth READ videoWidth NOTIFY videoSizeChanged)
    Q_PROPERTY(int videoHeight READ videoHeight NOTIFY videoSizeChanged)
    Q_PROPERTY(bool disposed READ disposed NOTIFY disposedChanged)
public:
    // How long a disposed player's handle lives on unless setDisposalDelay says otherwise.
    static constexpr std::chrono::milliseconds kDisposalDelay{5000};

    // create: the handle with its configuration is made at once; initialisation runs through the
    // queue on a worker thread.
    explicit MediaPlayer(QObject *parent = nullptr);
    ~MediaPlayer() override;

    // Every operation runs through the queue in call order; the view calls them and drops the
    // result, C++ may await it.
    MediaOperation open(MediaItem item);
    Q_INVOKABLE MediaOperation play();
    Q_INVOKABLE MediaOperation playOrPause();
    Q_INVOKABLE MediaOperation seek(qint64 positionUs);
    Q_INVOKABLE MediaOperation pause();
    MediaOperation dispose();

    bool playing() const { return m_playing; }
    bool atEnd() const { return m_atEnd; }
    bool buffering() const { return m_buffering; }
    qint64 positionUs() const { return m_position; }
    qint64 durationUs() const { return m_duration; }
    qint64 bufferedUs() const { return m_buffered; }
    int itemCount() const { return int(m_items.size()); }
    QString primarySubtitle() const { return m_primarySubtitle; }
    QString secondarySubtitle() const { return m_secondarySubtitle; }
    int videoWidth() const { return m_videoWidth; }
    int videoHeight() const { return m_videoHeight; }
    bool disposed() const { return m_disposed; }

    // How long the handle outlives the dispose. Set while that time runs, it starts again with
    // the new length.
    void setDisposalDelay(std::chrono::milliseconds delay) { m_disposalTimer.setInterval(delay); }
    // What opening one stream may take (LoadGuard). Tests set smaller limits.
    void setLoadLimits(LoadGuard::Limits limits) { m_loadGuard.setLimits(limits); }
    // libmpv handles alive in the process (a disposed one lives for the disposal delay).
    static int liveHandles() { return MpvHandle::alive(); }

    // For the video output: the handle it renders, and the output an open waits for. The player
    // answers with outputAttached once libmpv is set up for it.
    const MpvHandlePtr &handle() const { return m_handle; }
    void attachOutput(MediaOutput *output);

signals:
    void playingChanged();
    void atEndChanged();
    void bufferingChanged();
    void positionChanged();
    void durationChanged();
    void bufferedChanged();
    void itemCountChanged();
    void subtitlesChanged();
    void videoSizeChanged();
    void disposedChanged();
    // libmpv could not load an item (unreachable, refused, broken; or its load passed the guard's
    // limits and was stopped); the text is the reason. The player is then stopped, not buffering.
    void loadFailed(const QString &error);
    // Right before loadfile is sent (benchmarks measure from here).
    void loadRequested();
    // libmpv was set up (or refused to be) for the attached output.
    void outputAttached(bool ok);
    // Internal wake-up for operations waiting for the handle or the output.
    void readinessChanged();

private:
    // Held by every operation from its call to its end, so the player is never deleted under it.
    class KeepAlive;

    enum class Init { Pending, Done, Failed };
    // What an operation waits for once it has its turn: nothing, the initialised handle, or that
    // and the attached output (failing if the handle could not be initialised).
    enum class Wait { Nothing, Initialized, Ready };
    using Steps = std::function<QCoro::Task<>()>;

    // The skeleton of every operation: refused on a disposed player (at the call and again at its
    // turn), keeps the player alive and holds the queue's turn until `steps` have run, once the
    // player is as ready as `wait` asks.
    MediaOperation operation(const char *name, Wait wait, Steps steps);
    QCoro::Task<> inTurn(const char *name, Wait wait, Steps steps);
    QCoro::Task<> waitFor(Wait wait);
    void checkUsable(const char *operation) const;

    QCoro::Task<> initialize();
    QCoro::Task<> stopAndClear();
    // Playing again after the end starts from the beginning.
    QCoro::Task<> restartIfCompleted();

    void connectClient();
    void onFileStarted();
    void onFileEnded(int reason, int error);
    void onLoadExceeded(const QString &reason);
    // Stops the current open's load: with a reason, the guard's stop of a load still under way
    // (reported as its failure once it has ended); without, whatever the open would still try.
    void stopLoad(const QString &reason);
    void failLoad(const QString &reason, bool stopRest);
    void onHookReached(quint64 userdata, quint64 hookId);
    void onCoreIdleChanged(bool idle);
    void onEofReached(bool reached);
    void destroyHandle();
    void deleteWhenIdle();

    // A load that failed wants nothing more until the next open.
    bool playbackWanted() const { return !m_items.isEmpty() && !m_disposed && !m_loadFailed; }
    template <typename T>
    void assign(T &field, const T &value, void (MediaPlayer::*changed)())
    {
        if (field != value) {
            field = value;
            emit std::invoke(changed, this);
        }
    }
    void setPlaying(bool value) { assign(m_playing, value, &MediaPlayer::playingChanged); }
    void setAtEnd(bool value) { assign(m_atEnd, value, &MediaPlayer::atEndChanged); }
    void setBuffering(bool value) { assign(m_buffering, value, &MediaPlayer::bufferingChanged); }

    MpvHandlePtr m_handle;
    MpvClient m_client;
    Init m_init = Init::Pending;
    QString m_initError;
    QPointer<MediaOutput> m_output;
    QTimer m_disposalTimer;

    QList<MediaItem> m_items;
    QMap<QString, QMap<QString, QString>> m_headers; // URL as handed to libmpv -> headers
    LoadGuard m_loadGuard;
    quint64 m_opens = 0;   // opens run so far: a stop queued for one load never ends a later one
    QString m_loadStopped; // why the guard stopped the current load, until its end is reported
    bool m_loadFailed = false;
    // A file has started since the last open: the end of an earlier open's file, reported late,
    // is not this open's outcome.
    bool m_fileStarted = false;

    bool m_disposeRequested = false;
    bool m_disposed = false;
    bool m_handleDestroyed = false;
    int m_operationsInFlight = 0;
    bool m_ignoreCoreIdle = false;

    bool m_playing = false;
    bool m_atEnd = false;
    bool m_buffering = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    qint64 m_buffered = 0;
    QString m_primarySubtitle;
    QString m_secondarySubtitle;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
};

// Disposes a player whose screen is going away. The only possible failure is a player that was
// already disposed, so nothing is reported.
void disposeOnClose(QPointer<MediaPlayer> player);
