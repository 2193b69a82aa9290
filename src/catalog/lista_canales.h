#pragma once

#include "catalog/correccion_url.h"
#include "catalog/json_value.h"

#include <QAbstractListModel>
#include <QString>

#include <vector>

// The live channels of the last channel document, and the ones a search leaves shown, as the model
// of the channel grid. The entries are the decoded JSON values themselves, in document order.
//
// Names are lower-cased once per load, so a search is one pass of substring tests. A new search
// changes the rows by removing and inserting only the runs that differ, so the tiles that stay keep
// their delegates instead of the whole grid being rebuilt on every keystroke. When the runs are too
// many for that to be cheap, the shown rows take their new entries in place instead.
class ListaCanales : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Rol { NombreRol = Qt::UserRole + 1, LogoRol, UrlCanalRol };

    explicit ListaCanales(CorreccionUrl corregirUrl, QObject *parent = nullptr);

    // Every entry of the document, shown or not.
    const std::vector<Registro> &canales() const { return m_canales; }
    // Rows shown.
    int count() const;
    // The entry shown at `fila`; absent when out of range.
    Registro canal(int fila) const;

    // A new document: its entries, all shown.
    void cargar(std::vector<Registro> canales);
    // Shows the entries that match `busqueda`, in document order.
    void filtrar(const QString &busqueda);

    // The search rule. A text that is blank once trimmed matches everything; otherwise the
    // lower-cased name must contain the lower-cased text as typed, spaces included. No accent folding.
    static bool esBusquedaVacia(const QString &busqueda);
    static bool coincide(const QString &nombreEnMinusculas, const QString &busquedaEnMinusculas);

    // Above this many runs of differing rows, a search rebinds the shown rows instead.
    static constexpr std::size_t kTramosMaximos = 16;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<int> filasPara(const QString &busqueda) const;
    void mostrar(std::vector<int> nuevas);
    void mostrarPorTramos(std::vector<int> nuevas);
    void mostrarEnSuSitio(std::vector<int> nuevas);
    int indice(int fila) const;

    const CorreccionUrl m_corregirUrl;
    std::vector<Registro> m_canales;
    std::vector<QString> m_nombresEnMinusculas;
    // Indices into m_canales of the rows shown, ascending. While mostrar() walks from the old rows
    // to the new ones, the rows are m_filas (done) followed by m_anteriores from m_desde on.
    std::vector<int> m_filas;
    std::vector<int> m_anteriores;
    std::size_t m_desde = 0;
};
