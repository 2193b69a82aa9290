#pragma once

#include <QObject>

#include <coroutine>
#include <memory>

// co_await siguienteSenal(obj, &T::senal): resumes on the GUI thread (queued) at the next emission.
//
// Unlike qCoro(obj, &T::senal) of QCoro 0.8, a second emission queued before the first is delivered
// cannot touch a finished wait: QCoro's slot reads its awaiter (by then freed with the coroutine
// frame) on every queued call, which the sanitizers caught when a player's preparation changed twice
// in a row. Here the slot holds only a shared flag and the coroutine handle.
template <typename T, typename Senal>
class SiguienteSenal {
public:
    SiguienteSenal(T *objeto, Senal senal) : m_objeto(objeto), m_senal(senal) {}
    SiguienteSenal(SiguienteSenal &&otra) noexcept
        : m_objeto(otra.m_objeto), m_senal(otra.m_senal), m_hecho(std::move(otra.m_hecho)),
          m_conexion(std::move(otra.m_conexion))
    {
    }
    SiguienteSenal &operator=(SiguienteSenal &&) = delete;
    ~SiguienteSenal()
    {
        // A wait abandoned (its coroutine destroyed) must never be resumed.
        if (m_hecho) {
            *m_hecho = true;
            QObject::disconnect(m_conexion);
        }
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> espera)
    {
        auto hecho = m_hecho;
        auto conexion = std::make_shared<QMetaObject::Connection>();
        *conexion = QObject::connect(
            m_objeto, m_senal, m_objeto,
            [hecho, conexion, espera](auto &&...) {
                if (*hecho)
                    return;
                *hecho = true;
                QObject::disconnect(*conexion);
                espera.resume();
            },
            Qt::QueuedConnection);
        m_conexion = *conexion;
    }
    void await_resume() const noexcept {}

private:
    T *m_objeto;
    Senal m_senal;
    std::shared_ptr<bool> m_hecho = std::make_shared<bool>(false);
    QMetaObject::Connection m_conexion;
};

template <typename T, typename Senal>
SiguienteSenal<T, Senal> siguienteSenal(T *objeto, Senal senal)
{
    return SiguienteSenal<T, Senal>(objeto, senal);
}
