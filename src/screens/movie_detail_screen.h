#pragma once

#include <QtQml/qqmlregistration.h>
#include "catalog/correccion_url.h"
#include "catalog/json_value.h"
#include "screens/detalle_con_favorito.h"

#include <QString>

// One movie: the record itself as the catalog holds it, and the catalog's URL correction.
struct MovieDetailScreen {
    JsonValue pelicula;
    CorreccionUrl corregirUrl;
};

// Everything shown is read from the record when asked; only the star (favKey, esFavorito) is state.
class MovieDetailScreenState : public DetalleConFavoritoState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(QString titulo READ titulo CONSTANT)
    Q_PROPERTY(QString encabezado READ encabezado CONSTANT)
    Q_PROPERTY(QString poster READ poster CONSTANT)
    Q_PROPERTY(QString lineaGenero READ lineaGenero CONSTANT)
    Q_PROPERTY(QString sinopsis READ sinopsis CONSTANT)
public:
    explicit MovieDetailScreenState(MovieDetailScreen screen, QObject *parent = nullptr);

    QUrl view() const override;
    const JsonValue &pelicula() const { return m_screen.pelicula; }
    const CorreccionUrl &corregirUrl() const { return m_screen.corregirUrl; }

    // Title bar: "titulo", else "Película". Heading: "titulo", else empty.
    QString titulo() const;
    QString encabezado() const;
    QString poster() const;
    // Genre chip: "Drama • 2019", "Drama " without a year, empty (no chip) without a genre.
    QString lineaGenero() const;
    QString sinopsis() const;
    // What the play button hands on: the corrected stream URL (read now) and the title.
    QString urlReproduccion() const;

    // "REPRODUCIR AHORA": pushes the title player, whatever the URL is.
    Q_INVOKABLE void reproducir();
    Q_INVOKABLE void volver();

private:
    const MovieDetailScreen m_screen;
};
