#pragma once

#include <coroutine>
#include <deque>

// The one process-wide queue through which every media player operation of every player runs,
// one at a time and in call order: a player disposed by one screen is stopped before a player
// created later starts, and of several opens the last one made is the one that stays.
//
//     co_await MediaQueue::instance().turno();
//     MediaQueue::Turno turno(&MediaQueue::instance());  // holds the turn from here
//     ... libmpv steps ...
//     // the next operation starts when `turno` goes out of scope
class MediaQueue {
public:
    static MediaQueue &instance();

    class Turno {
    public:
        Turno() = default;
        explicit Turno(MediaQueue *queue) : m_queue(queue) {}
        Turno(Turno &&other) noexcept : m_queue(other.m_queue) { other.m_queue = nullptr; }
        Turno &operator=(Turno &&other) noexcept;
        Turno(const Turno &) = delete;
        Turno &operator=(const Turno &) = delete;
        ~Turno() { liberar(); }
        void liberar();

    private:
        MediaQueue *m_queue = nullptr;
    };

    struct Espera {
        MediaQueue *queue;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept {}
    };

    // Awaits the caller's turn, which the caller then owns through a Turno.
    Espera turno() { return Espera{this}; }

    // Operations waiting behind the running one.
    int enEspera() const { return int(m_waiting.size()); }

private:
    void siguiente();

    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};
