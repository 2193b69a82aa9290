/*
 * Carries libmpv's callbacks from its own threads to the application's thread and manages the life
 * of a libmpv handle. The wakeup callback only queues a signal on the pump, and the destructor
 * cuts that link before teardown moves to the thread pool.
 */
#include "playback/mpv_handle.h"

#include "playback/mpv_library.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

std::atomic<int> MpvHandle::s_alive{0};

void MpvEventPump::notifyEvents()
{
    QMetaObject::invokeMethod(this, &MpvEventPump::eventsPending, Qt::QueuedConnection);
}

void MpvEventPump::notifyFrame()
{
    QMetaObject::invokeMethod(this, &MpvEventPump::frameRequested, Qt::QueuedConnection);
}

void MpvEventPump::notifyRenderContext(bool created)
{
    QMetaObject::invokeMethod(
        this, [this, created] { emit renderContextReady(created); }, Qt::QueuedConnection);
}

void MpvEventPump::notifyFirstFrame(qint64 nanoseconds)
{
    QMetaObject::invokeMethod(
        this, [this, nanoseconds] { emit firstFrameShown(nanoseconds); }, Qt::QueuedConnection);
}

MpvHandle::MpvHandle()
{
    m_handle = mpvlib::api().mpv_create();
    if (!m_handle)
        return;
    ++s_alive;
    m_pump = new MpvEventPump;
    // The handle may be created on a worker thread; queued calls run on the pump's thread, so it
    // must be moved to the application's.
    if (QCoreApplication::instance())
        m_pump->moveToThread(QCoreApplication::instance()->thread());
    mpvlib::api().mpv_set_wakeup_callback(m_handle, &MpvHandle::wakeup, m_pump);
}

MpvHandle::~MpvHandle()
{
    if (!m_handle)
        return;
    // Unhooked first, so that libmpv no longer holds a pointer to the pump deleted below.
    mpvlib::api().mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    // terminate_destroy waits for libmpv's threads; keep that off the GUI and render threads.
    mpv_handle *handle = m_handle;
    QThreadPool::globalInstance()->start([handle] {
        mpvlib::api().mpv_terminate_destroy(handle);
        platform::releaseFreedMemory();
        // Counted down only after the destroy has finished, so alive() includes handles still
        // shutting down.
        --s_alive;
    });
    m_pump->deleteLater();
}

void MpvHandle::wakeup(void *pump)
{
    static_cast<MpvEventPump *>(pump)->notifyEvents();
}
