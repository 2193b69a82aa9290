// Player churn: opens and closes the title, live and chapter players through the real screens of the
// application window, against the demo service, and prints the libmpv handles alive and the resident
// memory as it goes. Every fifth cycle backs out as soon as the player screen is shown, before the
// picture arrives, and opens the next player right after. Run through bench/churn/run_churn.sh, which also runs it under the sanitizer build.
//   bench_churn [CYCLES]   (default 500, spread over the three players)

#include "screens/navigator.h"
#include "app/velorix_app.h"
#include "demo_service.h"
#include "playback/media_player.h"
#include "playback/mpv_config.h"
#include "playback/mpv_library.h"
#include "quick_items.h"
#include "screens/live_player_screen.h"
#include "screens/live_tv_screen.h"
#include "screens/main_catalog_screen.h"
#include "screens/movie_detail_screen.h"
#include "screens/movie_player_screen.h"
#include "screens/peru_programming_screen.h"
#include "screens/player_screen.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <clocale>
#include <cstdio>
#include <malloc.h>

namespace {

QQuickWindow *ventana = nullptr;
Navigator *navegador = nullptr;

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Clicks the shown item of that name (or whose `propiedad` reads it) once it is on screen and settled.
bool pulsar(const QString &nombre, int veces = 1, const char *propiedad = nullptr)
{
    const auto hallar = [&] {
        return quickitems::find(
            ventana->contentItem(),
            [&](QQuickItem *item) {
                return item->width() > 0
                    && (propiedad ? item->property(propiedad).toString() : item->objectName()) == nombre;
            },
            quickitems::Among::Shown);
    };
    if (quickitems::click(ventana, hallar, veces))
        return true;
    std::fprintf(stderr, "not on screen: %s\n", qPrintable(nombre));
    return false;
}

template <typename Estado>
Estado *esperarPantalla()
{
    Estado *estado = nullptr;
    (void)QTest::qWaitFor([&] { return (estado = qobject_cast<Estado *>(navegador->current())) != nullptr; }, 15000);
    return estado;
}

// One cycle from `origen`: tap to open the player, let it play (or not, when rapid), back out.
template <typename Estado>
bool ciclo(ScreenState *origen, const std::function<bool(int)> &abrir, bool rapido)
{
    if (!abrir(1))
        return false;
    auto *estado = esperarPantalla<Estado>();
    if (!estado) {
        std::fprintf(stderr, "player screen not shown\n");
        return false;
    }
    if (!rapido) {
        MediaPlayer *player = estado->player();
        if (!player || !QTest::qWaitFor([&] { return player->playing() && player->positionUs() > 0; }, 20000)) {
            std::fprintf(stderr, "did not play\n");
            return false;
        }
    }
    // Back until the screen the cycle started from is shown again. A tap that lands before the new
    // page has started its transition reaches the page below, which ignores it: tap again, as a user would.
    for (int intentos = 0; navegador->current() != origen; ++intentos) {
        if (intentos == 20 || !pulsar(QStringLiteral("botonAtras"))) {
            std::fprintf(stderr, "back did not leave the screen\n");
            return false;
        }
        ScreenState *antes = navegador->current();
        (void)QTest::qWaitFor([&] { return navegador->current() != antes; }, 2000);
    }
    return true;
}

void informe(const char *momento, int ciclos)
{
    const struct mallinfo2 m = mallinfo2();
    std::printf("%-26s cycles %4d  handles alive %2d  rss %7.1f MB  heap in use %7.1f MB  heap free-held %7.1f MB\n",
                momento, ciclos, MediaPlayer::liveHandles(), rssKb() / 1024.0, m.uordblks / 1048576.0,
                m.fordblks / 1048576.0);
    std::fflush(stdout);
}

bool sinManejadores()
{
    return QTest::qWaitFor([] { return MediaPlayer::liveHandles() == 0; }, 20000);
}

} // namespace

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int total = argc > 1 ? std::atoi(argv[1]) : 500;
    mpvconfig::setExtraProperties({{"ao", "null"}});
    QString error;
    if (!mpvlib::initialize(&error)) {
        std::fprintf(stderr, "libmpv: %s\n", qPrintable(error));
        return 1;
    }
    DemoService demo;
    if (!demo.start(&error)) {
        std::fprintf(stderr, "demo service: %s\n", qPrintable(error));
        return 1;
    }
    demo.exportSettings();
    registerQmlTypes();
    Navigator nav;
    navegador = &nav;
    QQmlApplicationEngine engine;
    if (!loadApplicationWindow(engine, nav))
        return 1;
    ventana = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ventana->resize(1280, 800);
    if (!QTest::qWaitForWindowExposed(ventana))
        return 1;

    auto pantalla = std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("Demo")});
    MainCatalogScreenState *catalogo = pantalla.get();
    nav.push(std::move(pantalla));
    if (!QTest::qWaitFor([&] { return !catalogo->cargando(); }, 20000))
        return 1;

    // Where each player is opened from: a movie's detail screen, the channel grid, a programme.
    catalogo->abrirPelicula(0);
    auto *detalle = esperarPantalla<MovieDetailScreenState>();
    const auto abrirTitulo = [](int veces) { return pulsar(QStringLiteral("botonReproducir"), veces); };
    const auto abrirCanal = [](int veces) { return pulsar(QStringLiteral("TV Uno"), veces, "nombre"); };
    const auto abrirCapitulo = [](int veces) {
        if (!pulsar(QStringLiteral("programa_amor-en-lima"), veces))
            return false;
        auto *capitulos = esperarPantalla<PlayerScreenState>();
        return capitulos && pulsar(QStringLiteral("dia6"));
    };

    QElapsedTimer reloj;
    reloj.start();
    int hechos = 0;
    bool bien = detalle != nullptr;
    long rssInicial = 0;
    // Round robin over the three players, so each gets a third of the cycles.
    for (int i = 0; bien && i < total; ++i) {
        const bool rapido = i % 5 == 4;
        switch (i % 3) {
        case 0:
            if (nav.current() == catalogo) {
                catalogo->abrirPelicula(0);
                detalle = esperarPantalla<MovieDetailScreenState>();
            }
            bien = detalle && ciclo<MoviePlayerScreenState>(detalle, abrirTitulo, rapido);
            if (bien)
                nav.goBack(); // back to the catalog
            bien = bien && QTest::qWaitFor([&] { return nav.current() == catalogo; }, 10000);
            break;
        case 1:
            catalogo->seleccionarVista(MainCatalogScreenState::CanalesEnVivo);
            bien = ciclo<LivePlayerScreenState>(catalogo, abrirCanal, rapido);
            break;
        case 2:
            catalogo->seleccionarVista(MainCatalogScreenState::ProgramacionPeru);
            bien = pulsar(QStringLiteral("genero_Novelas"))
                && ciclo<PlayerScreenState>(catalogo, abrirCapitulo, rapido);
            break;
        }
        if (!bien) {
            std::fprintf(stderr, "cycle %d (player %d%s) failed\n", i + 1, i % 3, rapido ? ", quick taps" : "");
            break;
        }
        ++hechos;
        if (hechos == 3) {
            // Each player has run once: the level to come back to.
            sinManejadores();
            informe("after the first three", hechos);
            rssInicial = rssKb();
        } else if (hechos % 50 == 0) {
            informe("", hechos);
        }
    }
    const bool todosDestruidos = sinManejadores();
    informe("after the cycles", hechos);
    QTest::qWait(3000); // let the worker threads and deferred deletions finish
    informe("settled (3 s later)", hechos);
    const long rssFinal = rssKb();
    std::printf("cycles %d of %d in %.1f s; handles alive at the end %d; rss settled %+.1f MB over the level after "
                "the first three cycles\n",
                hechos, total, reloj.elapsed() / 1000.0, MediaPlayer::liveHandles(), (rssFinal - rssInicial) / 1024.0);
    malloc_trim(0);
    informe("after malloc_trim(0)", hechos);
    nav.goBack();
    return bien && todosDestruidos && hechos == total ? 0 : 1;
}
