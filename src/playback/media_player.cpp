#include "playback/media_player.h"

#include "playback/media_queue.h"
#include "playback/mpv_config.h"
#include "playback/mpv_library.h"
#include "playback/siguiente_senal.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(lcMediaPlayer, "velorix.mediaplayer", QtWarningMsg)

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

MediaPlayer::MediaPlayer(QObject *parent)
    : QObject(parent), m_handle(std::make_shared<MpvHandle>()), m_client(m_handle)
{
    connect(&m_client, &MpvClient::propertyChanged, this, &MediaPlayer::propiedadCambiada);
    connect(&m_client, &MpvClient::fileStarted, this, &MediaPlayer::archivoIniciado);
    connect(&m_client, &MpvClient::fileEnded, this, &MediaPlayer::archivoTerminado);
    connect(&m_client, &MpvClient::hookReached, this, &MediaPlayer::ganchoAlcanzado);
    MediaOperation(inicializar(), "create");
}

MediaPlayer::~MediaPlayer() = default;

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
        MpvClient::observeAll(handle);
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

void MediaPlayer::attachOutput(MediaOutput *salida)
{
    Q_ASSERT(!m_salida);
    m_salida = salida;
    connect(salida, &MediaOutput::readyChanged, this, &MediaPlayer::preparacionCambiada);
    MediaOperation(adjuntar(), "attach video output");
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
            const int rc = co_await m_client.set(setting.name, setting.value.constData());
            ok = ok && rc >= 0;
        }
    }
    emit outputAttached(ok);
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
    co_await m_client.command("seek", "0.0000", "absolute");
}

QCoro::Task<> MediaPlayer::esperarPreparado()
{
    while (m_inicio == Inicio::Pendiente
           || (m_salida && !m_salida->ready() && !m_desechoSolicitado)) {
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

QCoro::Task<> MediaPlayer::openTask(MediaItem item)
{
    comprobarUsable("open");
    EnCurso enCurso(this);
    co_await MediaQueue::instance().turno();
    MediaQueue::Turno turno(&MediaQueue::instance());
    comprobarUsable("open");
    co_await esperarPreparado();
    // The wait above also ends when a dispose comes while the output is still not ready: the
    // stream is then never loaded (the dispose queued behind must not wait for ever).
    if (m_salida && !m_salida->ready())
        throw MediaPlayerError(QStringLiteral("el reproductor se desechó antes de tener salida de video"));

    const QString uri = normalizarUri(item.url);
    const QByteArray uriBytes = uri.toUtf8();
    m_cabeceras.clear();
    if (!item.headers.isEmpty())
        m_cabeceras.insert(uri, item.headers);
    m_elementos = {item};
    emit numeroElementosChanged();

    co_await m_client.command("stop");
    co_await m_client.command("playlist-clear");
    co_await m_client.command("playlist-play-index", "none");
    co_await m_client.set(MpvProperty::Pause, "yes");
    emit cargaSolicitada();
    co_await m_client.command("loadfile", uriBytes.constData(), "append");
    setReproduciendo(true);
    co_await m_client.set(MpvProperty::Pause, "no");
    co_await m_client.set(MpvProperty::PlaylistPos, "0");
}

QCoro::Task<> MediaPlayer::playTask()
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
    co_await m_client.set(MpvProperty::Pause, "no");
}

QCoro::Task<> MediaPlayer::playOrPauseTask()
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
    co_await m_client.command("cycle", "pause");
}

QCoro::Task<> MediaPlayer::seekTask(qint64 posicionUs)
{
    comprobarUsable("seek");
    EnCurso enCurso(this);
    co_await MediaQueue::instance().turno();
    MediaQueue::Turno turno(&MediaQueue::instance());
    comprobarUsable("seek");
    co_await esperarPreparado();
    setCompletado(false);
    const QByteArray segundos = QByteArray::number(double(posicionUs) / 1e6, 'f', 4);
    co_await m_client.command("seek", segundos.constData(), "absolute");
}

QCoro::Task<> MediaPlayer::pauseTask()
{
    comprobarUsable("pause");
    EnCurso enCurso(this);
    co_await MediaQueue::instance().turno();
    MediaQueue::Turno turno(&MediaQueue::instance());
    comprobarUsable("pause");
    co_await esperarPreparado();
    m_ignorarCoreIdle = true;
    setReproduciendo(false);
    co_await m_client.set(MpvProperty::Pause, "yes");
}

QCoro::Task<> MediaPlayer::disposeTask()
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
        co_await m_client.command("stop");
        co_await m_client.command("playlist-clear");
        co_await m_client.command("playlist-play-index", "none");
    }
    m_desechado = true;
    emit desechadoChanged(); // the output lets go of the handle here
    QTimer::singleShot(kDestruirTrasDesecharMs, Qt::PreciseTimer, this, &MediaPlayer::terminarManejador);
}

MediaOperation MediaPlayer::open(MediaItem item) { return {openTask(std::move(item)), "open"}; }
MediaOperation MediaPlayer::play() { return {playTask(), "play"}; }
MediaOperation MediaPlayer::playOrPause() { return {playOrPauseTask(), "play/pause"}; }
MediaOperation MediaPlayer::seek(qint64 posicionUs) { return {seekTask(posicionUs), "seek"}; }
MediaOperation MediaPlayer::pause() { return {pauseTask(), "pause"}; }
MediaOperation MediaPlayer::dispose() { return {disposeTask(), "dispose"}; }

void MediaPlayer::terminarManejador()
{
    m_client.release();
    m_handle.reset();
    m_manejadorTerminado = true;
    borrarSiNoQuedaNada();
}

void MediaPlayer::borrarSiNoQuedaNada()
{
    if (m_manejadorTerminado && m_operacionesEnCurso == 0)
        deleteLater();
}

void MediaPlayer::archivoIniciado()
{
    if (reproduccionDeseada()) {
        setReproduciendo(true);
        setCompletado(false);
    }
    setCargandoBuffer(true);
}

void MediaPlayer::archivoTerminado(int reason, int error)
{
    if (reason != MPV_END_FILE_REASON_ERROR)
        return;
    const QString texto = QString::fromUtf8(mpvlib::api().mpv_error_string(error));
    qCDebug(lcMediaPlayer) << "load failed:" << texto;
    emit cargaFallida(texto);
}

void MediaPlayer::ganchoAlcanzado(quint64 userdata, quint64 idGancho)
{
    if (userdata != kGanchoCarga) {
        m_client.continueHook(idGancho);
        return;
    }
    const QString path = m_client.getString(MpvProperty::Path);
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
    if (int rc = mpvlib::api().mpv_set_property(m_client.handle(), mpvName(MpvProperty::HttpHeaderFields),
                                                MPV_FORMAT_NODE, &node); rc < 0)
        qCDebug(lcMediaPlayer) << "http-header-fields ->" << mpvlib::api().mpv_error_string(rc);
    m_client.continueHook(idGancho);
}

void MediaPlayer::propiedadCambiada(MpvProperty name, const mpv_event_property &property)
{
    bool flag = false;
    if (name == MpvProperty::Pause) {
        if (bandera(property, &flag) && reproduccionDeseada())
            setReproduciendo(!flag);
    } else if (name == MpvProperty::TimePos) {
        if (const qint64 v = microsegundos(property); v != m_posicion) {
            m_posicion = v;
            emit posicionChanged();
        }
    } else if (name == MpvProperty::Duration) {
        if (const qint64 v = microsegundos(property); v != m_duracion) {
            m_duracion = v;
            emit duracionChanged();
        }
    } else if (name == MpvProperty::DemuxerCacheTime) {
        if (const qint64 v = microsegundos(property); v != m_enBuffer) {
            m_enBuffer = v;
            emit enBufferChanged();
        }
    } else if (name == MpvProperty::PausedForCache) {
        if (bandera(property, &flag))
            setCargandoBuffer(flag);
    } else if (name == MpvProperty::CoreIdle) {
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
    } else if (name == MpvProperty::EofReached) {
        if (bandera(property, &flag) && flag) {
            if (reproduccionDeseada()) {
                setReproduciendo(false);
                setCompletado(true);
            }
            setCargandoBuffer(false);
        }
    } else if (name == MpvProperty::SubText || name == MpvProperty::SecondarySubText) {
        const QString text = property.format == MPV_FORMAT_STRING && property.data
                                 ? QString::fromUtf8(*static_cast<char **>(property.data))
                                 : QString();
        QString &field = name == MpvProperty::SubText ? m_subPrimario : m_subSecundario;
        if (text != field) {
            field = text;
            emit subtitulosChanged();
        }
    } else if (name == MpvProperty::VideoParams) {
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
    // A failure is already in the player's log; nobody awaits it.
    if (player)
        player->dispose();
}
