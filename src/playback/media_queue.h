#pragma once

#include <coroutine>
#include <deque>

// The one process-wide queue through which every media player operation of every player runs,
// one at a time and in call order: a player disposed by one screen is stopped before a player
// created later starts, and of several opens the last one made is the one that stays.
//
//     co_await MediaQueue::instance().nextTurn();
//     MediaQueue::Turn turn(&MediaQueue::instance());  // holds the turn from here
//     ... libmpv steps ...
//     // the next operation starts when `turn` goes out of scope
class MediaQueue {
public:
    static MediaQueue &instance();

    class Turn {
    public:
        Turn() = default;
        explicit Turn(MediaQueue *queue) : m_queue(queue) {}
        Turn(Turn &&other) noexcept : m_queue(other.m_queue) { other.m_queue = nullptr; }
        Turn &operator=(Turn &&other) noexcept;
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        ~Turn() { release(); }
        void release();

    private:
        MediaQueue *m_queue = nullptr;
    };

    struct TurnAwaiter {
        MediaQueue *queue;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept {}
    };

    // Awaits the caller's turn, which the caller then owns through a Turn.
    TurnAwaiter nextTurn() { return TurnAwaiter{this}; }

    // Operations waiting behind the running one.
    int waitingCount() const { return int(m_waiting.size()); }

private:
    void passTurn();

    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};
