// Dev tool: shows the catalog screen for a user straight away, against whatever catalog server the
// VELORIX_* settings name (e.g. the demo service), without going through sign-in. For screenshots:
// CATALOG_PREVIEW_SIZE=WxH sizes the window.
#include "screens/navigator.h"
#include "app/velorix_app.h"
#include "platform/platform.h"
#include "screens/main_catalog_screen.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    platform::registerServices(); // the favourites star reads the app's own preferences store
    registerQmlTypes();
    Navigator navigator;
    QQmlApplicationEngine engine;
    if (!loadApplicationWindow(engine, navigator))
        return 1;
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst())) {
        const QByteArray size = qgetenv("CATALOG_PREVIEW_SIZE"); // e.g. 680x800
        if (const QList<QByteArray> wh = size.split('x'); wh.size() == 2)
            window->resize(wh[0].toInt(), wh[1].toInt());
    }
    const QByteArray usuario = qgetenv("CATALOG_PREVIEW_USER");
    auto screen = std::make_unique<MainCatalogScreenState>(
        MainCatalogScreen{usuario.isEmpty() ? QStringLiteral("Lucía") : QString::fromUtf8(usuario)});
    // CATALOG_PREVIEW_SECCION=2..4 opens that section once the catalog has loaded.
    if (const int seccion = qEnvironmentVariableIntValue("CATALOG_PREVIEW_SECCION")) {
        MainCatalogScreenState *state = screen.get();
        QObject::connect(state, &MainCatalogScreenState::cargandoChanged, state,
                         [state, seccion] { state->seleccionarVista(seccion); });
    }
    // CATALOG_PREVIEW_ABRIR=pelicula:N or serie:N opens that title's detail screen once loaded.
    if (const QList<QByteArray> abrir = qgetenv("CATALOG_PREVIEW_ABRIR").split(':'); abrir.size() == 2) {
        MainCatalogScreenState *state = screen.get();
        const bool serie = abrir[0] == "serie";
        const int fila = abrir[1].toInt();
        QObject::connect(state, &MainCatalogScreenState::cargandoChanged, state,
                         [state, serie, fila] { serie ? state->abrirSerie(fila) : state->abrirPelicula(fila); });
    }
    navigator.push(std::move(screen));
    return app.exec();
}
