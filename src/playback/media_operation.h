#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QMetaType>
#include <QString>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

// A failed media player operation; text() is what goes to the log.
class MediaPlayerError : public std::exception {
public:
    explicit MediaPlayerError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// One running media player operation. It starts at once and always runs to its end; C++ may
// co_await it (a failure throws MediaPlayerError), QML calls the same operation and drops it. A
// failure is written to the player's log either way. Awaited as a named local
// (GCC 12, see README).
class MediaOperation {
    Q_GADGET
public:
    MediaOperation() = default;
    MediaOperation(QCoro::Task<> task, const char *name);

    bool await_ready() const noexcept { return !m_state || m_state->finished; }
    void await_suspend(std::coroutine_handle<> awaiting) { m_state->awaiting = awaiting; }
    void await_resume() const;

private:
    struct State {
        bool finished = false;
        std::optional<MediaPlayerError> error;
        std::coroutine_handle<> awaiting = {};
    };
    static QCoro::Task<> follow(QCoro::Task<> task, std::shared_ptr<State> state, QByteArray name);

    std::shared_ptr<State> m_state;
};
Q_DECLARE_METATYPE(MediaOperation)
