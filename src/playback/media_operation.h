#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QMetaType>
#include <QString>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

// A failed media player operation; texto() is what goes to the log.
class MediaPlayerError : public std::exception {
public:
    explicit MediaPlayerError(QString texto) : m_texto(std::move(texto)), m_utf8(m_texto.toUtf8()) {}
    const QString &texto() const { return m_texto; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_texto;
    QByteArray m_utf8;
};

// One running media player operation. It starts at once and always runs to its end; C++ may
// co_await it (a failure throws MediaPlayerError), QML calls the same operation and drops it. A
// failure is written to the player's log either way. Awaited as a named local (GCC 12 mishandles
// non-trivial temporaries inside co_await).
class MediaOperation {
    Q_GADGET
public:
    MediaOperation() = default;
    MediaOperation(QCoro::Task<> task, const char *nombre);

    bool await_ready() const noexcept { return !m_estado || m_estado->terminada; }
    void await_suspend(std::coroutine_handle<> awaiting) { m_estado->esperando = awaiting; }
    void await_resume() const;

private:
    struct Estado {
        bool terminada = false;
        std::optional<MediaPlayerError> error;
        std::coroutine_handle<> esperando = {};
    };
    static QCoro::Task<> seguir(QCoro::Task<> task, std::shared_ptr<Estado> estado, QByteArray nombre);

    std::shared_ptr<Estado> m_estado;
};
Q_DECLARE_METATYPE(MediaOperation)
