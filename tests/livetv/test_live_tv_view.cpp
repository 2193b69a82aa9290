// The channel browser as the user meets it: the catalog rendered offscreen in the application
// window, fed by a loopback server, with the live player it opens.
#include "screens/navigator.h"
#include "app_window.h"
#include "json_literal.h"
#include "loopback_server.h"
#include "loopback_settings.h"
#include "quick_items.h"
#include "playback/media_player.h"
#include "screens/live_player_screen.h"
#include "screens/live_tv_screen.h"
#include "screens/main_catalog_screen.h"
#include "test_main.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QBuffer>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <cmath>

namespace {

using quickitems::find;

QByteArray ok(const QByteArray &body)
{
    return LoopbackServer::response(200, "application/json", body);
}

// Channel tiles are the items with a channel name and a logo.
bool esTile(QQuickItem *item)
{
    return item->property("logo").isValid();
}

QQuickItem *buscarTile(QQuickItem *root, const QString &nombre)
{
    return find(root,
                [&nombre](QQuickItem *item) { return esTile(item) && item->property("nombre").toString() == nombre; });
}

QString nombreAccesible(QQuickItem *target)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(target);
    return iface ? iface->text(QAccessible::Name) : QString();
}

void presionarAccesible(QQuickItem *target)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(target);
    QVERIFY(iface && iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

QByteArray png()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

} // namespace

class TestLiveTvView : public QObject {
    Q_OBJECT

    LoopbackServer *servidor = nullptr;
    AppWindow app;
    Navigator *navigator = nullptr;
    QQmlApplicationEngine *engine = nullptr;
    QQuickWindow *window = nullptr;
    QPointer<MainCatalogScreenState> catalogo;

    QQuickItem *item(const QString &name) { return find(window->contentItem(), name); }
    LiveTvScreenState *navegadorCanales() const { return qobject_cast<LiveTvScreenState *>(catalogo->vistaEmbebida()); }

    // The channel document the browser gets: stream URLs on the default origin, which the
    // configuration moves to this loopback server.
    QByteArray canales() const
    {
        const QByteArray origen = servidor->origin().toUtf8();
        return json("[{'nombre': 'TV Uno', 'logo': '") + origen
            + json("/logos/uno.png', 'url': 'https://cdn.velorix.example/live/1.m3u8'},"
                   " {'nombre': 'Canal tv', 'logo': '")
            + origen
            + json("/logos/falta.png', 'url': 'https://cdn.velorix.example/live/2.m3u8'},"
                   " {'nombre': 'Perú Mágico', 'url': 'https://cdn.velorix.example/live/3.m3u8'},"
                   " {'nombre': 'Sol Noticias', 'url': 'https://cdn.velorix.example/live/4.m3u8'},"
                   " {'logo': '")
            + origen + json("/logos/uno.png'}]");
    }

    // The catalog, loaded, in a window of the given width, on its live channels section.
    bool abrirCanales(const QByteArray &documento, int ancho = 1280)
    {
        servidor->route("/config.php",
                        ok(json("{'dominio_iptv_actual': '") + servidor->origin().toUtf8() + json("'}")));
        servidor->route("/series.json", ok("[]"));
        servidor->route("/pelisapp.json", ok("[]"));
        servidor->route("/canalesenvivo.json", ok(documento));
        servidor->route("/logos/uno.png", LoopbackServer::response(200, "image/png", png()));
        window->resize(ancho, 800);
        auto screen = std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("Lucía")});
        catalogo = screen.get();
        navigator->push(std::move(screen));
        // The loaded catalog is built over a few frames; wait until it is whole.
        const auto listo = [&] {
            QQuickItem *contenido = item("contenidoCatalogo");
            return !catalogo->cargando() && contenido && contenido->property("status").toInt() == 1; // Loader.Ready
        };
        if (!QTest::qWaitFor(listo, 10000))
            return false;
        window->grabWindow();
        pulsar(item("seccion4"));
        // Loaded, and its tiles built (or the empty text shown).
        return QTest::qWaitFor(
                   [&] { return navegadorCanales() && !navegadorCanales()->cargando() && item("grillaCanales"); },
                   10000)
            && QTest::qWaitFor([&] { return !tilesVisibles().isEmpty() || item("sinCanales")->isVisible(); }, 10000);
    }

    bool asentado()
    {
        window->grabWindow(); // runs pending polish (layouts, grid) before anything is looked at
        return true;
    }

    void pulsar(QQuickItem *target) { QVERIFY(quickitems::click(window, target)); }

    // Types into the focused item, one key press per character, as a user would.
    void escribir(const char *texto)
    {
        for (const char *c = texto; *c; ++c)
            QTest::keyClick(window, *c);
    }

    QStringList tilesVisibles()
    {
        asentado();
        QStringList out;
        QQuickItem *grilla = item("grillaCanales");
        // Under the spinner (opacity 0) until its first tiles are drawn: nothing to see yet.
        if (!grilla || !grilla->isVisible() || grilla->opacity() == 0)
            return out;
        auto *contenido = grilla->property("contentItem").value<QQuickItem *>();
        QList<QQuickItem *> tiles = contenido->childItems();
        std::sort(tiles.begin(), tiles.end(),
                  [](QQuickItem *a, QQuickItem *b) { return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x(); });
        for (QQuickItem *tile : tiles)
            if (tile->isVisible() && esTile(tile))
                out << tile->property("nombre").toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        // A tile opens the live player, which needs the media engine.
        QString error;
        QVERIFY2(AppWindow::prepare(&error), qPrintable(error));
    }

    void init()
    {
        servidor = new LoopbackServer(this);
        QVERIFY(servidor->listen());
        loopbacksettings::setCatalogServer(servidor->origin());
        loopbacksettings::setDefaultStreamingOrigin(loopbacksettings::kStreamingOrigin);
        loopbacksettings::setLogoImage(servidor->origin() + "/logo.png");
        QVERIFY(app.open());
        navigator = app.navigator;
        engine = app.engine;
        window = app.window;
    }

    void cleanup()
    {
        app.close();
        delete servidor;
        // Players dispose of themselves asynchronously; let them finish, so nothing is left suspended
        // when the process ends.
        QTRY_COMPARE_WITH_TIMEOUT(MediaPlayer::liveHandles(), 0, 15000);
    }

    // Choose the section, type a search, press a tile: the live player opens on the corrected URL
    // with the channel's name; going back shows the browser as it was left.
    void buscarYVerUnCanal()
    {
        QVERIFY(abrirCanales(canales()));
        QTRY_COMPARE(tilesVisibles(), (QStringList{"TV Uno", "Canal tv", "Perú Mágico", "Sol Noticias", ""}));
        QPointer<QQuickItem> tileCanalTv = buscarTile(item("grillaCanales"), QStringLiteral("Canal tv"));
        QVERIFY(tileCanalTv);

        pulsar(item("campoBusquedaCanal"));
        QTRY_VERIFY(item("campoBusquedaCanal")->hasActiveFocus());
        escribir(" TV");
        QCOMPARE(navegadorCanales()->busquedaCanales(), QStringLiteral(" TV"));
        QTRY_COMPARE(tilesVisibles(), QStringList{"Canal tv"});
        // The tile that stayed is the same delegate: the search did not rebuild the grid.
        QCOMPARE(buscarTile(item("grillaCanales"), QStringLiteral("Canal tv")), tileCanalTv.data());

        pulsar(tileCanalTv);
        QTRY_COMPARE(navigator->depth(), 2);
        auto *player = qobject_cast<LivePlayerScreenState *>(navigator->current());
        QVERIFY(player);
        QCOMPARE(player->urlCanal(), servidor->origin() + QStringLiteral("/live/2.m3u8"));
        QCOMPARE(player->nombreCanal(), QStringLiteral("Canal tv"));
        QTRY_VERIFY(item("textoPie") && item("textoPie")->isVisible());
        QTRY_VERIFY(!item("pilaPantallas")->property("busy").toBool()); // the push transition has ended
        QCOMPARE(item("textoPie")->property("text").toString(), QStringLiteral("TRANSMISIÓN EN DIRECTO: CANAL TV"));

        LiveTvScreenState *antes = navegadorCanales();
        pulsar(item("botonAtras"));
        QTRY_COMPARE(navigator->depth(), 1);
        QTRY_VERIFY(!item("pilaPantallas")->property("busy").toBool()); // the pop transition has ended
        QTRY_VERIFY(item("grillaCanales") && item("grillaCanales")->isVisible());
        QCOMPARE(navegadorCanales(), antes);
        QCOMPARE(catalogo->vistaSeleccionada(), 4);
        QCOMPARE(item("campoBusquedaCanal")->property("text").toString(), QStringLiteral(" TV"));
        QTRY_COMPARE(tilesVisibles(), QStringList{"Canal tv"});
        QCOMPARE(buscarTile(item("grillaCanales"), QStringLiteral("Canal tv")), tileCanalTv.data());
        QCOMPARE(servidor->requestedPaths().count("/canalesenvivo.json"), 1); // nothing fetched again

        // The clear button empties the field and shows every channel.
        pulsar(item("botonLimpiarBusqueda"));
        QTRY_COMPARE(item("campoBusquedaCanal")->property("text").toString(), QString());
        QTRY_COMPARE(tilesVisibles().size(), 5);
        QVERIFY(!item("botonLimpiarBusqueda")->isVisible());
    }

    // A search whose matches are scattered all over the list rebinds the tiles already built: the
    // first tile is the same item, now showing the first match.
    void busquedaDispersa()
    {
        QByteArray doc = "[";
        QStringList soles;
        for (int i = 0; i < 120; ++i) {
            const QByteArray nombre = "Canal " + QByteArray::number(i) + (i % 2 ? " tv" : " Sol");
            doc += (i ? "," : "") + json("{'nombre': '") + nombre + json("'}");
            if (i % 2 == 0)
                soles << QString::fromUtf8(nombre);
        }
        QVERIFY(abrirCanales(doc + "]"));
        QPointer<QQuickItem> primero = buscarTile(item("grillaCanales"), QStringLiteral("Canal 0 Sol"));
        QPointer<QQuickItem> segundo = buscarTile(item("grillaCanales"), QStringLiteral("Canal 1 tv"));
        QVERIFY(primero && segundo);
        navegadorCanales()->setBusquedaCanales(QStringLiteral("sol"));
        // The tiles in view, in order, are the first matches (once the grid has settled: a slow
        // machine may show a frame with a tile still being placed).
        const auto enOrden = [&] {
            const QStringList vistos = tilesVisibles();
            return !vistos.isEmpty() && vistos == soles.mid(0, vistos.size());
        };
        QTRY_VERIFY2(enOrden(), qPrintable(tilesVisibles().join(QLatin1String(", "))));
        QVERIFY(segundo);
        QCOMPARE(segundo->property("nombre").toString(), QStringLiteral("Canal 2 Sol"));
        QCOMPARE(buscarTile(item("grillaCanales"), QStringLiteral("Canal 2 Sol")), segundo.data());
    }

    // The content shows, in this order: the spinner, the error, the empty text, the grid.
    void ordenDelContenido()
    {
        QVERIFY(abrirCanales("[]"));
        QVERIFY(item("sinCanales")->isVisible());
        QCOMPARE(item("sinCanales")->property("text").toString(), QStringLiteral("No se encontraron canales"));
        QVERIFY(!item("grillaCanales")->isVisible());

        // Refresh: the spinner at once, over everything else.
        servidor->route("/canalesenvivo.json", LoopbackServer::response(404, "text/plain", "no"));
        servidor->hold();
        pulsar(item("botonRefrescar"));
        QTRY_VERIFY(item("indicadorCanales")->isVisible());
        QVERIFY(!item("sinCanales")->isVisible());
        servidor->release();
        QTRY_VERIFY(item("mensajeErrorCanales")->isVisible());
        QCOMPARE(item("mensajeErrorCanales")->property("text").toString(), QStringLiteral("Error de servidor (404)"));
        QCOMPARE(item("mensajeErrorCanales")->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY(!item("indicadorCanales")->isVisible());
        QVERIFY(!item("sinCanales")->isVisible());

        // A successful refresh replaces the message by the grid.
        servidor->route("/canalesenvivo.json", ok(canales()));
        pulsar(item("botonRefrescar"));
        QTRY_VERIFY(item("grillaCanales")->isVisible());
        QVERIFY(!item("mensajeErrorCanales")->isVisible());
        QTRY_COMPARE(tilesVisibles().size(), 5);

        // A search that matches nothing shows the empty text.
        pulsar(item("campoBusquedaCanal"));
        escribir("zz");
        QTRY_VERIFY(item("sinCanales")->isVisible());
        QVERIFY(!item("grillaCanales")->isVisible());
    }

    // Columns: the width ÷ 142 rounded up; 12 between tiles; each tile 0.85 as wide as high.
    void geometriaDeLaGrilla_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::newRow("wide window") << 1280;
        QTest::newRow("compact window") << 600;
    }
    void geometriaDeLaGrilla()
    {
        QFETCH(int, ancho);
        QVERIFY(abrirCanales(canales(), ancho));
        QQuickItem *grilla = item("grillaCanales");
        QQuickItem *zona = grilla->parentItem();
        const double w = zona->width();
        const int columnas = int(std::ceil(w / 142));
        QCOMPARE(grilla->property("columnas").toInt(), columnas);
        QQuickItem *uno = buscarTile(grilla, QStringLiteral("TV Uno"));
        QQuickItem *dos = buscarTile(grilla, QStringLiteral("Canal tv"));
        QVERIFY(uno && dos);
        QVERIFY(uno->width() <= 130);
        QCOMPARE(qRound(columnas * uno->width() + (columnas - 1) * 12), qRound(w));
        QCOMPARE(qRound(dos->x() - uno->x() - uno->width()), 12);
        QCOMPARE(qRound(uno->width() / 0.85), qRound(uno->height()));
    }

    // Tiles: the logo, or the live-TV icon when there is none or it fails; the name as plain text.
    void logosYNombres()
    {
        QVERIFY(abrirCanales(canales()));
        QQuickItem *grilla = item("grillaCanales");
        QTRY_COMPARE(tilesVisibles().size(), 5);
        const auto sinLogo = [&](const char *nombre) {
            QQuickItem *icono = find(buscarTile(grilla, QString::fromUtf8(nombre)), "iconoSinLogo");
            return icono && icono->isVisible();
        };
        QTRY_VERIFY(!sinLogo("TV Uno"));
        QTRY_VERIFY(servidor->requestedPaths().contains("/logos/falta.png"));
        QTRY_VERIFY(sinLogo("Canal tv"));
        QTRY_VERIFY(sinLogo("Perú Mágico"));
    }

    // Assistive technologies find every control by name and can press them.
    void accesibilidad()
    {
        QVERIFY(abrirCanales(canales()));
        QCOMPARE(nombreAccesible(item("campoBusquedaCanal")), QStringLiteral("Buscar canal de televisión"));
        QCOMPARE(nombreAccesible(item("botonRefrescar")), QStringLiteral("Actualizar canales"));
        QCOMPARE(nombreAccesible(buscarTile(item("grillaCanales"), QStringLiteral("Perú Mágico"))),
                 QStringLiteral("Perú Mágico"));
        QCOMPARE(nombreAccesible(buscarTile(item("grillaCanales"), QString())), QStringLiteral("Canal sin nombre"));

        navegadorCanales()->setBusquedaCanales(QStringLiteral("sol"));
        QTRY_VERIFY(item("botonLimpiarBusqueda")->isVisible());
        QCOMPARE(nombreAccesible(item("botonLimpiarBusqueda")), QStringLiteral("Borrar búsqueda"));
        presionarAccesible(item("botonLimpiarBusqueda"));
        QTRY_COMPARE(navegadorCanales()->busquedaCanales(), QString());

        presionarAccesible(buscarTile(item("grillaCanales"), QStringLiteral("Sol Noticias")));
        QTRY_COMPARE(navigator->depth(), 2);
        QCOMPARE(qobject_cast<LivePlayerScreenState *>(navigator->current())->nombreCanal(),
                 QStringLiteral("Sol Noticias"));
    }

    // Leaving the section ends the browser and its search; coming back fetches anew.
    void volverALaSeccionEmpiezaDeNuevo()
    {
        QVERIFY(abrirCanales(canales()));
        QPointer<LiveTvScreenState> primero = navegadorCanales();
        primero->setBusquedaCanales(QStringLiteral("tv"));
        pulsar(item("seccion1"));
        QTRY_VERIFY(primero.isNull());
        pulsar(item("seccion4"));
        QTRY_VERIFY(navegadorCanales() && !navegadorCanales()->cargando());
        QCOMPARE(navegadorCanales()->busquedaCanales(), QString());
        QCOMPARE(servidor->requestedPaths().count("/canalesenvivo.json"), 2);
        QTRY_COMPARE(tilesVisibles().size(), 5);
    }
};

VELORIX_TEST_MAIN(TestLiveTvView)
#include "test_live_tv_view.moc"
