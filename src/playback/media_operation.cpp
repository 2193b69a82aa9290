#include "playback/media_operation.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMediaPlayer)

MediaOperation::MediaOperation(QCoro::Task<> task, const char *nombre) : m_estado(std::make_shared<Estado>())
{
    seguir(std::move(task), m_estado, QByteArray(nombre));
}

void MediaOperation::await_resume() const
{
    if (m_estado && m_estado->error)
        throw *m_estado->error;
}

QCoro::Task<> MediaOperation::seguir(QCoro::Task<> task, std::shared_ptr<Estado> estado, QByteArray nombre)
{
    try {
        co_await task;
    } catch (const MediaPlayerError &error) {
        qCInfo(lcMediaPlayer).noquote() << nombre << "failed:" << error.texto();
        estado->error = error;
    }
    estado->terminada = true;
    if (auto esperando = std::exchange(estado->esperando, {}))
        esperando.resume();
}
