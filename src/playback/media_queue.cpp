#include "playback/media_queue.h"

#include <QCoreApplication>
#include <QMetaObject>

MediaQueue &MediaQueue::instance()
{
    static MediaQueue queue;
    return queue;
}

MediaQueue::Turn &MediaQueue::Turn::operator=(Turn &&other) noexcept
{
    if (this != &other) {
        release();
        m_queue = other.m_queue;
        other.m_queue = nullptr;
    }
    return *this;
}

void MediaQueue::Turn::release()
{
    if (m_queue) {
        MediaQueue *queue = m_queue;
        m_queue = nullptr;
        queue->passTurn();
    }
}

bool MediaQueue::TurnAwaiter::await_ready() const noexcept
{
    if (queue->m_busy)
        return false;
    queue->m_busy = true;
    return true;
}

void MediaQueue::TurnAwaiter::await_suspend(std::coroutine_handle<> handle)
{
    queue->m_waiting.push_back(handle);
}

void MediaQueue::passTurn()
{
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    // The turn passes straight to the next waiter (m_busy stays set); it resumes from the event
    // loop, so a finishing operation never runs the next one inside its own stack.
    std::coroutine_handle<> next = m_waiting.front();
    m_waiting.pop_front();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}
