#include "screens/peru_programming_screen.h"

#include "app/navigator.h"
#include "catalog/decodificar.h"
#include "screens/player_screen.h"
#include "settings/deployment_settings.h"

#include <QPointer>

const QString PeruProgrammingScreenState::kTextoFallo =
    QStringLiteral("No se pudieron cargar las categorías de grabaciones.");

PeruProgrammingScreenState::PeruProgrammingScreenState(PeruProgrammingScreen, QObject *parent) : ScreenState(parent) {}

QUrl PeruProgrammingScreenState::vista() const
{
    return vistaQml("screens/PeruProgrammingScreen.qml");
}

void PeruProgrammingScreenState::alMostrar()
{
    // The browser is made anew for every visit, so this is once per visit.
    if (m_cargaIniciada)
        return;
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
    QPointer<PeruProgrammingScreenState> self(this);
    // (a named local: g++ 12 mishandles temporaries inside a co_await operand)
    const QUrl url(settings::catalogServerUrl() + QStringLiteral("/api.php"));
    const HttpResponse respuesta = co_await decodificar::descargar(url);
    std::optional<JsonValue> documento;
    if (respuesta.statusArrived && respuesta.status == 200)
        documento = co_await decodificar::documento(respuesta);
    if (!sigueMostrada(self))
        co_return;
    if (documento && documento->isObject())
        self->m_categorias = documento->members();
    self->m_cargando = false;
    emit self->cargandoChanged();
}

JsonValue PeruProgrammingScreenState::categoria(const QString &nombre) const
{
    for (const auto &[clave, valor] : m_categorias)
        if (clave == nombre)
            return valor;
    return JsonValue();
}

void PeruProgrammingScreenState::_seleccionarGenero(const QString &nombre)
{
    const JsonValue elegida = categoria(nombre);
    if (!elegida.isObject())
        return;
    QStringList claves;
    for (const auto &[clave, valor] : elegida.members())
        claves << clave;
    m_categoriaSeleccionada = nombre;
    m_programasCategoria = elegida;
    m_clavesProgramas = claves;
    m_clavesFiltradas = claves;
    m_busquedaProgramas.clear();
    m_nivel = Programas;
    emit nivelChanged();
    emit clavesFiltradasChanged();
    emit busquedaProgramasChanged();
}

void PeruProgrammingScreenState::_filtrarProgramas(const QString &consulta)
{
    m_busquedaProgramas = consulta;
    const QString buscada = consulta.toLower();
    QStringList filtradas;
    for (const QString &clave : m_clavesProgramas)
        if (tituloPrograma(clave).toLower().contains(buscada))
            filtradas << clave;
    m_clavesFiltradas = filtradas;
    emit busquedaProgramasChanged();
    emit clavesFiltradasChanged();
}

void PeruProgrammingScreenState::_retroceder()
{
    // The keys and the search text stay; the next category choice resets them.
    m_nivel = Generos;
    m_categoriaSeleccionada.clear();
    m_programasCategoria = JsonValue();
    emit nivelChanged();
}

JsonValue PeruProgrammingScreenState::programa(const QString &clave) const
{
    const QByteArray utf8 = clave.toUtf8();
    return m_programasCategoria[std::string_view(utf8.constData(), std::size_t(utf8.size()))];
}

QString PeruProgrammingScreenState::tituloPrograma(const QString &clave) const
{
    return programa(clave)["titulo"].toString();
}

QString PeruProgrammingScreenState::posterPrograma(const QString &clave) const
{
    return programa(clave)["poster"].toString();
}

void PeruProgrammingScreenState::abrirPrograma(const QString &clave)
{
    Navigator *navigator = navegador();
    if (!navigator || m_nivel != 1)
        return;
    const JsonValue elegido = programa(clave);
    navigator->push(std::make_unique<PlayerScreenState>(
        PlayerScreen{elegido["titulo"].toString(), elegido["capitulos"], m_categoriaSeleccionada}));
}
