#pragma once

#include "app/screen_state.h"

#include <QString>

struct MainCatalogScreen {
    QString nombreUsuario;
};

class MainCatalogScreenState : public ScreenState {
    Q_OBJECT
    Q_PROPERTY(QString nombreUsuario READ nombreUsuario CONSTANT)
public:
    explicit MainCatalogScreenState(MainCatalogScreen screen, QObject *parent = nullptr);

    QUrl vista() const override;
    QString nombreUsuario() const { return m_screen.nombreUsuario; }

private:
    const MainCatalogScreen m_screen;
};
