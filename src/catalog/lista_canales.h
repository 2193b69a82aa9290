#pragma once

#include <QtQml/qqmlregistration.h>
#include "catalog/correccion_url.h"
#include "catalog/filas_filtradas.h"
#include "catalog/json_value.h"

#include <QString>

#include <vector>

// The live channels of the last channel document, and the ones a search leaves shown, as the model
// of the channel grid. The entries are the decoded JSON values themselves, in document order.
// Names are lower-cased once per load, as the tiles show them (cut), so a search is one pass of
// substring tests and an endless name costs no more than a label.
class ListaCanales : public FilasFiltradas {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
public:
    enum Rol { NombreRol = Qt::UserRole + 1, LogoRol, UrlCanalRol };

    explicit ListaCanales(CorreccionUrl corregirUrl, QObject *parent = nullptr);

    // Every entry of the document, shown or not.
    const std::vector<JsonValue> &canales() const { return m_canales; }
    // The entry shown at `fila`; absent when out of range.
    JsonValue canal(int fila) const;

    // A new document: its entries, all shown.
    void cargar(std::vector<JsonValue> canales);
    // Shows the entries that match `busqueda`, in document order.
    void filtrar(const QString &busqueda);

    // The search rule. A text that is blank once trimmed matches everything; otherwise the
    // lower-cased name must contain the lower-cased text as typed, spaces included. No accent folding.
    static bool esBusquedaVacia(const QString &busqueda);
    static bool coincide(const QString &nombreEnMinusculas, const QString &busquedaEnMinusculas);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<int> filasPara(const QString &busqueda) const;

    const CorreccionUrl m_corregirUrl;
    std::vector<JsonValue> m_canales;
    std::vector<QString> m_nombresEnMinusculas;
};
