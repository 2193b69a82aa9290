// Dev tool for screenshots: the catalog on its live channels section against whatever catalog server
// the VELORIX_* settings name (e.g. the demo service), without going through sign-in.
//   LIVE_TV_PREVIEW_SIZE=WxH         window size
//   LIVE_TV_PREVIEW_BUSQUEDA=text    typed into the search once the channels have loaded
//   LIVE_TV_PREVIEW_CANALES=origin   where the channel document is fetched from (e.g. to show an error)
//   LIVE_TV_PREVIEW_ABRIR=row        plays the channel shown at that row once loaded
#include "screens/navigator.h"
#include "app/velorix_app.h"
#include "playback/mpv_library.h"
#include "screens/live_tv_screen.h"
#include "screens/main_catalog_screen.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <clocale>

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (!mpvlib::initialize()) // the live player a tile opens needs it
        return 1;
    registerQmlTypes();
    Navigator navigator;
    QQmlApplicationEngine engine;
    if (!loadApplicationWindow(engine, navigator))
        return 1;
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst())) {
        if (const QList<QByteArray> wh = qgetenv("LIVE_TV_PREVIEW_SIZE").split('x'); wh.size() == 2)
            window->resize(wh[0].toInt(), wh[1].toInt());
    }
    auto screen = std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("Lucía")});
    MainCatalogScreenState *catalogo = screen.get();
    QObject::connect(catalogo, &MainCatalogScreenState::cargandoChanged, catalogo, [catalogo, &navigator] {
        if (const QByteArray origen = qgetenv("LIVE_TV_PREVIEW_CANALES"); !origen.isEmpty())
            qputenv("VELORIX_CATALOG_SERVER_URL", origen);
        catalogo->seleccionarVista(MainCatalogScreenState::CanalesEnVivo);
        auto *canales = qobject_cast<LiveTvScreenState *>(catalogo->vistaEmbebida());
        QObject::connect(canales, &LiveTvScreenState::cargandoChanged, canales, [canales, &navigator] {
            if (canales->cargando())
                return;
            canales->setBusquedaCanales(QString::fromUtf8(qgetenv("LIVE_TV_PREVIEW_BUSQUEDA")));
            bool ok = false;
            const int fila = qEnvironmentVariableIntValue("LIVE_TV_PREVIEW_ABRIR", &ok);
            if (ok) {
                const ListaCanales *lista = canales->canalesFiltrados();
                canales->abrirCanal(lista->data(lista->index(fila), ListaCanales::UrlCanalRol).toString(),
                                    lista->data(lista->index(fila), ListaCanales::NombreRol).toString());
            }
        });
    });
    navigator.push(std::move(screen));
    return app.exec();
}
