// Opens the recordings browser on a generated document and prints, for each keystroke typed into a
// search field, the time from the key to the next frame swapped (search, list update and drawing),
// its worst, and the part spent searching; beside it the time of a frame in which nothing changed:
//   - the programme search of a category of 50,000 programmes;
//   - the chapter search of one programme with 200,000 chapters.
// The document is served by `python3 -m http.server` from a temporary folder, so serving it costs
// this process nothing. Run it with a window system: QT_QPA_PLATFORM=offscreen, or under xvfb-run.
#include "screens/navigator.h"
#include "app/velorix_app.h"
#include "playback/mpv_config.h"
#include "playback/mpv_library.h"
#include "screens/main_catalog_screen.h"
#include "screens/peru_programming_screen.h"
#include "screens/player_screen.h"
#include "support/bench_window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoroTask>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace bench;

constexpr int kProgramas = 50000;
constexpr int kCapitulos = 200000;
// An odd number of passes, so each key's median is its middle sample: v[1] of three.
constexpr int kPasadas = 3;

const char *kGeneros[] = {"Telenovela", "Serie", "Especial", "Documental", "Miniserie", "Concurso"};
const char *kPalabras[] = {"del amor", "de la sierra", "Perú",         "Peru",    "sin fin",   "en la costa",
                           "Ñandú",    "del sur",      "de los Andes", "clásica", "de verano", "mía"};

// Builds the JSON by hand: "Telenovelas" holds many programmes of one chapter each, and
// "Especiales" holds one programme with all the bulk chapters. Everything derives from the index,
// so each run searches the same data.
QByteArray documento()
{
    QByteArray out;
    // An estimate of 14 MB (50,000 * 120 + 200,000 * 40), which spares repeated reallocation while
    // appending.
    out.reserve(kProgramas * 120 + kCapitulos * 40);
    out += R"({"Telenovelas": {)";
    for (int i = 0; i < kProgramas; ++i) {
        if (i)
            out += ',';
        // For i = 7 the key is "p7", the title "Serie de la sierra 7" (49 % 12 = 1) and the
        // chapter "20240108-capitulo.mp4". The day is i % 9 + 1, so it stays one digit, from 1 to
        // 9.
        out += "\"p" + QByteArray::number(i) + R"(": {"titulo": ")" + kGeneros[i % 6] + ' ' + kPalabras[(i * 7) % 12]
            + ' ' + QByteArray::number(i) + R"(", "poster": "", "capitulos": ["2024010)" + QByteArray::number(i % 9 + 1)
            + R"(-capitulo.mp4"]})";
    }
    out += R"(}, "Especiales": {"maraton": {"titulo": "Maratón", "poster": "", "capitulos": [)";
    for (int i = 0; i < kCapitulos; ++i) {
        if (i)
            out += ',';
        // Dates repeat every 2,000 chapters, so 100 chapters share each date and the trailing
        // index keeps names distinct. Chapter 31 becomes "20200201-maraton-del sur-31.mp4".
        const QDate dia = QDate(2020, 1, 1).addDays(i % 2000);
        out += '"' + dia.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "-maraton-" + kPalabras[i % 12] + '-'
            + QByteArray::number(i) + ".mp4\"";
    }
    return out + "]}}}";
}

// The text typed key by key, then erased key by key.
std::vector<Key> guion(const QString &escrito)
{
    // "sur 1" gives 5 presses and then 5 backspaces. The field ends as empty as it began, so the
    // next pass starts from the same state.
    std::vector<Key> out = keysFor(escrito);
    for (int i = 0; i < escrito.size(); ++i)
        out.push_back({Qt::Key_Backspace, QString()});
    return out;
}

// The baseline for the keystroke figures: NextFrame requests a redraw although nothing changed, so
// this is the cost of waiting for and drawing a plain frame. The median keeps one slow frame from
// shifting it.
QCoro::Task<double> cuadroVacio(QQuickWindow *window)
{
    std::vector<double> vacios;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        co_await NextFrame{window};
        vacios.push_back(reloj.nsecsElapsed() / 1e6);
    }
    co_return median(vacios);
}

// Types `keys` into the field `campo` kPasadas times and prints each key's figures.
QCoro::Task<> teclear(QQuickWindow *window, const char *campo, const std::vector<Key> &keys,
                      std::function<QString()> busqueda, std::function<int()> filas)
{
    QQuickItem *item = findItem(window->contentItem(), campo);
    if (!item) {
        std::printf("no field %s\n", campo);
        co_return;
    }
    // Key events are sent to the window, which passes them to the item with active focus; without
    // this the field would receive nothing.
    item->forceActiveFocus();
    // Lets the redraws caused by the focus change finish before the idle frame is measured.
    for (int i = 0; i < 3; ++i)
        co_await NextFrame{window};
    const double vacio = co_await cuadroVacio(window);
    // Indexed by key, with one sample per pass in each inner list. The search text and row count
    // below are overwritten instead, so the last pass is what gets printed.
    std::vector<std::vector<double>> cuadro(keys.size()), filtro(keys.size());
    std::vector<QString> buscadas(keys.size());
    std::vector<int> mostradas(keys.size());
    for (int pasada = 0; pasada < kPasadas; ++pasada) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            QElapsedTimer reloj;
            reloj.start();
            QKeyEvent press(QEvent::KeyPress, keys[k].key, Qt::NoModifier, keys[k].text);
            QKeyEvent release(QEvent::KeyRelease, keys[k].key, Qt::NoModifier, keys[k].text);
            // sendEvent delivers synchronously, so the field's handlers have run when it returns.
            // Work they defer to the event loop is not in filtro but can still fall within cuadro.
            QGuiApplication::sendEvent(window, &press);
            QGuiApplication::sendEvent(window, &release);
            filtro[k].push_back(reloj.nsecsElapsed() / 1e6);
            co_await NextFrame{window};
            // The clock is not restarted after the key, so this figure includes the one in filtro.
            cuadro[k].push_back(reloj.nsecsElapsed() / 1e6);
            // Read after both timings are taken, so these calls do not count towards them.
            buscadas[k] = busqueda();
            mostradas[k] = filas();
        }
    }
    double peorMediana = 0, peor = 0, total = 0;
    std::printf("  a frame with nothing changed: median %.2f ms\n", vacio);
    std::printf("  keystrokes, %d passes (search after the key, rows shown, key to next frame: median and worst, "
                "of which searching: median):\n",
                kPasadas);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const double m = median(cuadro[k]);
        const double w = *std::max_element(cuadro[k].begin(), cuadro[k].end());
        std::printf("    %-14s %7d rows %8.2f ms  worst %8.2f ms  (search %.2f ms)\n",
                    qPrintable(QLatin1Char('"') + buscadas[k] + QLatin1Char('"')), mostradas[k], m, w,
                    median(filtro[k]));
        peorMediana = std::max(peorMediana, m);
        peor = std::max(peor, w);
        // Adds medians, so the total stands for one typical pass and not for the three together.
        total += m;
    }
    std::printf("  keystroke to next frame: worst median %.2f ms (%.2f ms above an idle frame), worst single %.2f ms; "
                "%zu keys in %.0f ms\n",
                peorMediana, peorMediana - vacio, peor, keys.size(), total);
}

// Runs the whole benchmark in order: write and serve the document, load the window, wait for the
// catalogue, then time both searches. The result becomes the process exit code.
QCoro::Task<int> correr()
{
    QTemporaryDir carpeta;
    const auto escribir = [&](const QString &nombre, const QByteArray &datos) {
        QFile file(carpeta.filePath(nombre));
        return file.open(QIODevice::WriteOnly) && file.write(datos) == datos.size();
    };
    const QByteArray doc = documento();
    escribir(QStringLiteral("api.php"), doc);
    escribir(QStringLiteral("config.php"), "{}");
    escribir(QStringLiteral("series.json"), "[]");
    escribir(QStringLiteral("pelisapp.json"), "[]");
    std::printf("recordings document: %d programmes in one category, %d chapters in one programme (%.2f MB)\n",
                kProgramas, kCapitulos, doc.size() / 1e6);
    // Declared after carpeta, so it is destroyed first: on an early return QProcess kills the
    // server before its folder is removed.
    QProcess servidor;
    const QString origen = serveFolder(servidor, carpeta.path());
    if (origen.isEmpty())
        co_return 1;
    // The port is known only once the server runs, and the address must be in the environment
    // before the window and its screens are made.
    qputenv("VELORIX_CATALOG_SERVER_URL", origen.toUtf8());
    qputenv("VELORIX_LOGO_IMAGE_URL", "http://127.0.0.1:9/logo.png");

    registerQmlTypes();
    Navigator navigator;
    QQmlApplicationEngine engine;
    if (!loadApplicationWindow(engine, navigator))
        co_return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    // A fixed size keeps the drawn area the same from run to run.
    window->resize(1280, 800);
    auto pantalla = std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("Lucía")});
    // Taken before the move, because the navigator owns the screen from then on.
    MainCatalogScreenState *catalogo = pantalla.get();
    navigator.push(std::move(pantalla));
    // Awaiting a frame returns to the event loop, which lets the replies arrive; a plain loop here
    // would never end.
    while (catalogo->cargando())
        co_await NextFrame{window};
    catalogo->seleccionarVista(MainCatalogScreenState::ProgramacionPeru);
    auto *grabaciones = qobject_cast<PeruProgrammingScreenState *>(catalogo->vistaEmbebida());
    while (grabaciones->cargando())
        co_await NextFrame{window};

    std::printf("programme search, %d programmes:\n", kProgramas);
    grabaciones->_seleccionarGenero(QStringLiteral("Telenovelas"));
    // A few frames for the new list to be built and drawn, so that its cost does not fall on the
    // first key.
    for (int i = 0; i < 5; ++i)
        co_await NextFrame{window};
    // 11 characters make 22 keys. Titles with i a multiple of 12 read "Telenovela del amor", so
    // 4,167 of the 50,000 contain both typed words.
    co_await teclear(
        window, "campoBusquedaProgramas", guion(QStringLiteral("novela amor")),
        [grabaciones] { return grabaciones->busquedaProgramas(); },
        [grabaciones] { return int(grabaciones->clavesFiltradas().size()); });

    std::printf("chapter search, %d chapters:\n", kCapitulos);
    // Leaves the first category before entering the second; "maraton" is the programme key written
    // by documento.
    grabaciones->_retroceder();
    grabaciones->_seleccionarGenero(QStringLiteral("Especiales"));
    grabaciones->abrirPrograma(QStringLiteral("maraton"));
    // Opening the programme should have put the chapter player on top of the navigator; the cast
    // gives null if another screen is there.
    auto *capitulos = qobject_cast<PlayerScreenState *>(navigator.current());
    if (!capitulos) {
        std::printf("the chapter player did not open\n");
        co_return 1;
    }
    for (int i = 0; i < 5; ++i)
        co_await NextFrame{window};
    co_await teclear(
        window, "campoBusquedaCapitulos", guion(QStringLiteral("sur 1")),
        [capitulos] { return capitulos->busquedaCapitulos(); },
        [capitulos] { return int(capitulos->resultados().size()); });

    servidor.terminate();
    servidor.waitForFinished(3000);
    co_return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Line buffering shows each result as it is printed, even when the output goes to a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QGuiApplication app(argc, argv);
    // Besides what libmpv requires, this keeps the decimal point in the printed figures.
    std::setlocale(LC_NUMERIC, "C");
    // The chapter player holds a player; nothing is played here.
    if (!mpvlib::initialize())
        return 1;
    // Discards sound, so no audio device is needed.
    mpvconfig::setExtraProperties({{"ao", "null"}});
    return bench::runToEnd(app, correr);
}
