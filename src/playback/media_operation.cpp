/*
 * Runs a task inside a wrapper coroutine whose outcome lives in shared state, so it survives a
 * dropped MediaOperation.
 */
#include "playback/media_operation.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlayback)

MediaOperation::MediaOperation(QCoro::Task<> task, const char *name) : m_state(std::make_shared<State>())
{
    follow(std::move(task), m_state, QByteArray(name));
}

void MediaOperation::await_resume() const
{
    if (m_state && m_state->error)
        throw *m_state->error;
}

QCoro::Task<> MediaOperation::follow(QCoro::Task<> task, std::shared_ptr<State> state, QByteArray name)
{
    try {
        co_await task;
    } catch (const MediaPlayerError &error) {
        qCInfo(lcPlayback).noquote() << name << "failed:" << error.text();
        state->error = error;
    }
    state->finished = true;
    // The error is stored before this resume, because await_resume reads it as soon as the caller
    // continues.
    if (auto awaiting = std::exchange(state->awaiting, {}))
        awaiting.resume();
}
