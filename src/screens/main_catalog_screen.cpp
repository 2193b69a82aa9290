#include "screens/main_catalog_screen.h"

MainCatalogScreenState::MainCatalogScreenState(MainCatalogScreen screen, QObject *parent)
    : ScreenState(parent), m_screen(std::move(screen))
{
}

QUrl MainCatalogScreenState::vista() const
{
    return QUrl(QStringLiteral("qrc:/qml/screens/MainCatalogScreen.qml"));
}
