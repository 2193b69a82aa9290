/*
 * Bridges libmpv's asynchronous client API to coroutines and Qt signals. A command or property
 * write takes a fresh id, and awaiting its Reply files it in m_waiting under that id. The pump's
 * signal makes readEvents drain libmpv's queue into dispatch, which matches reply events by id and
 * hands property changes to propertyChanged for decoding. The waiting map has no lock, so sending,
 * awaiting and reading events belong on the client's own thread; observeAll touches no member and
 * may run elsewhere.
 */
#include "playback/mpv_client.h"

#include "playback/mpv_library.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QSize>

#include <optional>

Q_LOGGING_CATEGORY(lcPlaybackClient, "velorix.playback.client", QtWarningMsg)
// libmpv's own messages; hidden unless the category is enabled.
Q_LOGGING_CATEGORY(lcMpvLog, "velorix.playback.mpv", QtWarningMsg)

namespace {

struct Observation {
    MpvProperty property;
    mpv_format format;
};

// Each format must be the one its decoder in propertyChanged expects: a time observed as anything
// but a double would be reported as 0. A new entry also needs a name in mpvName and a case in
// propertyChanged.
constexpr Observation kObserved[] = {
    {MpvProperty::Pause, MPV_FORMAT_FLAG},
    {MpvProperty::TimePos, MPV_FORMAT_DOUBLE},
    {MpvProperty::Duration, MPV_FORMAT_DOUBLE},
    {MpvProperty::DemuxerCacheTime, MPV_FORMAT_DOUBLE},
    {MpvProperty::PausedForCache, MPV_FORMAT_FLAG},
    {MpvProperty::CoreIdle, MPV_FORMAT_FLAG},
    {MpvProperty::EofReached, MPV_FORMAT_FLAG},
    {MpvProperty::SubText, MPV_FORMAT_STRING},
    {MpvProperty::SecondarySubText, MPV_FORMAT_STRING},
    {MpvProperty::VideoParams, MPV_FORMAT_NODE},
};

qint64 microseconds(const mpv_event_property &property)
{
    if (property.format != MPV_FORMAT_DOUBLE || !property.data)
        return 0;
    // libmpv gives seconds; the cast drops what is left below a microsecond, so 1.5 becomes
    // 1500000.
    return static_cast<qint64>(*static_cast<double *>(property.data) * 1e6);
}

// An empty result keeps "no value" apart from false, so propertyChanged can stay silent instead of
// reporting a state libmpv never gave. libmpv stores a flag as an int, hence the cast.
std::optional<bool> flag(const mpv_event_property &property)
{
    if (property.format != MPV_FORMAT_FLAG || !property.data)
        return std::nullopt;
    return *static_cast<int *>(property.data) != 0;
}

QString text(const mpv_event_property &property)
{
    if (property.format != MPV_FORMAT_STRING || !property.data)
        return {};
    // The data points to a char pointer, not to the characters. fromUtf8 copies them, which
    // matters because the event's memory is only good until the next mpv_wait_event.
    return QString::fromUtf8(*static_cast<char **>(property.data));
}

// `dw` and `dh` of the video-params map, swapped when `rotate` is neither 0 nor 180.
QSize displaySize(const mpv_event_property &property)
{
    int width = 0, height = 0;
    qint64 rotation = 0;
    if (property.format == MPV_FORMAT_NODE && property.data) {
        const auto *node = static_cast<mpv_node *>(property.data);
        if (node->format == MPV_FORMAT_NODE_MAP) {
            for (int i = 0; i < node->u.list->num; ++i) {
                const QByteArray key(node->u.list->keys[i]);
                const mpv_node &value = node->u.list->values[i];
                // The map also holds entries of other types, such as the pixel format's name;
                // reading u.int64 from those would read the wrong union member.
                if (value.format != MPV_FORMAT_INT64)
                    continue;
                if (key == "dw")
                    width = int(value.u.int64);
                else if (key == "dh")
                    height = int(value.u.int64);
                else if (key == "rotate")
                    rotation = value.u.int64;
            }
        }
    }
    // With dw 1920, dh 1080 and rotate 90 the result is 1080 x 1920; with rotate 180 it stays 1920
    // x 1080.
    if (rotation != 0 && rotation != 180)
        std::swap(width, height);
    return {width, height};
}

} // namespace

const char *mpvName(MpvProperty property)
{
    // There is no default case, so a compiler that checks enum switches can point out an
    // enumerator without a name.
    switch (property) {
    case MpvProperty::Pause: return "pause";
    case MpvProperty::TimePos: return "time-pos";
    case MpvProperty::Duration: return "duration";
    case MpvProperty::DemuxerCacheTime: return "demuxer-cache-time";
    case MpvProperty::PausedForCache: return "paused-for-cache";
    case MpvProperty::CoreIdle: return "core-idle";
    case MpvProperty::EofReached: return "eof-reached";
    case MpvProperty::SubText: return "sub-text";
    case MpvProperty::SecondarySubText: return "secondary-sub-text";
    case MpvProperty::VideoParams: return "video-params";
    case MpvProperty::Path: return "path";
    case MpvProperty::HttpHeaderFields: return "http-header-fields";
    case MpvProperty::PlaylistPos: return "playlist-pos";
    case MpvProperty::VideoMarginLeft: return "video-margin-ratio-left";
    case MpvProperty::VideoMarginBottom: return "video-margin-ratio-bottom";
    }
    return "";
}

// Stores the Reply's address, so it must not move while the coroutine is suspended. Await it
// straight after the call that made it: if the event loop runs in between, dispatch finds no
// waiter, drops the reply event, and nothing resumes the coroutine.
void MpvClient::Reply::await_suspend(std::coroutine_handle<> handle)
{
    awaiting = handle;
    client->m_waiting[id] = this;
}

int MpvClient::Reply::await_resume() const noexcept
{
    // A call that failed on sending never suspended and gets no event, so its own error counts;
    // otherwise dispatch has filled in result.
    const int rc = immediateError < 0 ? immediateError : result;
    if (rc < 0)
        qCDebug(lcPlaybackClient) << what << "->" << mpvlib::api().mpv_error_string(rc);
    return rc;
}

MpvClient::MpvClient(MpvHandlePtr handle, QObject *parent) : QObject(parent), m_handle(std::move(handle))
{
    // A null share, or a handle libmpv refused to create, has no pump. The client still works
    // then: handle() is null and each command or write yields MPV_ERROR_UNINITIALIZED.
    if (m_handle && m_handle->pump())
        connect(m_handle->pump(), &MpvEventPump::eventsPending, this, &MpvClient::readEvents);
}

MpvClient::~MpvClient()
{
    release();
}

void MpvClient::release()
{
    // The pump is reached through the handle, so the disconnect has to come before the reset. A
    // second call, as from the destructor, finds m_handle empty and does nothing.
    if (m_handle && m_handle->pump())
        disconnect(m_handle->pump(), nullptr, this, nullptr);
    m_handle.reset();
}

MpvClient::Reply MpvClient::command(const char *a, const char *b, const char *c)
{
    // libmpv reads up to the first null, so unused arguments end the list early: command("stop")
    // passes "stop" followed by nulls.
    const char *argv[] = {a, b, c, nullptr};
    const quint64 id = m_nextId++;
    const int rc = handle() ? mpvlib::api().mpv_command_async(handle(), id, argv) : MPV_ERROR_UNINITIALIZED;
    // Zero means the call was sent and the Reply must wait for its event; a negative code makes
    // await_ready true. Only the pointer a is kept for the log, so its text must last until the
    // await ends.
    return Reply{this, id, rc < 0 ? rc : 0, a};
}

MpvClient::Reply MpvClient::set(const char *name, const char *value)
{
    // For MPV_FORMAT_STRING libmpv wants the address of a char pointer. It copies the value before
    // returning, so this local may go out of scope.
    const char *text = value;
    const quint64 id = m_nextId++;
    const int rc = handle() ? mpvlib::api().mpv_set_property_async(handle(), id, name, MPV_FORMAT_STRING, &text)
                            : MPV_ERROR_UNINITIALIZED;
    return Reply{this, id, rc < 0 ? rc : 0, name};
}

void MpvClient::observeAll(mpv_handle *handle)
{
    // The enum value travels as the reply id and comes back in reply_userdata, where dispatch
    // casts it to MpvProperty again. libmpv also sends one first event per property, so the
    // starting values arrive as signals too.
    for (const Observation &o : kObserved)
        mpvlib::api().mpv_observe_property(handle, quint64(o.property), mpvName(o.property), o.format);
}

QString MpvClient::getString(MpvProperty property) const
{
    QString text;
    if (!handle())
        return text;
    // This is a synchronous call, unlike command and set. A null result, for an error or a
    // property without a value, leaves the text empty; a real one is libmpv's memory and must go
    // back through mpv_free.
    if (char *value = mpvlib::api().mpv_get_property_string(handle(), mpvName(property))) {
        text = QString::fromUtf8(value);
        mpvlib::api().mpv_free(value);
    }
    return text;
}

void MpvClient::continueHook(quint64 id)
{
    // libmpv holds the file at the hook until this call arrives; after release() there is no
    // handle to continue.
    if (handle())
        mpvlib::api().mpv_hook_continue(handle(), id);
}

void MpvClient::readEvents()
{
    // One wakeup can stand for several events, so the queue is read until it is empty; the timeout
    // of 0 keeps the thread from blocking. The handle is checked on each pass because a slot run
    // by dispatch may have called release().
    while (handle()) {
        mpv_event *event = mpvlib::api().mpv_wait_event(handle(), 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        dispatch(*event);
    }
}

void MpvClient::dispatch(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
    case MPV_EVENT_SET_PROPERTY_REPLY: {
        auto it = m_waiting.find(event.reply_userdata);
        // Nobody awaited this call, so its result is dropped.
        if (it == m_waiting.end())
            return;
        Reply *reply = it->second;
        m_waiting.erase(it);
        // The Reply sits in the suspended coroutine's frame, so it can be written here; the result
        // must be in place before the resume is queued.
        reply->result = event.error;
        // Resume from the event loop: the next step sends commands, never inside this loop.
        std::coroutine_handle<> awaiting = reply->awaiting;
        QMetaObject::invokeMethod(
            this, [awaiting] { awaiting.resume(); }, Qt::QueuedConnection);
        return;
    }
    case MPV_EVENT_PROPERTY_CHANGE:
        propertyChanged(MpvProperty(event.reply_userdata), *static_cast<mpv_event_property *>(event.data));
        return;
    case MPV_EVENT_START_FILE: emit fileStarted(); return;
    case MPV_EVENT_FILE_LOADED: emit fileLoaded(); return;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<mpv_event_end_file *>(event.data);
        emit fileEnded(end->reason, end->error);
        return;
    }
    case MPV_EVENT_HOOK: {
        const auto *hook = static_cast<mpv_event_hook *>(event.data);
        // The two numbers differ: reply_userdata is what was given to mpv_hook_add, while hook->id
        // names this one stop and is what continueHook needs.
        emit hookReached(event.reply_userdata, hook->id);
        return;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto *msg = static_cast<mpv_event_log_message *>(event.data);
        qCDebug(lcMpvLog).noquote() << msg->prefix << QString::fromUtf8(msg->text).trimmed();
        return;
    }
    default: return;
    }
}

void MpvClient::propertyChanged(MpvProperty property, const mpv_event_property &value)
{
    switch (property) {
    case MpvProperty::Pause:
        if (const auto paused = flag(value))
            emit pauseChanged(*paused);
        return;
    case MpvProperty::TimePos: emit timePosChanged(microseconds(value)); return;
    case MpvProperty::Duration: emit durationChanged(microseconds(value)); return;
    case MpvProperty::DemuxerCacheTime: emit demuxerCacheTimeChanged(microseconds(value)); return;
    case MpvProperty::PausedForCache:
        if (const auto paused = flag(value))
            emit pausedForCacheChanged(*paused);
        return;
    case MpvProperty::CoreIdle:
        if (const auto idle = flag(value))
            emit coreIdleChanged(*idle);
        return;
    case MpvProperty::EofReached:
        if (const auto reached = flag(value))
            emit eofReachedChanged(*reached);
        return;
    case MpvProperty::SubText: emit subTextChanged(text(value)); return;
    case MpvProperty::SecondarySubText: emit secondarySubTextChanged(text(value)); return;
    case MpvProperty::VideoParams: {
        const QSize size = displaySize(value);
        emit videoSizeChanged(size.width(), size.height());
        return;
    }
    default: return;
    }
}
