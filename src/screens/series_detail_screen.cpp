#include "screens/series_detail_screen.h"

#include "app/navigator.h"
#include "catalog/records.h"

SeriesDetailScreenState::SeriesDetailScreenState(SeriesDetailScreen screen, QObject *parent)
    : ScreenState(parent), m_screen(std::move(screen))
{
}

QUrl SeriesDetailScreenState::vista() const
{
    return QUrl(QStringLiteral("qrc:/qml/screens/SeriesDetailScreen.qml"));
}

QString SeriesDetailScreenState::titulo() const
{
    return registro::texto(m_screen.serie, "nombre", QStringLiteral("Detalle de Serie"));
}

void SeriesDetailScreenState::volver()
{
    if (Navigator *navigator = navegador(); navigator && navigator->actual() == this)
        navigator->goBack();
}
