#pragma once

#include <QtQml/qqmlregistration.h>
#include "playback/media_operation.h"
#include "playback/media_output.h"
#include "playback/mpv_client.h"
#include "playback/mpv_handle.h"

#include <QCoroTask>
#include <QList>
#include <QLoggingCategory>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcMediaPlayer)

// One media item: a URL and the HTTP headers libmpv must send for it.
struct MediaItem {
    QString url;
    QMap<QString, QString> headers;
};

// One libmpv handle with the app's fixed configuration, the operations the player screens call on
// it and the player state derived from libmpv's observed properties. Every operation goes through
// the process-wide MediaQueue.
//
// Lifetime: a player deletes itself once it has been disposed and its handle destroyed (five
// seconds after the dispose), so awaited operations never outlive it. Do not delete it directly.
class MediaPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(bool reproduciendo READ reproduciendo NOTIFY reproduciendoChanged)
    Q_PROPERTY(bool completado READ completado NOTIFY completadoChanged)
    Q_PROPERTY(bool cargandoBuffer READ cargandoBuffer NOTIFY cargandoBufferChanged)
    Q_PROPERTY(double posicion READ posicionUs NOTIFY posicionChanged)       // microseconds
    Q_PROPERTY(double duracion READ duracionUs NOTIFY duracionChanged)       // microseconds
    Q_PROPERTY(double enBuffer READ enBufferUs NOTIFY enBufferChanged)       // microseconds
    Q_PROPERTY(int numeroElementos READ numeroElementos NOTIFY numeroElementosChanged)
    Q_PROPERTY(QString subtituloPrimario READ subtituloPrimario NOTIFY subtitulosChanged)
    Q_PROPERTY(QString subtituloSecundario READ subtituloSecundario NOTIFY subtitulosChanged)
    Q_PROPERTY(int anchoVideo READ anchoVideo NOTIFY tamanoVideoChanged)
    Q_PROPERTY(int altoVideo READ altoVideo NOTIFY tamanoVideoChanged)
    Q_PROPERTY(bool desechado READ desechado NOTIFY desechadoChanged)
public:
    // create: the handle with its configuration is made at once; initialisation runs through the
    // queue on a worker thread.
    explicit MediaPlayer(QObject *parent = nullptr);
    ~MediaPlayer() override;

    // Every operation runs through the queue in call order; the view calls them and drops the
    // result, C++ may await it.
    MediaOperation open(MediaItem item);
    Q_INVOKABLE MediaOperation play();
    Q_INVOKABLE MediaOperation playOrPause();
    Q_INVOKABLE MediaOperation seek(qint64 posicionUs);
    Q_INVOKABLE MediaOperation pause();
    MediaOperation dispose();

    bool reproduciendo() const { return m_reproduciendo; }
    bool completado() const { return m_completado; }
    bool cargandoBuffer() const { return m_cargandoBuffer; }
    qint64 posicionUs() const { return m_posicion; }
    qint64 duracionUs() const { return m_duracion; }
    qint64 enBufferUs() const { return m_enBuffer; }
    int numeroElementos() const { return int(m_elementos.size()); }
    QString subtituloPrimario() const { return m_subPrimario; }
    QString subtituloSecundario() const { return m_subSecundario; }
    int anchoVideo() const { return m_ancho; }
    int altoVideo() const { return m_alto; }
    bool desechado() const { return m_desechado; }

    // The URL form handed to libmpv (parsed and re-serialised for stream schemes).
    static QString normalizarUri(const QString &text);
    // libmpv handles alive in the process (a disposed one lives five more seconds).
    static int manejadoresVivos() { return MpvHandle::vivos(); }

    // For the video output: the handle it renders, and the output an open waits for. The player
    // answers with outputAttached once libmpv is set up for it.
    const MpvHandlePtr &handle() const { return m_handle; }
    void attachOutput(MediaOutput *output);

signals:
    void reproduciendoChanged();
    void completadoChanged();
    void cargandoBufferChanged();
    void posicionChanged();
    void duracionChanged();
    void enBufferChanged();
    void numeroElementosChanged();
    void subtitulosChanged();
    void tamanoVideoChanged();
    void desechadoChanged();
    // libmpv could not load an item (unreachable, refused, broken); the text is libmpv's reason.
    void cargaFallida(const QString &error);
    // Right before loadfile is sent (benchmarks measure from here).
    void cargaSolicitada();
    // libmpv was set up (or refused to be) for the attached output.
    void outputAttached(bool ok);
    // Internal wake-ups for waits inside operations.
    void preparacionCambiada();

private:
    // Held by every operation from its call to its end, so the player is never deleted under it.
    class EnCurso;

    enum class Inicio { Pendiente, Listo, Fallido };

    QCoro::Task<> openTask(MediaItem item);
    QCoro::Task<> playTask();
    QCoro::Task<> playOrPauseTask();
    QCoro::Task<> seekTask(qint64 posicionUs);
    QCoro::Task<> pauseTask();
    QCoro::Task<> disposeTask();

    QCoro::Task<> inicializar();
    QCoro::Task<> adjuntar();
    QCoro::Task<> esperarInicializacion();
    // Playing again after the end starts from the beginning.
    QCoro::Task<> reiniciarSiCompletado();
    // Open step 1: the handle is initialised and the attached output (if any) is ready.
    QCoro::Task<> esperarPreparado();
    void comprobarUsable(const char *operacion) const;

    void archivoIniciado();
    void archivoTerminado(int reason, int error);
    void propiedadCambiada(MpvProperty property, const mpv_event_property &value);
    void ganchoAlcanzado(quint64 userdata, quint64 idGancho);
    void terminarManejador();
    void borrarSiNoQuedaNada();

    bool reproduccionDeseada() const { return !m_elementos.isEmpty() && !m_desechado; }
    void setReproduciendo(bool value);
    void setCompletado(bool value);
    void setCargandoBuffer(bool value);

    MpvHandlePtr m_handle;
    MpvClient m_client;
    Inicio m_inicio = Inicio::Pendiente;
    QString m_errorInicio;
    QPointer<MediaOutput> m_salida;

    QList<MediaItem> m_elementos;
    QMap<QString, QMap<QString, QString>> m_cabeceras; // URL as handed to libmpv -> headers

    bool m_desechoSolicitado = false;
    bool m_desechado = false;
    bool m_manejadorTerminado = false;
    int m_operacionesEnCurso = 0;
    bool m_ignorarCoreIdle = false;

    bool m_reproduciendo = false;
    bool m_completado = false;
    bool m_cargandoBuffer = false;
    qint64 m_posicion = 0;
    qint64 m_duracion = 0;
    qint64 m_enBuffer = 0;
    QString m_subPrimario;
    QString m_subSecundario;
    int m_ancho = 0;
    int m_alto = 0;
};

// Disposes a player whose screen is going away. The only possible failure is a player that was
// already disposed, so nothing is reported.
void desecharAlCerrar(QPointer<MediaPlayer> player);
