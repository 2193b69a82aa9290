#pragma once

#include <QtQml/qqmlregistration.h>
#include "catalog/correccion_url.h"
#include "catalog/json_value.h"
#include "catalog/texto_pantalla.h"
#include "screens/detalle_con_favorito.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <utility>
#include <vector>

// One series: the record itself as the catalog holds it, and the catalog's URL correction.
struct SeriesDetailScreen {
    JsonValue serie;
    CorreccionUrl corregirUrl;
};

class SeriesDetailScreenState : public DetalleConFavoritoState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(QString titulo READ titulo CONSTANT)
    Q_PROPERTY(QString encabezado READ encabezado CONSTANT)
    Q_PROPERTY(QString poster READ poster CONSTANT)
    Q_PROPERTY(QString sinopsis READ sinopsis CONSTANT)
    Q_PROPERTY(QStringList listaTemporadas READ listaTemporadas CONSTANT)
    Q_PROPERTY(QString temporadaSeleccionada READ temporadaSeleccionada NOTIFY temporadaSeleccionadaChanged)
    // The rows of the season shown: {titulo, subtitulo} per episode, in the season's order.
    Q_PROPERTY(QVariantList episodiosActuales READ episodiosActuales NOTIFY temporadaSeleccionadaChanged)
public:
    explicit SeriesDetailScreenState(SeriesDetailScreen screen, QObject *parent = nullptr);

    QUrl view() const override;
    const JsonValue &serie() const { return m_screen.serie; }
    const CorreccionUrl &corregirUrl() const { return m_screen.corregirUrl; }

    // Title bar: "nombre", else "Detalle de Serie". Heading: "nombre", else empty.
    QString titulo() const;
    QString encabezado() const;
    QString poster() const;
    QString sinopsis() const;
    QStringList listaTemporadas() const { return m_listaTemporadas; }
    // A season key as its chooser shows it.
    Q_INVOKABLE QString textoTemporada(const QString &clave) const { return textopantalla::recortado(clave); }
    QString temporadaSeleccionada() const { return m_temporadaSeleccionada; }
    QVariantList episodiosActuales() const;
    int numeroEpisodios() const { return int(m_episodiosActuales.size()); }

    // Fills listaTemporadas (ordered by the keys' integer values) and selects the lowest season.
    void _inicializarTemporadas();
    // Selects the season `key` and shows its episodes (none for a null season).
    Q_INVOKABLE void _obtenerEpisodiosDeTemporada(const QString &key);

    // What a row hands on: the corrected stream URL (read now) and the composed title.
    QString urlEpisodio(int fila) const;
    QString tituloEpisodio(int fila) const;
    // An episode row: pushes the title player, whatever the URL is.
    Q_INVOKABLE void reproducirEpisodio(int fila);
    Q_INVOKABLE void volver();

signals:
    void temporadaSeleccionadaChanged();

private:
    const SeriesDetailScreen m_screen;
    std::vector<std::pair<QString, std::vector<JsonValue>>> m_temporadas;
    QStringList m_listaTemporadas;
    QString m_temporadaSeleccionada = QStringLiteral("1");
    std::vector<JsonValue> m_episodiosActuales;
};
