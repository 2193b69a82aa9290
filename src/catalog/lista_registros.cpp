#include "catalog/lista_registros.h"

#include "catalog/records.h"

ListaRegistros::ListaRegistros(bool esSerie, QObject *parent) : QAbstractListModel(parent), m_esSerie(esSerie)
{
}

JsonValue ListaRegistros::registro(int fila) const
{
    if (fila < 0 || fila >= count())
        return {};
    return m_registros[std::size_t(fila)];
}

void ListaRegistros::reemplazar(std::vector<JsonValue> registros)
{
    beginResetModel();
    m_registros = std::move(registros);
    endResetModel();
    emit countChanged();
}

int ListaRegistros::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ListaRegistros::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const JsonValue &record = m_registros[std::size_t(index.row())];
    switch (role) {
    case NombreRol:
        // The tile label comes from one key chosen by the list; the other one is never read.
        return records::textoMostrado(record, m_esSerie ? "nombre" : "titulo");
    case PosterRol: {
        // Only a string is an image URL; anything else shows the broken-image placeholder.
        const JsonValue poster = record["poster"];
        return poster.isString() ? poster.toString() : QString();
    }
    default: return {};
    }
}

QHash<int, QByteArray> ListaRegistros::roleNames() const
{
    return {{NombreRol, "nombre"}, {PosterRol, "poster"}};
}
