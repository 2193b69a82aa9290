#include "catalog/filas_filtradas.h"

#include <limits>

int FilasFiltradas::count() const
{
    return int(m_filas.size() + (m_anteriores.size() - m_desde));
}

int FilasFiltradas::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int FilasFiltradas::indice(int fila) const
{
    const std::size_t hechas = m_filas.size();
    if (std::size_t(fila) < hechas)
        return m_filas[std::size_t(fila)];
    return m_anteriores[m_desde + (std::size_t(fila) - hechas)];
}

void FilasFiltradas::reiniciarFilas(std::vector<int> filas)
{
    m_filas = std::move(filas);
    m_anteriores.clear();
    m_desde = 0;
}

namespace {

// Runs of rows that differ between two ascending lists of indices: each one a removal or an insertion.
std::size_t tramosDistintos(const std::vector<int> &anteriores, const std::vector<int> &nuevas)
{
    std::size_t tramos = 0;
    int ultimo = 0; // 0: none yet, -1: removing, +1: inserting
    std::size_t i = 0, j = 0;
    while (i < anteriores.size() || j < nuevas.size()) {
        int paso;
        if (j == nuevas.size() || (i < anteriores.size() && anteriores[i] < nuevas[j]))
            paso = -1, ++i;
        else if (i == anteriores.size() || nuevas[j] < anteriores[i])
            paso = +1, ++j;
        else
            paso = 0, ++i, ++j;
        if (paso != 0 && paso != ultimo)
            ++tramos;
        ultimo = paso;
    }
    return tramos;
}

} // namespace

void FilasFiltradas::mostrar(std::vector<int> nuevas)
{
    const int antes = count();
    if (tramosDistintos(m_filas, nuevas) <= kTramosMaximos)
        mostrarPorTramos(std::move(nuevas));
    else
        mostrarEnSuSitio(std::move(nuevas));
    if (count() != antes)
        emit countChanged();
}

void FilasFiltradas::mostrarPorTramos(std::vector<int> nuevas)
{
    // Both lists ascend, so one merge finds the runs to remove and to insert. The model stays
    // consistent at every signal: rows already walked are in m_filas, the rest still in m_anteriores.
    m_anteriores = std::move(m_filas);
    m_filas.clear();
    m_filas.reserve(nuevas.size());
    m_desde = 0;
    constexpr int kFin = std::numeric_limits<int>::max();
    std::size_t j = 0;
    while (m_desde < m_anteriores.size() || j < nuevas.size()) {
        const int anterior = m_desde < m_anteriores.size() ? m_anteriores[m_desde] : kFin;
        const int nueva = j < nuevas.size() ? nuevas[j] : kFin;
        if (anterior == nueva) {
            m_filas.push_back(anterior);
            ++m_desde;
            ++j;
            continue;
        }
        const int fila = int(m_filas.size());
        if (anterior < nueva) {
            std::size_t fin = m_desde;
            while (fin < m_anteriores.size() && m_anteriores[fin] < nueva)
                ++fin;
            beginRemoveRows({}, fila, fila + int(fin - m_desde) - 1);
            m_desde = fin;
            endRemoveRows();
        } else {
            std::size_t fin = j;
            while (fin < nuevas.size() && nuevas[fin] < anterior)
                ++fin;
            beginInsertRows({}, fila, fila + int(fin - j) - 1);
            m_filas.insert(m_filas.end(), nuevas.begin() + std::ptrdiff_t(j), nuevas.begin() + std::ptrdiff_t(fin));
            j = fin;
            endInsertRows();
        }
    }
    m_anteriores.clear();
    m_desde = 0;
}

void FilasFiltradas::mostrarEnSuSitio(std::vector<int> nuevas)
{
    // Thousands of scattered runs would cost the view more than re-reading the few tiles it has built:
    // the rows both lists share change their data in place (the tiles stay, bound to new entries) and
    // only the tail is inserted or removed.
    const std::size_t comunes = std::min(m_filas.size(), nuevas.size());
    std::copy(nuevas.begin(), nuevas.begin() + std::ptrdiff_t(comunes), m_filas.begin());
    if (comunes > 0)
        emit dataChanged(index(0), index(int(comunes) - 1));
    if (nuevas.size() > comunes) {
        beginInsertRows({}, int(comunes), int(nuevas.size()) - 1);
        m_filas = std::move(nuevas);
        endInsertRows();
    } else if (m_filas.size() > comunes) {
        beginRemoveRows({}, int(comunes), int(m_filas.size()) - 1);
        m_filas.resize(comunes);
        endRemoveRows();
    }
}
