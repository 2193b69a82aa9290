// Playback benchmark: the app's player beside the mpv command-line player on the same local
// stream. Run under an X display (xvfb-run -a -s "-screen 0 1280x800x24" bench_playback).
//
//   - time from loadfile to the first frame on screen, interleaved, over N rounds (default 10);
//   - CPU time and peak memory over 30 s of playback, for each (mpv gets the app's cache options);
//   - for the app, the render thread's median frame time (sync to swap) and the window frames drawn
//     per video frame shown.
//
// It prints figures and ratios only; it asserts nothing.
//
//   bench_playback [--rounds N] [--seconds S] [--cpu-rounds N] [--stream URL] [--app-program PATH]
// Without --stream it generates a 60 s 1280x720 HLS stream and serves it on loopback.
//
//   bench_playback --live-memory [--minutes M] [--every S] [--size WxH] [--kbps K] [--app-program PATH]
// Live memory: one live channel of the demo service (a looping stream, small in picture, 160x90 at
// 10 frames/s, but 1000 kbit/s so the demuxer cache fills within minutes) played side by side by the
// app's live player and by mpv with the app's cache options, printing the resident memory of both
// every S seconds (default 60) for M minutes (default 60).
//
// Internal child modes: bench_playback --app URL (the app's title player in its window),
// bench_playback --app-live URL (the app's live player).
#include "screens/navigator.h"
#include "app/velorix_app.h"
#include "playback/media_player.h"
#include "playback/mpv_config.h"
#include "playback/mpv_library.h"
#include "playback/video_controller.h"
#include "screens/live_player_screen.h"
#include "screens/movie_player_screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <clocale>
#include <unistd.h>

namespace {

// Monotonic nanoseconds, so a change of the wall clock during a run can't distort an interval. The
// value means nothing by itself: only differences between readings of the same clock do. The
// first-frame figure subtracts one of these from the time carried by firstFrameShown, so both must
// stay on steady_clock.
qint64 ahoraNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ---- child: the app's title player ----------------------------------------------------------

int ejecutarApp(int argc, char *argv[], const QString &url)
{
    // The graphics API has to be chosen before the first QQuickWindow exists. The window is only
    // created further down, by loadApplicationWindow.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // QGuiApplication takes the locale from the environment, and libmpv refuses to run unless
    // LC_NUMERIC is "C". This line therefore has to stay after the application object and before
    // libmpv is used.
    std::setlocale(LC_NUMERIC, "C");
    if (!mpvlib::initialize())
        return 1;
    mpvconfig::setExtraProperties({{"ao", "null"}}); // no sound device here; mpv gets --ao=null too
    registerQmlTypes();
    Navigator navigator;
    QQmlApplicationEngine engine;
    if (!loadApplicationWindow(engine, navigator))
        return 1;
    // The raw pointers are taken now because `state` is moved into the navigator at the end. They
    // are used from the slots while the event loop runs, so they hold only as long as the
    // navigator keeps that screen.
    auto state = std::make_unique<MoviePlayerScreenState>(MoviePlayerScreen{url, QStringLiteral("Benchmark")});
    MediaPlayer *player = state->player();
    VideoController *controller = state->controller();
    // Zero point of the first-frame figure: the moment the player asks for the load, which leaves
    // out process start, QML loading and window creation. The parent counts mpv from its own load
    // hook for the same reason.
    qint64 cargaNs = 0;
    QObject::connect(player, &MediaPlayer::loadRequested, [&] { cargaNs = ahoraNs(); });

    // Render-thread frame times, from the start of a sync to the swap.
    auto *ventana = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    // Guards `tiempos`, `cuadrosVentana` and `videoInicial`, which the rendering thread's slot and
    // the slots of the timer and the controller share.
    std::mutex mutex;
    QList<double> tiempos;
    qint64 inicioCuadro = 0;
    int cuadrosVentana = 0;
    // A direct connection runs the slot on the thread that emits the signal, at the moment of
    // emission; a queued one would stamp the time late. `inicioCuadro` needs no lock, since this
    // slot and the frameSwapped one both run on the rendering thread.
    QObject::connect(
        ventana, &QQuickWindow::beforeSynchronizing, ventana, [&] { inicioCuadro = ahoraNs(); }, Qt::DirectConnection);
    QObject::connect(
        ventana, &QQuickWindow::frameSwapped, ventana,
        [&] {
            std::lock_guard lock(mutex);
            // Nanoseconds to milliseconds: 8,300,000 ns between sync and swap is stored as 8.3.
            // The list keeps one entry per window frame until the first-frame slot clears it.
            tiempos << double(ahoraNs() - inicioCuadro) / 1e6;
            ++cuadrosVentana;
        },
        Qt::DirectConnection);
    // Asks libmpv for its estimate of the current video frame number. `n` starts at 0 and keeps
    // that value if the property can't be read yet, so a failed read counts as frame 0.
    auto cuadroVideo = [player] {
        int64_t n = 0;
        mpvlib::api().mpv_get_property(player->handle()->handle(), "estimated-frame-number", MPV_FORMAT_INT64, &n);
        return n;
    };
    int64_t videoInicial = 0;
    QTimer informe;
    // Each line carries totals since the first frame, not the last second's share, so the parent
    // can keep just the last STATS line it sees and lose nothing if earlier ones are dropped.
    QObject::connect(&informe, &QTimer::timeout, [&] {
        std::lock_guard lock(mutex);
        // Sorts a copy and leaves the recorded list in arrival order. With an even count this
        // takes the upper of the two middle values: for 4 frames, index 2 of 0 to 3.
        QList<double> copia = tiempos;
        std::sort(copia.begin(), copia.end());
        const double med = copia.isEmpty() ? 0 : copia[copia.size() / 2];
        QTextStream(stdout) << "STATS " << cuadrosVentana << ' ' << (cuadroVideo() - videoInicial) << ' ' << med
                            << Qt::endl;
    });
    // Prints the line that the parent's figuraApp looks for, then restarts all the counts so that
    // start-up frames stay out of the playback figures. The current video frame number becomes the
    // base that later reports subtract.
    QObject::connect(controller, &VideoController::firstFrameShown, [&](qint64 ns) {
        QTextStream(stdout) << "FIRST_FRAME_MS " << double(ns - cargaNs) / 1e6 << Qt::endl;
        std::lock_guard lock(mutex);
        tiempos.clear();
        cuadrosVentana = 0;
        videoInicial = cuadroVideo();
        // Reports start only here, so no STATS line comes before FIRST_FRAME_MS.
        informe.start(1000);
    });
    // Pushed last, with the slots already connected, so that a load started by showing the screen
    // can't slip past `loadRequested` unseen.
    navigator.push(std::move(state));
    return app.exec();
}

// ---- child: the app's live player ----------------------------------------------------------

int64_t nodoEntero(const mpv_node &mapa, const char *clave)
{
    // Looks up an integer in an mpv map node, whose keys and values are parallel arrays of `num`
    // entries. It gives -1 for a node that isn't a map, a missing key or a value of another
    // format; a real 0 stays distinct from "unknown".
    if (mapa.format != MPV_FORMAT_NODE_MAP)
        return -1;
    for (int i = 0; i < mapa.u.list->num; ++i)
        if (qstrcmp(mapa.u.list->keys[i], clave) == 0 && mapa.u.list->values[i].format == MPV_FORMAT_INT64)
            return mapa.u.list->values[i].u.int64;
    return -1;
}

// Same start-up order as ejecutarApp, for the same reasons, but with the live screen and with
// cache figures in place of frame times. The parent samples this process's memory from outside,
// through /proc.
int ejecutarAppEnVivo(int argc, char *argv[], const QString &url)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (!mpvlib::initialize())
        return 1;
    mpvconfig::setExtraProperties({{"ao", "null"}});
    registerQmlTypes();
    Navigator navigator;
    QQmlApplicationEngine engine;
    if (!loadApplicationWindow(engine, navigator))
        return 1;
    auto state = std::make_unique<LivePlayerScreenState>(LivePlayerScreen{url, QStringLiteral("Benchmark")});
    MediaPlayer *player = state->player();
    // What the demuxer holds, so a rise in memory can be told apart from the cache filling up.
    QTimer informe;
    QObject::connect(&informe, &QTimer::timeout, [player] {
        mpv_node nodo{};
        // Both stay at -1 when the property is unavailable, and the line is still printed. The
        // parent's CACHE pattern accepts the minus sign for this case.
        int64_t total = -1, adelante = -1;
        if (mpvlib::api().mpv_get_property(player->handle()->handle(), "demuxer-cache-state", MPV_FORMAT_NODE, &nodo)
            >= 0) {
            total = nodoEntero(nodo, "total-bytes");
            adelante = nodoEntero(nodo, "fw-bytes");
            // libmpv allocates what a node points to, so it must be freed after each successful
            // read, or this child's own memory would grow during the very measurement. The two
            // integers have been copied out by then.
            mpvlib::api().mpv_free_node_contents(&nodo);
        }
        QTextStream(stdout) << "CACHE " << total << ' ' << adelante << Qt::endl;
    });
    informe.start(5000);
    navigator.push(std::move(state));
    return app.exec();
}

// ---- parent -------------------------------------------------------------------------------

struct Muestra {
    double cpuS = 0;
    qint64 picoKb = 0;
    // App only: window frames, video frames and the median render-thread frame (ms).
    qint64 cuadrosVentana = 0;
    qint64 cuadrosVideo = 0;
    double medianaCuadroMs = 0;
};

// CPU seconds, user plus system, that a process has used since it started; callers subtract two
// readings to get an interval. With 100 clock ticks per second, utime 200 and stime 50 give 2.5 s.
// An unreadable file, such as that of a process already gone, gives 0.
double cpuDe(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray linea = f.readAll();
    // The process name is in parentheses and may itself hold spaces or a ')', so splitting starts
    // after the last ')'. Skipping that and the space puts field 3 of the line at index 0, hence
    // field 14 at index 11.
    const QList<QByteArray> campos = linea.mid(linea.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line (11 and 12 after the name).
    return (campos.value(11).toDouble() + campos.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Highest resident memory of the process so far, in kB. The kernel keeps this mark over the
// process's whole life, so it includes start-up and a single read at the end of a run is enough.
qint64 picoDe(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Resident memory at this moment, in kB. Unlike the peak it can fall, which is what the live run
// needs to see. It is 0 once the process can't be read.
qint64 rssDe(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Waits until `listo` says the output seen so far holds the first frame; returns its figure.
double esperarPrimerCuadro(QProcess &proceso, const std::function<double(const QByteArray &)> &listo, int limiteMs)
{
    QByteArray salida;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < limiteMs) {
        // No event loop runs in the parent, so the waitFor calls are what move data and process
        // state along. The 100 ms limit also sets how often the time limit and the process state
        // are checked.
        proceso.waitForReadyRead(100);
        salida += proceso.readAllStandardOutput();
        salida += proceso.readAllStandardError();
        // The whole output so far is parsed again on each pass, because a line may arrive in
        // pieces and mpv's figure needs two lines that may come far apart.
        const double v = listo(salida);
        if (v >= 0)
            return v;
        // Checked only after the output has been read and parsed, so a figure printed just before
        // the process ended still counts.
        if (proceso.state() == QProcess::NotRunning)
            break;
    }
    return -1;
}

// Turns the child's FIRST_FRAME_MS line into a number. Any negative result means "not there yet"
// to esperarPrimerCuadro, so the wait goes on.
double figuraApp(const QByteArray &salida)
{
    static const QRegularExpression re(QStringLiteral("FIRST_FRAME_MS ([0-9.]+)"));
    const auto m = re.match(QString::fromUtf8(salida));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// mpv with --msg-time -v: "[  0.021780] [cplayer] Running hook: ytdl_hook/on_load" is the start of
// loading the file (right after its loadfile), then "... first video frame after restart shown".
double figuraMpv(const QByteArray &salida)
{
    static const QRegularExpression inicio(
        QStringLiteral("\\[\\s*([0-9.]+)\\] \\[cplayer\\] Running hook: \\S*on_load"));
    static const QRegularExpression cuadro(
        QStringLiteral("\\[\\s*([0-9.]+)\\][^\\n]*first video frame after restart shown"));
    const QString texto = QString::fromUtf8(salida);
    const auto a = inicio.match(texto);
    const auto b = cuadro.match(texto);
    // Until both lines are present there is no figure. The stamps are in seconds: 0.021780 for the
    // hook and 0.121780 for the frame give 100 ms.
    if (!a.hasMatch() || !b.hasMatch())
        return -1;
    return (b.captured(1).toDouble() - a.captured(1).toDouble()) * 1000.0;
}

// Result of one player run. A `primerCuadroMs` of -1 means that the player didn't start or showed
// no frame in time; main leaves such rounds out of the first-frame medians.
struct Corrida {
    double primerCuadroMs = -1;
    Muestra muestra;
};

// Runs one player from start to stop. With `seconds` at 0 it measures only the first frame;
// otherwise it goes on to sample playback, and only if a first frame was seen. `esApp` just
// selects which parser reads the output.
Corrida correr(const QString &programa, const QStringList &argumentos, bool esApp, int seconds)
{
    QProcess proceso;
    proceso.start(programa, argumentos);
    Corrida r;
    if (!proceso.waitForStarted(5000))
        return r;
    r.primerCuadroMs = esperarPrimerCuadro(proceso, esApp ? figuraApp : figuraMpv, 20000);
    if (seconds > 0 && r.primerCuadroMs >= 0) {
        const qint64 pid = proceso.processId();
        // The starting value is taken after the first frame, so the CPU figure covers playback and
        // leaves out start-up.
        const double cpu0 = cpuDe(pid);
        QElapsedTimer reloj;
        reloj.start();
        QByteArray salida;
        // Output is drained throughout, so pipes and buffers don't fill up, above all with mpv's
        // verbose log. Standard output is kept for the STATS lines; standard error is thrown away.
        while (reloj.elapsed() < seconds * 1000) {
            proceso.waitForReadyRead(200);
            salida += proceso.readAllStandardOutput();
            proceso.readAllStandardError();
        }
        // Both figures must be read before the process is stopped, since its /proc entry goes with
        // it.
        r.muestra.cpuS = cpuDe(pid) - cpu0;
        r.muestra.picoKb = picoDe(pid);
        static const QRegularExpression stats(QStringLiteral("STATS (\\d+) (\\d+) ([0-9.]+)"));
        // Each match overwrites the one before, so the last report wins, and that one covers the
        // longest stretch of playback. mpv prints no STATS lines, so its frame fields stay at 0.
        auto it = stats.globalMatch(QString::fromUtf8(salida));
        while (it.hasNext()) {
            const auto m = it.next();
            r.muestra.cuadrosVentana = m.captured(1).toLongLong();
            r.muestra.cuadrosVideo = m.captured(2).toLongLong();
            r.muestra.medianaCuadroMs = m.captured(3).toDouble();
        }
    }
    proceso.terminate();
    // A player that ignores the polite request for 3 s is killed. The last wait collects it, so
    // that it doesn't overlap the next run and take CPU from it.
    if (!proceso.waitForFinished(3000))
        proceso.kill();
    proceso.waitForFinished(3000);
    return r;
}

// Takes the list by value because it sorts it. An even count averages the two middle values: 10,
// 30, 20, 40 gives 25. An empty list gives -1, which can't be a real duration.
double median(QList<double> v)
{
    if (v.isEmpty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// mpv gets the app's cache and demuxer settings, so both may hold the same amount of stream.
QStringList opcionesCacheMpv()
{
    QStringList r;
    for (const auto &setting : mpvconfig::properties()) {
        const QByteArray nombre(setting.name);
        // Chosen by name prefix, so a cache or demuxer setting added to the app's properties
        // reaches mpv without a change here. A setting "cache" with value "yes" becomes
        // --cache=yes.
        if (nombre.startsWith("cache") || nombre.startsWith("demuxer-"))
            r << QStringLiteral("--%1=%2").arg(QLatin1String(nombre), QString::fromUtf8(setting.value));
    }
    return r;
}

// Least-squares slope of (minute, MiB) points, in MiB per minute.
double pendiente(const QList<std::pair<double, double>> &puntos)
{
    const double n = puntos.size();
    // One point has no slope, so short runs report 0.
    if (n < 2)
        return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto &[x, y] : puntos) {
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    // This is 0 when all the points share the same minute, which would mean dividing by zero. For
    // (0, 100), (1, 102), (2, 104): n=3, sx=3, sy=306, sxx=5, sxy=310, so d=6 and the slope is
    // (930 - 918) / 6 = 2 MiB per minute.
    const double d = n * sxx - sx * sx;
    return d > 0 ? (n * sxy - sx * sy) / d : 0;
}

// Generates a clip, has the demo service loop it as a live channel, runs both players on it at
// once and samples their memory. Playing at the same time exposes both to the same stream and
// machine load. It returns 1 if any of the processes it needs fails, otherwise 0.
int medirMemoriaEnVivo(const QStringList &args, QTextStream &out)
{
    // Value that follows a flag, or the default if the flag is absent or is the last argument.
    // Index 0 is the program itself, hence `i > 0`.
    auto opcion = [&](const char *nombre, const QString &defecto) {
        const qsizetype i = args.indexOf(QLatin1String(nombre));
        return i > 0 && i + 1 < args.size() ? args[i + 1] : defecto;
    };
    const double minutos = opcion("--minutes", QStringLiteral("60")).toDouble();
    // At least one second, so the sampling schedule below always moves forward.
    const int cada = std::max(1, opcion("--every", QStringLiteral("60")).toInt());
    const QString tamano = opcion("--size", QStringLiteral("160x90"));
    const QString kbps = opcion("--kbps", QStringLiteral("1000")) + QLatin1Char('k');

    // The demo service's live playlist slides over its data folder's media/hls clip in a loop.
    QTemporaryDir dir;
    // ffmpeg doesn't create missing folders for its output, so the path has to exist first.
    QDir(dir.path()).mkpath(QStringLiteral("media/hls"));
    out << "generating a 30 s " << tamano << " " << kbps << "bit/s HLS clip for the live channel..." << Qt::endl;
    // At 10 frames/s a key frame every 10 frames means one per second, and scene-cut key frames
    // are off. The 2 s segments can then be cut exactly, 15 of them for the 30 s clip.
    const int rc = QProcess::execute(
        QStringLiteral("ffmpeg"),
        {"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
         QStringLiteral("testsrc2=size=%1:rate=10:duration=30").arg(tamano), "-f", "lavfi", "-i",
         "sine=frequency=440:sample_rate=22050:duration=30",
         // Constant bitrate (x264 pads with filler): the cache fills at the stream's rate, not the picture's.
         "-c:v", "libx264", "-preset", "ultrafast", "-b:v", kbps, "-minrate", kbps, "-maxrate", kbps, "-bufsize", kbps,
         "-x264-params", "nal-hrd=cbr", "-pix_fmt", "yuv420p", "-g", "10", "-keyint_min", "10", "-sc_threshold", "0",
         "-c:a", "aac", "-b:a", "32k", "-f", "hls", "-hls_time", "2", "-hls_playlist_type", "vod",
         "-hls_segment_filename", dir.filePath("media/hls/seg%03d.ts"), dir.filePath("media/hls/index.m3u8")});
    if (rc != 0) {
        out << "ffmpeg failed" << Qt::endl;
        return 1;
    }
    QProcess servidor;
    // Port 0 lets the system pick a free one, so the address is known only from the READY line
    // read below.
    servidor.start(QStringLiteral("python3"),
                   {QStringLiteral(VELORIX_SOURCE_DIR "/demo/server.py"), "--port", "0", "--data", dir.path(),
                    "--recordings-port", "-1", "--exit-with-stdin"});
    // A busy machine can take a while to start Python.
    QByteArray listo;
    QElapsedTimer arranque;
    arranque.start();
    // Waits for a full line, not just some output: a partial read could otherwise match READY with
    // a cut-off address.
    while (!listo.contains('\n') && arranque.elapsed() < 120000) {
        servidor.waitForReadyRead(1000);
        listo += servidor.readAllStandardOutput();
    }
    static const QRegularExpression origen(QStringLiteral("READY (\\S+)"));
    const auto m = origen.match(QString::fromUtf8(listo));
    if (!m.hasMatch()) {
        out << "demo service did not start" << Qt::endl;
        return 1;
    }
    const QString url = m.captured(1) + QStringLiteral("/media/live/1/index.m3u8");
    out << "live channel: " << url << Qt::endl;

    QProcess app;
    // Warnings on standard error are drained along with the CACHE lines; the pattern picks out the
    // lines that matter.
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(opcion("--app-program", QCoreApplication::applicationFilePath()), {QStringLiteral("--app-live"), url});
    QProcess mpv;
    // Nobody reads mpv's output here, and over an hour it would pile up in this process if it were
    // piped.
    mpv.setStandardOutputFile(QProcess::nullDevice());
    mpv.setStandardErrorFile(QProcess::nullDevice());
    const QStringList argsMpv = QStringList{"--no-config",  "--vo=gpu",  "--gpu-context=x11egl", "--gpu-sw",
                                            "--hwdec=auto", "--ao=null", "--geometry=640x360",   "--keep-open=yes"}
        + opcionesCacheMpv() + QStringList{url};
    out << "mpv " << argsMpv.join(QLatin1Char(' ')) << Qt::endl;
    mpv.start(QStringLiteral("mpv"), argsMpv);
    if (!app.waitForStarted(5000) || !mpv.waitForStarted(5000)) {
        out << "a player did not start" << Qt::endl;
        return 1;
    }

    out << QStringLiteral("%1 min, resident memory every %2 s (MiB); app cache = demuxer bytes held / ahead")
               .arg(minutos)
               .arg(cada)
        << Qt::endl;
    QList<std::pair<double, double>> puntosApp, puntosMpv;
    static const QRegularExpression cache(QStringLiteral("CACHE (-?\\d+) (-?\\d+)"));
    QString ultimaCache = QStringLiteral("-");
    QElapsedTimer reloj;
    reloj.start();
    qint64 siguiente = 0;
    while (reloj.elapsed() <= qint64(minutos * 60000)) {
        // Sets the pace of the loop as well as collecting output: it returns on new data or after
        // half a second.
        app.waitForReadyRead(500);
        // Only the latest CACHE line is kept. The child prints one every 5 s, so the cache figure
        // beside a memory sample may be a few seconds older than it.
        auto it = cache.globalMatch(QString::fromUtf8(app.readAll()));
        while (it.hasNext()) {
            const auto c = it.next();
            ultimaCache = QStringLiteral("%1 / %2")
                              .arg(c.captured(1).toLongLong() / 1048576.0, 0, 'f', 1)
                              .arg(c.captured(2).toLongLong() / 1048576.0, 0, 'f', 1);
        }
        // Samples stop as soon as either player is gone, since a dead process would read as 0 MiB.
        // Results are still printed from what was gathered.
        if (app.state() == QProcess::NotRunning || mpv.state() == QProcess::NotRunning) {
            out << "a player ended early (app " << app.state() << ", mpv " << mpv.state() << ")" << Qt::endl;
            break;
        }
        if (reloj.elapsed() < siguiente)
            continue;
        // The schedule advances by fixed steps from zero instead of from the time of this sample,
        // so delays don't add up. The first sample is taken at once; with 60 s steps the next ones
        // fall due at 60, 120 and 180 s.
        siguiente += cada * 1000;
        // The real elapsed time is stored, not the planned one, so a late sample doesn't bend the
        // slope.
        const double minuto = reloj.elapsed() / 60000.0;
        const double rssApp = rssDe(app.processId()) / 1024.0, rssMpv = rssDe(mpv.processId()) / 1024.0;
        puntosApp.append(std::make_pair(minuto, rssApp));
        puntosMpv.append(std::make_pair(minuto, rssMpv));
        out << QStringLiteral("%1 min: app %2 MiB (cache %3), mpv %4 MiB")
                   .arg(minuto, 5, 'f', 1)
                   .arg(rssApp, 0, 'f', 1)
                   .arg(ultimaCache)
                   .arg(rssMpv, 0, 'f', 1)
            << Qt::endl;
    }

    // The first minutes fill the cache; the level is read from the second half of the run.
    auto segundaMitad = [](const QList<std::pair<double, double>> &v) { return v.mid(v.size() / 2); };
    auto maximo = [](const QList<std::pair<double, double>> &v) {
        double r = 0;
        for (const auto &p : v)
            r = std::max(r, p.second);
        return r;
    };
    out << Qt::endl << "== results ==" << Qt::endl;
    // One test covers both players, because each sample adds a point to both lists.
    if (!puntosApp.isEmpty()) {
        // The first figure is the sixth sample, index 5, or the last one in a shorter run. With
        // the default 60 s between samples that is about minute 5, once the cache has had time to
        // grow.
        out << QStringLiteral("app: %1 MiB at %2 min, %3 MiB at the end, highest %4 MiB; second half %5 MiB/min")
                   .arg(puntosApp.value(std::min<qsizetype>(5, puntosApp.size() - 1)).second, 0, 'f', 1)
                   .arg(puntosApp.value(std::min<qsizetype>(5, puntosApp.size() - 1)).first, 0, 'f', 1)
                   .arg(puntosApp.last().second, 0, 'f', 1)
                   .arg(maximo(puntosApp), 0, 'f', 1)
                   .arg(pendiente(segundaMitad(puntosApp)), 0, 'f', 3)
            << Qt::endl;
        out << QStringLiteral("mpv: %1 MiB at %2 min, %3 MiB at the end, highest %4 MiB; second half %5 MiB/min")
                   .arg(puntosMpv.value(std::min<qsizetype>(5, puntosMpv.size() - 1)).second, 0, 'f', 1)
                   .arg(puntosMpv.value(std::min<qsizetype>(5, puntosMpv.size() - 1)).first, 0, 'f', 1)
                   .arg(puntosMpv.last().second, 0, 'f', 1)
                   .arg(maximo(puntosMpv), 0, 'f', 1)
                   .arg(pendiente(segundaMitad(puntosMpv)), 0, 'f', 3)
            << Qt::endl;
    }
    for (QProcess *p : {&app, &mpv}) {
        p->terminate();
        if (!p->waitForFinished(3000))
            p->kill();
        p->waitForFinished(3000);
    }
    // The service was started with --exit-with-stdin, so closing its input is how it is told to
    // stop. It comes after the players have gone, so neither loses its stream while still running.
    servidor.closeWriteChannel();
    servidor.waitForFinished(5000);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The child modes are looked for in the raw arguments before any application object exists,
    // since each child creates its own QGuiApplication and a process can hold only one. The
    // comparison is exact, so --app-program doesn't match --app.
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--app")
            return ejecutarApp(argc, argv, QString::fromUtf8(argv[i + 1]));
        if (QByteArray(argv[i]) == "--app-live")
            return ejecutarAppEnVivo(argc, argv, QString::fromUtf8(argv[i + 1]));
    }

    // The parent opens no window, only processes and text, so the core application is enough.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--live-memory")))
        return medirMemoriaEnVivo(args, out);
    auto opcion = [&](const char *nombre, const QString &defecto) {
        const qsizetype i = args.indexOf(QLatin1String(nombre));
        return i > 0 && i + 1 < args.size() ? args[i + 1] : defecto;
    };
    const int rondas = opcion("--rounds", QStringLiteral("10")).toInt();
    const int seconds = opcion("--seconds", QStringLiteral("30")).toInt();
    // At least one round, because the results below index into `pares` without testing for an
    // empty list.
    const int rondasCpu = std::max(1, opcion("--cpu-rounds", QStringLiteral("3")).toInt());
    QString url = opcion("--stream", QString());

    // Declared outside the `if` so that the folder and its server last until the end of main;
    // every round reads from them. With --stream both stay unused.
    QTemporaryDir dir;
    QProcess servidor;
    if (url.isEmpty()) {
        out << "generating a 60 s 1280x720 HLS stream..." << Qt::endl;
        // One key frame per second (25 at 25 frames/s) lets the 2 s segments be cut exactly. The
        // stream lasts 60 s, so the default 30 s of playback ends well before it does.
        const int rc = QProcess::execute(QStringLiteral("ffmpeg"),
                                         {"-nostdin",
                                          "-hide_banner",
                                          "-loglevel",
                                          "error",
                                          "-y",
                                          "-f",
                                          "lavfi",
                                          "-i",
                                          "testsrc2=size=1280x720:rate=25:duration=60",
                                          "-f",
                                          "lavfi",
                                          "-i",
                                          "sine=frequency=440:sample_rate=44100:duration=60",
                                          "-c:v",
                                          "libx264",
                                          "-preset",
                                          "veryfast",
                                          "-crf",
                                          "28",
                                          "-pix_fmt",
                                          "yuv420p",
                                          "-g",
                                          "25",
                                          "-keyint_min",
                                          "25",
                                          "-sc_threshold",
                                          "0",
                                          "-c:a",
                                          "aac",
                                          "-b:a",
                                          "64k",
                                          "-f",
                                          "hls",
                                          "-hls_time",
                                          "2",
                                          "-hls_playlist_type",
                                          "vod",
                                          "-hls_segment_filename",
                                          dir.filePath("seg%03d.ts"),
                                          dir.filePath("index.m3u8")});
        if (rc != 0) {
            out << "ffmpeg failed" << Qt::endl;
            return 1;
        }
        servidor.setWorkingDirectory(dir.path());
        // Python buffers output that goes to a pipe, so without -u the line with the chosen port
        // might not arrive. Port 0 picks a free one, and the address keeps the server on loopback.
        servidor.start(QStringLiteral("python3"), {"-u", "-m", "http.server", "--bind", "127.0.0.1", "0"});
        servidor.waitForReadyRead(5000);
        static const QRegularExpression puerto(QStringLiteral("port (\\d+)"));
        const auto m = puerto.match(QString::fromUtf8(servidor.readAllStandardOutput()));
        if (!m.hasMatch()) {
            out << "http server did not start" << Qt::endl;
            return 1;
        }
        url = QStringLiteral("http://127.0.0.1:%1/index.m3u8").arg(m.captured(1));
    }
    out << "stream: " << url << Qt::endl;

    // --app-program runs another build's child (an earlier version of the app) beside mpv.
    const QString yo = opcion("--app-program", QCoreApplication::applicationFilePath());
    const QStringList argsApp{QStringLiteral("--app"), url};
    // figuraMpv depends on --msg-time for the stamps and on -v for the lines it looks for.
    // --keep-open holds mpv at the end of the stream instead of letting it exit, so a long
    // measurement still finds the process there.
    QStringList argsMpv{"--no-config",          "--msg-time",     "-v",           "--vo=gpu",
                        "--gpu-context=x11egl", "--gpu-sw",       "--hwdec=auto", "--ao=null",
                        "--geometry=1280x720",  "--keep-open=yes"};
    argsMpv << opcionesCacheMpv() << url;
    out << "mpv " << argsMpv.join(QLatin1Char(' ')) << Qt::endl;

    QList<double> app1, mpv1;
    // The two players take turns within each round, so a slow change in the machine's load falls
    // on both. A passing 0 for the seconds ends each run at its first frame.
    for (int r = 0; r < rondas; ++r) {
        const Corrida a = correr(yo, argsApp, true, 0);
        const Corrida m = correr(QStringLiteral("mpv"), argsMpv, false, 0);
        out << QStringLiteral("round %1: first frame app %2 ms, mpv %3 ms")
                   .arg(r + 1)
                   .arg(a.primerCuadroMs, 0, 'f', 1)
                   .arg(m.primerCuadroMs, 0, 'f', 1)
            << Qt::endl;
        // Failed rounds are left out instead of counting as -1. The results show how many were
        // used, for example 9/10.
        if (a.primerCuadroMs >= 0)
            app1 << a.primerCuadroMs;
        if (m.primerCuadroMs >= 0)
            mpv1 << m.primerCuadroMs;
    }
    // CPU time (user + sys) rather than wall time: other work on the machine shifts both alike.
    // Interleaved rounds; the figures of the round with the median ratio are reported.
    out << Qt::endl
        << QStringLiteral("%1 s of playback each, %2 interleaved rounds (CPU time and peak RSS)...")
               .arg(seconds)
               .arg(rondasCpu)
        << Qt::endl;
    QList<std::pair<Corrida, Corrida>> pares;
    for (int r = 0; r < rondasCpu; ++r) {
        // The elements of a braced list are evaluated from left to right, so the app's run
        // finishes before mpv's begins and they never compete for the CPU.
        pares.append({correr(yo, argsApp, true, seconds), correr(QStringLiteral("mpv"), argsMpv, false, seconds)});
        const auto &[ra, rm] = pares.last();
        out << QStringLiteral("cpu round %1: app %2 s, mpv %3 s; peak app %4 MiB, mpv %5 MiB")
                   .arg(r + 1)
                   .arg(ra.muestra.cpuS, 0, 'f', 2)
                   .arg(rm.muestra.cpuS, 0, 'f', 2)
                   .arg(ra.muestra.picoKb / 1024.0, 0, 'f', 1)
                   .arg(rm.muestra.picoKb / 1024.0, 0, 'f', 1)
            << Qt::endl;
    }
    // Sorts the rounds by app CPU over mpv CPU. The floor of 0.01 s avoids dividing by zero when
    // mpv's figure is missing: 3 s against 0 sorts as 300, at the far end.
    std::sort(pares.begin(), pares.end(), [](const auto &x, const auto &y) {
        return x.first.muestra.cpuS / std::max(0.01, x.second.muestra.cpuS)
            < y.first.muestra.cpuS / std::max(0.01, y.second.muestra.cpuS);
    });
    // Both halves come from the same round, so the ratio compares runs made under like conditions.
    // For 3 rounds this is index 1; for an even count it is the upper of the middle two. Peak
    // memory and frame figures come from this round too, not from medians of their own.
    const Corrida a = pares[pares.size() / 2].first;
    const Corrida m = pares[pares.size() / 2].second;

    const double ma = median(app1), mm = median(mpv1);
    out << Qt::endl << "== results ==" << Qt::endl;
    out << QStringLiteral(
               "first frame after loadfile, median of %1/%2 rounds: app %3 ms, mpv %4 ms, ratio %5 (aim <= 1.1)")
               .arg(app1.size())
               .arg(mpv1.size())
               .arg(ma, 0, 'f', 1)
               .arg(mm, 0, 'f', 1)
               .arg(mm > 0 ? ma / mm : 0, 0, 'f', 2)
        << Qt::endl;
    // The percentage is of one core: 3 s of CPU over 30 s is 10 %, and a player with several busy
    // threads can pass 100 %.
    out << QStringLiteral("CPU over %1 s: app %2 s (%3 %), mpv %4 s (%5 %), ratio %6 (aim <= 1.2)")
               .arg(seconds)
               .arg(a.muestra.cpuS, 0, 'f', 2)
               .arg(100 * a.muestra.cpuS / seconds, 0, 'f', 1)
               .arg(m.muestra.cpuS, 0, 'f', 2)
               .arg(100 * m.muestra.cpuS / seconds, 0, 'f', 1)
               .arg(m.muestra.cpuS > 0 ? a.muestra.cpuS / m.muestra.cpuS : 0, 0, 'f', 2)
        << Qt::endl;
    out << QStringLiteral("peak memory: app %1 MiB, mpv %2 MiB, ratio %3 (aim <= 1.2)")
               .arg(a.muestra.picoKb / 1024.0, 0, 'f', 1)
               .arg(m.muestra.picoKb / 1024.0, 0, 'f', 1)
               .arg(m.muestra.picoKb > 0 ? double(a.muestra.picoKb) / m.muestra.picoKb : 0, 0, 'f', 2)
        << Qt::endl;
    // About 1 window frame per video frame means that the window is redrawn just when the picture
    // changes; 2 would mean that half the redraws show no new picture. The ratio is printed as 0
    // when no video frames were counted.
    out << QStringLiteral("app render thread: median frame %1 ms (sync to swap); %2 window frames for %3 video frames, "
                          "%4 per video frame")
               .arg(a.muestra.medianaCuadroMs, 0, 'f', 1)
               .arg(a.muestra.cuadrosVentana)
               .arg(a.muestra.cuadrosVideo)
               .arg(a.muestra.cuadrosVideo > 0 ? double(a.muestra.cuadrosVentana) / a.muestra.cuadrosVideo : 0, 0, 'f',
                    2)
        << Qt::endl;
    servidor.terminate();
    servidor.waitForFinished(3000);
    return 0;
}
