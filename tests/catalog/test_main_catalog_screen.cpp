// The catalog screen rendered offscreen in the application window, fed by a loopback server.
#include "screens/navigator.h"
#include "app_window.h"
#include "json_literal.h"
#include "loopback_server.h"
#include "loopback_settings.h"
#include "quick_items.h"
#include "screens/live_tv_screen.h"
#include "screens/login_screen.h"
#include "screens/main_catalog_screen.h"
#include "screens/movie_detail_screen.h"
#include "screens/movie_player_screen.h"
#include "screens/peru_programming_screen.h"
#include "screens/series_detail_screen.h"
#include "test_main.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

using quickitems::find;

// Every document of the catalog goes out with status 200 here; the tests vary the bodies and leave
// failed answers to the loading tests.
QByteArray ok(const QByteArray &body)
{
    return LoopbackServer::response(200, "application/json", body);
}

// Builds an array of n records with one member each, numbered from 0: listaDe(3, "titulo") gives
// "Título 0" to "Título 2", and n = 0 gives "[]". The titles are distinct, so a search by title
// can match one record at most.
QByteArray listaDe(int n, const char *clave)
{
    QByteArray out = "[";
    for (int i = 0; i < n; ++i)
        out += (i ? "," : "") + json("{'") + clave + json("': 'Título ") + QByteArray::number(i) + json("'}");
    return out + "]";
}

} // namespace

class TestMainCatalogScreen : public QObject {
    Q_OBJECT

    LoopbackServer *servidor = nullptr;
    // One object for the whole run, opened by init and closed by cleanup around each test.
    AppWindow app;
    // This pointer and the next two are copies of the ones in app. Each init takes them anew, and
    // they must not be used once cleanup has closed the application.
    Navigator *navigator = nullptr;
    QQmlApplicationEngine *engine = nullptr;
    QQuickWindow *window = nullptr;
    // Turns null when the catalog screen is destroyed, which the sign-out test waits for.
    QPointer<MainCatalogScreenState> state;

    // Searches anew on each call, because views are rebuilt when the section changes. The result
    // is null for an item that has not been built, and tests use that to tell "absent" from
    // "hidden".
    QQuickItem *item(const QString &name) { return find(window->contentItem(), name); }

    // Serves the documents, shows the catalog in a window of the given width and waits until the
    // loaded screen is on it.
    bool abrir(const QByteArray &config, const QByteArray &series, const QByteArray &peliculas, int ancho = 1280)
    {
        servidor->route("/config.php", ok(config));
        servidor->route("/series.json", ok(series));
        servidor->route("/pelisapp.json", ok(peliculas));
        // The width is set before the screen is pushed, so that it is built for the layout under
        // test.
        window->resize(ancho, 800);
        auto screen = std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("Lucía")});
        state = screen.get();
        navigator->push(std::move(screen));
        // The QTRY macros return without a value and cannot be used in a function returning bool.
        // The result is passed up instead, and the caller wraps the call in QVERIFY.
        if (!QTest::qWaitFor([&] { return !state->cargando(); }, 10000))
            return false;
        return asentada();
    }

    // The loaded screen is built over a few frames (nested loaders included) and then laid out.
    bool asentada()
    {
        // A loader that cannot be found counts as not ready: the inner one may not exist until the
        // outer one has built its content.
        const auto cargado = [&](const char *name) {
            QQuickItem *loader = item(QString::fromLatin1(name));
            return loader && loader->property("status").toInt() == 1; // Loader.Ready
        };
        if (!QTest::qWaitFor([&] { return cargado("contenidoCatalogo") && cargado("buildVistaActual"); }, 10000))
            return false;
        window->grabWindow(); // runs the pending polish (layouts) before anything is clicked
        return true;
    }

    // A failed click marks the test as failed but returns from this helper alone; the calling test
    // runs on to its next check.
    void pulsar(QQuickItem *target) { QVERIFY(quickitems::click(window, target)); }

private slots:
    // Runs once, before the first init. If it fails, QtTest runs none of the test functions.
    void initTestCase()
    {
        // The banner's button opens a real player screen, which needs the media engine.
        QString error;
        QVERIFY2(AppWindow::prepare(&error), qPrintable(error));
    }

    // The order matters: the server listens, the settings point to it, and then the application
    // opens, so nothing built in the window can pick up the address of the previous test's server.
    void init()
    {
        servidor = new LoopbackServer(this);
        QVERIFY(servidor->listen());
        loopbacksettings::setCatalogServer(servidor->origin());
        loopbacksettings::setDefaultStreamingOrigin(loopbacksettings::kStreamingOrigin);
        // The logo is requested from the loopback server too, which keeps the tests independent of
        // the network.
        loopbacksettings::setLogoImage(servidor->origin() + "/logo.png");
        QVERIFY(app.open());
        navigator = app.navigator;
        engine = app.engine;
        window = app.window;
    }

    // The application goes first, so that its screens and their requests are gone before the
    // server they talk to.
    void cleanup()
    {
        app.close();
        delete servidor;
    }

    // The two widths on either side of the limit: 699 is the last compact one, and 700 already
    // gets the full sidebar.
    void umbralCompacto_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("anchoBarra");
        QTest::addColumn<bool>("etiquetas");
        QTest::newRow("699: compact, icons only") << 699 << 70 << false;
        QTest::newRow("700: full, with labels") << 700 << 230 << true;
    }
    void umbralCompacto()
    {
        QFETCH(int, ancho);
        QVERIFY(abrir("{}", "[]", "[]", ancho));
        // The width is a qreal and the column an int; QTEST needs both to be of the same type.
        QTEST(int(item("buildSidebar")->width()), "anchoBarra");
        // All four sections are checked. The labels follow the row's expectation, while the icons
        // must be visible in both layouts.
        for (int numero = 1; numero <= 4; ++numero) {
            QTEST(item(QStringLiteral("etiquetaSeccion%1").arg(numero))->isVisible(), "etiquetas");
            QVERIFY(item(QStringLiteral("iconoSeccion%1").arg(numero))->isVisible());
        }
        // Icons alone still switch sections.
        pulsar(item("seccion2"));
        QTRY_COMPARE(state->vistaSeleccionada(), 2);
    }

    // While loading, the screen is the spinner alone.
    void soloElIndicadorMientrasCarga()
    {
        // Has to come before the push: the configuration request then stays unanswered and the
        // screen stays in its loading state for as long as the checks need.
        servidor->hold();
        servidor->route("/config.php", ok("{}"));
        // Pushed by hand, because abrir() returns after the load has ended, which is too late to
        // see the indicator.
        auto screen = std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("Lucía")});
        state = screen.get();
        navigator->push(std::move(screen));
        QTRY_VERIFY(item("indicadorCarga") && item("indicadorCarga")->isVisible());
        // Not merely hidden: neither the sidebar nor the banner has been built yet.
        QVERIFY(!item("buildSidebar"));
        QVERIFY(!item("buildBannerAnuncio"));
        servidor->release();
        QTRY_VERIFY(!state->cargando());
        QVERIFY(asentada());
        // The indicator still exists after the load and is just no longer visible, so this check
        // differs from the ones on the sidebar above.
        QVERIFY(!item("indicadorCarga")->isVisible());
        QVERIFY(item("buildSidebar"));
    }

    // Assistive technologies read the visible texts and can press the controls.
    void accesibilidad()
    {
        QVERIFY(abrir(json("{'banner': {'titulo': 'Final'}}"), "[]", json("[{'titulo': 'Nazca'}]")));
        // Without an accessible interface the name is empty, so the comparison fails with a
        // readable message rather than on a null pointer.
        const auto nombre = [](QQuickItem *target) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(target);
            return iface ? iface->text(QAccessible::Name) : QString();
        };
        QCOMPARE(nombre(item("saludo")), QStringLiteral("Bienvenido, Lucía"));
        QCOMPARE(nombre(item("tituloBanner")), QStringLiteral("Final"));
        QCOMPARE(nombre(item("seccion3")), QStringLiteral("Programación Perú"));
        QCOMPARE(nombre(item("cerrarSesion")), QStringLiteral("Cerrar Sesión"));
        QQuickItem *tile = buscarTile(item("grillaPosters"), QStringLiteral("Nazca"));
        QCOMPARE(nombre(tile), QStringLiteral("Nazca"));

        // Presses through the accessibility action, with no mouse event involved. A failed check
        // leaves the lambda alone, not the test.
        const auto presionar = [](QQuickItem *target) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(target);
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        };
        // This banner has no URL, so the press leads to section 4 and not to a player.
        presionar(item("botonVerAhora"));
        QTRY_COMPARE(state->vistaSeleccionada(), 4);
        presionar(item("seccion1"));
        QTRY_COMPARE(state->vistaSeleccionada(), 1);
        QVERIFY(asentada());
        // The tile is looked up again: the one found earlier belongs to the view that was shown
        // before section 4 took its place.
        presionar(buscarTile(item("grillaPosters"), QStringLiteral("Nazca")));
        QTRY_VERIFY(qobject_cast<MovieDetailScreenState *>(navigator->current()));
    }

    // The banner's button and the poster tiles show a hand cursor and a highlight under the pointer.
    void respuestaAlPasar()
    {
        QVERIFY(abrir(json("{'banner': {'titulo': 'Final'}}"), "[]", json("[{'titulo': 'Nazca'}]")));
        // The same two effects are checked for both kinds of control, the banner's button first
        // and then the tile.
        for (QQuickItem *objetivo :
             {item("botonVerAhora"), buscarTile(item("grillaPosters"), QStringLiteral("Nazca"))}) {
            QVERIFY(objetivo);
            // Moves to the middle of the control, converted from its own coordinates to those of
            // the window. The effects follow later, which is why both checks below retry.
            QTest::mouseMove(window,
                             objetivo->mapToScene(QPointF(objetivo->width() / 2, objetivo->height() / 2)).toPoint());
            QTRY_VERIFY(objetivo->property("hovered").toBool());
            QTRY_COMPARE(window->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    // One item serves both sections and changes its text with them. After the switch the view has
    // to settle before the item is looked up again.
    void textosDeListaVacia()
    {
        QVERIFY(abrir("{}", "[]", "[]"));
        QCOMPARE(item("listaVacia")->property("text").toString(), QStringLiteral("No hay películas disponibles"));
        pulsar(item("seccion2"));
        QTRY_COMPARE(state->vistaSeleccionada(), 2);
        QVERIFY(asentada());
        QCOMPARE(item("listaVacia")->property("text").toString(), QStringLiteral("No hay series disponibles"));
        // The grid is present in the empty view but hidden, leaving the text alone to be seen.
        QVERIFY(!item("grillaPosters")->isVisible());
    }

    // The title comes from the server and holds tags on purpose: they must appear as typed, which
    // takes the plain text format. Rich text would show a bold word and swallow the tags.
    void saludoYBanner()
    {
        QVERIFY(abrir(json("{'banner': {'titulo': '<b>Clásico</b>', 'subtitulo': 'Directo'}}"), "[]", "[]"));
        QCOMPARE(item("saludo")->property("text").toString(), QStringLiteral("Bienvenido, Lucía"));
        QCOMPARE(item("tituloBanner")->property("text").toString(), QStringLiteral("<b>Clásico</b>"));
        QCOMPARE(item("tituloBanner")->property("textFormat").toInt(), int(Qt::PlainText));
    }

    // The banner URL is sent with the default origin and the player must receive it with the
    // configured one, so cdn becomes edge2 between the banner and the player.
    void botonVerAhoraConStream()
    {
        QVERIFY(abrir(json("{'dominio_iptv_actual': 'https://edge2.velorix.example',"
                           " 'banner': {'titulo': 'Final', 'url': 'https://cdn.velorix.example/live/final.m3u8'}}"),
                      "[]", "[]"));
        pulsar(item("botonVerAhora"));
        QTRY_COMPARE(navigator->depth(), 2);
        auto *player = qobject_cast<MoviePlayerScreenState *>(navigator->current());
        QVERIFY(player);
        QCOMPARE(player->urlVideo(), QStringLiteral("https://edge2.velorix.example/live/final.m3u8"));
        QCOMPARE(player->tituloVideo(), QStringLiteral("Final"));
        // The player lies on top of the catalog, whose own section has not changed.
        QCOMPARE(state->vistaSeleccionada(), 1);
    }

    // With no URL to play, the button selects the live channels inside the catalog. The depth
    // stays at 1, because the section is embedded and not pushed.
    void botonVerAhoraSinStream()
    {
        QVERIFY(abrir(json("{'banner': {'titulo': 'Final'}}"), "[]", "[]"));
        pulsar(item("botonVerAhora"));
        QTRY_COMPARE(state->vistaSeleccionada(), 4);
        QCOMPARE(navigator->depth(), 1);
        QVERIFY(qobject_cast<LiveTvScreenState *>(state->vistaEmbebida()));
        QTRY_VERIFY(item("pantallaCanalesEnVivo"));
        // The mark in the sidebar follows a change of section made from the banner, not just one
        // made by a click on an entry.
        QVERIFY(item("seccion4")->property("seleccionada").toBool());
        QVERIFY(!item("seccion1")->property("seleccionada").toBool());
    }

    // Sections 3 and 4 are embedded, shown only while chosen, and start afresh each time.
    void navegadoresEmbebidos()
    {
        QVERIFY(abrir("{}", "[]", "[]"));
        pulsar(item("seccion3"));
        QTRY_VERIFY(item("pantallaProgramacionPeru"));
        // Held in a QPointer so that the end of this embedded screen can be observed further down.
        QPointer<ScreenState> primero = state->vistaEmbebida();
        QVERIFY(qobject_cast<PeruProgrammingScreenState *>(primero));
        QVERIFY(primero->isShown());
        // The embedded screen works with the catalog's own navigator, so whatever it opens goes on
        // the same stack.
        QCOMPARE(primero->navigator(), navigator);
        pulsar(item("seccion3")); // already shown: untouched
        // The same object as before: choosing the current section again must not restart it.
        QCOMPARE(state->vistaEmbebida(), primero.data());

        pulsar(item("seccion1"));
        QTRY_VERIFY(item("grillaPosters"));
        QVERIFY(asentada());
        // Leaving the section destroys its state, so coming back has to build a new one.
        QTRY_VERIFY(primero.isNull());
        QVERIFY(!item("pantallaProgramacionPeru"));
        pulsar(item("seccion3"));
        QTRY_VERIFY(item("pantallaProgramacionPeru"));
        QVERIFY(state->vistaEmbebida() && state->vistaEmbebida() != primero.data());
        QCOMPARE(navigator->depth(), 1);
    }

    // A grid of 500 records builds only the tiles in view, and builds later ones as they scroll in.
    void soloSeConstruyenLosTilesVisibles()
    {
        // 500 records are far more than an 800-pixel-high window can show, so building them all
        // would break the bound of 80 by a wide margin.
        QVERIFY(abrir("{}", "[]", listaDe(500, "titulo")));
        auto *grilla = item("grillaPosters");
        QVERIFY(grilla && grilla->isVisible());
        QCOMPARE(grilla->property("count").toInt(), 500);
        // A grid places its tiles under an inner content item, so the children are counted there
        // and not on the grid.
        auto *contenido = grilla->property("contentItem").value<QQuickItem *>();
        const auto construidos = [&] { return contenido->childItems().size(); };
        QVERIFY2(construidos() > 0 && construidos() < 80, qPrintable(QString::number(construidos())));
        // Jumps to the last record, number 499 as the titles count from 0. The bound must hold
        // afterwards too, which fails if the tiles left behind pile up.
        QVERIFY(QMetaObject::invokeMethod(grilla, "positionViewAtEnd"));
        QTRY_VERIFY(buscarTile(contenido, QStringLiteral("Título 499")));
        QVERIFY(construidos() < 80);
    }

    // A tile shows the placeholder in two cases: the picture fails to load, or the record names
    // none.
    void posterRoto_data()
    {
        QTest::addColumn<QByteArray>("poster");
        QTest::addColumn<bool>("roto");
        QTest::newRow("image loads") << QByteArray("/posters/ok.png") << false;
        QTest::newRow("image missing (404)") << QByteArray("/posters/no.png") << true;
        // A null array, which the test tells apart by isNull(), makes it leave the member out of
        // the record altogether.
        QTest::newRow("no poster key") << QByteArray() << true;
    }
    void posterRoto()
    {
        QFETCH(QByteArray, poster);
        // A real PNG is encoded in memory, so the good row goes through actual image decoding
        // without a file on disk.
        QImage image(20, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // Just this picture gets a route; "/posters/no.png" has none, which produces the failing
        // row.
        servidor->route("/posters/ok.png", LoopbackServer::response(200, "image/png", png));
        // The poster's address is absolute and carries the port of the current server, so the
        // record can be put together no earlier than here.
        const QByteArray record = poster.isNull()
            ? json("{'titulo': 'Nazca'}")
            : json("{'titulo': 'Nazca', 'poster': '") + servidor->origin().toUtf8() + poster + json("'}");
        QVERIFY(abrir("{}", "[]", "[" + record + "]"));
        QQuickItem *tile = nullptr;
        // The inner parentheses mark the assignment as intended: each retry searches again, and
        // the tile found is kept for the checks below.
        QTRY_VERIFY((tile = buscarTile(item("grillaPosters"), QStringLiteral("Nazca"))));
        QQuickItem *placeholder = find(tile, "posterRoto");
        // The picture has no object name to search for, so it is recognised by the class behind
        // the QML Image type.
        QQuickItem *imagen = find(tile, [](QQuickItem *item) { return item->inherits("QQuickImage"); });
        QVERIFY(placeholder && imagen);
        QFETCH(bool, roto);
        // Waiting for the request first keeps the status check from passing on a picture whose
        // loading has not begun. Without a poster there is no request to wait for.
        if (!poster.isNull())
            QTRY_VERIFY(servidor->requestedPaths().contains(poster));
        // Once the picture has loaded or failed (no longer Image.Loading), the placeholder is final.
        QTRY_VERIFY(imagen->property("status").toInt() != 2);
        QCOMPARE(placeholder->isVisible(), roto);
    }

    // A mouse press-and-drag scrolls the grid like a finger would.
    void arrastrarConElRaton()
    {
        QVERIFY(abrir("{}", "[]", listaDe(200, "titulo")));
        QQuickItem *grilla = item("grillaPosters");
        QCOMPARE(grilla->property("contentY").toDouble(), 0.0);
        // Starts 20 pixels above the lower edge, which leaves room for the whole upward movement
        // inside the grid.
        QPoint p = grilla->mapToScene(QPointF(grilla->width() / 3, grilla->height() - 20)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, p);
        // Twelve steps of 25 pixels make 300 in all. Small timed moves look like a drag, where a
        // single jump might not.
        for (int i = 0; i < 12; ++i) {
            p.ry() -= 25;
            QTest::mouseMove(window, p, 16);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, p, 16);
        // Asks for 100 of the 300 pixels, since a drag has to cover some distance before the grid
        // starts to follow it.
        QTRY_VERIFY(grilla->property("contentY").toDouble() > 100);
        QCOMPARE(navigator->depth(), 1); // a drag is not a tap on a tile
    }

    void pulsarUnTile_data()
    {
        QTest::addColumn<int>("seccion");
        QTest::newRow("movie tile") << 1;
        QTest::newRow("series tile") << 2;
    }
    void pulsarUnTile()
    {
        QFETCH(int, seccion);
        // The series record carries both members. Its tile and its detail screen must use
        // 'nombre'; a "no" would show that 'titulo' had been read.
        QVERIFY(abrir("{}", json("[{'nombre': 'Los Andes', 'titulo': 'no'}]"), json("[{'titulo': 'Nazca'}]")));
        // Chooses the section through the state, so that the tile is the one thing clicked here.
        state->seleccionarVista(seccion);
        QVERIFY(asentada());
        const QString nombre = seccion == 1 ? QStringLiteral("Nazca") : QStringLiteral("Los Andes");
        QQuickItem *tile = nullptr;
        QTRY_VERIFY((tile = buscarTile(item("grillaPosters"), nombre)));
        pulsar(tile);
        QTRY_COMPARE(navigator->depth(), 2);
        if (seccion == 1) {
            auto *detalle = qobject_cast<MovieDetailScreenState *>(navigator->current());
            // The detail screen must hold the very record of the list, not just one with the same
            // title.
            QVERIFY(detalle && detalle->pelicula().sameAs(state->peliculas()->registro(0)));
            // The detail screen also receives the URL correction. The configuration is "{}", so
            // the origin is the default one and the address comes back unchanged.
            QCOMPARE(detalle->corregirUrl()(QStringLiteral("https://cdn.velorix.example/a")),
                     QStringLiteral("https://cdn.velorix.example/a"));
        } else {
            auto *detalle = qobject_cast<SeriesDetailScreenState *>(navigator->current());
            QVERIFY(detalle && detalle->serie().sameAs(state->series()->registro(0)));
            QCOMPARE(detalle->titulo(), QStringLiteral("Los Andes"));
        }
    }

    // Keyboard: Tab shows the accent ring on the control it reaches (a mouse press does not),
    // the arrow keys move the ring through the grid, and Space and Enter press what it is on.
    void tecladoAnilloYTeclas()
    {
        QVERIFY(abrir("{}", "[]", listaDe(3, "titulo")));
        // Key events and the active focus item need an active window.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // A missing control or a control without a ring item counts as having no ring.
        const auto anillo = [](QQuickItem *control) {
            QQuickItem *a = control ? find(control, QStringLiteral("anilloFoco")) : nullptr;
            return a && a->isVisible();
        };
        // Asked anew each time, because the focus moves with every key.
        const auto foco = [&] { return window->activeFocusItem(); };

        // A press with the mouse focuses the entry without a ring.
        pulsar(item("seccion2"));
        QTRY_COMPARE(state->vistaSeleccionada(), 2);
        QCOMPARE(foco(), item("seccion2"));
        QVERIFY(!anillo(item("seccion2")));

        // Tab: the ring on the next entry; Space and Enter press it.
        QTest::keyClick(window, Qt::Key_Tab);
        QTRY_COMPARE(foco(), item("seccion3"));
        QVERIFY(anillo(item("seccion3")));
        QVERIFY(!anillo(item("seccion2")));
        // The pictures are saved when the variable names a directory; the checks are the same with
        // or without it.
        if (!qEnvironmentVariableIsEmpty("VELORIX_CAPTURAS"))
            window->grabWindow().save(qEnvironmentVariable("VELORIX_CAPTURAS")
                                      + QStringLiteral("/focus-ring-sidebar.png"));
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_COMPARE(state->vistaSeleccionada(), 3);
        // Twice back: from section 3 over section 2 to section 1.
        QTest::keyClick(window, Qt::Key_Backtab);
        QTest::keyClick(window, Qt::Key_Backtab);
        QTRY_COMPARE(foco(), item("seccion1"));
        QVERIFY(anillo(item("seccion1")));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(state->vistaSeleccionada(), 1);
        QVERIFY(asentada());

        // Into the grid: the ring follows the arrow keys, Enter opens the title it is on.
        QQuickItem *primero = nullptr;
        // Tabs forward until the focused item has a poster property, which marks a tile. The limit
        // of 12 ends the loop if the grid cannot be reached, and the check after it reports that.
        for (int i = 0; i < 12 && !(primero = foco())->property("poster").isValid(); ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY2(primero && primero->property("poster").isValid(), "Tab never reaches the poster grid");
        // Tab must enter the grid at its first tile; the step to the right below counts from
        // there.
        QCOMPARE(primero->property("nombre").toString(), QStringLiteral("Título 0"));
        QVERIFY(anillo(primero));
        QTest::keyClick(window, Qt::Key_Right);
        QTRY_COMPARE(foco()->property("nombre").toString(), QStringLiteral("Título 1"));
        QVERIFY(anillo(foco()));
        QVERIFY(!anillo(primero));
        if (!qEnvironmentVariableIsEmpty("VELORIX_CAPTURAS"))
            window->grabWindow().save(qEnvironmentVariable("VELORIX_CAPTURAS")
                                      + QStringLiteral("/focus-ring-grid.png"));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(navigator->depth(), 2);
        auto *detalle = qobject_cast<MovieDetailScreenState *>(navigator->current());
        // Record 1, the one the arrow key moved to, and not the tile where the focus entered the
        // grid.
        QVERIFY(detalle && detalle->pelicula().sameAs(state->peliculas()->registro(1)));
    }

    // A width of 680 is below the limit of 700, so signing out is tried on the compact sidebar,
    // where the entry has no label to click.
    void cerrarSesionMuestraElInicio()
    {
        QVERIFY(abrir("{}", "[]", "[]", 680));
        pulsar(item("cerrarSesion"));
        QTRY_VERIFY(qobject_cast<LoginScreenState *>(navigator->current()));
        // The sign-in screen takes the catalog's place: a depth of 2 would mean that one could go
        // back to the catalog.
        QCOMPARE(navigator->depth(), 1);
        QTRY_VERIFY(state.isNull());
        QTRY_VERIFY(item("campoUsuario"));
        // One can type the user name at once.
        QTRY_VERIFY(window->activeFocusItem());
        QCOMPARE(window->activeFocusItem()->objectName(), QStringLiteral("campoUsuario"));
    }

    // The tile with the keyboard focus stays wholly in view when the window changes size and the
    // grid's cells move.
    void tileConFocoVisibleTrasRedimensionar_data()
    {
        // One size smaller and one larger than the 1280x800 the test starts with, so the cells
        // move both ways.
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1600x1000") << QSize(1600, 1000);
    }
    void tileConFocoVisibleTrasRedimensionar()
    {
        QFETCH(QSize, tamano);
        QVERIFY(abrir("{}", "[]", listaDe(60, "titulo")));
        QVERIFY(QTest::qWaitForWindowActive(window));
        const auto foco = [&] { return window->activeFocusItem(); };
        for (int i = 0; i < 12 && !foco()->property("poster").isValid(); ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY2(foco()->property("poster").isValid(), "Tab never reaches the poster grid");
        // Four rows down, so that a new number of columns shifts the focused tile to another
        // position; the first tile would stay where it is.
        for (int fila = 0; fila < 4; ++fila)
            QTest::keyClick(window, Qt::Key_Down);
        QQuickItem *tile = foco();
        QQuickItem *grilla = item("grillaPosters");
        QVERIFY(tile && grilla);
        const QString nombre = tile->property("nombre").toString();

        // Height and cell width are noted before the change, as the sign by which the new layout
        // is recognised.
        const qreal alto = grilla->height();
        const qreal celda = grilla->property("cellWidth").toReal();
        window->resize(tamano);
        if (!QTest::qWaitFor([&] { return window->size() == tamano; }, 2000))
            QSKIP("this platform keeps the window smaller than that (the screen is smaller)");
        // Laid out anew: another height and other cells, then a frame for what follows from them.
        QTRY_VERIFY(grilla->height() != alto && grilla->property("cellWidth").toReal() != celda);
        QVERIFY(quickitems::nextFrame(window));
        QVERIFY(quickitems::nextFrame(window));
        // Measured against the grid itself and not its scrolled content: 0 is the upper edge of
        // the visible part and height() the lower one.
        const QRectF enGrilla = tile->mapRectToItem(grilla, QRectF(0, 0, tile->width(), tile->height()));
        QVERIFY2(enGrilla.top() >= 0 && enGrilla.bottom() <= grilla->height(),
                 qPrintable(QStringLiteral("%1 is cut by the grid's edge: %2..%3 of %4")
                                .arg(nombre)
                                .arg(enGrilla.top())
                                .arg(enGrilla.bottom())
                                .arg(grilla->height())));
        // The same item must keep the focus; a tile rebuilt by the new layout would have lost it.
        QCOMPARE(foco(), tile);
    }

private:
    // Poster tiles are the items with a title and a poster.
    static QQuickItem *buscarTile(QQuickItem *root, const QString &nombre)
    {
        // A title alone is not enough, as other items may have a 'nombre' too. isValid() asks
        // whether the property exists, not whether it is filled, so a tile without a picture is
        // found as well. The result is null while the tile is not built, which is why some callers
        // retry.
        return find(root, [&nombre](QQuickItem *item) {
            return item->property("nombre").toString() == nombre && item->property("poster").isValid();
        });
    }
};

// Uses the variant with a GUI, unlike the loading tests, because these tests need a window. The
// moc output follows since the class is defined in this source file.
VELORIX_TEST_MAIN(TestMainCatalogScreen)
#include "test_main_catalog_screen.moc"
