/*
 * Drives the recordings browser's state object as its interface would, while a local server plays
 * the catalog. Pushing the screen on the navigator starts its fetch of /api.php, so a test sets
 * the route and server address first, then waits for loading to end before it chooses a category,
 * filters programmes or opens one. Level 0 is the category list and level 1 the programmes of the
 * chosen category. The server and the navigator are shared by the tests, and cleanup empties the
 * navigator between them.
 */
#include "screens/navigator.h"
#include "loopback_server.h"
#include "loopback_settings.h"
#include "screens/peru_programming_screen.h"
#include "screens/player_screen.h"
#include "test_main.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

namespace {

// Categories in an order that sorting would change; one not an object, one empty.
const QByteArray kDocumento =
    R"({)"
    R"(  "Zeta": {"z1": {"titulo": "Zorro", "poster": "http://127.0.0.1:9/z.png", "capitulos": ["20260705.mp4"]}},)"
    R"(  "Novelas": {)"
    R"(    "gato": {"titulo": "El gato", "capitulos": ["20260705.mp4", 20260712]},)"
    R"(    "botas": {"titulo": "El gato con botas", "capitulos": []},)"
    R"(    "gatos": {"titulo": "Los gatos"},)"
    R"(    "pajaro": {"titulo": "Pájaros", "capitulos": "no es lista"},)"
    R"(    "sinTitulo": {"capitulos": ["20260801.mp4"]})"
    R"(  },)"
    R"(  "Programación Cultural": {"c1": {"titulo": "Costumbres"}},)"
    R"(  "Archivo": "pronto",)"
    R"(  "Vacía": {})"
    R"(})";

} // namespace

// The recordings browser's state against a loopback catalog server, without a window.
class TestPeruProgrammingScreen : public QObject {
    Q_OBJECT

    LoopbackServer m_servidor;
    // Owns the screens pushed on it and outlives each test, so whatever a test leaves here would
    // still be open in the next one.
    Navigator m_navegador;

    // The navigator takes ownership, so the returned pointer is good only while the screen stays
    // on it. After a goBack that closes the screen it must not be used; a test that needs to look
    // afterwards holds a QPointer.
    PeruProgrammingScreenState *abrir()
    {
        auto estado = std::make_unique<PeruProgrammingScreenState>();
        PeruProgrammingScreenState *raw = estado.get();
        m_navegador.push(std::move(estado));
        return raw;
    }
    // The route is set before the push because loading starts with it. Returns null if loading has
    // not ended within ten seconds, so callers check the pointer first. The end of loading does
    // not by itself mean success.
    PeruProgrammingScreenState *abrirCargado()
    {
        m_servidor.route("/api.php", LoopbackServer::response(200, "application/json", kDocumento));
        PeruProgrammingScreenState *estado = abrir();
        if (!QTest::qWaitFor([&] { return !estado->cargando(); }, 10000))
            return nullptr;
        return estado;
    }
    void cerrarTodo()
    {
        while (m_navegador.depth() > 0)
            m_navegador.goBack();
    }

private slots:
    // The settings must name the local server before the first screen opens, since opening one
    // starts a request.
    void initTestCase()
    {
        QVERIFY(m_servidor.listen());
        loopbacksettings::setCatalogServer(m_servidor.origin());
    }
    // Qt Test calls this after each test function and each data row, including failed ones. The
    // next one thus starts at depth 0, which the depth check on the opened player relies on.
    void cleanup() { cerrarTodo(); }

    void documento_data()
    {
        QTest::addColumn<int>("status"); // 0: nobody listens
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QStringList>("categorias"); // empty: the failure text is shown
        // "Archivo" holds a string and "Vacía" an empty object, yet both are listed: a category's
        // value is not judged until it is chosen.
        QTest::newRow("categories in document order")
            << 200 << QByteArray("application/json") << kDocumento
            << QStringList{"Zeta", "Novelas", "Programación Cultural", "Archivo", "Vacía"};
        QTest::newRow("empty object") << 200 << QByteArray("application/json") << QByteArray("{}") << QStringList{};
        // The object inside the array is not looked at; the top level itself must be an object.
        QTest::newRow("array") << 200 << QByteArray("application/json") << QByteArray(R"([{"a":{}}])") << QStringList{};
        // This body would be accepted with status 200, so the row shows that the status alone
        // makes the load fail.
        QTest::newRow("404 with an object")
            << 404 << QByteArray("application/json") << QByteArray(R"({"a":{}})") << QStringList{};
        QTest::newRow("unreachable") << 0 << QByteArray() << QByteArray() << QStringList{};
        QTest::newRow("not JSON") << 200 << QByteArray("text/html") << QByteArray("<html>") << QStringList{};
        // Byte F3 is "ó" in Latin-1, the encoding expected for text whose header names no charset.
        QTest::newRow("Latin-1 without charset is read as Latin-1")
            << 200 << QByteArray("text/plain") << QByteArray("{\"Canci\xf3n\": {}}") << QStringList{"Canción"};
        // The same bytes labelled as JSON are read as UTF-8, where F3 opens a four-byte sequence
        // and the "n" after it cannot continue one.
        QTest::newRow("Latin-1 bytes as JSON without charset fail (UTF-8)")
            << 200 << QByteArray("application/json") << QByteArray("{\"Canci\xf3n\": {}}") << QStringList{};
    }
    void documento()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, tipo);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QStringList, categorias);
        if (status == 0)
            loopbacksettings::setCatalogServer(loopbacksettings::kNowhere);
        else
            m_servidor.route("/api.php", LoopbackServer::response(status, tipo, cuerpo));
        PeruProgrammingScreenState *estado = abrir();
        // A refused connection can be judged before the push returns (the fetch's worker wins the race).
        if (status != 0)
            QVERIFY(estado->cargando());
        QTRY_VERIFY_WITH_TIMEOUT(!estado->cargando(), 10000);
        // Put back before the comparisons, because a failing QCOMPARE leaves the function at once
        // and later tests would go on asking the unreachable address.
        loopbacksettings::setCatalogServer(m_servidor.origin());
        QCOMPARE(estado->nombresCategorias(), categorias);
        // A failed load also stays on the category level, with no names to choose.
        QCOMPARE(estado->nivel(), 0);
    }

    // Closes the screen while its request is pending. The server holds the answer back so that it
    // cannot arrive before goBack, and releases it once the screen has been left.
    void respuestaTardiaSeDescarta()
    {
        m_servidor.route("/api.php", LoopbackServer::response(200, "application/json", kDocumento));
        m_servidor.hold();
        QPointer<PeruProgrammingScreenState> estado = abrir();
        // Without this wait the screen could close before its request reached the server, and
        // there would be no late answer to test.
        QTRY_VERIFY(!m_servidor.requests.isEmpty());
        m_navegador.goBack(); // the browser is gone before its answer
        m_servidor.release();
        // QPointer turns null when the object is destroyed. The check is repeated while events
        // run, so destruction need not happen inside goBack.
        QTRY_VERIFY(!estado);
    }

    void categorias()
    {
        PeruProgrammingScreenState *estado = abrirCargado();
        QVERIFY(estado);
        // A category that is not an object ignores the tap.
        QVERIFY(!estado->categoriaAbrible(QStringLiteral("Archivo")));
        QVERIFY(estado->categoriaAbrible(QStringLiteral("Vacía")));
        // The choice is made directly, without asking categoriaAbrible first: the method itself
        // must ignore a category that is not an object, or one that does not exist.
        estado->_seleccionarGenero(QStringLiteral("Archivo"));
        QCOMPARE(estado->nivel(), 0);
        estado->_seleccionarGenero(QStringLiteral("No existe"));
        QCOMPARE(estado->nivel(), 0);
        // An empty one opens a level without programmes.
        estado->_seleccionarGenero(QStringLiteral("Vacía"));
        QCOMPARE(estado->nivel(), 1);
        QCOMPARE(estado->categoriaSeleccionada(), QStringLiteral("Vacía"));
        QVERIFY(estado->clavesFiltradas().isEmpty());
        // Back to the category level before the next choice.
        estado->_retroceder();
        estado->_seleccionarGenero(QStringLiteral("Novelas"));
        // Document order again: sorted keys would start with "botas".
        QCOMPARE(estado->clavesProgramas(), (QStringList{"gato", "botas", "gatos", "pajaro", "sinTitulo"}));
        QCOMPARE(estado->clavesFiltradas(), estado->clavesProgramas());
        // Missing fields read as empty strings, so a programme without title or poster remains in
        // the list.
        QCOMPARE(estado->tituloPrograma(QStringLiteral("sinTitulo")), QString());
        QCOMPARE(estado->posterPrograma(QStringLiteral("gato")), QString());
    }

    // The search looks at titles and returns keys. "GATO" finds "botas" through its title "El gato
    // con botas", and "pa" does not find "pajaro", though that key contains it, because the title
    // is "Pájaros".
    void busquedaDeProgramas_data()
    {
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QStringList>("claves");
        QTest::newRow("GATO ignores case") << "GATO" << QStringList{"gato", "botas", "gatos"};
        // Only "El gato con botas" has a space after "gato"; in "El gato" the title ends there.
        QTest::newRow("trailing space must match") << "gato " << QStringList{"botas"};
        QTest::newRow("accents are not folded") << "pa" << QStringList{};
        // Case is ignored for accented letters too, so "PÁ" matches the start of "Pájaros".
        QTest::newRow("accented query") << "PÁ" << QStringList{"pajaro"};
        // An empty query also keeps "sinTitulo", which has no title to match.
        QTest::newRow("empty shows every programme")
            << "" << QStringList{"gato", "botas", "gatos", "pajaro", "sinTitulo"};
    }
    void busquedaDeProgramas()
    {
        QFETCH(QString, consulta);
        QFETCH(QStringList, claves);
        PeruProgrammingScreenState *estado = abrirCargado();
        QVERIFY(estado);
        estado->_seleccionarGenero(QStringLiteral("Novelas"));
        estado->_filtrarProgramas(consulta);
        QCOMPARE(estado->clavesFiltradas(), claves);
        QCOMPARE(estado->busquedaProgramas(), consulta);
    }

    // Going back clears the chosen category but not the search. The search is reset by the next
    // choice, even when it is the same category, and the five programmes of "Novelas" return.
    void volverYElegirDeNuevoReiniciaLaBusqueda()
    {
        PeruProgrammingScreenState *estado = abrirCargado();
        QVERIFY(estado);
        estado->_seleccionarGenero(QStringLiteral("Novelas"));
        estado->_filtrarProgramas(QStringLiteral("gatos"));
        estado->_retroceder();
        QCOMPARE(estado->nivel(), 0);
        QCOMPARE(estado->categoriaSeleccionada(), QString());
        // Left as they were until the next choice.
        QCOMPARE(estado->busquedaProgramas(), QStringLiteral("gatos"));
        QCOMPARE(estado->clavesFiltradas(), QStringList{"gatos"});
        estado->_seleccionarGenero(QStringLiteral("Novelas"));
        QCOMPARE(estado->busquedaProgramas(), QString());
        QCOMPARE(estado->clavesFiltradas().size(), 5);
    }

    // Rows with missing or malformed fields still open the player, with an empty title or chapter
    // list in their place.
    void abrirProgramaEmpujaElReproductor_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("capitulos");
        QTest::newRow("chapters as given, a number in decimal") << "gato"
                                                                << "El gato" << QStringList{"20260705.mp4", "20260712"};
        QTest::newRow("no capitulos: no chapters") << "gatos"
                                                   << "Los gatos" << QStringList{};
        QTest::newRow("capitulos not an array: no chapters") << "pajaro"
                                                             << "Pájaros" << QStringList{};
        QTest::newRow("no titulo: empty title") << "sinTitulo"
                                                << "" << QStringList{"20260801.mp4"};
    }
    void abrirProgramaEmpujaElReproductor()
    {
        QFETCH(QString, clave);
        QFETCH(QString, titulo);
        QFETCH(QStringList, capitulos);
        PeruProgrammingScreenState *estado = abrirCargado();
        QVERIFY(estado);
        estado->_seleccionarGenero(QStringLiteral("Novelas"));
        // The letter "o" occurs in the four titles of this category, so it drops only the untitled
        // "sinTitulo". That row still opens its programme, which shows that abrirPrograma does not
        // need the key to be among the filtered ones.
        estado->_filtrarProgramas(QStringLiteral("o"));
        const QStringList filtradas = estado->clavesFiltradas();
        estado->abrirPrograma(clave);
        // The browser stays underneath and the player goes on top, hence two.
        QCOMPARE(m_navegador.depth(), 2);
        auto *reproductor = qobject_cast<PlayerScreenState *>(m_navegador.current());
        QVERIFY(reproductor);
        QCOMPARE(reproductor->tituloPrograma(), titulo);
        QCOMPARE(reproductor->categoria(), QStringLiteral("Novelas")); // as written, not upper-cased
        QCOMPARE(reproductor->listaCapitulos(), capitulos);
        // Back from the player: the browser exactly as it was left.
        m_navegador.goBack();
        // Compares pointers: the very same state object must be on top again, not a new one that
        // would have to load the catalog afresh.
        QCOMPARE(m_navegador.current(), estado);
        QCOMPARE(estado->nivel(), 1);
        QCOMPARE(estado->categoriaSeleccionada(), QStringLiteral("Novelas"));
        QCOMPARE(estado->busquedaProgramas(), QStringLiteral("o"));
        QCOMPARE(estado->clavesFiltradas(), filtradas);
    }
};

VELORIX_TEST_GUILESS_MAIN(TestPeruProgrammingScreen)
#include "test_peru_programming_screen.moc"
