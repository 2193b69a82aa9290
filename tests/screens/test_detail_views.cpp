// The movie and series detail screens rendered in the application window: layout at the 650 px
// switch, a long season name kept inside the window, the star through the view and across processes, and what a press hands to the player.
#include "screens/navigator.h"
#include "app_window.h"
#include "helper_program.h"
#include "json_literal.h"
#include "catalog/correccion_url.h"
#include "platform/platform.h"
#include "playback/media_player.h"
#include "preferences.h"
#include "quick_items.h"
#include "screens/movie_detail_screen.h"
#include "screens/movie_player_screen.h"
#include "screens/series_detail_screen.h"
#include "test_main.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

const CorreccionUrl kCorreccion = [](QString url) {
    return corregirRuta(url, QStringLiteral("https://cdn.velorix.example"), QStringLiteral("http://127.0.0.1:9"));
};

QString nombreAccesible(QQuickItem *item)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    return iface ? iface->text(QAccessible::Name) : QString();
}

int conmutador(const QStringList &args)
{
    return QProcess::execute(helperProgram("VELORIX_TEST_FAVORITOS_CONMUTADOR"), args);
}

const char *kSerie =
    "{'id': 77, 'nombre': 'Las Flores', 'temporadas': {"
    "'2': [{'episodio': 1}, {'titulo': 'Tormenta', 'episodio': 3, 'stream': 'https://cdn.velorix.example/f/2-3.m3u8'}],"
    "'1': [{'episodio': 1}]}}";

} // namespace

class TestDetailViews : public QObject {
    Q_OBJECT

    AppWindow app;
    Navigator *navigator = nullptr;
    QQmlApplicationEngine *engine = nullptr;
    QQuickWindow *window = nullptr;

    QQuickItem *item(const QString &name)
    {
        return quickitems::find(window->contentItem(), name, quickitems::Among::Shown);
    }

    // Shows a detail screen in a window of the given width and waits until its check is done.
    template <typename State, typename Screen>
    State *abrir(Screen screen, int ancho = 1000)
    {
        window->resize(ancho, 700);
        auto state = std::make_unique<State>(std::move(screen));
        State *raw = state.get();
        QSignalSpy resuelto(raw, &DetalleConFavoritoState::favoritoResuelto);
        navigator->push(std::move(state));
        // Settled: the check is done and the page is laid out at the new width (a resize is
        // applied over a few frames; grabbing one runs the pending layout).
        const auto asentada = [&] {
            window->grabWindow();
            QQuickItem *cuerpo = item("cuerpo");
            return resuelto.count() > 0 && cuerpo && item("bloqueDetalles") && cuerpo->width() == ancho;
        };
        return QTest::qWaitFor(asentada, 5000) ? raw : nullptr;
    }

    void pulsar(QQuickItem *target) { QVERIFY(quickitems::click(window, target)); }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(AppWindow::prepare(&error), qPrintable(error));
        platform::registerServices();
    }

    void init()
    {
        preferences::clear();
        QVERIFY(app.open());
        navigator = app.navigator;
        engine = app.engine;
        window = app.window;
    }

    void cleanup()
    {
        app.close();
        // Players dispose of themselves asynchronously; let them finish, so nothing is left suspended
        // when the process ends.
        QTRY_COMPARE_WITH_TIMEOUT(MediaPlayer::liveHandles(), 0, 15000);
    }

    // The window's back shortcuts do what the back arrow does, on both detail screens.
    void atajosDeVuelta_data()
    {
        QTest::addColumn<bool>("serie");
        QTest::addColumn<bool>("teclado");
        QTest::newRow("movie, Alt+Left") << false << true;
        QTest::newRow("movie, mouse back button") << false << false;
        QTest::newRow("series, Alt+Left") << true << true;
        QTest::newRow("series, mouse back button") << true << false;
    }
    void atajosDeVuelta()
    {
        QFETCH(bool, serie);
        QFETCH(bool, teclado);
        navigator->push(std::make_unique<MovieDetailScreenState>(
            MovieDetailScreen{jsonRecord("{'titulo': 'Abajo'}"), kCorreccion}));
        if (serie)
            QVERIFY(abrir<SeriesDetailScreenState>(SeriesDetailScreen{jsonRecord(kSerie), kCorreccion}));
        else
            QVERIFY(abrir<MovieDetailScreenState>(MovieDetailScreen{jsonRecord("{'titulo': 'Nazca'}"), kCorreccion}));
        QCOMPARE(navigator->depth(), 2);
        QTRY_VERIFY(!item("pilaPantallas")->property("busy").toBool());
        window->requestActivate(); // a window shortcut needs the window active
        QVERIFY(QTest::qWaitForWindowActive(window));
        if (teclado)
            QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
        else
            QTest::mouseClick(window, Qt::BackButton, {}, item("cuerpo")->mapToScene(QPointF(100, 100)).toPoint());
        QTRY_COMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->current()->property("titulo").toString(), QStringLiteral("Abajo"));
    }

    void disposicion_data()
    {
        QTest::addColumn<bool>("serie");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<bool>("lado");
        QTest::newRow("movie 649: stacked") << false << 649 << false;
        QTest::newRow("movie 650: side by side") << false << 650 << true;
        QTest::newRow("series 649: stacked") << true << 649 << false;
        QTest::newRow("series 650: side by side") << true << 650 << true;
    }
    void disposicion()
    {
        QFETCH(bool, serie);
        QFETCH(int, ancho);
        QFETCH(bool, lado);
        if (serie)
            QVERIFY(abrir<SeriesDetailScreenState>(SeriesDetailScreen{jsonRecord(kSerie), kCorreccion}, ancho));
        else
            QVERIFY(abrir<MovieDetailScreenState>(MovieDetailScreen{jsonRecord("{'titulo': 'Nazca'}"), kCorreccion},
                                                  ancho));
        const int margen = serie ? 20 : 25;
        const auto caja = [&](const char *nombre) {
            window->grabWindow(); // lays out what a resize left pending
            return item(nombre)->mapRectToScene(item(nombre)->boundingRect());
        };
        QTRY_COMPARE(caja("bloqueDetalles").right(), qreal(ancho - margen));
        const QRectF poster = caja("bloquePoster");
        const QRectF detalles = caja("bloqueDetalles");
        QCOMPARE(poster.left(), qreal(margen));
        if (lado) {
            QCOMPARE(detalles.left(), poster.right() + (serie ? 25 : 30));
            QCOMPARE(detalles.top(), poster.top());
        } else {
            QCOMPARE(detalles.left(), poster.left());
            QCOMPARE(detalles.top(), poster.bottom() + 25);
        }
    }

    // The star through the view: its name says what a press will do, its state is exposed, and
    // the mark is on disk for the next run of the app.
    void estrellaYOtraEjecucion()
    {
        auto *estado = abrir<MovieDetailScreenState>(
            MovieDetailScreen{jsonRecord("{'id': 31, 'titulo': 'Nazca'}"), kCorreccion});
        QVERIFY(estado);
        QQuickItem *estrella = item("botonFavorito");
        QCOMPARE(nombreAccesible(estrella), QStringLiteral("Añadir a favoritos"));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(estrella);
        QVERIFY(!iface->state().checked);
        QSignalSpy resuelto(estado, &DetalleConFavoritoState::favoritoResuelto);
        pulsar(estrella);
        QTRY_COMPARE(resuelto.count(), 1);
        QVERIFY(estado->esFavorito());
        QCOMPARE(nombreAccesible(estrella), QStringLiteral("Quitar de favoritos"));
        QVERIFY(iface->state().checked);
        QCOMPARE(conmutador({"comprobar", "pelicula_31"}), 0);

        // Marked by another run of the app: the star opens filled.
        QCOMPARE(conmutador({"conmutar", "serie_77"}), 0);
        navigator->goBack();
        auto *serie = abrir<SeriesDetailScreenState>(SeriesDetailScreen{jsonRecord(kSerie), kCorreccion});
        QVERIFY(serie && serie->esFavorito());
        QCOMPARE(nombreAccesible(item("botonFavorito")), QStringLiteral("Quitar de favoritos"));
    }

    // Season 2 chosen in the chooser, then its second episode pressed: the player gets the
    // composed title and the corrected URL; back returns with the same season.
    void episodioAlReproductor()
    {
        auto *estado = abrir<SeriesDetailScreenState>(SeriesDetailScreen{jsonRecord(kSerie), kCorreccion});
        QVERIFY(estado);
        QQuickItem *selector = item("selectorTemporada");
        QCOMPARE(selector->property("currentText").toString(), QStringLiteral("Temporada 1"));
        QCOMPARE(selector->property("count").toInt(), 2);
        QVERIFY(QMetaObject::invokeMethod(selector, "activated", Q_ARG(int, 1)));
        QCOMPARE(estado->temporadaSeleccionada(), QStringLiteral("2"));
        QCOMPARE(selector->property("currentText").toString(), QStringLiteral("Temporada 2"));
        QTRY_VERIFY(item("episodio1"));
        QCOMPARE(nombreAccesible(item("episodio1")), QStringLiteral("Tormenta"));
        QCOMPARE(item("encabezadoEpisodios")->property("text").toString(), QStringLiteral("Episodios (2)"));
        pulsar(item("episodio1"));
        QTRY_VERIFY(qobject_cast<MoviePlayerScreenState *>(navigator->current()));
        auto *player = qobject_cast<MoviePlayerScreenState *>(navigator->current());
        QCOMPARE(player->tituloVideo(), QStringLiteral("Las Flores - T2:E3"));
        QCOMPARE(player->urlVideo(), QStringLiteral("http://127.0.0.1:9/f/2-3.m3u8"));
        navigator->goBack();
        QCOMPARE(navigator->current(), estado);
        QCOMPARE(estado->temporadaSeleccionada(), QStringLiteral("2"));
    }

    // A movie without title or stream: "Película" in the bar and to the player, an empty URL,
    // no genre chip, the default synopsis. The play button works through assistive technology.
    void peliculaSinCampos()
    {
        QVERIFY(abrir<MovieDetailScreenState>(MovieDetailScreen{jsonRecord("{'anio': 2001}"), kCorreccion}));
        QCOMPARE(item("tituloBarra")->property("text").toString(), QStringLiteral("Película"));
        QVERIFY(!item("chipGenero"));
        QCOMPARE(item("sinopsis")->property("text").toString(), QStringLiteral("Sin descripción disponible."));
        QVERIFY(item("posterFallido"));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item("botonReproducir"));
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("REPRODUCIR AHORA"));
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(qobject_cast<MoviePlayerScreenState *>(navigator->current()));
        auto *player = qobject_cast<MoviePlayerScreenState *>(navigator->current());
        QCOMPARE(player->tituloVideo(), QStringLiteral("Película"));
        QCOMPARE(player->urlVideo(), QString());
    }

    // What can be pressed shows a hand cursor and a highlight under the pointer.
    void respuestaAlPasar_data()
    {
        QTest::addColumn<bool>("serie");
        QTest::addColumn<QString>("control");
        QTest::newRow("movie star") << false << "botonFavorito";
        QTest::newRow("play button") << false << "botonReproducir";
        QTest::newRow("series star") << true << "botonFavorito";
        QTest::newRow("episode card") << true << "episodio0";
    }
    void respuestaAlPasar()
    {
        QFETCH(bool, serie);
        QFETCH(QString, control);
        if (serie)
            QVERIFY(abrir<SeriesDetailScreenState>(SeriesDetailScreen{jsonRecord(kSerie), kCorreccion}));
        else
            QVERIFY(abrir<MovieDetailScreenState>(MovieDetailScreen{jsonRecord("{'titulo': 'Nazca'}"), kCorreccion}));
        QQuickItem *objetivo = item(control);
        QVERIFY(objetivo);
        QVERIFY(!objetivo->property("hovered").toBool());
        const QPointF centro = objetivo->mapToScene(QPointF(objetivo->width() / 2, objetivo->height() / 2));
        // From outside the control, then over it: a real move, wherever the pointer was left.
        QTest::mouseMove(window, QPoint(1, window->height() - 2));
        QTest::mouseMove(window, centro.toPoint());
        QTest::mouseMove(window, centro.toPoint() + QPoint(1, 1));
        QTRY_VERIFY(objetivo->property("hovered").toBool());
        QTRY_COMPARE(window->cursor().shape(), Qt::PointingHandCursor);
    }

    // A tooltip closes as soon as its screen is left, not when the next screen has come in: the
    // pointer still over the back arrow when another screen opens on top.
    void sugerenciaSeCierraAlSalir()
    {
        QVERIFY(abrir<MovieDetailScreenState>(MovieDetailScreen{jsonRecord("{'titulo': 'Nazca'}"), kCorreccion}));
        QQuickItem *volver = item("botonVolver");
        QVERIFY(volver);
        QObject *sugerencia = nullptr;
        for (QObject *hijo : volver->findChildren<QObject *>())
            if (hijo->inherits("QQuickToolTip"))
                sugerencia = hijo;
        QVERIFY(sugerencia);
        const QPoint centro = volver->mapToScene(QPointF(volver->width() / 2, volver->height() / 2)).toPoint();
        QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 2));
        QTest::mouseMove(window, centro);
        QTest::mouseMove(window, centro + QPoint(1, 1));
        QTRY_VERIFY(sugerencia->property("visible").toBool());

        navigator->push(std::make_unique<MovieDetailScreenState>(
            MovieDetailScreen{jsonRecord("{'titulo': 'Encima'}"), kCorreccion}));
        QVERIFY2(!sugerencia->property("visible").toBool(), "the tooltip outlives its screen's exit");
        QTRY_VERIFY(!item("pilaPantallas")->property("busy").toBool());
        QVERIFY(!sugerencia->property("visible").toBool());
    }

    // A series without seasons: no chooser, a count of 0 and the empty text.
    void serieSinTemporadas()
    {
        QVERIFY(abrir<SeriesDetailScreenState>(
            SeriesDetailScreen{jsonRecord("{'nombre': 'S', 'temporadas': []}"), kCorreccion}));
        QVERIFY(!item("cajaTemporadas"));
        QCOMPARE(item("encabezadoEpisodios")->property("text").toString(), QStringLiteral("Episodios (0)"));
        QVERIFY(item("sinEpisodios"));
        QVERIFY(!item("listaEpisodios"));
    }

    // A season named with 120 characters: the chooser is elided to the space it has, and nothing
    // of the page leaves the window, at any width from 800 px up (the row name gives the width).
    void temporadaLarga_data()
    {
        QTest::addColumn<int>("ancho");
        for (const int ancho : {800, 1000, 1280, 1920})
            QTest::addRow("%d px", ancho) << ancho;
    }
    void temporadaLarga()
    {
        QFETCH(int, ancho);
        const QByteArray nombre = QByteArray("Especial de aniversario con entrevistas ").repeated(3).left(120);
        window->resize(ancho, 700);
        if (!QTest::qWaitFor([&] { return window->width() == ancho; }, 2000))
            QSKIP("this platform keeps the window narrower than that (the screen is narrower)");
        QVERIFY(abrir<SeriesDetailScreenState>(
            SeriesDetailScreen{jsonRecord("{'nombre': 'Las Flores', 'descripcion': 'Una familia en Lima.', "
                                          "'temporadas': {'"
                                          + nombre + "': [{'titulo': 'Uno', 'episodio': 1}]}}"),
                               kCorreccion},
            ancho));
        window->grabWindow();
        for (const char *nombreItem : {"bloquePoster", "cajaTemporadas", "selectorTemporada", "bloqueDetalles",
                                       "encabezado", "botonFavorito", "sinopsis", "episodio0"}) {
            QQuickItem *parte = item(QString::fromLatin1(nombreItem));
            QVERIFY2(parte, nombreItem);
            const QRectF caja = parte->mapRectToScene(parte->boundingRect());
            QVERIFY2(caja.left() >= 0 && caja.right() <= ancho,
                     qPrintable(QStringLiteral("%1 spans %2 to %3 px of a %4 px window")
                                    .arg(QLatin1String(nombreItem))
                                    .arg(caja.left())
                                    .arg(caja.right())
                                    .arg(ancho)));
        }
        if (!qEnvironmentVariableIsEmpty("VELORIX_CAPTURAS"))
            window->grabWindow().save(qEnvironmentVariable("VELORIX_CAPTURAS")
                                      + QStringLiteral("/long-season-%1.png").arg(ancho));
        // The chooser shows the start of the name, elided, not the whole of it.
        QQuickItem *selector = item("selectorTemporada");
        QCOMPARE(selector->property("currentText").toString(),
                 QStringLiteral("Temporada ") + QString::fromUtf8(nombre));
        QVERIFY(selector->width() < selector->implicitWidth());
    }
};

VELORIX_TEST_MAIN(TestDetailViews)
#include "test_detail_views.moc"
