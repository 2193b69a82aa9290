/*
 * Holds a list of keys as a one-role model and narrows it to the keys whose paired text contains a
 * query. Loading swaps in the keys and a function that makes their texts; the first search calls
 * it and later ones reuse the result. Rows are shown through indices into the full key list, so
 * reading a row goes through indice().
 */
#include "catalog/lista_claves.h"

ListaClaves::ListaClaves(QByteArray nombreRol, QObject *parent)
    : FilasFiltradas(parent), m_nombreRol(std::move(nombreRol))
{
}

void ListaClaves::cargar(QStringList claves, std::function<QStringList()> textosEnMinusculas)
{
    std::vector<int> todas(std::size_t(claves.size()));
    for (std::size_t i = 0; i < todas.size(); ++i)
        todas[i] = int(i);
    const int antes = count();
    beginResetModel();
    m_claves = std::move(claves);
    m_preparar = std::move(textosEnMinusculas);
    // Texts are paired with keys by index, so the old ones must go: an empty list makes the next
    // search call the new function.
    m_textosEnMinusculas.clear();
    reiniciarFilas(std::move(todas));
    endResetModel();
    if (count() != antes)
        emit countChanged();
}

void ListaClaves::filtrar(const QString &consulta)
{
    if (m_textosEnMinusculas.isEmpty() && m_preparar)
        m_textosEnMinusculas = m_preparar();
    const QString buscada = consulta.toLower();
    std::vector<int> filas;
    // A key with no text at its index never matches, and neither list is read past its end.
    const qsizetype n = std::min(m_claves.size(), m_textosEnMinusculas.size());
    for (qsizetype i = 0; i < n; ++i)
        if (m_textosEnMinusculas[i].contains(buscada))
            filas.push_back(int(i));
    mostrar(std::move(filas));
}

QStringList ListaClaves::filtradas() const
{
    QStringList r;
    r.reserve(count());
    for (int fila = 0; fila < count(); ++fila)
        r << m_claves[indice(fila)];
    return r;
}

QVariant ListaClaves::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count() || role != ClaveRol)
        return {};
    return m_claves[indice(index.row())];
}

QHash<int, QByteArray> ListaClaves::roleNames() const
{
    return {{ClaveRol, m_nombreRol}};
}
