#include "catalog/lista_canales.h"

#include "catalog/records.h"

ListaCanales::ListaCanales(CorreccionUrl corregirUrl, QObject *parent)
    : FilasFiltradas(parent), m_corregirUrl(std::move(corregirUrl))
{
}

JsonValue ListaCanales::canal(int fila) const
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

void ListaCanales::cargar(std::vector<JsonValue> canales)
{
    // The search form is made before the view hears of the new rows.
    std::vector<QString> nombres;
    nombres.reserve(canales.size());
    // An entry that is not an object reads as one without keys: no name, no logo, no URL.
    for (const JsonValue &canal : canales)
        nombres.push_back(records::textoBuscado(canal, "nombre"));
    beginResetModel();
    m_canales = std::move(canales);
    m_nombresEnMinusculas = std::move(nombres);
    reiniciarFilas(filasPara(QString()));
    endResetModel();
    emit countChanged();
}

void ListaCanales::filtrar(const QString &busqueda)
{
    mostrar(filasPara(busqueda));
}

QVariant ListaCanales::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const JsonValue &canal = m_canales[std::size_t(indice(index.row()))];
    switch (role) {
    case NombreRol: return records::textoMostrado(canal, "nombre");
    case LogoRol: return records::texto(canal, "logo");
    case UrlCanalRol:
        // Asked for when the tile is built: the tile keeps the URL corrected at that moment.
        return m_corregirUrl ? m_corregirUrl(records::texto(canal, "url")) : records::texto(canal, "url");
    default: return {};
    }
}

QHash<int, QByteArray> ListaCanales::roleNames() const
{
    return {{NombreRol, "nombre"}, {LogoRol, "logo"}, {UrlCanalRol, "urlCanal"}};
}
