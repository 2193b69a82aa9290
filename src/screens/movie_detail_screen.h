#pragma once

#include "app/screen_state.h"
#include "catalog/correccion_url.h"
#include "catalog/json_value.h"

#include <QString>

// One movie: the record itself as the catalog holds it, and the catalog's URL correction.
struct MovieDetailScreen {
    Registro pelicula;
    CorreccionUrl corregirUrl;
};

class MovieDetailScreenState : public ScreenState {
    Q_OBJECT
    Q_PROPERTY(QString titulo READ titulo CONSTANT)
public:
    explicit MovieDetailScreenState(MovieDetailScreen screen, QObject *parent = nullptr);

    QUrl vista() const override;
    const Registro &pelicula() const { return m_screen.pelicula; }
    const CorreccionUrl &corregirUrl() const { return m_screen.corregirUrl; }
    // Title bar text.
    QString titulo() const;

    Q_INVOKABLE void volver();

private:
    const MovieDetailScreen m_screen;
};
