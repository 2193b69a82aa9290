// Loads a generated catalog of 50,000 movies and 5,000 series from a loopback server into the real
// catalog screen and prints:
//   - time from the start of cargarTodoElSistema to the first frame of the filled grid, beside a bare
//     fetch + parse of the same three documents through the app's HTTP helper, and beside the
//     machine's floor: a raw libcurl fetch plus a bare simdjson parse of them (and both ratios);
//   - the fetch alone of the three documents by the app's helper, by Qt's network access manager
//     and by raw libcurl (the figures the helper was chosen by);
//   - peak memory (VmHWM) during the catalog load and after it, and for the whole run;
//   - a list of about 200 MB, served as UTF-8 JSON and as Latin-1 without a charset: fetch + decode
//     time through the app's path beside the floor, and the peak memory of each above what was held
//     before, against the size of the body;
// Five catalog rounds (the machine is shared); the last line of the catalog part is their median.
//   - the longest gap of a 16 ms UI-thread timer while the documents load and decode;
//   - the time to scroll the movie grid from top to bottom, a few screens per frame.
// The documents are served by `python3 -m http.server` from a temporary folder, so serving them costs
// this process nothing. Run it with a window system: QT_QPA_PLATFORM=offscreen, or under xvfb-run.
// BENCH_GAPS=1 lists every timer gap over 40 ms; BENCH_RSS=1 traces VmRSS while loading.
#include "screens/navigator.h"
#include "app/velorix_app.h"
#include "catalog/decode.h"
#include "catalog/json_value.h"
#include "support/bench_window.h"
#include "fetch_floor.h"
#include "net/http_client.h"
#include "screens/main_catalog_screen.h"

#include <QBuffer>
#include <QImage>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QCoroTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace bench;

constexpr int kPeliculas = 50000;
constexpr int kSeries = 5000;

const char *kGeneros[] = {"Drama", "Comedia", "Acción", "Suspenso", "Terror", "Animación", "Documental"};
const char *kPalabras[] = {"Sombra", "Río",      "Noche", "Ciudad",  "Montaña", "Silencio", "Fuego", "Camino",
                           "Luna",   "Desierto", "Mar",   "Corazón", "Viento",  "Puerta",   "Tiempo"};

QByteArray texto(int i, int n)
{
    QByteArray out;
    for (int k = 0; k < n; ++k)
        out += QByteArray(k ? " " : "") + kPalabras[(i * 7 + k * 3) % 15];
    return out;
}

QByteArray peliculas(const QString &origen)
{
    QByteArray out;
    out.reserve(kPeliculas * 520);
    out += '[';
    for (int i = 0; i < kPeliculas; ++i) {
        if (i)
            out += ',';
        out += R"({"id":)" + QByteArray::number(i) + R"(,"titulo":"El )" + texto(i, 2) + " " + QByteArray::number(i)
            + R"(","poster":")" + origen.toUtf8() + "/posters/" + QByteArray::number(i % 40)
            + R"(.png","genero_principal":")" + kGeneros[i % 7] + R"(","anio":)" + QByteArray::number(1980 + i % 45)
            + R"(,"descripcion":")" + texto(i, 40) + R"(.","stream":"https://cdn.velorix.example/vod/)"
            + QByteArray::number(i) + R"(/index.m3u8"})";
    }
    return out + ']';
}

QByteArray series(const QString &origen)
{
    QByteArray out = "[";
    for (int i = 0; i < kSeries; ++i) {
        if (i)
            out += ',';
        out += R"({"id":"s)" + QByteArray::number(i) + R"(","nombre":"Los )" + texto(i, 2) + " " + QByteArray::number(i)
            + R"(","poster":")" + origen.toUtf8() + "/posters/" + QByteArray::number(i % 40)
            + R"(.png","descripcion":")" + texto(i, 30) + R"(.","temporadas":{)";
        for (int t = 1; t <= 2; ++t) {
            out += (t > 1 ? "," : "") + QByteArray("\"") + QByteArray::number(t) + "\":[";
            for (int e = 1; e <= 8; ++e)
                out += (e > 1 ? "," : "") + QByteArray(R"({"episodio":)") + QByteArray::number(e)
                    + R"(,"titulo":"Capítulo )" + QByteArray::number(e)
                    + R"(","stream":"https://cdn.velorix.example/s/)" + QByteArray::number(i) + "/"
                    + QByteArray::number(t) + "/" + QByteArray::number(e) + R"(.m3u8"})";
            out += ']';
        }
        out += "}}";
    }
    return out + ']';
}

QByteArray posterPng()
{
    QImage image(200, 300, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x44, 0x66));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

double megabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Longest gap between ticks of a 16 ms timer on the UI thread.
class Vigia : public QObject {
public:
    Vigia()
    {
        m_timer.setInterval(16);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_reloj.nsecsElapsed();
            if (qEnvironmentVariableIsSet("BENCH_RSS")) {
                const double rss = megabytes("VmRSS:");
                if (std::abs(rss - m_rss) > 10) {
                    std::printf("    %.0f ms: VmRSS %.0f MB\n", now / 1e6, rss);
                    m_rss = rss;
                }
            }
            if (qEnvironmentVariableIsSet("BENCH_GAPS") && now - m_anterior > 40000000)
                std::printf("    gap %.1f ms ending at %.1f ms\n", (now - m_anterior) / 1e6, now / 1e6);
            if (now - m_anterior > m_maximo) {
                m_maximo = now - m_anterior;
                m_finMaximo = now;
            }
            m_anterior = now;
        });
    }
    void empezar()
    {
        m_maximo = 0;
        m_reloj.start();
        m_anterior = 0;
        m_timer.start();
    }
    double parar()
    {
        m_timer.stop();
        return m_maximo / 1e6;
    }
    // When (ms after empezar) the longest gap ended.
    double finDelMaximo() const { return m_finMaximo / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_reloj;
    qint64 m_anterior = 0;
    qint64 m_maximo = 0;
    qint64 m_finMaximo = 0;
    double m_rss = 0;
};

QCoro::Task<double> cargaPelada(const QString &origen)
{
    QElapsedTimer reloj;
    reloj.start();
    std::size_t registros = 0;
    // (named: GCC 12, see README)
    static const char *const kRutas[] = {"/config.php", "/series.json", "/pelisapp.json"};
    for (const char *path : kRutas) {
        const QUrl url(origen + QLatin1String(path));
        const HttpResponse response = co_await http::get(url);
        const std::optional<JsonValue> doc = JsonValue::parse(response.body);
        registros += doc ? doc->size() : 0;
    }
    const double ms = reloj.nsecsElapsed() / 1e6;
    std::printf("  bare fetch + parse of the three documents: %8.1f ms (%zu records)\n", ms, registros);
    co_return ms;
}

// VmHWM is reset to measure the peak of one load; the run's peak is kept across resets.
double g_picoDeLaCorrida = 0;

void reiniciarPico()
{
    g_picoDeLaCorrida = std::max(g_picoDeLaCorrida, megabytes("VmHWM:"));
    fetch_floor::resetPeakMemory();
}

const char *const kDocumentos[] = {"/config.php", "/series.json", "/pelisapp.json"};

// The machine's floor for the three documents: raw libcurl fetch + bare simdjson parse, in order;
// the median of three runs, as the machine is shared.
double pisoDeLaMaquina(const QString &origen)
{
    double veces[3];
    std::size_t registros = 0;
    for (double &ms : veces) {
        QElapsedTimer reloj;
        reloj.start();
        registros = 0;
        for (const char *path : kDocumentos)
            registros += fetch_floor::bareParse(fetch_floor::rawCurl((origen + QLatin1String(path)).toUtf8()));
        ms = reloj.nsecsElapsed() / 1e6;
    }
    std::sort(std::begin(veces), std::end(veces));
    std::printf("  floor: raw curl fetch + simdjson parse of the three documents: %8.1f ms (%zu records; median of "
                "%.1f, %.1f, %.1f)\n",
                veces[1], registros, veces[0], veces[1], veces[2]);
    return veces[1];
}

// The fetch alone of the three documents by each client, best of three.
QCoro::Task<> compararClientes(const QString &origen)
{
    double ayudante = 1e9, nam = 1e9, curl = 1e9;
    for (int vez = 0; vez < 3; ++vez) {
        for (int cliente = 0; cliente < 3; ++cliente) {
            QElapsedTimer reloj;
            reloj.start();
            for (const char *path : kDocumentos) {
                const QUrl url(origen + QLatin1String(path));
                if (cliente == 0) {
                    const HttpResponse response = co_await http::get(url);
                    Q_UNUSED(response);
                } else if (cliente == 1) {
                    const QByteArray body = co_await fetch_floor::networkAccessManager(url);
                    Q_UNUSED(body);
                } else {
                    fetch_floor::rawCurl(url.toEncoded());
                }
            }
            double &mejor = cliente == 0 ? ayudante : cliente == 1 ? nam : curl;
            mejor = std::min(mejor, reloj.nsecsElapsed() / 1e6);
        }
    }
    std::printf("  fetch only, three documents (best of 3): http helper (libcurl, worker thread) %.1f ms, "
                "Qt network access manager %.1f ms, raw curl %.1f ms\n",
                ayudante, nam, curl);
}

// One turn of the event loop, so objects released with deleteLater (QCoro's future watchers, which
// hold a finished load's result) are gone before memory is measured.
QCoro::Task<> vueltaDelBucle()
{
    QTimer pausa;
    pausa.setSingleShot(true);
    pausa.start(0);
    co_await pausa;
}

// A list of about 200 MB, written twice: UTF-8 as "lista.json" (served as application/json) and
// Latin-1 as "lista.txt" (text/plain, no charset). Written in pieces so that building it costs this
// process little memory. Returns the size of the Latin-1 form.
qint64 escribirListaGrande(const QDir &carpeta, const QString &origen)
{
    QFile utf8(carpeta.filePath(QStringLiteral("lista.json"))), latin1(carpeta.filePath(QStringLiteral("lista.txt")));
    if (!utf8.open(QIODevice::WriteOnly) || !latin1.open(QIODevice::WriteOnly))
        return 0;
    utf8.write("[");
    qint64 total = latin1.write("[");
    for (int tanda = 0; total < 200'000'000; ++tanda) {
        QByteArray trozo = peliculas(origen).mid(1);
        trozo.chop(1);
        if (tanda)
            trozo.prepend(',');
        utf8.write(trozo);
        total += latin1.write(QString::fromUtf8(trozo).toLatin1());
    }
    utf8.write("]");
    return total + latin1.write("]");
}

// The big list through the app's path (http::get + decode::array): time and peak memory above what was held.
QCoro::Task<double> cargarListaGrande(const QUrl &url, const char *como, double mb)
{
    co_await vueltaDelBucle();
    reiniciarPico();
    const double antes = megabytes("VmRSS:");
    QElapsedTimer reloj;
    reloj.start();
    HttpResponse response = co_await http::get(url);
    std::optional<std::vector<JsonValue>> lista = co_await decode::array(std::move(response));
    const double ms = reloj.nsecsElapsed() / 1e6;
    const double pico = megabytes("VmHWM:") - antes;
    std::printf("  app, %s (http::get + decode::array): %zu records in %.1f ms; peak memory %.1f MB above the %.1f MB "
                "before (%.2fx the body)\n",
                como, lista ? lista->size() : 0, ms, pico, antes, pico / mb);
    co_return ms;
}

QCoro::Task<int> correr(QGuiApplication &app)
{
    // The documents are served by a separate process (Python's static file server), so neither the
    // serving nor its copies of the documents count against this process's time or memory.
    QTemporaryDir carpeta;
    QDir(carpeta.path()).mkdir(QStringLiteral("posters"));
    const auto escribir = [&](const QString &nombre, const QByteArray &datos) {
        QFile file(carpeta.filePath(nombre));
        return file.open(QIODevice::WriteOnly) && file.write(datos) == datos.size();
    };
    QProcess servidor;
    const QString origen = serveFolder(servidor, carpeta.path());
    if (origen.isEmpty())
        co_return 1;
    qint64 tamanoCatalogo = 0;
    {
        const QByteArray docPeliculas = peliculas(origen), docSeries = series(origen);
        escribir(QStringLiteral("pelisapp.json"), docPeliculas);
        escribir(QStringLiteral("series.json"), docSeries);
        escribir(
            QStringLiteral("config.php"),
            R"({"dominio_iptv_actual": "https://edge.velorix.example", "banner": {"titulo": "Final", "subtitulo": "En vivo", "url": ""}})");
        const QByteArray png = posterPng();
        for (int i = 0; i < 40; ++i)
            escribir(QStringLiteral("posters/%1.png").arg(i), png);
        escribir(QStringLiteral("logo.png"), png);
        tamanoCatalogo = docPeliculas.size() + docSeries.size();
        std::printf("catalog: %d movies (%.1f MB), %d series (%.1f MB), served from %s\n", kPeliculas,
                    docPeliculas.size() / 1e6, kSeries, docSeries.size() / 1e6, qPrintable(origen));
    }
    const qint64 tamanoLista = escribirListaGrande(QDir(carpeta.path()), origen);
    qputenv("VELORIX_CATALOG_SERVER_URL", origen.toUtf8());
    qputenv("VELORIX_LOGO_IMAGE_URL", (origen + "/logo.png").toUtf8());
    std::printf("memory before loading: VmRSS %.1f MB\n", megabytes("VmRSS:"));

    registerQmlTypes();
    Navigator navigator;
    QQmlApplicationEngine engine;
    if (!loadApplicationWindow(engine, navigator))
        co_return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    window->resize(1280, 800);
    co_await NextFrame{window};

    Vigia vigia;
    // Several rounds, as the machine is shared: the summary takes the median. The first round also
    // pays for the views' first creation; the last one scrolls.
    constexpr int kRondas = 5;
    double pelada = 0, catalogo = 0;
    std::vector<double> razones;
    for (int ronda = 1; ronda <= kRondas; ++ronda) {
        std::printf("round %d\n", ronda);

        reiniciarPico();
        const double rssAntes = megabytes("VmRSS:");
        vigia.empezar();
        QElapsedTimer reloj;
        reloj.start();
        auto screen = std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("Lucía")});
        MainCatalogScreenState *state = screen.get();
        navigator.push(std::move(screen)); // starts cargarTodoElSistema
        double hastaDatos = 0;
        for (;;) {
            co_await NextFrame{window, false};
            if (!hastaDatos && !state->cargando())
                hastaDatos = reloj.nsecsElapsed() / 1e6;
            QQuickItem *grilla = findItem(window->contentItem(), "grillaPosters");
            auto *contenido = grilla ? grilla->property("contentItem").value<QQuickItem *>() : nullptr;
            if (contenido && !contenido->childItems().isEmpty())
                break;
        }
        catalogo = reloj.nsecsElapsed() / 1e6;
        const double parada = vigia.parar();
        std::printf("  catalog screen: lists applied after %8.1f ms, first frame of the filled grid %8.1f ms\n",
                    hastaDatos, catalogo);
        std::printf("  longest UI-thread gap of a 16 ms timer during the load: %.1f ms (ended at %.1f ms)\n", parada,
                    vigia.finDelMaximo());
        std::printf("  memory after the catalog load: VmRSS %.1f MB, VmHWM %.1f MB\n", megabytes("VmRSS:"),
                    megabytes("VmHWM:"));
        const double picoCatalogo = megabytes("VmHWM:") - rssAntes;
        std::printf(
            "  peak memory during the catalog load: %.1f MB above the %.1f MB before (documents %.1f MB: %.2fx)\n",
            picoCatalogo, rssAntes, tamanoCatalogo / 1048576.0, picoCatalogo / (tamanoCatalogo / 1048576.0));
        pelada = co_await cargaPelada(origen);
        std::printf("  ratio catalog / bare: %.2fx\n", catalogo / pelada);
        const double piso = pisoDeLaMaquina(origen);
        std::printf("  ratio catalog / floor: %.2fx\n", catalogo / piso);
        razones.push_back(catalogo / piso);
        co_await compararClientes(origen);

        if (ronda == kRondas) {
            QQuickItem *grilla = findItem(window->contentItem(), "grillaPosters");
            const double alto = grilla->property("contentHeight").toDouble();
            const double paso = grilla->height() * 4; // four screens of rows per frame
            int cuadros = 0;
            vigia.empezar();
            reloj.restart();
            for (double y = 0; y < alto - grilla->height(); y += paso) {
                grilla->setProperty("contentY", std::min(y + paso, alto - grilla->height()));
                co_await NextFrame{window};
                ++cuadros;
            }
            const double ms = reloj.nsecsElapsed() / 1e6;
            std::printf("scroll top to bottom: %.0f px in %d frames (%.0f px each), %.1f ms, %.2f ms per frame, "
                        "longest timer gap %.1f ms\n",
                        alto, cuadros, paso, ms, ms / cuadros, vigia.parar());
            std::printf("  memory after scrolling: VmRSS %.1f MB, VmHWM %.1f MB\n", megabytes("VmRSS:"),
                        megabytes("VmHWM:"));
        }
        navigator.goBack();
        for (int i = 0; i < 5; ++i)
            co_await NextFrame{window};
    }
    std::sort(razones.begin(), razones.end());
    std::printf("ratio catalog / floor: %.2fx (median of %d rounds; from %.2fx to %.2fx)\n",
                razones[razones.size() / 2], kRondas, razones.front(), razones.back());
    {
        // The 200 MB list through the app's path, in both encodings, then through the floor.
        const double mb = tamanoLista / 1048576.0;
        std::printf("list of %.1f MB (450,000 titles)\n", mb);
        const QUrl json(origen + QStringLiteral("/lista.json")), latin1(origen + QStringLiteral("/lista.txt"));
        // Twice each, interleaved; times are the better of the two.
        double msJson = 1e9, msLatin1 = 1e9, msPiso = 1e9;
        for (int vez = 0; vez < 2; ++vez) {
            msJson = std::min(msJson, co_await cargarListaGrande(json, "UTF-8 JSON", mb));
            msLatin1 = std::min(msLatin1, co_await cargarListaGrande(latin1, "Latin-1 without a charset", mb));
            co_await vueltaDelBucle();
            reiniciarPico();
            const double antes = megabytes("VmRSS:");
            QElapsedTimer reloj;
            reloj.start();
            const std::size_t registros = fetch_floor::bareParse(fetch_floor::rawCurl(json.toEncoded()));
            const double ms = reloj.nsecsElapsed() / 1e6;
            msPiso = std::min(msPiso, ms);
            const double pico = megabytes("VmHWM:") - antes;
            std::printf("  floor, UTF-8 JSON (raw curl + simdjson parse): %zu records in %.1f ms; peak memory %.1f MB "
                        "(%.2fx the body)\n",
                        registros, ms, pico, pico / mb);
        }
        std::printf("  ratio list / floor (best of 2 each): UTF-8 %.2fx, Latin-1 %.2fx\n", msJson / msPiso,
                    msLatin1 / msPiso);
    }
    std::printf("peak memory of the whole run (VmHWM): %.1f MB\n", std::max(g_picoDeLaCorrida, megabytes("VmHWM:")));

    servidor.terminate();
    servidor.waitForFinished(3000);
    Q_UNUSED(app);
    co_return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QGuiApplication app(argc, argv);
    return bench::runToEnd(app, [&app] { return correr(app); });
}
