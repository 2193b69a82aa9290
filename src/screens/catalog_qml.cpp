/*
 * Makes the catalog's list models and screen states known to QML under the module Velorix 1.0, as
 * types that a document can name but not create.
 */
#include "app/velorix_app.h"

#include "catalog/lista_canales.h"
#include "catalog/lista_registros.h"
#include "screens/live_tv_screen.h"
#include "screens/main_catalog_screen.h"
#include "screens/movie_detail_screen.h"
#include "screens/peru_programming_screen.h"
#include "screens/series_detail_screen.h"

#include <QtQml>

// Has to run before the engine loads a document that imports these names.
void registerCatalogQmlTypes()
{
    const QString porCpp = QStringLiteral("created by C++");
    qmlRegisterUncreatableType<ListaRegistros>("Velorix", 1, 0, "ListaRegistros", porCpp);
    // Registration also exposes the Seccion enum, so QML can write
    // MainCatalogScreenState.CanalesEnVivo for 4.
    qmlRegisterUncreatableType<MainCatalogScreenState>("Velorix", 1, 0, "MainCatalogScreenState", porCpp);
    qmlRegisterUncreatableType<MovieDetailScreenState>("Velorix", 1, 0, "MovieDetailScreenState", porCpp);
    qmlRegisterUncreatableType<SeriesDetailScreenState>("Velorix", 1, 0, "SeriesDetailScreenState", porCpp);
    qmlRegisterUncreatableType<ListaCanales>("Velorix", 1, 0, "ListaCanales", porCpp);
    qmlRegisterUncreatableType<LiveTvScreenState>("Velorix", 1, 0, "LiveTvScreenState", porCpp);
    qmlRegisterUncreatableType<PeruProgrammingScreenState>("Velorix", 1, 0, "PeruProgrammingScreenState", porCpp);
}
