#include "platform/platform.h"
#include "player_test_support.h"
#include "quick_items.h"

#include "screens/navigator.h"
#include "app/velorix_app.h"
#include "screens/live_player_screen.h"
#include "screens/movie_player_screen.h"
#include "screens/player_screen.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSet>
#include <QSignalSpy>

using namespace playertest;

// The player screens in the real application window on the Xvfb display: real libmpv frames
// drawn through the OpenGL render API.
class TestPlayerView : public QObject {
    Q_OBJECT

    DemoService m_demo;
    Navigator m_navegador;
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_ventana = nullptr;

    QString url(const char *path) const { return m_demo.origin() + QLatin1String(path); }

    // The item of that name on the shown page (hidden itself or not).
    QQuickItem *buscar(const char *nombre) const
    {
        return quickitems::find(m_ventana->contentItem(), QLatin1String(nombre), quickitems::Among::UnderShown);
    }

    // True when the video area of a grab shows a real picture: mostly non-black, many colours.
    bool hayImagen(QString *detalle) const
    {
        auto *superficie = buscar("superficieVideo");
        if (!superficie || superficie->width() < 50)
            return false;
        const QImage grab = m_ventana->grabWindow();
        const QRectF zona = superficie->mapRectToScene(QRectF(0, 0, superficie->width(), superficie->height()));
        const qreal dpr = grab.devicePixelRatio();
        QSet<QRgb> colores;
        int noNegros = 0, total = 0;
        for (int y = int(zona.top() * dpr) + 4; y < int(zona.bottom() * dpr) - 4; y += 5) {
            for (int x = int(zona.left() * dpr) + 4; x < int(zona.right() * dpr) - 4; x += 5) {
                const QRgb c = grab.pixel(x, y);
                ++total;
                if (qRed(c) + qGreen(c) + qBlue(c) > 60)
                    ++noNegros;
                colores.insert(c & 0xF0F0F0);
            }
        }
        *detalle = QStringLiteral("%1/%2 non-black, %3 colours").arg(noNegros).arg(total).arg(colores.size());
        return total > 0 && noNegros > total / 2 && colores.size() > 30;
    }

    QQuickItem *zonaToque() const { return buscar("zonaToque"); }
    // A press on the picture away from the play/pause button in its middle.
    void pulsarImagen() const
    {
        QQuickItem *zona = zonaToque();
        QTest::mouseClick(m_ventana, Qt::LeftButton, {},
                          zona->mapToScene(QPointF(zona->width() / 4, zona->height() / 4)).toPoint());
    }
    void pulsarConBoton(QQuickItem *item, Qt::MouseButton boton) const
    {
        QTest::mouseClick(m_ventana, boton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void pulsarEn(QQuickItem *item) const
    {
        QTest::mouseClick(m_ventana, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // Shows the controls if they are hidden and presses the full-screen button, as a user does.
    void pulsarPantallaCompleta()
    {
        QQuickItem *controles = buscar("controlesVideo");
        if (!controles || !controles->property("mostrados").toBool()) {
            QVERIFY(zonaToque());
            pulsarImagen();
        }
        QQuickItem *boton = nullptr;
        QTRY_VERIFY((boton = buscar("botonPantallaCompleta")) && boton->isVisible());
        pulsarEn(boton);
    }

    // Hides the controls, so a grab shows the picture alone.
    void ocultarControles()
    {
        QQuickItem *controles = buscar("controlesVideo");
        if (controles && controles->property("mostrados").toBool())
            pulsarImagen();
        QTRY_VERIFY(!buscar("controlesVideo")->isVisible());
    }

    // Samples of the video area of a grab, to tell a moving picture from a still one.
    QList<QRgb> muestras() const
    {
        auto *superficie = buscar("superficieVideo");
        const QImage grab = m_ventana->grabWindow();
        const QRectF zona = superficie->mapRectToScene(QRectF(0, 0, superficie->width(), superficie->height()));
        const qreal dpr = grab.devicePixelRatio();
        QList<QRgb> out;
        for (int y = int(zona.top() * dpr) + 4; y < int(zona.bottom() * dpr) - 4; y += 7)
            for (int x = int(zona.left() * dpr) + 4; x < int(zona.right() * dpr) - 4; x += 7)
                out << (grab.pixel(x, y) & 0xF0F0F0);
        return out;
    }
    static int diferentes(const QList<QRgb> &a, const QList<QRgb> &b)
    {
        int n = 0;
        for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
            n += a[i] != b[i];
        return n;
    }

    // What the user must see in a player after full screen: the picture, no spinner, and either
    // the clock and the picture moving on, or (paused) both standing still.
    void comprobarReproduccion(MediaPlayer *player, bool pausado, const char *momento)
    {
        ocultarControles();
        QString detalle;
        QTRY_VERIFY2_WITH_TIMEOUT(
            hayImagen(&detalle),
            qPrintable(QStringLiteral("%1: black video area (%2)").arg(QLatin1String(momento), detalle)), 10000);
        QTRY_VERIFY2(!player->buffering(),
                     qPrintable(QStringLiteral("%1: the spinner never stops").arg(QLatin1String(momento))));
        QVERIFY2(player->playing() == !pausado,
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(momento),
                                                         pausado ? QStringLiteral("playing although paused")
                                                                 : QStringLiteral("paused although playing"))));
        const qint64 position = player->positionUs();
        const QList<QRgb> antes = muestras();
        if (pausado) {
            QSignalSpy movida(player, &MediaPlayer::positionChanged);
            QVERIFY2(!movida.wait(1000), momento);
            QCOMPARE(player->positionUs(), position);
            QVERIFY2(diferentes(antes, muestras()) < antes.size() / 50, momento);
        } else {
            // One second of the clock and a new frame on screen. The demo's live channel loops its
            // stream and the clock starts over at each loop, so a jump back counts as moving too.
            QTRY_VERIFY2_WITH_TIMEOUT(qAbs(player->positionUs() - position) >= 1000000,
                                      qPrintable(QStringLiteral("%1: the clock stands at %2 ms")
                                                     .arg(QLatin1String(momento))
                                                     .arg(player->positionUs() / 1000)),
                                      10000);
            QTRY_VERIFY2(diferentes(antes, muestras()) > antes.size() / 50,
                         qPrintable(QStringLiteral("%1: the picture does not move").arg(QLatin1String(momento))));
        }
    }

    // Enters and leaves full screen several times in a row, checking the picture after each.
    void pantallaCompletaVariasVeces(MediaPlayer *player, bool pausado)
    {
        QString detalle;
        QTRY_VERIFY2_WITH_TIMEOUT(hayImagen(&detalle), qPrintable(detalle), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(player->positionUs() > 0, 10000);
        if (pausado) {
            QCOMPARE(awaitResult(player->pause()), QString());
            QTRY_VERIFY(!player->playing());
        }
        comprobarReproduccion(player, pausado, "before full screen");
        if (QTest::currentTestFailed())
            return;
        for (int vuelta = 1; vuelta <= 3; ++vuelta) {
            pulsarPantallaCompleta();
            QTRY_COMPARE(m_ventana->visibility(), QWindow::FullScreen);
            comprobarReproduccion(player, pausado, qPrintable(QStringLiteral("in full screen, round %1").arg(vuelta)));
            if (QTest::currentTestFailed())
                return;
            pulsarPantallaCompleta();
            QTRY_VERIFY(m_ventana->visibility() != QWindow::FullScreen);
            comprobarReproduccion(player, pausado,
                                  qPrintable(QStringLiteral("after full screen, round %1").arg(vuelta)));
            if (QTest::currentTestFailed())
                return;
        }
        if (pausado) {
            // Still a working player: play goes on from where it stood.
            QCOMPARE(awaitResult(player->play()), QString());
            comprobarReproduccion(player, false, "played after full screen");
        }
        // A screenshot for the README when VELORIX_CAPTURAS names a folder.
        const QString carpeta = qEnvironmentVariable("VELORIX_CAPTURAS");
        if (!carpeta.isEmpty() && !pausado) {
            pulsarImagen(); // with the controls, as the user sees it
            QTRY_VERIFY(buscar("controlesVideo")->property("opacity").toDouble() == 1.0);
            m_ventana->grabWindow().save(
                carpeta
                + QStringLiteral("/player-%1-after-full-screen.png")
                      .arg(QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 0)));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(loadLibmpv());
        QString error;
        QVERIFY2(m_demo.start(&error), qPrintable(error));
        registerQmlTypes();
        QVERIFY(loadApplicationWindow(m_engine, m_navegador));
        m_ventana = qobject_cast<QQuickWindow *>(m_engine.rootObjects().first());
        QVERIFY(m_ventana);
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana));
    }

    void reproductorDeTitulosMuestraImagenYControles_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::newRow("demo HLS stream") << "/media/hls/index.m3u8";
        QTest::newRow("stream that answers only to browsers") << "/media/ua/index.m3u8";
    }
    void reproductorDeTitulosMuestraImagenYControles()
    {
        QFETCH(QString, ruta);
        auto estado = std::make_unique<MoviePlayerScreenState>(
            MoviePlayerScreen{m_demo.origin() + ruta, QStringLiteral("Película de prueba")});
        MediaPlayer *player = estado->player();
        m_navegador.push(std::move(estado));

        QString detalle;
        QTRY_VERIFY2_WITH_TIMEOUT(hayImagen(&detalle), qPrintable(detalle), 15000);
        if (qEnvironmentVariableIsSet("VELORIX_GUARDAR_CAPTURA"))
            m_ventana->grabWindow().save(qEnvironmentVariable("VELORIX_GUARDAR_CAPTURA"));
        QTRY_COMPARE(player->videoWidth(), 640);
        QTRY_COMPARE(player->videoHeight(), 360);
        auto *titulo = buscar("tituloVideo");
        QVERIFY(titulo);
        QCOMPARE(titulo->property("text").toString(), QStringLiteral("Película de prueba"));

        // Controls: hidden at first, a press on the picture shows them, another hides them.
        auto *controles = buscar("controlesVideo");
        QVERIFY(controles);
        QVERIFY(!controles->isVisible());
        auto *vista = buscar("vistaVideo");
        const QPoint centro = vista->mapToScene(QPointF(vista->width() / 2, vista->height() / 3)).toPoint();
        QTest::mouseClick(m_ventana, Qt::LeftButton, {}, centro);
        QTRY_VERIFY(controles->isVisible());
        QVERIFY(controles->property("mostrados").toBool());
        QTest::mouseClick(m_ventana, Qt::LeftButton, {}, centro);
        QVERIFY(!controles->property("mostrados").toBool());
        QTRY_VERIFY(!controles->isVisible()); // after the 300 ms fade

        // The full-screen page lives in the window's overlay, after the application's pages.
        pulsarPantallaCompleta();
        QTRY_COMPARE(m_ventana->visibility(), QWindow::FullScreen);
        QQuickItem *overlay = nullptr;
        for (QQuickItem *hijo : m_ventana->contentItem()->childItems())
            if (QByteArray(hijo->metaObject()->className()).contains("Overlay"))
                overlay = hijo;
        QVERIFY(overlay);
        QVERIFY(quickitems::find(overlay, QStringLiteral("zonaToque"), quickitems::Among::UnderShown));
        QTRY_COMPARE(buscar("botonPantallaCompleta")->property("nombre").toString(), QStringLiteral("fullscreen_exit"));
        pulsarPantallaCompleta();
        QTRY_VERIFY(m_ventana->visibility() != QWindow::FullScreen);
        QTRY_COMPARE(buscar("botonPantallaCompleta")->property("nombre").toString(), QStringLiteral("fullscreen"));

        m_navegador.goBack();
        QTRY_VERIFY(player->disposed());
    }

    void reproductorEnDirecto()
    {
        const QString nombre = QStringLiteral("Canal añejo música café");
        auto estado = std::make_unique<LivePlayerScreenState>(LivePlayerScreen{url("/media/ua/index.m3u8"), nombre});
        LivePlayerScreenState *raw = estado.get();
        m_navegador.push(std::move(estado));
        MediaPlayer *player = raw->player();
        QSignalSpy fallos(player, &MediaPlayer::loadFailed);

        auto *pie = buscar("textoPie");
        QVERIFY(pie);
        QCOMPARE(pie->property("text").toString(), QStringLiteral("TRANSMISIÓN EN DIRECTO: CANAL AÑEJO MÚSICA CAFÉ"));
        QCOMPARE(buscar("nombreCanal")->property("text").toString(), nombre);

        // The browser-only stream is refused with libmpv's User-Agent: nothing plays.
        QTRY_VERIFY_WITH_TIMEOUT(fallos.count() > 0, 10000);
        QCOMPARE(player->videoWidth(), 0);
        m_navegador.goBack();
        QTRY_VERIFY(player->disposed());
    }

    // Leaving full screen must leave the same player going on as before, in every player.
    void pantallaCompletaYVuelta_data()
    {
        QTest::addColumn<QString>("reproductor");
        QTest::addColumn<bool>("pausado");
        for (const char *r : {"title", "live", "chapter"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 player, playing").arg(QLatin1String(r))))
                << QString::fromLatin1(r) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 player, paused").arg(QLatin1String(r))))
                << QString::fromLatin1(r) << true;
        }
    }
    void pantallaCompletaYVuelta()
    {
        QFETCH(QString, reproductor);
        QFETCH(bool, pausado);
        MediaPlayer *player = nullptr;
        if (reproductor == QLatin1String("title")) {
            auto estado = std::make_unique<MoviePlayerScreenState>(
                MoviePlayerScreen{url("/media/hls/index.m3u8"), QStringLiteral("Película")});
            player = estado->player();
            m_navegador.push(std::move(estado));
        } else if (reproductor == QLatin1String("live")) {
            auto estado = std::make_unique<LivePlayerScreenState>(
                LivePlayerScreen{url("/media/live/1/index.m3u8"), QStringLiteral("Canal 1")});
            LivePlayerScreenState *raw = estado.get();
            m_navegador.push(std::move(estado));
            player = raw->player();
        } else {
            // The chapter player's own screen, playing the demo stream (the recordings server's
            // fixed port stays out of this test).
            auto estado = std::make_unique<PlayerScreenState>(
                PlayerScreen{QStringLiteral("Programa"), JsonValue(), QStringLiteral("Novelas")});
            player = estado->player();
            m_navegador.push(std::move(estado));
            player->open(MediaItem{url("/media/hls/index.m3u8"), {}});
            player->play();
        }
        QVERIFY(player);
        pantallaCompletaVariasVeces(player, pausado);
        if (m_ventana->visibility() == QWindow::FullScreen)
            m_ventana->showNormal();
        m_navegador.goBack();
        QTRY_VERIFY(player->disposed());
    }

    // At the end of a stream the clock reads the duration, and the seek bar's thumb stays whole
    // inside the view at both ends.
    void finDelVideo()
    {
        auto estado = std::make_unique<MoviePlayerScreenState>(
            MoviePlayerScreen{url("/media/corto.mp4"), QStringLiteral("Corto")});
        MediaPlayer *player = estado->player();
        m_navegador.push(std::move(estado));
        QTRY_VERIFY_WITH_TIMEOUT(player->atEnd(), 15000);
        QTRY_VERIFY(!buscar("pilaPantallas")->property("busy").toBool());
        pulsarImagen();
        QTRY_VERIFY(buscar("controlesVideo")->isVisible());
        QCOMPARE(buscar("textoTiempo")->property("text").toString(), QStringLiteral("00:03 / 00:03"));
        auto *vista = buscar("vistaVideo");
        auto *pulgar = buscar("pulgar");
        QVERIFY(vista && pulgar);
        const QRectF enVista = vista->mapRectToScene(QRectF(0, 0, vista->width(), vista->height()));
        QRectF enPulgar = pulgar->mapRectToScene(QRectF(0, 0, pulgar->width(), pulgar->height()));
        QVERIFY2(enVista.contains(enPulgar), "the thumb is cut at the end of the bar");
        // Play again with a press just beside the centre button (outside a 64 px square round it),
        // as a thumb lands: it plays from the start instead of hiding the controls, the thumb at
        // the left end, still whole.
        auto *botonPlay = buscar("botonPlayPausa");
        QVERIFY(botonPlay && botonPlay->isVisible());
        QTest::mouseClick(
            m_ventana, Qt::LeftButton, {},
            botonPlay->mapToScene(QPointF(botonPlay->width() / 2 + 34, botonPlay->height() / 2 + 34)).toPoint());
        QVERIFY2(buscar("controlesVideo")->property("mostrados").toBool(), "the press beside play hid the controls");
        QTRY_VERIFY(player->positionUs() < 1500000 && !player->atEnd());
        QTRY_VERIFY(pulgar->x() < 20);
        enPulgar = pulgar->mapRectToScene(QRectF(0, 0, pulgar->width(), pulgar->height()));
        QVERIFY2(enVista.contains(enPulgar), "the thumb is cut at the start of the bar");
        m_navegador.goBack();
        QTRY_VERIFY(player->disposed());
    }

    // Alt+Left and the mouse's back button leave a player as its back arrow does; a back-button
    // press on the picture goes back instead of toggling the controls.
    void atajosDeVuelta_data()
    {
        QTest::addColumn<QString>("reproductor");
        QTest::addColumn<bool>("teclado");
        for (const char *r : {"title", "live", "chapter"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 player, Alt+Left").arg(QLatin1String(r))))
                << QString::fromLatin1(r) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 player, mouse back button").arg(QLatin1String(r))))
                << QString::fromLatin1(r) << false;
        }
    }
    void atajosDeVuelta()
    {
        QFETCH(QString, reproductor);
        QFETCH(bool, teclado);
        std::unique_ptr<PlayerScreenBase> estado;
        if (reproductor == QLatin1String("title"))
            estado = std::make_unique<MoviePlayerScreenState>(
                MoviePlayerScreen{url("/media/hls/index.m3u8"), QStringLiteral("P")});
        else if (reproductor == QLatin1String("live"))
            estado = std::make_unique<LivePlayerScreenState>(
                LivePlayerScreen{url("/media/live/1/index.m3u8"), QStringLiteral("C")});
        else
            estado = std::make_unique<PlayerScreenState>(
                PlayerScreen{QStringLiteral("P"), JsonValue(), QStringLiteral("Novelas")});
        QPointer<MediaPlayer> player = estado->player();
        m_navegador.push(std::move(estado));
        const int depth = m_navegador.depth();
        QTRY_VERIFY(zonaToque() && zonaToque()->width() > 0);
        QTRY_VERIFY(!buscar("pilaPantallas")->property("busy").toBool());
        if (teclado)
            QTest::keyClick(m_ventana, Qt::Key_Left, Qt::AltModifier);
        else
            pulsarConBoton(zonaToque(), Qt::BackButton);
        QTRY_COMPARE(m_navegador.depth(), depth - 1);
        QTRY_VERIFY(!player || player->disposed());
    }

    void cleanupTestCase()
    {
        // Players dispose of themselves asynchronously; let them finish, so nothing is left suspended
        // when the process ends.
        QTRY_COMPARE_WITH_TIMEOUT(MediaPlayer::liveHandles(), 0, 15000);
    }
};

static int runTests(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    TestPlayerView test;
    return QTest::qExec(&test, argc, argv);
}

int main(int argc, char *argv[])
{
    return platform::finishProcess(runTests(argc, argv));
}
#include "test_player_view.moc"
