/*
 * Moves a detached task into a coroutine that awaits it and logs any exception escaping it, since
 * no caller is left to catch one.
 */
#include "playback/unhandled_error.h"

#include <QDebug>

#include <exception>

namespace {

QCoro::Task<> supervise(QCoro::Task<> task)
{
    try {
        co_await task;
    } catch (const std::exception &error) {
        qCritical().noquote() << "Unhandled error:" << QString::fromUtf8(error.what());
    } catch (...) {
        qCritical() << "Unhandled error of unknown type";
    }
}

} // namespace

void runSupervised(QCoro::Task<> task)
{
    supervise(std::move(task));
}
