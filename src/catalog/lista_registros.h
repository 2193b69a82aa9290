#pragma once

#include <QtQml/qqmlregistration.h>
#include "catalog/json_value.h"

#include <QAbstractListModel>

#include <vector>

// A list of catalog records (movies or series) for a poster grid. The records are the decoded JSON
// objects themselves, in server order; a tile reads its fields only when the grid asks for it, so
// nothing walks the whole list up front.
class ListaRegistros : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool esSerie READ esSerie CONSTANT)
public:
    enum Rol { NombreRol = Qt::UserRole + 1, PosterRol };

    explicit ListaRegistros(bool esSerie, QObject *parent = nullptr);

    bool esSerie() const { return m_esSerie; }
    int count() const { return int(m_registros.size()); }
    bool isEmpty() const { return m_registros.empty(); }
    const std::vector<JsonValue> &registros() const { return m_registros; }
    // The record at `fila`; absent when out of range.
    JsonValue registro(int fila) const;

    void reemplazar(std::vector<JsonValue> registros);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    const bool m_esSerie;
    std::vector<JsonValue> m_registros;
};
