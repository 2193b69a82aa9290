#include "playback/mpv_handle.h"

#include "playback/mpv_library.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

std::atomic<int> MpvHandle::s_vivos{0};

void MpvEventPump::avisarEventos()
{
    QMetaObject::invokeMethod(this, &MpvEventPump::eventosPendientes, Qt::QueuedConnection);
}

void MpvEventPump::avisarCuadro()
{
    QMetaObject::invokeMethod(this, &MpvEventPump::cuadroSolicitado, Qt::QueuedConnection);
}

void MpvEventPump::avisarSalida(bool lista)
{
    QMetaObject::invokeMethod(this, [this, lista] { emit salidaPreparada(lista); }, Qt::QueuedConnection);
}

void MpvEventPump::avisarPrimerCuadro(qint64 nanosegundos)
{
    QMetaObject::invokeMethod(this, [this, nanosegundos] { emit primerCuadroMostrado(nanosegundos); },
                              Qt::QueuedConnection);
}

MpvHandle::MpvHandle()
{
    m_handle = mpvlib::api().mpv_create();
    if (!m_handle)
        return;
    ++s_vivos;
    m_pump = new MpvEventPump;
    if (QCoreApplication::instance())
        m_pump->moveToThread(QCoreApplication::instance()->thread());
    mpvlib::api().mpv_set_wakeup_callback(m_handle, &MpvHandle::wakeup, m_pump);
}

MpvHandle::~MpvHandle()
{
    if (!m_handle)
        return;
    mpvlib::api().mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    // terminate_destroy waits for libmpv's threads; keep that off the GUI and render threads.
    mpv_handle *handle = m_handle;
    QThreadPool::globalInstance()->start([handle] {
        mpvlib::api().mpv_terminate_destroy(handle);
        platform::releaseFreedMemory();
        --s_vivos;
    });
    m_pump->deleteLater();
}

void MpvHandle::wakeup(void *pump)
{
    static_cast<MpvEventPump *>(pump)->avisarEventos();
}
