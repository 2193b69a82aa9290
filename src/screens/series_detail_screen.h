#pragma once

#include "app/screen_state.h"
#include "catalog/correccion_url.h"
#include "catalog/json_value.h"

#include <QString>

// One series: the record itself as the catalog holds it, and the catalog's URL correction.
struct SeriesDetailScreen {
    Registro serie;
    CorreccionUrl corregirUrl;
};

class SeriesDetailScreenState : public ScreenState {
    Q_OBJECT
    Q_PROPERTY(QString titulo READ titulo CONSTANT)
public:
    explicit SeriesDetailScreenState(SeriesDetailScreen screen, QObject *parent = nullptr);

    QUrl vista() const override;
    const Registro &serie() const { return m_screen.serie; }
    const CorreccionUrl &corregirUrl() const { return m_screen.corregirUrl; }
    // Title bar text.
    QString titulo() const;

    Q_INVOKABLE void volver();

private:
    const SeriesDetailScreen m_screen;
};
