#pragma once

// Shared by the player tests: libmpv, the demo service, a log recorder and awaiting an operation.

#include "demo_service.h"
#include "log_recorder.h"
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
