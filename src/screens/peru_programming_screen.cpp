/*
 * Loads a document of categories once, then moves between two levels, the categories and the
 * programmes of one of them. _cargarNovelasData() fills m_categorias, _seleccionarGenero() copies
 * one category into the programme members, and the lookups by key read those copies. Searching
 * goes through m_programasFiltrados and leaves the copies untouched. _retroceder() drops them and
 * returns to the categories.
 */
#include "screens/peru_programming_screen.h"

#include "screens/navigator.h"
#include "catalog/decode.h"
#include "catalog/records.h"
#include "net/http_client.h"
#include "screens/player_screen.h"
#include "settings/deployment_settings.h"

#include <QPointer>

const QString PeruProgrammingScreenState::kTextoFallo = QStringLiteral(
    "No se pudieron cargar las categorías de grabaciones.");

PeruProgrammingScreenState::PeruProgrammingScreenState(PeruProgrammingScreen, QObject *parent)
    : ScreenState(parent), m_programasFiltrados(new ListaClaves("clave", this))
{
}

QUrl PeruProgrammingScreenState::view() const
{
    return viewUrl("screens/PeruProgrammingScreen.qml");
}

void PeruProgrammingScreenState::onShown()
{
    // The browser is made anew for every visit, so this is once per visit.
    if (m_cargaIniciada)
        return;
    // Set before the call, because the coroutine may already run up to its first suspension inside
    // it.
    m_cargaIniciada = true;
    _cargarNovelasData();
}

QStringList PeruProgrammingScreenState::nombresCategorias() const
{
    QStringList nombres;
    for (const auto &[nombre, valor] : m_categorias)
        nombres << nombre;
    return nombres;
}

QCoro::Task<> PeruProgrammingScreenState::_cargarNovelasData()
{
    // The state can be deleted while the request or the decoding is suspended, so the members are
    // reached through this guarded pointer, and only after the check that follows both waits.
    QPointer<PeruProgrammingScreenState> self(this);
    // (named: GCC 12, see README)
    const QUrl url(settings::catalogServerUrl() + QStringLiteral("/api.php"));
    const HttpResponse respuesta = co_await http::get(url);
    std::optional<JsonValue> documento;
    // Any other outcome leaves documento empty, which below counts the same as a document that is
    // not an object.
    if (respuesta.statusArrived && respuesta.status == 200)
        documento = co_await decode::document(respuesta);
    if (!stillShown(self))
        co_return;
    if (documento && documento->isObject())
        self->m_categorias = records::miembros(*documento);
    // Loading ends on failure too, with the category list still empty. The one signal covers both
    // properties, since nombresCategorias also notifies through cargandoChanged.
    self->m_cargando = false;
    emit self->cargandoChanged();
}

JsonValue PeruProgrammingScreenState::categoria(const QString &nombre) const
{
    // A linear scan that stops at the first match. An unknown name gives a default JsonValue,
    // which callers turn away with isObject().
    for (const auto &[clave, valor] : m_categorias)
        if (clave == nombre)
            return valor;
    return JsonValue();
}

void PeruProgrammingScreenState::_seleccionarGenero(const QString &nombre)
{
    const JsonValue elegida = categoria(nombre);
    // Leaves before anything is cleared, so a refused category keeps the current level, programmes
    // and search as they were.
    if (!elegida.isObject())
        return;
    QStringList claves;
    m_programas.clear();
    m_indicePorClave.clear();
    for (const auto &[clave, valor] : records::miembros(elegida)) {
        claves << clave;
        // The size is read before the push_back below, so it is the position this programme is
        // about to take: 0 for the first, 1 for the second.
        m_indicePorClave.insert(clave, qsizetype(m_programas.size())); // keeps the first
        m_programas.push_back(valor);
    }
    m_categoriaSeleccionada = nombre;
    m_clavesProgramas = claves;
    // Titles are lower-cased at the category's first search, not when it opens.
    m_programasFiltrados->cargar(claves, [this] {
        // Runs later than this method, so it reads m_clavesProgramas and not the local list. That
        // member must stay equal to the keys given to cargar() until another category is loaded.
        QStringList titulos;
        titulos.reserve(m_clavesProgramas.size());
        for (const QString &clave : std::as_const(m_clavesProgramas))
            titulos << textopantalla::recortado(programa(clave)["titulo"].utf8()).toLower();
        return titulos;
    });
    m_busquedaProgramas.clear();
    m_nivel = Programas;
    // Signals come after all members are set, since a listener may read the level, the keys and
    // the search text straight away.
    emit nivelChanged();
    emit clavesFiltradasChanged();
    emit busquedaProgramasChanged();
}

void PeruProgrammingScreenState::_filtrarProgramas(const QString &consulta)
{
    m_busquedaProgramas = consulta;
    // The filter runs before the signals because clavesFiltradas() reads its result.
    m_programasFiltrados->filtrar(consulta);
    emit busquedaProgramasChanged();
    emit clavesFiltradasChanged();
}

void PeruProgrammingScreenState::_retroceder()
{
    // The keys and the search text stay; the next category choice resets them.
    m_nivel = Generos;
    m_categoriaSeleccionada.clear();
    // From here programa() finds no key, so a tile that still asks for its title gets the value
    // for a missing programme.
    m_programas.clear();
    m_indicePorClave.clear();
    emit nivelChanged();
}

JsonValue PeruProgrammingScreenState::programa(const QString &clave) const
{
    const auto it = m_indicePorClave.constFind(clave);
    return it == m_indicePorClave.cend() ? JsonValue() : m_programas[std::size_t(*it)];
}

QString PeruProgrammingScreenState::tituloPrograma(const QString &clave) const
{
    return textopantalla::recortado(programa(clave)["titulo"].utf8());
}

QString PeruProgrammingScreenState::posterPrograma(const QString &clave) const
{
    return programa(clave)["poster"].toString();
}

void PeruProgrammingScreenState::abrirPrograma(const QString &clave)
{
    Navigator *stack = navigator();
    // Level 1 is Programas. At the category level there are no programmes to look up, so a late
    // tap is dropped.
    if (!stack || m_nivel != 1)
        return;
    const JsonValue elegido = programa(clave);
    stack->push(std::make_unique<PlayerScreenState>(
        PlayerScreen{elegido["titulo"].toString(), elegido["capitulos"], m_categoriaSeleccionada}));
}
