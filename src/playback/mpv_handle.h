#pragma once

#include <QObject>

#include <mpv/client.h>

#include <atomic>
#include <memory>

// Lives on the GUI thread and turns libmpv's foreign-thread notifications into queued signals.
// libmpv is never called from its callbacks; the slots run on the GUI thread.
class MpvEventPump : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Safe from any thread: only queue a call.
    void notifyEvents();
    void notifyFrame();
    void notifyRenderContext(bool created);
    void notifyFirstFrame(qint64 nanoseconds);

signals:
    void eventsPending();
    void frameRequested();
    void renderContextReady(bool created);
    void firstFrameShown(qint64 nanoseconds);
};

// Owner of one libmpv handle. Shared between the media player and the render context, so the
// handle outlives the render context (libmpv aborts when a handle dies before its render context).
// The last owner destroys it with mpv_terminate_destroy on a worker thread.
class MpvHandle {
public:
    // mpv_create; null handle() when libmpv refused (e.g. a non-"C" LC_NUMERIC).
    MpvHandle();
    ~MpvHandle();
    MpvHandle(const MpvHandle &) = delete;
    MpvHandle &operator=(const MpvHandle &) = delete;

    mpv_handle *handle() const { return m_handle; }
    MpvEventPump *pump() const { return m_pump; }

    // libmpv handles created and not yet destroyed, across the process.
    static int alive() { return s_alive.load(); }

private:
    static void wakeup(void *pump);

    mpv_handle *m_handle = nullptr;
    MpvEventPump *m_pump = nullptr;
    static std::atomic<int> s_alive;
};

using MpvHandlePtr = std::shared_ptr<MpvHandle>;
