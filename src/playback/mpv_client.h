#pragma once

#include "playback/mpv_handle.h"

#include <QObject>
#include <QString>

#include <coroutine>
#include <unordered_map>

#include <mpv/client.h>

// The libmpv properties the app reads or writes by name. Observed ones use their value as the
// observation's reply id, so events map back to this enum without comparing strings.
enum class MpvProperty : quint64 {
    // Observed
    Pause = 1,
    TimePos,
    Duration,
    DemuxerCacheTime,
    PausedForCache,
    CoreIdle,
    EofReached,
    SubText,
    SecondarySubText,
    VideoParams,
    // Read or written only
    Path,
    HttpHeaderFields,
    PlaylistPos,
    VideoMarginLeft,
    VideoMarginBottom,
};

const char *mpvName(MpvProperty property);

// The client side of one libmpv handle on the GUI thread: awaitable commands and property writes,
// property observation and the event pump. It knows nothing of players or views.
class MpvClient : public QObject {
    Q_OBJECT
public:
    explicit MpvClient(MpvHandlePtr handle, QObject *parent = nullptr);
    ~MpvClient() override;

    mpv_handle *handle() const { return m_handle ? m_handle->handle() : nullptr; }
    const MpvHandlePtr &handlePtr() const { return m_handle; }
    // Stops the pump and drops this client's share of the handle.
    void release();

    // Awaitable forms of libmpv's async calls; each resumes from the event loop with libmpv's
    // result (< 0 is an error, already written to the debug log).
    struct Reply;
    Reply command(const char *a, const char *b = nullptr, const char *c = nullptr);
    Reply set(const char *name, const char *value);
    Reply set(MpvProperty property, const char *value);

    // Called from the worker thread that initialises the handle (libmpv is thread-safe); the
    // changes come as the typed signals below.
    static void observeAll(mpv_handle *handle);

    QString getString(MpvProperty property) const;

signals:
    // The observed properties, decoded. A flag whose value libmpv cannot give is not reported; a
    // time, a text or a size without a value is reported as 0 or "". Times in microseconds.
    void pauseChanged(bool paused);
    void timePosChanged(qint64 us);
    void durationChanged(qint64 us);
    void demuxerCacheTimeChanged(qint64 us);
    void pausedForCacheChanged(bool paused);
    void coreIdleChanged(bool idle);
    void eofReachedChanged(bool reached);
    void subTextChanged(const QString &text);
    void secondarySubTextChanged(const QString &text);
    // `video-params`: display width and height, swapped when the video is rotated by 90 or 270.
    void videoSizeChanged(int width, int height);
    void fileStarted();
    // The file's demuxer has opened it (its tracks are known).
    void fileLoaded();
    // MPV_END_FILE_REASON_* and, for errors, libmpv's error code.
    void fileEnded(int reason, int error);
    // A hook added with mpv_hook_add; the receiver must call continueHook(id) at once.
    void hookReached(quint64 userdata, quint64 id);

public:
    void continueHook(quint64 id);

private:
    friend struct Reply;
    void readEvents();
    void dispatch(const mpv_event &event);
    void propertyChanged(MpvProperty property, const mpv_event_property &value);

    MpvHandlePtr m_handle;
    quint64 m_nextId = 1000;
    std::unordered_map<quint64, Reply *> m_waiting;
};

struct MpvClient::Reply {
    MpvClient *client;
    quint64 id;
    int immediateError;
    const char *what;
    int result = 0;
    std::coroutine_handle<> awaiting = {};
    bool await_ready() const noexcept { return immediateError < 0; }
    void await_suspend(std::coroutine_handle<> handle);
    int await_resume() const noexcept;
};

inline MpvClient::Reply MpvClient::set(MpvProperty property, const char *value)
{
    return set(mpvName(property), value);
}
