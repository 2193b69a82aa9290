/*
 * Runs raw bytes through the catalog's decoders, records and list models the way the screens
 * would, and aborts when a result breaks a stated promise. Every walk first has documento() turn
 * the bytes into a JSON value, as if they were the body of a successful HTTP answer. Walks that
 * need a certain shape then return early on another one, while login() judges even a failed
 * decode. The recordings and chapter walks meet in programaDeCapitulos(), which checks the
 * calendar, date keys and searches. Nothing is shared between calls, so one input can be replayed
 * alone.
 */
#include "recorridos.h"

#include "catalog/capitulos.h"
#include "catalog/configuracion_servidor.h"
#include "catalog/json_value.h"
#include "catalog/lista_canales.h"
#include "catalog/records.h"
#include "net/http_client.h"
#include "catalog/respuesta_login.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QTimeZone>

#include <cstdlib>

namespace recorrido {
namespace {

// A broken promise of a decoder is a finding, the same as a crash.
void exigir(bool condicion)
{
    // Unlike assert(), this check stays in builds that define NDEBUG.
    if (!condicion)
        std::abort();
}

// What the catalog grid and the detail screens read from one record.
void registroDeLista(const JsonValue &record)
{
    // The results are dropped on purpose: making the calls is the test.
    for (const char *clave : {"titulo", "nombre", "poster", "genero_principal", "anio", "descripcion", "id"})
        records::texto(record, clave, QStringLiteral("x"));
    records::urlDeStream(record);
    records::claveFavorito(record, false);
    records::claveFavorito(record, true);
    for (const auto &[temporada, episodios] : records::temporadas(record)) {
        for (const JsonValue &episodio : episodios) {
            records::tituloEpisodio(episodio);
            records::subtituloEpisodio(episodio);
            records::tituloReproduccionEpisodio(record, temporada, episodio);
            records::urlDeStream(episodio);
        }
    }
}

// What the chapter player reads from a "capitulos" value under one category.
void programaDeCapitulos(const JsonValue &valor, const QString &categoria)
{
    const capitulos::ModeloCapitulos modelo(capitulos::ModeloCapitulos::normalizar(valor));
    // A fixed moment instead of the current one, so the same input takes the same path whatever
    // day it runs.
    const QDateTime ahora(QDate(2026, 7, 15), QTime(12, 0), Qt::LocalTime);
    const QDateTime inicial = modelo.fechaInicial(ahora);
    exigir(inicial.isValid());
    capitulos::Mes mes = capitulos::Mes::de(inicial.date());
    for (int paso = 0; paso < 3; ++paso) {
        exigir(mes.primerDia().isValid());
        exigir(mes.celdasVacias() >= 0 && mes.celdasVacias() < 7);
        // A 28-day month with no blank cells fills exactly 4 rows; 31 days after 6 blanks take 37
        // cells, so 6 rows.
        exigir(mes.filas() >= 4 && mes.filas() <= 6);
        mes.titulo();
        for (int dia = 1; dia <= mes.dias(); ++dia)
            modelo.capituloDelDia(capitulos::claveDia(mes.anio, mes.mes, dia));
        // Visits the starting month, the one before and the one after: from July, step 0 goes back
        // to June and step 1 jumps two ahead to August. The month set by the last step is not
        // visited.
        mes = paso == 0 ? mes.anterior() : mes.siguiente().siguiente();
    }
    for (const QString &identificador : modelo.lista()) {
        const QString clave = capitulos::claveFecha(identificador);
        exigir(clave == QLatin1String("0") || clave.size() == 8);
        capitulos::textoFecha(clave);
        capitulos::nombreStream(identificador);
        capitulos::urlStream(QStringLiteral("127.0.0.1"), 1935, categoria, identificador);
        // A search by a whole identifier finds it.
        if (capitulos::ModeloCapitulos::esBusqueda(identificador))
            exigir(modelo.filtrar(identificador).contains(identificador));
    }
    modelo.filtrar(QStringLiteral("2026"));
}

} // namespace

std::optional<JsonValue> documento(const QByteArray &entrada)
{
    // The first newline splits the input: "application/json\n[]" gives that content type and the
    // body "[]". Later newlines stay in the body, and without one the whole input is the body and
    // no content type is set.
    const qsizetype salto = entrada.indexOf('\n');
    HttpResponse respuesta;
    respuesta.statusArrived = true;
    respuesta.status = 200;
    if (salto >= 0) {
        respuesta.contentType = entrada.left(salto);
        respuesta.body = entrada.mid(salto + 1);
    } else {
        respuesta.body = entrada;
    }
    // The same two steps as decode::document and decode::array.
    const std::optional<QByteArray> utf8 = http::bodyAsUtf8(std::move(respuesta));
    if (!utf8)
        return std::nullopt;
    return JsonValue::parse(*utf8);
}

void login(const QByteArray &entrada)
{
    // The optional goes in unchecked, so input that gave no document is judged too.
    const RespuestaLogin resultado = juzgarRespuestaLogin(documento(entrada));
    // A success must carry no error message; a failure may have one or not.
    exigir(!resultado.exito || resultado.mensajeError.isEmpty());
}

void configuracion(const QByteArray &entrada)
{
    const std::optional<JsonValue> doc = documento(entrada);
    if (!doc)
        return;
    const ConfiguracionServidor leida = leerConfiguracion(*doc, QStringLiteral("https://cdn.velorix.example"));
    exigir(leida.escrituras.size() <= 4);
}

void listas(const QByteArray &entrada)
{
    const std::optional<JsonValue> doc = documento(entrada);
    if (!doc || !doc->isArray())
        return;
    for (const JsonValue &record : doc->elements())
        registroDeLista(record);
}

void grabaciones(const QByteArray &entrada)
{
    const std::optional<JsonValue> doc = documento(entrada);
    if (!doc || !doc->isObject())
        return;
    // Categories, then the programmes of one, then one programme: as the browser walks them.
    for (const auto &[categoria, programas] : doc->members()) {
        if (!programas.isObject())
            continue;
        for (const auto &[clave, _] : programas.members()) {
            const QByteArray utf8 = clave.toUtf8();
            // Looks the programme up by key instead of taking the pair's value, so the lookup is
            // exercised too. The explicit size keeps a key with an embedded null whole, and the
            // named byte array must outlive the view into it.
            const JsonValue programa = programas[std::string_view(utf8.constData(), std::size_t(utf8.size()))];
            (void)programa["titulo"].toString().toLower().contains(QStringLiteral("a"));
            programa["poster"].toString();
            programaDeCapitulos(programa["capitulos"], categoria);
        }
    }
}

void capitulos(const QByteArray &entrada)
{
    const std::optional<JsonValue> doc = documento(entrada);
    if (!doc)
        return;
    // Any JSON value goes on from here, scalars included.
    programaDeCapitulos(*doc, QStringLiteral("novelas"));
}

void canales(const QByteArray &entrada)
{
    const std::optional<JsonValue> doc = documento(entrada);
    if (!doc || !doc->isArray())
        return;
    ListaCanales lista([](QString url) {
        return corregirRuta(url, QStringLiteral("https://cdn.velorix.example"), QStringLiteral("http://127.0.0.1:1"));
    });
    // Checks every row signal the searches emit against the rows the model then reports.
    QAbstractItemModelTester probador(&lista, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Loaded after the tester is attached, so the signals of the load are checked as well.
    lista.cargar(doc->elements());
    const std::vector<JsonValue> &todos = lista.canales();

    // Searches that grow and shrink the shown rows: pieces of the names, whole names, blank.
    QStringList busquedas{QString(), QStringLiteral(" "), QStringLiteral("a")};
    // Three searches to begin with and three more per channel: the limit ends the loop after 13
    // channels, at 42 searches.
    for (std::size_t i = 0; i < todos.size() && busquedas.size() < 40; ++i) {
        const QString nombre = records::texto(todos[i], "nombre");
        // The piece starts at position 0, 1 or 2 in turn, and the empty search after each whole
        // name brings all rows back.
        busquedas << nombre.mid(int(i % 3), 2) << nombre << QString();
    }
    for (const QString &busqueda : busquedas) {
        lista.filtrar(busqueda);
        // The rows shown are exactly the matching entries, in document order.
        const QString buscada = busqueda.toLower();
        std::vector<const void *> esperadas;
        int fila = 0;
        for (const JsonValue &canal : todos) {
            const QString nombre = records::texto(canal, "nombre").toLower();
            if (ListaCanales::esBusquedaVacia(busqueda) || ListaCanales::coincide(nombre, buscada)) {
                // The bound is tested first, so a missing row aborts before canal() is asked for
                // it.
                exigir(fila < lista.count() && lista.canal(fila).sameAs(canal));
                ++fila;
            }
        }
        // Catches surplus rows, which the loop above cannot see: 3 matches against 4 shown rows
        // pass there and fail here.
        exigir(fila == lista.count() && lista.rowCount() == fila);
        for (int r = 0; r < lista.count(); ++r)
            for (const int rol : {ListaCanales::NombreRol, ListaCanales::LogoRol, ListaCanales::UrlCanalRol})
                lista.data(lista.index(r), rol);
    }
}

} // namespace recorrido
