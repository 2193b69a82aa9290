#include "player_test_support.h"

#include "app/navigator.h"
#include "app/velorix_app.h"
#include "screens/live_player_screen.h"
#include "screens/movie_player_screen.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSet>
#include <QSignalSpy>

using namespace playtest;

// The player screens in the real application window on the Xvfb display: real libmpv frames
// drawn through the OpenGL render API.
class TestPlayerView : public QObject {
    Q_OBJECT

    DemoService m_demo;
    Navigator m_navegador;
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_ventana = nullptr;

    QString url(const char *path) const { return m_demo.origin() + QLatin1String(path); }

    // The visible item of that name, searched through the visual tree (pages are not QObject
    // children of the window).
    static QQuickItem *buscarEn(QQuickItem *raiz, const QString &nombre)
    {
        for (QQuickItem *hijo : raiz->childItems()) {
            if (!hijo->isVisible() && hijo->objectName() != nombre)
                continue;
            if (hijo->objectName() == nombre)
                return hijo;
            if (QQuickItem *encontrado = buscarEn(hijo, nombre))
                return encontrado;
        }
        return nullptr;
    }
    QQuickItem *buscar(const char *nombre) const
    {
        return buscarEn(m_ventana->contentItem(), QLatin1String(nombre));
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

private slots:
    void initTestCase()
    {
        QVERIFY(prepararLibmpv());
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
        QTRY_COMPARE(player->anchoVideo(), 640);
        QTRY_COMPARE(player->altoVideo(), 360);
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

        // The full-screen button opens the full-screen page over the window and back.
        QTest::mouseClick(m_ventana, Qt::LeftButton, {}, centro);
        QTRY_VERIFY(controles->isVisible());
        auto *boton = buscar("botonPantallaCompleta");
        QVERIFY(boton);
        const QPoint enBoton = boton->mapToScene(QPointF(boton->width() / 2, boton->height() / 2)).toPoint();
        QTest::mouseClick(m_ventana, Qt::LeftButton, {}, enBoton);
        QTRY_COMPARE(m_ventana->visibility(), QWindow::FullScreen);
        QTRY_VERIFY2(hayImagen(&detalle), qPrintable(detalle));
        // The page lives in the window's overlay, after the application's pages.
        QQuickItem *overlay = nullptr;
        for (QQuickItem *hijo : m_ventana->contentItem()->childItems())
            if (QByteArray(hijo->metaObject()->className()).contains("Overlay"))
                overlay = hijo;
        QVERIFY(overlay);
        QQuickItem *vistaCompleta = buscarEn(overlay, QStringLiteral("zonaToque"));
        QVERIFY(vistaCompleta);
        const QPoint enCompleta = vistaCompleta->mapToScene(QPointF(vistaCompleta->width() / 2, vistaCompleta->height() / 2)).toPoint();
        QTest::mouseClick(m_ventana, Qt::LeftButton, {}, enCompleta);
        QQuickItem *salir = nullptr;
        QTRY_VERIFY((salir = buscarEn(overlay, QStringLiteral("botonPantallaCompleta"))) && salir->isVisible());
        QCOMPARE(salir->property("nombre").toString(), QStringLiteral("fullscreen_exit"));
        QTest::mouseClick(m_ventana, Qt::LeftButton, {}, salir->mapToScene(QPointF(salir->width() / 2, salir->height() / 2)).toPoint());
        QTRY_VERIFY(m_ventana->visibility() != QWindow::FullScreen);

        m_navegador.goBack();
        QTRY_VERIFY(player->desechado());
    }

    void reproductorEnDirecto()
    {
        const QString nombre = QStringLiteral("Canal añejo música café");
        auto estado = std::make_unique<LivePlayerScreenState>(LivePlayerScreen{url("/media/ua/index.m3u8"), nombre});
        LivePlayerScreenState *raw = estado.get();
        m_navegador.push(std::move(estado));
        MediaPlayer *player = raw->player();
        QSignalSpy fallos(player, &MediaPlayer::cargaFallida);

        auto *pie = buscar("textoPie");
        QVERIFY(pie);
        QCOMPARE(pie->property("text").toString(), QStringLiteral("TRANSMISIÓN EN DIRECTO: CANAL AÑEJO MÚSICA CAFÉ"));
        QCOMPARE(buscar("nombreCanal")->property("text").toString(), nombre);

        // The browser-only stream is refused with libmpv's User-Agent: nothing plays.
        QTRY_VERIFY_WITH_TIMEOUT(fallos.count() > 0, 10000);
        QCOMPARE(player->anchoVideo(), 0);
        m_navegador.goBack();
        QTRY_VERIFY(player->desechado());
    }

    void cleanupTestCase()
    {
        // Players dispose of themselves asynchronously; let them finish, so nothing is left suspended
        // when the process ends.
        QTRY_COMPARE_WITH_TIMEOUT(MediaPlayer::manejadoresVivos(), 0, 15000);
    }
};

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    TestPlayerView test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_player_view.moc"
