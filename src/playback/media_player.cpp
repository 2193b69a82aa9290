#include "playback/media_player.h"

#include "playback/media_queue.h"
#include "playback/mpv_config.h"
#include "playback/mpv_library.h"
#include "playback/siguiente_senal.h"
#include "playback/video_controller.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(lcMediaPlayer, "velorix.mediaplayer", QtWarningMsg)
// libmpv's own messages; hidden unless the category is enabled.
Q_LOGGING_CATEGORY(lcMpvLog, "velorix.mpv", QtWarningMsg)

namespace {

constexpr int kDestruirTrasDesecharMs = 5000;
constexpr quint64 kGanchoCarga = 1;

qint64 microsegundos(const mpv_event_property &property)
{
    if (property.format != MPV_FORMAT_DOUBLE || !property.data)
        return 0;
    return static_cast<qint64>(*static_cast<double *>(property.data) * 1e6);
}

bool bandera(const mpv_event_property &property, bool *value)
{
    if (property.format != MPV_FORMAT_FLAG || !property.data)
        return false;
    *value = *static_cast<int *>(property.data) != 0;
    return true;
}

QCoro::Task<> registrarFallo(QCoro::Task<> task, QByteArray operacion)
{
    try {
        co_await task;
    } catch (const MediaPlayerError &error) {
        qCInfo(lcMediaPlayer).noquote() << operacion << "failed:" << error.texto();
    }
}

} // namespace

class MediaPlayer::EnCurso {
public:
    explicit EnCurso(MediaPlayer *player) : m_player(player) { ++m_player->m_operacionesEnCurso; }
    ~EnCurso()
    {
        --m_player->m_operacionesEnCurso;
        m_player->borrarSiNoQuedaNada();
    }
    EnCurso(const EnCurso &) = delete;
    EnCurso &operator=(const EnCurso &) = delete;

private:
    MediaPlayer *m_player;
};

void MediaPlayer::EsperaRespuesta::await_suspend(std::coroutine_handle<> handle)
{
    awaiting = handle;
    player->m_esperas[id] = this;
}

MediaPlayer::MediaPlayer(QObject *parent) : QObject(parent), m_handle(std::make_shared<MpvHandle>())
{
    if (m_handle->pump())
        connect(m_handle->pump(), &MpvEventPump::eventosPendientes, this, &MediaPlayer::leerEventos);
    lanzar(inicializar(), "create");
}

MediaPlayer::~MediaPlayer()
{
    if (m_handle && m_handle->pump())
        disconnect(m_handle->pump(), nullptr, this, nullptr);
}

QCoro::Task<> MediaPlayer::inicializar()
{
    EnCurso enCurso(this);
    co_await MediaQueue::instance().turno();
    MediaQueue::Turno turno(&MediaQueue::instance());
    mpv_handle *handle = m_handle->handle();
    if (!handle) {
        m_inicio = Inicio::Fallido;
        m_errorInicio = QStringLiteral("libmpv no pudo crear el reproductor");
        emit preparacionCambiada();
        co_return;
    }
    // mpv_initialize and the configuration take a while; keep them off the GUI thread.
    const QList<mpvconfig::Setting> extras = mpvconfig::extraProperties();
    // GCC 12 may destroy non-trivial temporaries of a co_await expression twice: every awaited
    // task below is a named local, and the commands take plain C strings.
    QFuture<QString> configurado = QtConcurrent::run([handle, extras]() -> QString {
        const MpvApi &mpv = mpvlib::api();
        for (const auto &setting : mpvconfig::beforeInitialize())
            mpv.mpv_set_option_string(handle, setting.name, setting.value.constData());
        if (int rc = mpv.mpv_initialize(handle); rc < 0)
            return QString::fromUtf8(mpv.mpv_error_string(rc));
        for (const auto &setting : mpvconfig::properties() + extras) {
            if (int rc = mpv.mpv_set_property_string(handle, setting.name, setting.value.constData()); rc < 0)
                qCDebug(lcMediaPlayer) << "property" << setting.name << "refused:" << mpv.mpv_error_string(rc);
        }
        const auto &observed = mpvconfig::observed();
        for (qsizetype i = 0; i < observed.size(); ++i)
            mpv.mpv_observe_property(handle, quint64(i), observed[i].name, observed[i].format);
        mpv.mpv_hook_add(handle, kGanchoCarga, "on_load", 0);
        mpv.mpv_request_log_messages(handle, "warn");
        return {};
    });
    const QString error = co_await configurado;
    if (error.isEmpty()) {
        m_inicio = Inicio::Listo;
    } else {
        m_inicio = Inicio::Fallido;
        m_errorInicio = QStringLiteral("libmpv no pudo iniciarse: ") + error;
    }
    emit preparacionCambiada();
}

void MediaPlayer::adjuntarSalida(VideoController *salida)
{
    Q_ASSERT(!m_salida);
    m_salida = salida;
    connect(salida, &VideoController::preparadaChanged, this, &MediaPlayer::preparacionCambiada);
    lanzar(adjuntar(), "attach video output");
}

QCoro::Task<> MediaPlayer::adjuntar()
{
    comprobarUsable("attach video output");
    EnCurso enCurso(this);
    co_await MediaQueue::instance().turno();
    MediaQueue::Turno turno(&MediaQueue::instance());
    comprobarUsable("attach video output");
    auto inicio = esperarInicializacion();
    co_await inicio;
    bool ok = m_inicio == Inicio::Listo;
    if (ok) {
        for (const auto &setting : mpvconfig::videoOutput())
        {
            const int rc = co_await fijar(setting.name, setting.value.constData());
            ok = ok && rc >= 0;
        }
    }
    if (m_salida)
        m_salida->manejadorAdjuntado(ok);
}

QCoro::Task<> MediaPlayer::esperarInicializacion()
{
    while (m_inicio == Inicio::Pendiente) {
        auto cambio = siguienteSenal(this, &MediaPlayer::preparacionCambiada); // (named: g++ 12 and co_await temporaries)
        co_await std::move(cambio);
    }
}

QCoro::Task<> MediaPlayer::reiniciarSiCompletado()
{
    if (!m_completado)
        co_return;
    setCompletado(false);
    auto respuesta = comando("seek", "0.0000", "absolute");
    co_await respuesta;
}

QCoro::Task<> MediaPlayer::esperarPreparado()
{
    while (m_inicio == Inicio::Pendiente
           || (m_salida && !m_salida->preparada() && !m_desechoSolicitado)) {
        auto cambio = siguienteSenal(this, &MediaPlayer::preparacionCambiada); // (named: g++ 12 and co_await temporaries)
        co_await std::move(cambio);
    }
    if (m_inicio == Inicio::Fallido)
        throw MediaPlayerError(m_errorInicio);
}

void MediaPlayer::comprobarUsable(const char *operacion) const
{
    if (m_desechado)
        throw MediaPlayerError(QStringLiteral("el reproductor ya fue desechado (%1)").arg(QLatin1String(operacion)));
}

QCoro::Task<int> MediaPlayer::comando(const char *a, const char *b, const char *c)
{
    const char *argv[] = {a, b, c, nullptr};
    const quint64 id = m_siguienteId++;
    const int rc = mpvlib::api().mpv_command_async(m_handle->handle(), id, argv);
    const int result = co_await EsperaRespuesta{this, id, rc < 0 ? rc : 0};
    if (result < 0)
        informarFallo(a, result);
    co_return result;
}

QCoro::Task<int> MediaPlayer::fijar(const char *name, const char *value)
{
    const char *text = value;
    const quint64 id = m_siguienteId++;
    const int rc = mpvlib::api().mpv_set_property_async(m_handle->handle(), id, name, MPV_FORMAT_STRING, &text);
    const int result = co_await EsperaRespuesta{this, id, rc < 0 ? rc : 0};
    if (result < 0)
        informarFallo(name, result);
    co_return result;
}

void MediaPlayer::informarFallo(const char *what, int error) const
{
    qCDebug(lcMediaPlayer) << what << "->" << mpvlib::api().mpv_error_string(error);
}

void MediaPlayer::lanzar(QCoro::Task<> task, const char *operacion)
{
    registrarFallo(std::move(task), QByteArray(operacion));
}

QString MediaPlayer::normalizarUri(const QString &text)
{
    static const QStringList esquemas{QStringLiteral("ftp"),  QStringLiteral("http"), QStringLiteral("https"),
                                      QStringLiteral("nfs"),  QStringLiteral("rtmp"), QStringLiteral("rtsp"),
                                      QStringLiteral("sftp"), QStringLiteral("smb")};
    const QUrl url(text, QUrl::TolerantMode);
    if (url.isValid() && esquemas.contains(url.scheme().toLower()))
        return url.toString(QUrl::FullyEncoded);
    if (!text.isEmpty() && QFileInfo::exists(text))
        return QFileInfo(text).absoluteFilePath();
    return text;
}

QCoro::Task<> MediaPlayer::open(MediaItem item)
{
    comprobarUsable("open");
    EnCurso enCurso(this);
    co_await MediaQueue::instance().turno();
    MediaQueue::Turno turno(&MediaQueue::instance());
    comprobarUsable("open");
    co_await esperarPreparado();
    // The wait above also ends when a dispose comes while the output is still not ready: the
    // stream is then never loaded (the dispose queued behind must not wait for ever).
    if (m_salida && !m_salida->preparada())
        throw MediaPlayerError(QStringLiteral("el reproductor se desechó antes de tener salida de video"));

    const QString uri = normalizarUri(item.url);
    const QByteArray uriBytes = uri.toUtf8();
    m_cabeceras.clear();
    if (!item.headers.isEmpty())
        m_cabeceras.insert(uri, item.headers);
    m_elementos = {item};
    emit numeroElementosChanged();

    co_await comando("stop");
    co_await comando("playlist-clear");
    co_await comando("playlist-play-index", "none");
    co_await fijar("pause", "yes");
    emit cargaSolicitada();
    co_await comando("loadfile", uriBytes.constData(), "append");
    setReproduciendo(true);
    co_await fijar("pause", "no");
    co_await fijar("playlist-pos", "0");
}

QCoro::Task<> MediaPlayer::play()
{
    comprobarUsable("play");
    EnCurso enCurso(this);
    co_await MediaQueue::instance().turno();
    MediaQueue::Turno turno(&MediaQueue::instance());
    comprobarUsable("play");
    co_await esperarPreparado();
    auto reinicio = reiniciarSiCompletado();
    co_await reinicio;
    setReproduciendo(true);
    co_await fijar("pause", "no");
}

QCoro::Task<> MediaPlayer::playOrPause()
{
    comprobarUsable("play/pause");
    EnCurso enCurso(this);
    co_await MediaQueue::instance().turno();
    MediaQueue::Turno turno(&MediaQueue::instance());
    comprobarUsable("play/pause");
    co_await esperarPreparado();
    auto reinicio = reiniciarSiCompletado();
    co_await reinicio;
    m_ignorarCoreIdle = true;
    setReproduciendo(!m_reproduciendo);
    co_await comando("cycle", "pause");
}

QCoro::Task<> MediaPlayer::seek(qint64 posicionUs)
{
    comprobarUsable("seek");
    EnCurso enCurso(this);
    co_await MediaQueue::instance().turno();
    MediaQueue::Turno turno(&MediaQueue::instance());
    comprobarUsable("seek");
    co_await esperarPreparado();
    setCompletado(false);
    const QByteArray segundos = QByteArray::number(double(posicionUs) / 1e6, 'f', 4);
    co_await comando("seek", segundos.constData(), "absolute");
}

QCoro::Task<> MediaPlayer::pause()
{
    comprobarUsable("pause");
    EnCurso enCurso(this);
    co_await MediaQueue::instance().turno();
    MediaQueue::Turno turno(&MediaQueue::instance());
    comprobarUsable("pause");
    co_await esperarPreparado();
    m_ignorarCoreIdle = true;
    setReproduciendo(false);
    co_await fijar("pause", "yes");
}

QCoro::Task<> MediaPlayer::dispose()
{
    comprobarUsable("dispose");
    // An open still waiting for its video output must not hold the queue for ever.
    m_desechoSolicitado = true;
    emit preparacionCambiada();
    EnCurso enCurso(this);
    co_await MediaQueue::instance().turno();
    MediaQueue::Turno turno(&MediaQueue::instance());
    comprobarUsable("dispose");
    auto inicio = esperarInicializacion();
    co_await inicio;
    if (m_inicio == Inicio::Listo) {
        co_await comando("stop");
        co_await comando("playlist-clear");
        co_await comando("playlist-play-index", "none");
    }
    m_desechado = true;
    emit desechadoChanged();
    if (m_salida)
        m_salida->liberar();
    QTimer::singleShot(kDestruirTrasDesecharMs, Qt::PreciseTimer, this, &MediaPlayer::terminarManejador);
}

void MediaPlayer::reproducir() { lanzar(play(), "play"); }
void MediaPlayer::alternar() { lanzar(playOrPause(), "play/pause"); }
void MediaPlayer::pausar() { lanzar(pause(), "pause"); }
void MediaPlayer::buscar(double posicionUs) { lanzar(seek(qint64(posicionUs)), "seek"); }

void MediaPlayer::terminarManejador()
{
    if (m_handle && m_handle->pump())
        disconnect(m_handle->pump(), nullptr, this, nullptr);
    m_handle.reset();
    m_manejadorTerminado = true;
    borrarSiNoQuedaNada();
}

void MediaPlayer::borrarSiNoQuedaNada()
{
    if (m_manejadorTerminado && m_operacionesEnCurso == 0)
        deleteLater();
}

void MediaPlayer::leerEventos()
{
    if (!m_handle || !m_handle->handle())
        return;
    while (m_handle) {
        mpv_event *event = mpvlib::api().mpv_wait_event(m_handle->handle(), 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        manejarEvento(*event);
    }
}

void MediaPlayer::manejarEvento(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
    case MPV_EVENT_SET_PROPERTY_REPLY: {
        auto it = m_esperas.find(event.reply_userdata);
        if (it == m_esperas.end())
            return;
        EsperaRespuesta *espera = it->second;
        m_esperas.erase(it);
        espera->resultado = event.error;
        // Resume from the event loop: the next step sends commands, never inside this loop.
        std::coroutine_handle<> awaiting = espera->awaiting;
        QMetaObject::invokeMethod(this, [awaiting] { awaiting.resume(); }, Qt::QueuedConnection);
        return;
    }
    case MPV_EVENT_PROPERTY_CHANGE:
        propiedadCambiada(*static_cast<mpv_event_property *>(event.data));
        return;
    case MPV_EVENT_START_FILE:
        if (reproduccionDeseada()) {
            setReproduciendo(true);
            setCompletado(false);
        }
        setCargandoBuffer(true);
        return;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<mpv_event_end_file *>(event.data);
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
            const QString reason = QString::fromUtf8(mpvlib::api().mpv_error_string(end->error));
            qCDebug(lcMediaPlayer) << "load failed:" << reason;
            emit cargaFallida(reason);
        }
        return;
    }
    case MPV_EVENT_HOOK: {
        const auto *hook = static_cast<mpv_event_hook *>(event.data);
        if (event.reply_userdata == kGanchoCarga)
            ganchoCarga(hook->id);
        else
            mpvlib::api().mpv_hook_continue(m_handle->handle(), hook->id);
        return;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto *msg = static_cast<mpv_event_log_message *>(event.data);
        qCDebug(lcMpvLog).noquote() << msg->prefix << QString::fromUtf8(msg->text).trimmed();
        return;
    }
    default:
        return;
    }
}

void MediaPlayer::ganchoCarga(quint64 idGancho)
{
    const MpvApi &mpv = mpvlib::api();
    mpv_handle *handle = m_handle->handle();
    QString path;
    if (char *value = mpv.mpv_get_property_string(handle, "path")) {
        path = QString::fromUtf8(value);
        mpv.mpv_free(value);
    }
    // Every load sets the list, so headers of an earlier item never leak onto another URL.
    QByteArrayList lines;
    const QMap<QString, QString> headers = m_cabeceras.value(path);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        lines << (it.key() + QStringLiteral(": ") + it.value()).toUtf8();
    QList<mpv_node> values(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        values[i].format = MPV_FORMAT_STRING;
        values[i].u.string = lines[i].data();
    }
    mpv_node_list list{int(values.size()), values.data(), nullptr};
    mpv_node node;
    node.format = MPV_FORMAT_NODE_ARRAY;
    node.u.list = &list;
    if (int rc = mpv.mpv_set_property(handle, "http-header-fields", MPV_FORMAT_NODE, &node); rc < 0)
        informarFallo("http-header-fields", rc);
    mpv.mpv_hook_continue(handle, idGancho);
}

void MediaPlayer::propiedadCambiada(const mpv_event_property &property)
{
    const QByteArray name(property.name);
    bool flag = false;
    if (name == "pause") {
        if (bandera(property, &flag) && reproduccionDeseada())
            setReproduciendo(!flag);
    } else if (name == "time-pos") {
        if (const qint64 v = microsegundos(property); v != m_posicion) {
            m_posicion = v;
            emit posicionChanged();
        }
    } else if (name == "duration") {
        if (const qint64 v = microsegundos(property); v != m_duracion) {
            m_duracion = v;
            emit duracionChanged();
        }
    } else if (name == "demuxer-cache-time") {
        if (const qint64 v = microsegundos(property); v != m_enBuffer) {
            m_enBuffer = v;
            emit enBufferChanged();
        }
    } else if (name == "paused-for-cache") {
        if (bandera(property, &flag))
            setCargandoBuffer(flag);
    } else if (name == "core-idle") {
        if (!bandera(property, &flag))
            return;
        // Before anything was opened the core is idle because there is nothing to play, not
        // because it waits for data: no spinner for a stream nobody asked for.
        if (m_elementos.isEmpty())
            return;
        // A pause makes the core idle; that report is not buffering.
        if (m_ignorarCoreIdle) {
            m_ignorarCoreIdle = false;
            return;
        }
        setCargandoBuffer(flag);
    } else if (name == "eof-reached") {
        if (bandera(property, &flag) && flag) {
            if (reproduccionDeseada()) {
                setReproduciendo(false);
                setCompletado(true);
            }
            setCargandoBuffer(false);
        }
    } else if (name == "sub-text" || name == "secondary-sub-text") {
        const QString text = property.format == MPV_FORMAT_STRING && property.data
                                 ? QString::fromUtf8(*static_cast<char **>(property.data))
                                 : QString();
        QString &field = name == "sub-text" ? m_subPrimario : m_subSecundario;
        if (text != field) {
            field = text;
            emit subtitulosChanged();
        }
    } else if (name == "video-params") {
        int ancho = 0, alto = 0;
        qint64 rotacion = 0;
        if (property.format == MPV_FORMAT_NODE && property.data) {
            const auto *node = static_cast<mpv_node *>(property.data);
            if (node->format == MPV_FORMAT_NODE_MAP) {
                for (int i = 0; i < node->u.list->num; ++i) {
                    const QByteArray key(node->u.list->keys[i]);
                    const mpv_node &value = node->u.list->values[i];
                    if (value.format != MPV_FORMAT_INT64)
                        continue;
                    if (key == "dw")
                        ancho = int(value.u.int64);
                    else if (key == "dh")
                        alto = int(value.u.int64);
                    else if (key == "rotate")
                        rotacion = value.u.int64;
                }
            }
        }
        if (rotacion != 0 && rotacion != 180)
            std::swap(ancho, alto);
        if (ancho != m_ancho || alto != m_alto) {
            m_ancho = ancho;
            m_alto = alto;
            emit tamanoVideoChanged();
        }
    }
}

void MediaPlayer::setReproduciendo(bool value)
{
    if (m_reproduciendo != value) {
        m_reproduciendo = value;
        emit reproduciendoChanged();
    }
}

void MediaPlayer::setCompletado(bool value)
{
    if (m_completado != value) {
        m_completado = value;
        emit completadoChanged();
    }
}

void MediaPlayer::setCargandoBuffer(bool value)
{
    if (m_cargandoBuffer != value) {
        m_cargandoBuffer = value;
        emit cargandoBufferChanged();
    }
}

void desecharAlCerrar(QPointer<MediaPlayer> player)
{
    [](QPointer<MediaPlayer> player) -> QCoro::Task<> {
        try {
            QCoro::Task<> desechar = player->dispose();
            co_await desechar;
        } catch (const MediaPlayerError &) {
        }
    }(std::move(player));
}
