#include "platform/platform.h"
#include "player_test_support.h"
#include "quick_items.h"

#include "screens/navigator.h"
#include "app/velorix_app.h"
#include "screens/main_catalog_screen.h"
#include "screens/peru_programming_screen.h"
#include "screens/player_screen.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSet>

#include <algorithm>

using namespace playertest;
using quickitems::Among;
using quickitems::onScreen;

// The recordings section in the real window against the demo service and its recordings streaming
// server: a category, a programme, chapter days that play.
class TestRecordingsView : public QObject {
    Q_OBJECT

    DemoService m_demo;
    Navigator m_navegador;
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_ventana = nullptr;

    QQuickItem *item(const QString &name) const
    {
        return quickitems::find(m_ventana->contentItem(), name, Among::Shown);
    }
    bool click(const QString &name) const { return quickitems::click(m_ventana, name); }

    // A real picture in the video area: mostly non-black, many colours.
    bool hayImagen(QString *detalle) const
    {
        auto *superficie = item(QStringLiteral("superficieVideo"));
        if (!onScreen(superficie) || superficie->width() < 50)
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
        // The picture is letter-boxed in the 2/3 area: ask for a third of it to be lit.
        return total > 0 && noNegros > total / 3 && colores.size() > 30;
    }

    QColor colorDia(int dia) const
    {
        QQuickItem *boton = item(QStringLiteral("dia%1").arg(dia));
        QQuickItem *fondo = boton ? boton->property("background").value<QQuickItem *>() : nullptr;
        return fondo ? fondo->property("color").value<QColor>() : QColor();
    }

    QString rutaReproducida(MediaPlayer *player) const
    {
        char *ruta = mpvlib::api().mpv_get_property_string(player->handle()->handle(), "path");
        const QString texto = QString::fromUtf8(ruta ? ruta : "");
        if (ruta)
            mpvlib::api().mpv_free(ruta);
        return texto;
    }

    static bool cargandoImagenes(QQuickItem *item)
    {
        if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2) // Image.Loading
            return true;
        const QList<QQuickItem *> hijos = item->childItems();
        return std::any_of(hijos.begin(), hijos.end(), cargandoImagenes);
    }

    // Screenshots for the README when VELORIX_CAPTURAS names a folder, once the posters are in.
    void capturar(const char *nombre) const
    {
        const QString carpeta = qEnvironmentVariable("VELORIX_CAPTURAS");
        if (carpeta.isEmpty())
            return;
        QTRY_VERIFY(!cargandoImagenes(m_ventana->contentItem()));
        m_ventana->grabWindow().save(QDir(carpeta).filePath(QLatin1String(nombre)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(loadLibmpv());
        QString error;
        QVERIFY2(m_demo.start(&error), qPrintable(error));
        m_demo.exportSettings();
        registerQmlTypes();
        QVERIFY(loadApplicationWindow(m_engine, m_navegador));
        m_ventana = qobject_cast<QQuickWindow *>(m_engine.rootObjects().first());
        QVERIFY(m_ventana);
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana));
    }

    void categoriaProgramaYCapitulos()
    {
        auto catalogo = std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("Demo")});
        MainCatalogScreenState *estadoCatalogo = catalogo.get();
        m_navegador.push(std::move(catalogo));
        QTRY_VERIFY_WITH_TIMEOUT(!estadoCatalogo->cargando(), 15000);

        // The section, from the sidebar.
        estadoCatalogo->seleccionarVista(MainCatalogScreenState::ProgramacionPeru);
        // The heading draws its flag on the categories level; the programme level hides it.
        QTRY_VERIFY(item(QStringLiteral("banderaPeru")) && item(QStringLiteral("banderaPeru"))->isVisible());
        QCOMPARE(item(QStringLiteral("encabezado"))->property("text").toString(),
                 QStringLiteral("Categorías de Grabaciones"));
        QVERIFY(click(QStringLiteral("genero_Novelas")));
        auto *navegadorGrabaciones = qobject_cast<PeruProgrammingScreenState *>(estadoCatalogo->vistaEmbebida());
        QVERIFY(navegadorGrabaciones);
        QTRY_COMPARE(navegadorGrabaciones->nivel(), 1);
        QCOMPARE(item(QStringLiteral("encabezado"))->property("text").toString(), QStringLiteral("NOVELAS"));
        const QQuickItem *bandera = item(QStringLiteral("banderaPeru"));
        QVERIFY(!bandera || !bandera->isVisible());
        QTRY_VERIFY(onScreen(item(QStringLiteral("programa_amor-en-lima"))));
        capturar("recordings-programmes.png");

        QVERIFY(click(QStringLiteral("programa_amor-en-lima")));
        QTRY_VERIFY(qobject_cast<PlayerScreenState *>(m_navegador.current()));
        auto *reproductor = static_cast<PlayerScreenState *>(m_navegador.current());
        QTRY_COMPARE(item(QStringLiteral("tituloMes"))->property("text").toString(), QStringLiteral("09 / 2026"));
        QCOMPARE(item(QStringLiteral("tituloPrograma"))->property("text").toString(), QStringLiteral("Amor en Lima"));
        QTRY_COMPARE(colorDia(6), QColor("#FF3F51B5")); // indigo: a chapter, not played
        QCOMPARE(colorDia(7), QColor("#FF212121"));     // grey: no chapter

        // A chapter day: real pixels, and the day turns orange.
        QVERIFY(click(QStringLiteral("dia6")));
        QString detalle;
        QTRY_VERIFY2_WITH_TIMEOUT(hayImagen(&detalle), qPrintable(detalle), 15000);
        QTRY_COMPARE(colorDia(6), QColor("#FFFF9800"));
        MediaPlayer *player = reproductor->player();
        QTRY_COMPARE(rutaReproducida(player),
                     QStringLiteral("http://127.0.0.1:%1/Novelas/20260906/playlist.m3u8").arg(m_demo.recordingsPort()));

        // Another day, a month back: the last one plays, both stay orange.
        QVERIFY(click(QStringLiteral("mesAnterior")));
        QTRY_COMPARE(item(QStringLiteral("tituloMes"))->property("text").toString(), QStringLiteral("08 / 2026"));
        QCOMPARE(item(QStringLiteral("grillaDias"))->property("count").toInt(), 6 + 31); // Saturday the 1st
        QVERIFY(click(QStringLiteral("dia30")));
        QTRY_COMPARE(colorDia(30), QColor("#FFFF9800"));
        QTRY_VERIFY_WITH_TIMEOUT(rutaReproducida(player).endsWith(QLatin1String("/Novelas/20260830/playlist.m3u8")),
                                 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(hayImagen(&detalle), qPrintable(detalle), 15000);
        QCOMPARE(reproductor->diasReproducidos(), (QStringList{"20260906", "20260830"}));
        QTRY_VERIFY(!player->buffering());
        capturar("chapter-player-wide.png");

        // 650 wide is still the wide arrangement; 649 puts the video above the panel.
        const QSize antes = m_ventana->size();
        QQuickItem *panel = item(QStringLiteral("panelLateral"));
        m_ventana->resize(650, 800);
        // The panel keeps a usable width there: the whole search hint and day cells of 40 px.
        QTRY_COMPARE(panel->x(), 330.0);
        QCOMPARE(panel->width(), 320.0);
        QQuickItem *campo = item(QStringLiteral("campoBusquedaCapitulos"));
        const double paraTexto = campo->width() - campo->property("leftPadding").toDouble()
            - campo->property("rightPadding").toDouble();
        const QFontMetricsF medidas(campo->property("font").value<QFont>());
        QVERIFY2(medidas.horizontalAdvance(campo->property("placeholderText").toString()) <= paraTexto,
                 "the search hint is cut");
        QTRY_VERIFY(item(QStringLiteral("grillaDias"))->property("cellWidth").toDouble() >= 40);
        capturar("chapter-player-650.png");
        m_ventana->resize(700, 800);
        QTRY_COMPARE(panel->width(), 320.0);
        m_ventana->resize(960, 800);
        QTRY_COMPARE(panel->width(), 320.0); // a third again from here on
        m_ventana->resize(649, 800);
        QTRY_COMPARE(panel->x(), 0.0);
        QCOMPARE(panel->y(), 365.0); // 649 × 9/16
        m_ventana->resize(600, 800);
        QTRY_COMPARE(panel->y(), 338.0);
        capturar("chapter-player-narrow.png");
        m_ventana->resize(antes);
        QTRY_COMPARE(panel->x(), 853.0);

        // Typing in the chapter search replaces the calendar with the result rows.
        QVERIFY(click(QStringLiteral("campoBusquedaCapitulos")));
        for (const char tecla : QByteArrayLiteral("202608"))
            QTest::keyClick(m_ventana, tecla);
        QTRY_VERIFY(reproductor->buscando());
        QVERIFY(click(QStringLiteral("resultado_20260816.mp4")));
        QTRY_VERIFY(reproductor->reproducido(QStringLiteral("20260816")));
        QTRY_VERIFY_WITH_TIMEOUT(rutaReproducida(player).endsWith(QLatin1String("/Novelas/20260816/playlist.m3u8")),
                                 10000);
        QTRY_VERIFY(!player->buffering());
        capturar("chapter-player-searching.png");
        // The clear button brings the calendar back.
        QVERIFY(click(QStringLiteral("botonLimpiar")));
        QTRY_VERIFY(!reproductor->buscando());
        QTRY_VERIFY(item(QStringLiteral("tituloMes")));

        m_navegador.goBack();
        QTRY_VERIFY(player->disposed());
        // Back in the browser exactly as it was left.
        QCOMPARE(navegadorGrabaciones->nivel(), 1);
        QTRY_VERIFY(item(QStringLiteral("programa_amor-en-lima")));
        navegadorGrabaciones->_retroceder();
        QTRY_VERIFY(onScreen(item(QStringLiteral("genero_Novelas"))));
        capturar("recordings-categories.png");
    }

    // On the programme level the window's back shortcuts do what the level's back button does; on
    // the categories, which have none, the catalog stays as it is.
    void atajosDeVuelta_data()
    {
        QTest::addColumn<bool>("teclado");
        QTest::newRow("Alt+Left") << true;
        QTest::newRow("mouse back button") << false;
    }
    void atajosDeVuelta()
    {
        QFETCH(bool, teclado);
        const auto atajo = [&] {
            if (teclado)
                QTest::keyClick(m_ventana, Qt::Key_Left, Qt::AltModifier);
            else
                QTest::mouseClick(m_ventana, Qt::BackButton, {},
                                  QPoint(m_ventana->width() / 2, m_ventana->height() / 2));
        };
        auto *catalogo = qobject_cast<MainCatalogScreenState *>(m_navegador.current());
        QVERIFY(catalogo);
        auto *grabaciones = qobject_cast<PeruProgrammingScreenState *>(catalogo->vistaEmbebida());
        QVERIFY(grabaciones);
        QTRY_VERIFY(onScreen(item(QStringLiteral("genero_Novelas"))));
        QVERIFY(click(QStringLiteral("genero_Novelas")));
        QTRY_COMPARE(grabaciones->nivel(), 1);
        QTRY_VERIFY(onScreen(item(QStringLiteral("programa_amor-en-lima"))));

        const int profundidad = m_navegador.depth();
        m_ventana->requestActivate(); // a window shortcut needs the window active
        QVERIFY(QTest::qWaitForWindowActive(m_ventana));
        atajo();
        QTRY_COMPARE(grabaciones->nivel(), 0);
        QTRY_VERIFY(onScreen(item(QStringLiteral("genero_Novelas"))));
        atajo(); // handled, if at all, while the event is delivered
        QCOMPARE(m_navegador.depth(), profundidad);
        QVERIFY(m_navegador.current() == catalogo);
        QVERIFY(catalogo->vistaEmbebida() == grabaciones);
    }
};

static int runTests(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    TestRecordingsView test;
    return QTest::qExec(&test, argc, argv);
}

int main(int argc, char *argv[])
{
    return platform::finishProcess(runTests(argc, argv));
}
#include "test_recordings_view.moc"
