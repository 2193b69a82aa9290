#pragma once

#include <QObject>

#include <coroutine>
#include <memory>

// co_await nextSignal(obj, &T::signal): resumes on the GUI thread (queued) at the next emission.
//
// Unlike qCoro(obj, &T::signal) of QCoro 0.8, a second emission queued before the first is
// delivered cannot touch a finished wait: QCoro's slot reads its awaiter (by then freed with the
// coroutine frame) on every queued call, which the sanitizers caught when a player's readiness
// changed twice in a row. Here the slot holds only a shared flag and the coroutine handle.
template <typename T, typename Signal>
class NextSignal {
public:
    NextSignal(T *sender, Signal signal) : m_sender(sender), m_signal(signal) {}
    NextSignal(NextSignal &&other) noexcept
        : m_sender(other.m_sender),
          m_signal(other.m_signal),
          m_done(std::move(other.m_done)),
          m_connection(std::move(other.m_connection))
    {
    }
    NextSignal &operator=(NextSignal &&) = delete;
    ~NextSignal()
    {
        // A wait abandoned (its coroutine destroyed) must never be resumed.
        if (m_done) {
            *m_done = true;
            QObject::disconnect(m_connection);
        }
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        auto done = m_done;
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(
            m_sender, m_signal, m_sender,
            [done, connection, awaiting](auto &&...) {
                if (*done)
                    return;
                *done = true;
                QObject::disconnect(*connection);
                awaiting.resume();
            },
            Qt::QueuedConnection);
        m_connection = *connection;
    }
    void await_resume() const noexcept {}

private:
    T *m_sender;
    Signal m_signal;
    std::shared_ptr<bool> m_done = std::make_shared<bool>(false);
    QMetaObject::Connection m_connection;
};

template <typename T, typename Signal>
NextSignal<T, Signal> nextSignal(T *sender, Signal signal)
{
    return NextSignal<T, Signal>(sender, signal);
}
