// Every screen that fetches, in the app window (offscreen), against a loopback server that fails in
// each way a bad network or a hostile server can: refused, reset in the middle of a body, silent
// before its status line or after it, an endless body, 20 MB of garbage, invalid UTF-8 under a UTF-8
// charset, Latin-1 without a charset, redirects to another origin and redirect loops, every member of
// every document with the wrong JSON type, and what servers plausibly send that a strict decoder
// refuses (a byte order mark, numbers out of range, lone surrogate escapes). Each row checks the
// screen's message or empty state, that frames kept coming while the fault was under way, that
// memory stayed bounded, and (by getting to the end) no crash.
#include "screens/navigator.h"
#include "app/velorix_app.h"
#include "fault_watch.h"
#include "loopback_settings.h"
#include "net/http_client.h"
#include "script_server.h"
#include "screens/live_tv_screen.h"
#include "screens/login_screen.h"
#include "screens/main_catalog_screen.h"
#include "screens/peru_programming_screen.h"
#include "test_main.h"

#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

namespace {

// A gap this long between frames is a UI thread held up by the fault, not a busy machine.
constexpr qint64 kHuecoClaroMs = 500;
constexpr qint64 kMB = qint64(1) << 20;
// Memory a fault may take beyond the body the client is allowed to hold (kept in one buffer that
// may be copied once while growing).
constexpr qint64 kMargen = 96 * kMB;
// The time limits of requests, short here: a silent server is given up after this long.
constexpr std::chrono::milliseconds kSilencio{2000};

enum class Falla {
    Ninguna, // the document below, answered with status 200 and a JSON type
    Rechazada,
    ResetEnCuerpo,
    Atasco,   // silent before the status line
    Silencio, // silent after the status line
    CuerpoSinFin,
    Basura,
    Utf8Invalido,
    Latin1SinCharset, // the document below, in Latin-1, with no charset
    RedireccionOtroOrigen,
    RedireccionCiclica,
};

const QByteArray kJson = "application/json";
const QByteArray kBom = "\xEF\xBB\xBF"; // a UTF-8 byte order mark, as many PHP endpoints send
const QByteArray kConfig =
    R"({"dominio_iptv_actual": "https://cdn2.velorix.example", "banner": {"titulo": "Final", "subtitulo": "En vivo", "url": ""}})";
const QByteArray kSeries =
    R"([{"nombre": "Serie Uno", "poster": "", "temporadas": {"1": [{"episodio": 1, "titulo": "Uno", "stream": ""}]}}])";
const QByteArray kPeliculas = R"([{"titulo": "Película Uno", "poster": "", "stream": ""}])";
const QByteArray kGrabaciones =
    R"({"Novelas": {"p1": {"titulo": "El gato", "poster": "", "capitulos": ["20240105-el-gato"]}}})";

// Wrong JSON kinds for a member whose kind is `correcto` ("texto", "numero", "objeto", "lista").
QList<QPair<QByteArray, QByteArray>> tiposErroneos(const QByteArray &correcto)
{
    QList<QPair<QByteArray, QByteArray>> todos{{"texto", "\"7\""},      {"numero", "7"},          {"booleano", "true"},
                                               {"lista", "[1, \"a\"]"}, {"objeto", "{\"a\": 1}"}, {"nulo", "null"}};
    todos.removeIf([&](const auto &tipo) { return tipo.first == correcto; });
    return todos;
}

QByteArray sustituir(QByteArray documento, const QByteArray &marca, const QByteArray &valor)
{
    return documento.replace(marca, valor);
}

} // namespace

class TestFaultTables : public QObject {
    Q_OBJECT

    Navigator m_navigator;
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_window = nullptr;

    // Routes `path` of `servidor` to misbehave as `falla`; returns the origin the screen must use.
    static QString preparar(ThreadedScriptServer &servidor, ThreadedScriptServer &otro, const QByteArray &path,
                            Falla falla, const QByteArray &documento)
    {
        using namespace faults;
        switch (falla) {
        case Falla::Ninguna: servidor.route(path, ok(kJson, documento)); break;
        case Falla::Rechazada: return refusedOrigin();
        case Falla::ResetEnCuerpo: servidor.route(path, resetMidBody()); break;
        case Falla::Atasco: servidor.route(path, stall()); break;
        case Falla::Silencio: servidor.route(path, statusThenSilence()); break;
        case Falla::CuerpoSinFin: servidor.route(path, endlessBody()); break;
        case Falla::Basura: servidor.route(path, garbage()); break;
        case Falla::Utf8Invalido: servidor.route(path, invalidUtf8()); break;
        case Falla::Latin1SinCharset:
            servidor.route(path, latin1WithoutCharset(QString::fromUtf8(documento).toLatin1()));
            break;
        case Falla::RedireccionOtroOrigen:
            otro.route(path, ok(kJson, documento));
            servidor.route(path, redirect(otro.origin() + QString::fromLatin1(path)));
            break;
        case Falla::RedireccionCiclica:
            servidor.route(path, redirect(servidor.origin() + QString::fromLatin1(path)));
            break;
        }
        return servidor.origin();
    }

    // The network faults, with the document a row serves where the fault still delivers one.
    static void filasDeRed(const QByteArray &documento,
                           const std::function<void(const char *, Falla, const QByteArray &)> &fila)
    {
        fila("refused", Falla::Rechazada, {});
        fila("reset in the middle of the body", Falla::ResetEnCuerpo, {});
        fila("silent before the status line", Falla::Atasco, {});
        fila("status line, then silence", Falla::Silencio, {});
        fila("endless body", Falla::CuerpoSinFin, {});
        fila("20 MB of garbage", Falla::Basura, {});
        fila("invalid UTF-8 under a UTF-8 charset", Falla::Utf8Invalido, {});
        fila("Latin-1 without charset", Falla::Latin1SinCharset, documento);
        fila("redirect to another origin", Falla::RedireccionOtroOrigen, documento);
        fila("redirect loop", Falla::RedireccionCiclica, {});
    }

    // Starts the fetch and waits for its end while watching the window. A silent server is given
    // up once the silence lasts the limit, not before, and the screen shows that request's failure.
    void vigilar(Falla falla, const std::function<void()> &iniciar, const std::function<bool()> &terminado,
                 qint64 techoMemoria)
    {
        FaultWatch vigia(m_window);
        QElapsedTimer reloj;
        reloj.start();
        iniciar();
        const bool silencio = falla == Falla::Atasco || falla == Falla::Silencio;
        const int plazo = silencio ? 10 * int(kSilencio.count()) : 120000; // (a plain value: the macro pastes it)
        QTRY_VERIFY_WITH_TIMEOUT(terminado(), plazo);
        if (silencio) {
            qInfo("given up after %lld ms of silence", reloj.elapsed());
            QVERIFY2(reloj.elapsed() >= kSilencio.count() - 50, "the screen stopped waiting before the limit");
        }
        QTRY_VERIFY_WITH_TIMEOUT(vigia.frames() >= 3, 10000);
        vigia.detener();
        qInfo("longest gap between frames %lld ms over %d frames; memory peak +%lld MB", vigia.huecoMaximoMs(),
              vigia.frames(), vigia.crecimientoMemoria() / kMB);
        QVERIFY2(
            vigia.huecoMaximoMs() < kHuecoClaroMs,
            qPrintable(QStringLiteral("no frame for %1 ms while the fault was under way").arg(vigia.huecoMaximoMs())));
        QVERIFY2(vigia.crecimientoMemoria() < techoMemoria,
                 qPrintable(QStringLiteral("memory rose by %1 MB").arg(vigia.crecimientoMemoria() / kMB)));
    }

    // Two more frames with the outcome on screen: the view has drawn what the state holds.
    void dibujar()
    {
        const FrameCount frames(m_window);
        m_window->update();
        QTRY_VERIFY_WITH_TIMEOUT(frames.frames() >= 2 || (m_window->update(), false), 10000);
    }

    void vaciarPila()
    {
        while (m_navigator.depth() > 0)
            m_navigator.goBack();
    }

    template <typename State>
    State *empujar(std::unique_ptr<State> state)
    {
        State *raw = state.get();
        m_navigator.push(std::move(state));
        return raw;
    }

    // The catalog with good documents, loaded, from `servidor`.
    static void catalogoSano(ThreadedScriptServer &servidor)
    {
        servidor.route("/config.php", faults::ok(kJson, kConfig));
        servidor.route("/series.json", faults::ok(kJson, kSeries));
        servidor.route("/pelisapp.json", faults::ok(kJson, kPeliculas));
    }

private slots:
    void initTestCase()
    {
        registerQmlTypes();
        http::setTimeLimits({kSilencio, kSilencio});
        loopbacksettings::setLogoImage(loopbacksettings::kNowhere + "/logo.png");
        QVERIFY(loadApplicationWindow(m_engine, m_navigator));
        m_window = qobject_cast<QQuickWindow *>(m_engine.rootObjects().value(0));
        QVERIFY(m_window);
        m_window->resize(900, 600);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void cleanup() { vaciarPila(); }

    // A threaded render loop reports frames from its own thread: the watch counts them on this one,
    // and reports still queued when it is gone reach nothing (the sanitized build sees a dead watch).
    void vigiaConHiloDeRender()
    {
        const auto desdeOtroHilo = [this](int veces) {
            std::thread hilo([this, veces] {
                for (int i = 0; i < veces; ++i)
                    emit m_window->frameSwapped();
            });
            hilo.join();
        };
        {
            FaultWatch vigia(m_window);
            const int antes = vigia.frames();
            desdeOtroHilo(3);
            QCoreApplication::sendPostedEvents();
            QVERIFY(vigia.frames() >= antes + 3);
            desdeOtroHilo(50);
        }
        QCoreApplication::sendPostedEvents();
    }

    void inicioDeSesion_data()
    {
        QTest::addColumn<int>("falla");
        QTest::addColumn<QByteArray>("documento");
        QTest::addColumn<QString>("mensaje");
        const QString conexion = QStringLiteral("Error de conexión con el servidor");
        const QByteArray rechazo = R"({"success": false, "message": "Contraseña inválida"})";
        filasDeRed(rechazo, [&](const char *nombre, Falla falla, const QByteArray &documento) {
            QString mensaje = conexion;
            if (falla == Falla::Latin1SinCharset)
                mensaje = QStringLiteral("Contraseña inválida");
            else if (falla == Falla::RedireccionOtroOrigen || falla == Falla::RedireccionCiclica)
                mensaje = QStringLiteral("Error del servidor (302)"); // a POST does not follow redirects
            QTest::newRow(nombre) << int(falla) << documento << mensaje;
        });
        const auto fila = [](const QByteArray &nombre, const QByteArray &documento, const QString &mensaje) {
            QTest::newRow(nombre.constData()) << int(Falla::Ninguna) << documento << mensaje;
        };
        for (const auto &[tipo, valor] : tiposErroneos("objeto"))
            fila("reply is " + tipo, valor, conexion);
        for (const auto &[tipo, valor] : tiposErroneos("booleano"))
            fila("success is " + tipo, R"({"success": )" + valor + "}", QStringLiteral("Error de credenciales"));
        const QString credenciales = QStringLiteral("Error de credenciales");
        for (const auto &[tipo, valor] : tiposErroneos("texto")) {
            const bool nulo = tipo == "nulo"; // null is an absent member
            fila("message is " + tipo, R"({"success": false, "message": )" + valor + "}",
                 nulo ? credenciales : conexion);
        }
        // What servers plausibly send that a strict decoder refuses: the rest of the reply counts.
        fila("reply after a byte order mark", kBom + rechazo, QStringLiteral("Contraseña inválida"));
        fila(
            "reply with a number out of range",
            R"({"success": false, "codigo": 1e400, "id": 123456789012345678901234567890, "message": "Contraseña inválida"})",
            QStringLiteral("Contraseña inválida"));
        fila("message with a lone surrogate", R"({"success": false, "message": "Clave \ud800 inválida"})",
             QStringLiteral("Clave \uFFFD inválida"));
        // A success that names no user cannot be used: the connection line, the screen stays.
        for (const auto &[tipo, valor] : tiposErroneos("objeto"))
            fila("user is " + tipo, R"({"success": true, "user": )" + valor + "}", conexion);
        for (const auto &[tipo, valor] : tiposErroneos("texto"))
            fila("username is " + tipo, R"({"success": true, "user": {"username": )" + valor + "}}", conexion);
    }
    void inicioDeSesion()
    {
        QFETCH(int, falla);
        QFETCH(QByteArray, documento);
        QFETCH(QString, mensaje);
        ThreadedScriptServer servidor, otro;
        QVERIFY(servidor.listen() && otro.listen());
        const QString origen = preparar(servidor, otro, "/api/login_app.php", Falla(falla), documento);
        loopbacksettings::setSignInServer(origen);
        auto *estado = empujar(std::make_unique<LoginScreenState>());
        estado->setControladorUsuario(QStringLiteral("demo"));
        estado->setControladorClave(QStringLiteral("clave"));
        dibujar();
        vigilar(
            Falla(falla), [estado] { estado->iniciarSesion(); }, [estado] { return !estado->cargando(); },
            kMB + kMargen);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(estado->mensajeError(), mensaje);
        QCOMPARE(m_navigator.current(), estado);
        dibujar();
    }

    void catalogo_data()
    {
        QTest::addColumn<int>("falla");
        QTest::addColumn<QByteArray>("ruta");
        QTest::addColumn<QByteArray>("documento");
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("peliculas");
        QTest::addColumn<qint64>("techo");
        const qint64 lista = 2 * (qint64(256) << 20) + kMargen;
        // Faults on the movie list, the last of the three: a list that cannot be reached leaves
        // both lists empty; one that is not JSON keeps the series.
        filasDeRed(kPeliculas, [&](const char *nombre, Falla falla, const QByteArray &documento) {
            int series = 0, peliculas = 0;
            if (falla == Falla::Basura || falla == Falla::Utf8Invalido)
                series = 1;
            if (falla == Falla::Latin1SinCharset || falla == Falla::RedireccionOtroOrigen)
                series = peliculas = 1;
            QTest::addRow("movies: %s", nombre)
                << int(falla) << QByteArray("/pelisapp.json") << documento << series << peliculas << lista;
        });
        // The configuration is read with the short cap; any failure there stops the whole load.
        const QList<QPair<const char *, Falla>> enConfig{{"endless body", Falla::CuerpoSinFin},
                                                         {"20 MB of garbage", Falla::Basura},
                                                         {"silent before the status line", Falla::Atasco},
                                                         {"status line, then silence", Falla::Silencio},
                                                         {"redirect loop", Falla::RedireccionCiclica}};
        for (const auto &[nombre, falla] : enConfig)
            QTest::addRow("configuration: %s", nombre)
                << int(falla) << QByteArray("/config.php") << QByteArray() << 0 << 0 << kMB + kMargen;
        const auto fila = [&](const QByteArray &nombre, const QByteArray &ruta, const QByteArray &documento, int s,
                              int p) {
            QTest::newRow(nombre.constData())
                << int(Falla::Ninguna) << ruta << documento << s << p << 8 * kMB + kMargen;
        };
        // A configuration member of the wrong kind reads as missing (its default): both lists load.
        const QList<QPair<QByteArray, QByteArray>> config{
            {"dominio_iptv_actual", R"({"dominio_iptv_actual": @})"},
            {"banner", R"({"banner": @})"},
            {"banner.titulo", R"({"banner": {"titulo": @}})"},
            {"banner.subtitulo", R"({"banner": {"subtitulo": @}})"},
            {"banner.url", R"({"banner": {"url": @}})"},
            {"banner_titulo", R"({"banner_titulo": @})"},
            {"banner_subtitulo", R"({"banner_subtitulo": @})"},
            {"banner_url", R"({"banner_url": @})"},
        };
        for (const auto &[miembro, plantilla] : config)
            for (const auto &[tipo, valor] : tiposErroneos(miembro == "banner" ? "objeto" : "texto"))
                fila("configuration " + miembro + " is " + tipo, "/config.php", sustituir(plantilla, "@", valor), 1, 1);
        for (const auto &[tipo, valor] : tiposErroneos("objeto"))
            fila("configuration is " + tipo, "/config.php", valor, 0, 0);
        // A byte order mark, a number out of range, a lone surrogate: the rest of the document shows.
        fila("configuration after a byte order mark", "/config.php", kBom + kConfig, 1, 1);
        fila("series list after a byte order mark", "/series.json", kBom + kSeries, 1, 1);
        fila("movie list after a byte order mark", "/pelisapp.json", kBom + kPeliculas, 1, 1);
        fila("configuration with a lone surrogate", "/config.php", R"({"banner": {"titulo": "Final \udc00"}})", 1, 1);
        fila("movie id of 30 digits", "/pelisapp.json",
             R"([{"id": 123456789012345678901234567890, "titulo": "Grande"}])", 1, 1);
        fila("movie year 1e400", "/pelisapp.json", R"([{"titulo": "Infinita", "anio": 1e400}])", 1, 1);
        fila("movie title with a lone surrogate", "/pelisapp.json", R"([{"titulo": "Mitad \ud83d"}])", 1, 1);
        fila("episode number -1e999", "/series.json",
             R"([{"nombre": "S", "temporadas": {"1": [{"episodio": -1e999}]}}])", 1, 1);
        for (const auto &[tipo, valor] : tiposErroneos("lista")) {
            fila("movie list is " + tipo, "/pelisapp.json", valor, 1, 0);
            fila("series list is " + tipo, "/series.json", valor, 0, 0);
        }
        // Records keep members of any kind; each reader falls back to its default.
        for (const QByteArray miembro :
             {"titulo", "id", "poster", "genero_principal", "anio", "descripcion", "stream", "url"})
            for (const auto &[tipo, valor] : tiposErroneos(miembro == "id" || miembro == "anio" ? "numero" : "texto"))
                fila("movie " + miembro + " is " + tipo, "/pelisapp.json", "[{\"" + miembro + "\": " + valor + "}]", 1,
                     1);
        for (const QByteArray miembro : {"nombre", "id", "poster", "descripcion", "temporadas"})
            for (const auto &[tipo, valor] : tiposErroneos(miembro == "temporadas" ? "objeto" : "texto"))
                fila("series " + miembro + " is " + tipo, "/series.json", "[{\"" + miembro + "\": " + valor + "}]", 1,
                     1);
        for (const auto &[tipo, valor] : tiposErroneos("objeto")) {
            fila("movie element is " + tipo, "/pelisapp.json", "[" + valor + "]", 1, 1);
            fila("series element is " + tipo, "/series.json", "[" + valor + "]", 1, 1);
            fila("season is " + tipo, "/series.json", R"([{"nombre": "S", "temporadas": {"1": )" + valor + "}}]", 1, 1);
            fila("episode is " + tipo, "/series.json", R"([{"nombre": "S", "temporadas": {"1": [)" + valor + "]}}]", 1,
                 1);
        }
    }
    void catalogo()
    {
        QFETCH(int, falla);
        QFETCH(QByteArray, ruta);
        QFETCH(QByteArray, documento);
        QFETCH(int, series);
        QFETCH(int, peliculas);
        QFETCH(qint64, techo);
        ThreadedScriptServer servidor, otro;
        QVERIFY(servidor.listen() && otro.listen());
        catalogoSano(servidor);
        const QString origen = preparar(servidor, otro, ruta, Falla(falla), documento);
        loopbacksettings::setCatalogServer(origen);
        MainCatalogScreenState *estado = nullptr;
        vigilar(
            Falla(falla),
            [&] {
                estado = empujar(std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("demo")}));
            },
            [&] { return estado && !estado->cargando(); }, techo);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(estado->series()->count(), series);
        QCOMPARE(estado->peliculas()->count(), peliculas);
        dibujar();
        estado->seleccionarVista(MainCatalogScreenState::Series);
        dibujar();
    }

    void grabaciones_data()
    {
        QTest::addColumn<int>("falla");
        QTest::addColumn<QByteArray>("documento");
        QTest::addColumn<QStringList>("categorias");
        const QStringList ninguna;
        const QByteArray latin1 =
            R"({"Telenovelas Perú": {"p1": {"titulo": "Señora", "poster": "", "capitulos": []}}})";
        filasDeRed(latin1, [&](const char *nombre, Falla falla, const QByteArray &documento) {
            QStringList categorias;
            if (falla == Falla::Latin1SinCharset || falla == Falla::RedireccionOtroOrigen)
                categorias << QStringLiteral("Telenovelas Perú");
            QTest::newRow(nombre) << int(falla) << documento << categorias;
        });
        const auto fila = [](const QByteArray &nombre, const QByteArray &documento, const QStringList &categorias) {
            QTest::newRow(nombre.constData()) << int(Falla::Ninguna) << documento << categorias;
        };
        const QStringList novelas{QStringLiteral("Novelas")};
        for (const auto &[tipo, valor] : tiposErroneos("objeto")) {
            fila("document is " + tipo, valor, ninguna);
            fila("category is " + tipo, R"({"Novelas": )" + valor + "}", novelas); // a tile that ignores taps
            fila("programme is " + tipo, R"({"Novelas": {"p1": )" + valor + "}}", novelas);
        }
        for (const QByteArray miembro : {"titulo", "poster", "capitulos"})
            for (const auto &[tipo, valor] : tiposErroneos(miembro == "capitulos" ? "lista" : "texto"))
                fila("programme " + miembro + " is " + tipo,
                     "{\"Novelas\": {\"p1\": {\"" + miembro + "\": " + valor + "}}}", novelas);
        fila("document after a byte order mark", kBom + kGrabaciones, novelas);
        fila("category with a lone surrogate", R"({"Novelas \ud800": {}})", {QStringLiteral("Novelas \uFFFD")});
        fila("chapter id of 30 digits",
             R"({"Novelas": {"p1": {"titulo": "T", "capitulos": [123456789012345678901234567890]}}})", novelas);
    }
    void grabaciones()
    {
        QFETCH(int, falla);
        QFETCH(QByteArray, documento);
        QFETCH(QStringList, categorias);
        ThreadedScriptServer servidor, otro;
        QVERIFY(servidor.listen() && otro.listen());
        catalogoSano(servidor);
        const QString origen = preparar(servidor, otro, "/api.php", Falla(falla), documento);
        // The catalog itself loads from a healthy server; only the recordings document misbehaves.
        ThreadedScriptServer sano;
        QVERIFY(sano.listen());
        catalogoSano(sano);
        loopbacksettings::setCatalogServer(sano.origin());
        auto *catalogo = empujar(std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("demo")}));
        QTRY_VERIFY_WITH_TIMEOUT(!catalogo->cargando(), 10000);
        loopbacksettings::setCatalogServer(origen);
        const auto navegador = [catalogo] {
            return qobject_cast<PeruProgrammingScreenState *>(catalogo->vistaEmbebida());
        };
        vigilar(
            Falla(falla), [catalogo] { catalogo->seleccionarVista(MainCatalogScreenState::ProgramacionPeru); },
            [&] { return navegador() && !navegador()->cargando(); }, 2 * (qint64(256) << 20) + kMargen);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(navegador()->nombresCategorias(), categorias);
        dibujar();
        if (!categorias.isEmpty()) {
            navegador()->_seleccionarGenero(categorias.first());
            dibujar();
        }
    }

    void canales_data()
    {
        QTest::addColumn<int>("falla");
        QTest::addColumn<QByteArray>("documento");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QStringList>("nombres");
        const QString sinConexion = QStringLiteral("Sin conexión.");
        const QByteArray latin1 =
            R"([{"nombre": "TV Perú", "logo": "", "url": "https://cdn.velorix.example/tvperu.m3u8"}])";
        filasDeRed(latin1, [&](const char *nombre, Falla falla, const QByteArray &documento) {
            QString mensaje = sinConexion;
            QStringList nombres;
            if (falla == Falla::Latin1SinCharset || falla == Falla::RedireccionOtroOrigen) {
                mensaje.clear();
                nombres << QStringLiteral("TV Perú");
            }
            QTest::newRow(nombre) << int(falla) << documento << mensaje << nombres;
        });
        const auto fila = [](const QByteArray &nombre, const QByteArray &documento, const QString &mensaje,
                             const QStringList &nombres) {
            QTest::newRow(nombre.constData()) << int(Falla::Ninguna) << documento << mensaje << nombres;
        };
        for (const auto &[tipo, valor] : tiposErroneos("lista"))
            fila("document is " + tipo, valor, sinConexion, {});
        // Members of another kind are read in their text form; an entry that is not an object is a
        // tile with no name, logo or stream.
        for (const QByteArray miembro : {"nombre", "logo", "url"})
            for (const auto &[tipo, valor] : tiposErroneos("texto")) {
                QString nombre = QStringLiteral("Canal");
                if (miembro == "nombre")
                    nombre = tipo == "numero" ? QStringLiteral("7")
                        : tipo == "booleano"  ? QStringLiteral("true")
                                              : QString();
                const QByteArray entrada = miembro == "nombre"
                    ? "{\"nombre\": " + valor + "}"
                    : "{\"nombre\": \"Canal\", \"" + miembro + "\": " + valor + "}";
                fila("channel " + miembro + " is " + tipo, "[" + entrada + "]", {}, {nombre});
            }
        for (const auto &[tipo, valor] : tiposErroneos("objeto"))
            fila("channel entry is " + tipo, "[" + valor + "]", {}, {QString()});
        fila("document after a byte order mark", kBom + R"([{"nombre": "Canal"}])", {}, {QStringLiteral("Canal")});
        fila("name with a lone surrogate", R"([{"nombre": "Canal \udbff"}])", {}, {QStringLiteral("Canal \uFFFD")});
        fila("name 1e400, read as its text", R"([{"nombre": 1e400}, {"nombre": "Canal"}])", {},
             {QStringLiteral("1e400"), QStringLiteral("Canal")});
    }
    void canales()
    {
        QFETCH(int, falla);
        QFETCH(QByteArray, documento);
        QFETCH(QString, mensaje);
        QFETCH(QStringList, nombres);
        ThreadedScriptServer servidor, otro, sano;
        QVERIFY(servidor.listen() && otro.listen() && sano.listen());
        const QString origen = preparar(servidor, otro, "/canalesenvivo.json", Falla(falla), documento);
        catalogoSano(sano);
        loopbacksettings::setCatalogServer(sano.origin());
        auto *catalogo = empujar(std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("demo")}));
        QTRY_VERIFY_WITH_TIMEOUT(!catalogo->cargando(), 10000);
        loopbacksettings::setCatalogServer(origen);
        const auto canales = [catalogo] { return qobject_cast<LiveTvScreenState *>(catalogo->vistaEmbebida()); };
        vigilar(
            Falla(falla), [catalogo] { catalogo->seleccionarVista(MainCatalogScreenState::CanalesEnVivo); },
            [&] { return canales() && !canales()->cargando(); }, 2 * (qint64(256) << 20) + kMargen);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(canales()->mensajeError(), mensaje);
        QStringList leidos;
        for (int i = 0; i < canales()->canalesFiltrados()->count(); ++i)
            leidos << canales()
                          ->canalesFiltrados()
                          ->data(canales()->canalesFiltrados()->index(i), ListaCanales::NombreRol)
                          .toString();
        QCOMPARE(leidos, nombres);
        dibujar();
    }

    // Channel logos follow the engine's picture policy: a local file named by the document is
    // never shown, an http logo is.
    void logoLocalNoSeMuestra()
    {
        QTemporaryDir dir;
        const QString png = dir.path() + QStringLiteral("/logo.png");
        {
            QImage imagen(8, 8, QImage::Format_RGB32);
            imagen.fill(Qt::red);
            QVERIFY(imagen.save(png));
        }
        QFile archivo(png);
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const QByteArray bytes = archivo.readAll();
        ThreadedScriptServer servidor;
        QVERIFY(servidor.listen());
        catalogoSano(servidor);
        const QString logoRed = servidor.origin() + QStringLiteral("/logo.png");
        servidor.route("/logo.png", faults::ok("image/png", bytes));
        // (file:///C:/… on Windows, whose paths start with a drive)
        const QString logoLocal = QUrl::fromLocalFile(png).toString();
        servidor.route("/canalesenvivo.json",
                       faults::ok(kJson,
                                  "[{\"nombre\": \"Local\", \"logo\": \"" + logoLocal.toUtf8()
                                      + "\"}, {\"nombre\": \"Red\", \"logo\": \"" + logoRed.toUtf8() + "\"}]"));
        loopbacksettings::setCatalogServer(servidor.origin());
        auto *catalogo = empujar(std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("demo")}));
        QTRY_VERIFY_WITH_TIMEOUT(!catalogo->cargando(), 10000);
        catalogo->seleccionarVista(MainCatalogScreenState::CanalesEnVivo);
        // Delegates have a parent item but no parent object: walk the item tree.
        const std::function<QQuickItem *(QQuickItem *, const QString &)> buscar =
            [&](QQuickItem *item, const QString &fuente) -> QQuickItem * {
            if (item->inherits("QQuickImage") && item->property("source").toUrl().toString() == fuente)
                return item;
            for (QQuickItem *hijo : item->childItems())
                if (QQuickItem *hallado = buscar(hijo, fuente))
                    return hallado;
            return nullptr;
        };
        const auto imagen = [&](const QString &fuente) { return buscar(m_window->contentItem(), fuente); };
        // Error: the placeholder shows. (The bound covers the live TV view's first load on a slow
        // machine: 11 s under Wine.)
        QTRY_VERIFY_WITH_TIMEOUT(imagen(logoLocal) && imagen(logoLocal)->property("status").toInt() == 3, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(imagen(logoRed) && imagen(logoRed)->property("status").toInt() == 1, 10000);
    }
};

VELORIX_TEST_MAIN(TestFaultTables)
#include "test_fault_tables.moc"
