#pragma once

// Shared by the playback tests: libmpv, the demo service and a log recorder.

#include "demo_service.h"
#include "playback/media_operation.h"
#include "playback/mpv_config.h"
#include "playback/mpv_library.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QList>
#include <QString>
#include <QTest>

#include <clocale>

namespace playtest {

inline bool prepararLibmpv()
{
    std::setlocale(LC_NUMERIC, "C");
    // The test machine has no sound device.
    mpvconfig::setExtraProperties({{"ao", "null"}});
    QString error;
    if (!mpvlib::initialize(&error)) {
        qWarning() << "libmpv:" << error;
        return false;
    }
    return true;
}

// Records every log line of the process while alive.
class RegistroLog {
public:
    struct Linea {
        QtMsgType tipo;
        QString categoria;
        QString texto;
    };
    RegistroLog()
    {
        s_actual = this;
        m_anterior = qInstallMessageHandler(&RegistroLog::manejar);
    }
    ~RegistroLog()
    {
        qInstallMessageHandler(m_anterior);
        s_actual = nullptr;
    }
    // Lines at warning level or above.
    QList<Linea> avisos() const
    {
        QList<Linea> out;
        for (const Linea &l : m_lineas)
            if (l.tipo != QtDebugMsg && l.tipo != QtInfoMsg)
                out << l;
        return out;
    }
    bool contiene(const QString &prefijo) const
    {
        for (const Linea &l : m_lineas)
            if (l.texto.startsWith(prefijo))
                return true;
        return false;
    }

private:
    static void manejar(QtMsgType tipo, const QMessageLogContext &ctx, const QString &texto)
    {
        if (s_actual)
            s_actual->m_lineas << Linea{tipo, QString::fromUtf8(ctx.category ? ctx.category : ""), texto};
        if (s_actual && s_actual->m_anterior)
            s_actual->m_anterior(tipo, ctx, texto);
    }
    QList<Linea> m_lineas;
    QtMessageHandler m_anterior = nullptr;
    static inline RegistroLog *s_actual = nullptr;
};

// Awaits a task from test code in a nested event loop; returns the error text, or an empty
// string on success. (QCoro::waitFor never returns when the task throws.)
inline QString esperar(QCoro::Task<> task)
{
    QEventLoop loop;
    bool terminado = false;
    QString error;
    auto correr = [](QCoro::Task<> t, QEventLoop &l, bool &fin, QString &err) -> QCoro::Task<> {
        try {
            co_await t;
        } catch (const std::exception &e) {
            err = QString::fromUtf8(e.what());
            if (err.isEmpty())
                err = QStringLiteral("error");
        }
        fin = true;
        l.quit();
    };
    QCoro::Task<> envoltura = correr(std::move(task), loop, terminado, error);
    if (!terminado)
        loop.exec();
    return error;
}

// The same for a player operation.
inline QString esperar(MediaOperation operacion)
{
    return esperar([](MediaOperation op) -> QCoro::Task<> { co_await op; }(std::move(operacion)));
}

} // namespace playtest
