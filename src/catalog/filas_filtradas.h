#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>

#include <vector>

// The rows a search leaves shown out of a list of entries, as a list model. A new search changes
// the rows by removing and inserting only the runs that differ, so the delegates that stay keep
// their items instead of the whole view being rebuilt on every keystroke. When the runs are too
// many for that to be cheap, the shown rows take their new entries in place instead.
class FilasFiltradas : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using QAbstractListModel::QAbstractListModel;

    // Rows shown.
    int count() const;

    // Above this many runs of differing rows, a search rebinds the shown rows instead.
    static constexpr std::size_t kTramosMaximos = 16;

    int rowCount(const QModelIndex &parent = {}) const override;

signals:
    void countChanged();

protected:
    // The entry shown at `fila` (in range).
    int indice(int fila) const;
    // Within a model reset: the rows shown, ascending entry indices.
    void reiniciarFilas(std::vector<int> filas);
    // The rows shown from now on, ascending entry indices.
    void mostrar(std::vector<int> nuevas);

private:
    void mostrarPorTramos(std::vector<int> nuevas);
    void mostrarEnSuSitio(std::vector<int> nuevas);

    // Indices of the entries shown, ascending. While mostrar() walks from the old rows to the new
    // ones, the rows are m_filas (done) followed by m_anteriores from m_desde on.
    std::vector<int> m_filas;
    std::vector<int> m_anteriores;
    std::size_t m_desde = 0;
};
