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

namespace playertest {

inline bool loadLibmpv()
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
inline QString awaitResult(QCoro::Task<> task)
{
    QEventLoop loop;
    bool done = false;
    QString error;
    auto run = [](QCoro::Task<> t, QEventLoop &l, bool &finished, QString &err) -> QCoro::Task<> {
        try {
            co_await t;
        } catch (const std::exception &e) {
            err = QString::fromUtf8(e.what());
            if (err.isEmpty())
                err = QStringLiteral("error");
        }
        finished = true;
        l.quit();
    };
    QCoro::Task<> wrapper = run(std::move(task), loop, done, error);
    if (!done)
        loop.exec();
    return error;
}

// The same for a player operation.
inline QString awaitResult(MediaOperation operation)
{
    return awaitResult([](MediaOperation op) -> QCoro::Task<> { co_await op; }(std::move(operation)));
}

} // namespace playertest
