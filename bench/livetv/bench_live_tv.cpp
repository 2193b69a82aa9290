// Opens the catalog's live channels section on a generated document of 10,000 channels and prints:
//   - time from the start of the channel fetch to the first frame of the filled grid (and until every
//     tile in view has built its name and logo), beside a bare
//     fetch of the same document with curl plus a simdjson parse of it, in the same run (and their
//     ratio);
//   - for a run of keystrokes in the search field, the time from the key to the next frame swapped
//     (filter, grid update and drawing), the worst of them, and the part spent filtering; beside it
//     the time of a frame in which nothing changed.
// The documents are served by `python3 -m http.server` from a temporary folder, so serving them costs
// this process nothing. Run it with a window system: QT_QPA_PLATFORM=offscreen, or under xvfb-run.
#include "screens/navigator.h"
#include "app/velorix_app.h"
#include "catalog/json_value.h"
#include "screens/live_tv_screen.h"
#include "screens/main_catalog_screen.h"
#include "support/bench_window.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace bench;

constexpr int kCanales = 10000;
constexpr int kRondas = 3;

const char *kPrefijos[] = {"Canal", "TV", "Tele", "Radio", "Señal", "Cine", "Música", "Noticias"};
const char *kPalabras[] = {"Andino", "Pacífico", "Sol",      "Inca", "Clásico", "Kids",  "Criolla", "Sabores", "Hoy",
                           "Sur",    "Plus",     "Amazonía", "Perú", "Peru",    "Norte", "Ñandú",   "Total",   "Vida"};
const char *kSufijos[] = {"", " tv", " TV", " Tv", " HD", "", " 24", " Internacional"};

QByteArray canales(const QString &origen)
{
    QByteArray out;
    out.reserve(kCanales * 170);
    out += '[';
    for (int i = 0; i < kCanales; ++i) {
        if (i)
            out += ',';
        out += R"({"nombre":")" + QByteArray(kPrefijos[i % 8]) + " " + kPalabras[(i * 7) % 18] + kSufijos[(i / 3) % 8]
            + " " + QByteArray::number(i) + R"(","logo":")" + origen.toUtf8() + "/logos/" + QByteArray::number(i % 40)
            + R"(.png","url":"https://cdn.velorix.example/live/)" + QByteArray::number(i) + R"(/index.m3u8"})";
    }
    return out + ']';
}

QByteArray logoPng()
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(QColor(0x66, 0x33, 0x22));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// What the machine needs at least: curl fetching the document, then a simdjson parse of its body.
double cargaPelada(const QString &url)
{
    QElapsedTimer reloj;
    reloj.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), url});
    curl.waitForFinished(30000);
    const QByteArray body = curl.readAllStandardOutput();
    const double fetch = reloj.nsecsElapsed() / 1e6;
    const std::optional<JsonValue> doc = JsonValue::parse(body);
    const double ms = reloj.nsecsElapsed() / 1e6;
    std::printf("  bare curl fetch + simdjson parse: %7.1f ms (fetch %.1f, parse %.1f; %zu entries)\n", ms, fetch,
                ms - fetch, doc ? doc->size() : 0);
    return ms;
}

QCoro::Task<int> correr()
{
    QTemporaryDir carpeta;
    QDir(carpeta.path()).mkdir(QStringLiteral("logos"));
    const auto escribir = [&](const QString &nombre, const QByteArray &datos) {
        QFile file(carpeta.filePath(nombre));
        return file.open(QIODevice::WriteOnly) && file.write(datos) == datos.size();
    };
    QProcess servidor;
    const QString origen = serveFolder(servidor, carpeta.path());
    if (origen.isEmpty())
        co_return 1;
    {
        const QByteArray documento = canales(origen);
        escribir(QStringLiteral("canalesenvivo.json"), documento);
        escribir(QStringLiteral("config.php"), "{}");
        escribir(QStringLiteral("series.json"), "[]");
        escribir(QStringLiteral("pelisapp.json"), "[]");
        const QByteArray png = logoPng();
        for (int i = 0; i < 40; ++i)
            escribir(QStringLiteral("logos/%1.png").arg(i), png);
        escribir(QStringLiteral("logo.png"), png);
        std::printf("channel document: %d channels (%.2f MB), served from %s\n", kCanales, documento.size() / 1e6,
                    qPrintable(origen));
    }
    qputenv("VELORIX_CATALOG_SERVER_URL", origen.toUtf8());
    qputenv("VELORIX_LOGO_IMAGE_URL", (origen + "/logo.png").toUtf8());

    registerQmlTypes();
    Navigator navigator;
    QQmlApplicationEngine engine;
    if (!loadApplicationWindow(engine, navigator))
        co_return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    window->resize(1280, 800);
    auto pantalla = std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("Lucía")});
    MainCatalogScreenState *catalogo = pantalla.get();
    navigator.push(std::move(pantalla));
    while (catalogo->cargando() || !findItem(window->contentItem(), "seccion4"))
        co_await NextFrame{window};
    for (int i = 0; i < 5; ++i)
        co_await NextFrame{window};

    const QString url = origen + QStringLiteral("/canalesenvivo.json");
    std::vector<double> ratios;
    for (int ronda = 1; ronda <= kRondas; ++ronda) {
        std::printf("round %d\n", ronda);
        catalogo->seleccionarVista(MainCatalogScreenState::Peliculas);
        for (int i = 0; i < 3; ++i)
            co_await NextFrame{window};

        QElapsedTimer reloj;
        reloj.start();
        catalogo->seleccionarVista(MainCatalogScreenState::CanalesEnVivo); // starts _cargarCanales
        auto *canalesTv = qobject_cast<LiveTvScreenState *>(catalogo->vistaEmbebida());
        double hastaDatos = 0;
        for (;;) {
            co_await NextFrame{window, false};
            if (!hastaDatos && !canalesTv->cargando())
                hastaDatos = reloj.nsecsElapsed() / 1e6;
            QQuickItem *grilla = findItem(window->contentItem(), "grillaCanales");
            auto *contenido = grilla && grilla->isVisible() ? grilla->property("contentItem").value<QQuickItem *>()
                                                            : nullptr;
            if (contenido && !contenido->childItems().isEmpty())
                break;
        }
        const double browser = reloj.nsecsElapsed() / 1e6;
        // Each tile builds its logo and name off that frame; time until every tile in view has them.
        for (;;) {
            QQuickItem *grilla = findItem(window->contentItem(), "grillaCanales");
            auto *contenido = grilla->property("contentItem").value<QQuickItem *>();
            bool completos = true;
            for (QQuickItem *tile : contenido->childItems()) {
                auto *interior = tile->property("contentItem").value<QQuickItem *>();
                if (interior && interior->property("status").toInt() != 1) // Loader.Ready
                    completos = false;
            }
            if (completos)
                break;
            co_await NextFrame{window};
        }
        const double completa = reloj.nsecsElapsed() / 1e6;
        std::printf("  channel browser: %zu channels applied after %7.1f ms, first frame of the filled grid %7.1f ms, "
                    "every tile's name and logo built %7.1f ms\n",
                    canalesTv->canales().size(), hastaDatos, browser, completa);
        const double pelada = cargaPelada(url);
        ratios.push_back(browser / pelada);
        std::printf("  ratio browser / bare: %.2fx\n", ratios.back());
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("median ratio browser / bare over %d rounds: %.2fx\n", kRondas, ratios[ratios.size() / 2]);

    // Keystrokes: narrowing letter by letter, deleting, and searches that scatter matches widely.
    auto *canalesTv = qobject_cast<LiveTvScreenState *>(catalogo->vistaEmbebida());
    QQuickItem *campo = findItem(window->contentItem(), "campoBusquedaCanal");
    campo->forceActiveFocus();
    for (int i = 0; i < 3; ++i)
        co_await NextFrame{window};
    std::vector<Key> guion;
    for (const char *tramo : {"c", "a", "n", "a", "l", " ", "s"}) {
        for (const Key &t : keysFor(QString::fromUtf8(tramo)))
            guion.push_back(t);
    }
    for (int i = 0; i < 7; ++i)
        guion.push_back({Qt::Key_Backspace, QString()});
    for (const Key &t : keysFor(QStringLiteral(" tv")))
        guion.push_back(t);
    for (int i = 0; i < 3; ++i)
        guion.push_back({Qt::Key_Backspace, QString()});
    for (const Key &t : keysFor(QStringLiteral("perú 1")))
        guion.push_back(t);
    for (int i = 0; i < 6; ++i)
        guion.push_back({Qt::Key_Backspace, QString()});
    for (const Key &t : keysFor(QStringLiteral("e")))
        guion.push_back(t);
    guion.push_back({Qt::Key_Backspace, QString()});

    // The machine's own floor: a frame asked for with nothing changed.
    std::vector<double> vacios;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        co_await NextFrame{window};
        vacios.push_back(reloj.nsecsElapsed() / 1e6);
    }
    std::sort(vacios.begin(), vacios.end());
    std::printf("a frame with nothing changed: median %.2f ms, worst %.2f ms\n", vacios[vacios.size() / 2],
                vacios.back());

    // The script runs several times; each key's median tames a machine shared with other work.
    constexpr int kPasadas = 5;
    std::vector<std::vector<double>> cuadro(guion.size()), filtro(guion.size());
    std::vector<QString> busqueda(guion.size());
    std::vector<int> filas(guion.size());
    for (int pasada = 0; pasada < kPasadas; ++pasada) {
        for (std::size_t k = 0; k < guion.size(); ++k) {
            const Key &tecla = guion[k];
            QElapsedTimer reloj;
            reloj.start();
            QKeyEvent press(QEvent::KeyPress, tecla.key, Qt::NoModifier, tecla.text);
            QKeyEvent release(QEvent::KeyRelease, tecla.key, Qt::NoModifier, tecla.text);
            QGuiApplication::sendEvent(window, &press);
            QGuiApplication::sendEvent(window, &release);
            filtro[k].push_back(reloj.nsecsElapsed() / 1e6);
            co_await NextFrame{window};
            cuadro[k].push_back(reloj.nsecsElapsed() / 1e6);
            busqueda[k] = canalesTv->busquedaCanales();
            filas[k] = canalesTv->canalesFiltrados()->count();
        }
    }
    double peorMediana = 0, peor = 0, peorFiltro = 0;
    QString peorBusqueda;
    std::printf("keystrokes, %d passes (search after the key, rows shown, key to next frame: median and worst, "
                "of which filtering: median):\n",
                kPasadas);
    for (std::size_t k = 0; k < guion.size(); ++k) {
        const double m = median(cuadro[k]);
        const double w = *std::max_element(cuadro[k].begin(), cuadro[k].end());
        std::printf("  %-10s %6d rows %7.2f ms  worst %7.2f ms  (filter %.2f ms)\n",
                    qPrintable(QLatin1Char('"') + busqueda[k] + QLatin1Char('"')), filas[k], m, w, median(filtro[k]));
        if (m > peorMediana) {
            peorMediana = m;
            peorBusqueda = busqueda[k];
        }
        peor = std::max(peor, w);
        peorFiltro = std::max(peorFiltro, median(filtro[k]));
    }
    std::printf(
        "keystroke to next frame: worst median %.2f ms (after \"%s\"), worst single %.2f ms over %zu keys x %d; "
        "worst median filter %.2f ms\n",
        peorMediana, qPrintable(peorBusqueda), peor, guion.size(), kPasadas, peorFiltro);

    servidor.terminate();
    servidor.waitForFinished(3000);
    co_return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QGuiApplication app(argc, argv);
    return bench::runToEnd(app, correr);
}
