#pragma once

// Watches the app window while a fault is under way: the longest gap between two drawn frames
// (a timer asks for a frame every 16 ms, so a gap means the UI thread was held up) and how far the
// resident memory rose above where it started. Frames are counted on the thread that made the watch:
// with a threaded render loop (Windows, or a GL window on X) frameSwapped comes from the render thread
// and is queued there, to a receiver the watch owns, so a report still queued when the watch is gone
// is dropped with it instead of reaching a dead watch.
#include <QElapsedTimer>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>

class FaultWatch {
public:
    explicit FaultWatch(QQuickWindow *window) : m_window(window)
    {
        // Peak resident memory starts again from here.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        m_rssInicial = campoStatus("VmRSS:");
        m_conexion = QObject::connect(window, &QQuickWindow::frameSwapped, &m_receptor, [this] { alDibujar(); });
        QObject::connect(&m_pulso, &QTimer::timeout, &m_receptor, [this] { m_window->update(); });
        m_pulso.start(16);
        m_reloj.start();
        m_ultimo = 0;
        m_window->update();
    }

    int frames() const { return m_frames; }
    // Includes the time since the last frame, so a hold-up still under way counts too.
    qint64 huecoMaximoMs() const
    {
        return m_detenido ? m_huecoMaximo : std::max(m_huecoMaximo, m_reloj.elapsed() - m_ultimo);
    }
    qint64 crecimientoMemoria() const { return campoStatus("VmHWM:") - m_rssInicial; }

    void detener()
    {
        m_huecoMaximo = huecoMaximoMs();
        m_detenido = true;
        m_pulso.stop();
        QObject::disconnect(m_conexion);
    }

    // Bytes of a line of /proc/self/status given in kB.
    static qint64 campoStatus(const QByteArray &campo)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &linea : status.readAll().split('\n'))
            if (linea.startsWith(campo))
                return linea.mid(campo.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
        return 0;
    }

private:
    void alDibujar()
    {
        const qint64 ahora = m_reloj.elapsed();
        if (m_frames > 0)
            m_huecoMaximo = std::max(m_huecoMaximo, ahora - m_ultimo);
        m_ultimo = ahora;
        ++m_frames;
    }

    QQuickWindow *m_window;
    QTimer m_pulso;
    QElapsedTimer m_reloj;
    QMetaObject::Connection m_conexion;
    qint64 m_rssInicial = 0;
    qint64 m_ultimo = 0;
    qint64 m_huecoMaximo = 0;
    int m_frames = 0;
    bool m_detenido = false;
    QObject m_receptor; // the frame and pulse calls' receiver: its queued calls go with it
};

// The frames the window draws from now on, counted on this thread as FaultWatch counts them (a
// QSignalSpy would be called on the render thread, and could be while it is being destroyed).
class FrameCount {
public:
    explicit FrameCount(QQuickWindow *window)
    {
        QObject::connect(window, &QQuickWindow::frameSwapped, &m_receptor, [this] { ++m_frames; });
    }
    int frames() const { return m_frames; }

private:
    int m_frames = 0;
    QObject m_receptor;
};
