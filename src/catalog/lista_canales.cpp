#include "catalog/lista_canales.h"

#include "catalog/records.h"

#include <limits>

ListaCanales::ListaCanales(CorreccionUrl corregirUrl, QObject *parent)
    : QAbstractListModel(parent), m_corregirUrl(std::move(corregirUrl))
{
}

int ListaCanales::count() const
{
    return int(m_filas.size() + (m_anteriores.size() - m_desde));
}

int ListaCanales::indice(int fila) const
{
    const std::size_t hechas = m_filas.size();
    if (std::size_t(fila) < hechas)
        return m_filas[std::size_t(fila)];
    return m_anteriores[m_desde + (std::size_t(fila) - hechas)];
}

Registro ListaCanales::canal(int fila) const
{
    if (fila < 0 || fila >= count())
        return {};
    return m_canales[std::size_t(indice(fila))];
}

bool ListaCanales::esBusquedaVacia(const QString &busqueda)
{
    return busqueda.trimmed().isEmpty();
}

bool ListaCanales::coincide(const QString &nombreEnMinusculas, const QString &busquedaEnMinusculas)
{
    return nombreEnMinusculas.contains(busquedaEnMinusculas);
}

std::vector<int> ListaCanales::filasPara(const QString &busqueda) const
{
    std::vector<int> filas;
    const bool todas = esBusquedaVacia(busqueda);
    const QString buscada = busqueda.toLower();
    filas.reserve(todas ? m_canales.size() : 64);
    for (std::size_t i = 0; i < m_canales.size(); ++i)
        if (todas || coincide(m_nombresEnMinusculas[i], buscada))
            filas.push_back(int(i));
    return filas;
}

void ListaCanales::cargar(std::vector<Registro> canales)
{
    beginResetModel();
    m_canales = std::move(canales);
    m_nombresEnMinusculas.clear();
    m_nombresEnMinusculas.reserve(m_canales.size());
    // An entry that is not an object reads as one without keys: no name, no logo, no URL.
    for (const Registro &canal : m_canales)
        m_nombresEnMinusculas.push_back(registro::texto(canal, "nombre").toLower());
    m_filas = filasPara(QString());
    endResetModel();
    emit countChanged();
}

void ListaCanales::filtrar(const QString &busqueda)
{
    mostrar(filasPara(busqueda));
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

void ListaCanales::mostrar(std::vector<int> nuevas)
{
    const int antes = count();
    if (tramosDistintos(m_filas, nuevas) <= kTramosMaximos)
        mostrarPorTramos(std::move(nuevas));
    else
        mostrarEnSuSitio(std::move(nuevas));
    if (count() != antes)
        emit countChanged();
}

void ListaCanales::mostrarPorTramos(std::vector<int> nuevas)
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

void ListaCanales::mostrarEnSuSitio(std::vector<int> nuevas)
{
    // Thousands of scattered runs would cost the view more than re-reading the few tiles it has built:
    // the rows both lists share change their data in place (the tiles stay, bound to new entries) and
    // only the tail is inserted or removed.
    const std::size_t comunes = std::min(m_filas.size(), nuevas.size());
    std::copy(nuevas.begin(), nuevas.begin() + std::ptrdiff_t(comunes), m_filas.begin());
    if (comunes > 0)
        emit dataChanged(index(0), index(int(comunes) - 1), {NombreRol, LogoRol, UrlCanalRol});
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

int ListaCanales::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ListaCanales::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Registro &canal = m_canales[std::size_t(indice(index.row()))];
    switch (role) {
    case NombreRol:
        return registro::texto(canal, "nombre");
    case LogoRol:
        return registro::texto(canal, "logo");
    case UrlCanalRol:
        // Asked for when the tile is built: the tile keeps the URL corrected at that moment.
        return m_corregirUrl ? m_corregirUrl(registro::texto(canal, "url")) : registro::texto(canal, "url");
    default:
        return {};
    }
}

QHash<int, QByteArray> ListaCanales::roleNames() const
{
    return {{NombreRol, "nombre"}, {LogoRol, "logo"}, {UrlCanalRol, "urlCanal"}};
}
