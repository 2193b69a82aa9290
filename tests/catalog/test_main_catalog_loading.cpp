// The start-up load of the catalog screen against a loopback catalog server: which fields each
// answer of the server leaves set, and which documents are requested at all.
#include "screens/navigator.h"
#include "catalog/correccion_url.h"
#include "json_literal.h"
#include "loopback_server.h"
#include "loopback_settings.h"
#include "screens/main_catalog_screen.h"
#include "test_main.h"

#include <QtTest>

namespace {

// Also sent with the 500 and 404 answers of the series and movies rows, so that in those rows the
// status, not the type, sets the answer apart.
const QByteArray kJson = "application/json";
// init installs this as the default streaming origin, so it is what a row expects wherever the
// configuration gives no usable origin. The URLs in correccionDeUrl_data spell the same text out;
// a change here has to be made there too.
const QString kOrigenPorDefecto = QStringLiteral("https://cdn.velorix.example");
const QByteArray kSinRespuesta = "<drop>"; // connection closed without a status line

// Returns a complete answer, status included, so that one column of the table can hold a 200, a
// 404 or a dropped connection alike.
QByteArray ok(const QByteArray &body)
{
    return LoopbackServer::response(200, kJson, body);
}

// Origin and banner texts all differ from their defaults, so a value that was read can be told
// from one that was filled in. The banner URL keeps the default origin although another one is
// configured: urlBanner() is expected to hold it exactly as sent.
const QByteArray kConfig = json("{'dominio_iptv_actual': 'https://edge2.velorix.example',"
                                " 'banner': {'titulo': 'Final de la Copa', 'subtitulo': 'En directo', 'url': "
                                "'https://cdn.velorix.example/live/final.m3u8'}}");
// Two series against three movies: mixing up the lists would show in the counts.
const QByteArray kSeries = json("[{'nombre': 'Los Andes'}, {'nombre': 'Costa Verde'}]");
const QByteArray kPeliculas = json("[{'titulo': 'Lima de Noche'}, {'titulo': 'El Misti'}, {'titulo': 'Nazca'}]");

// In the order of the requests. The tests compare whole lists, so the order counts as well as the
// contents.
const QByteArrayList kTodas = {"/config.php", "/series.json", "/pelisapp.json"};

} // namespace

class TestMainCatalogLoading : public QObject {
    Q_OBJECT

    LoopbackServer *servidor = nullptr;

    // Serves the three documents (one raw answer each) and pushes a fresh catalog screen.
    MainCatalogScreenState *cargar(Navigator &navigator, const QByteArray &config, const QByteArray &series,
                                   const QByteArray &peliculas)
    {
        // The handler keeps its own copy of the bytes, because it is called long after this
        // function has returned. It ignores the request, so a resent GET gets the same answer. The
        // marker is turned into an empty array, which stands for no answer at all.
        auto responder = [](QByteArray raw) {
            return [raw](const LoopbackServer::Request &) { return raw == kSinRespuesta ? QByteArray() : raw; };
        };
        // The routes are in place before the screen exists, so no request of the load can come in
        // ahead of its answer.
        servidor->route("/config.php", responder(config));
        servidor->route("/series.json", responder(series));
        servidor->route("/pelisapp.json", responder(peliculas));
        auto state = std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("ana")});
        // Taken before the move, since the unique_ptr is empty afterwards. The navigator owns the
        // screen from then on, so a caller that goes back has to hold the result in a QPointer.
        MainCatalogScreenState *raw = state.get();
        navigator.push(std::move(state));
        return raw;
    }

private slots:
    // Runs before each test function and each data row, so the list of requested paths starts
    // empty every time. The origin can be read once the server listens, because the port belongs
    // to it.
    void init()
    {
        servidor = new LoopbackServer(this);
        QVERIFY(servidor->listen());
        loopbacksettings::setCatalogServer(servidor->origin());
        loopbacksettings::setDefaultStreamingOrigin(kOrigenPorDefecto);
    }
    // By now the test's local Navigator is gone, and its screens with it. Without the delete, the
    // servers of all rows would stay alive as children of the test object until the end of the
    // run.
    void cleanup() { delete servidor; }

    // The state is read with no event loop turn in between, so no answer can have changed it.
    // These banner texts are also what must remain when the configuration cannot be used.
    void estadoInicial()
    {
        MainCatalogScreenState state(MainCatalogScreen{QStringLiteral("ana")});
        QCOMPARE(state.vistaSeleccionada(), 1);
        QVERIFY(state.cargando());
        QCOMPARE(state.peliculas()->count(), 0);
        QCOMPARE(state.series()->count(), 0);
        QCOMPARE(state.origenActual(), kOrigenPorDefecto);
        QCOMPARE(state.tituloBanner(), QStringLiteral("Cargando evento..."));
        QCOMPARE(state.subtituloBanner(), QStringLiteral("Transmisión en vivo"));
        QCOMPARE(state.urlBanner(), QString());
    }

    // Each row varies one document and leaves the other two good, so a difference in the result
    // comes from that document. The first three columns are raw answers, the rest is the state
    // expected once the load has ended.
    void tablaDeFallos_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QByteArray>("series");
        QTest::addColumn<QByteArray>("peliculas");
        // Shows where the chain of requests stopped: a missing path means that the load ended
        // before it, not that its answer was bad.
        QTest::addColumn<QByteArrayList>("pedidas");
        QTest::addColumn<QString>("origen");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("subtitulo");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("nSeries");
        QTest::addColumn<int>("nPeliculas");

        const QString otroOrigen = QStringLiteral("https://edge2.velorix.example");
        const QString final_ = QStringLiteral("Final de la Copa"), directo = QStringLiteral("En directo");
        const QString urlFinal = QStringLiteral("https://cdn.velorix.example/live/final.m3u8");
        const QString cargandoEvento = QStringLiteral("Cargando evento..."),
                      enVivo = QStringLiteral("Transmisión en vivo");
        const QByteArrayList soloConfig = {"/config.php"};
        const QByteArray s = ok(kSeries), p = ok(kPeliculas), c = ok(kConfig);

        QTest::newRow("todo responde") << c << s << p << kTodas << otroOrigen << final_ << directo << urlFinal << 2
                                       << 3;
        // An error status is still an answer: the chain goes on, and the banner keeps its initial
        // loading texts because no configuration was read.
        QTest::newRow("config 404: defaults, lists still loaded")
            << LoopbackServer::response(404, "text/plain", "no") << s << p << kTodas << kOrigenPorDefecto
            << cargandoEvento << enVivo << QString() << 2 << 3;
        // The series and movies routes are good here, so the two zeros come from requests that
        // were not made.
        QTest::newRow("config unreachable: nothing else fetched")
            << kSinRespuesta << s << p << soloConfig << kOrigenPorDefecto << cargandoEvento << enVivo << QString() << 0
            << 0;
        // A 200 with an unreadable body ends the load just as a dropped connection does, whereas a
        // 404 does not.
        QTest::newRow("config not JSON") << ok("<html>") << s << p << soloConfig << kOrigenPorDefecto << cargandoEvento
                                         << enVivo << QString() << 0 << 0;
        // This body parses as JSON; it is the kind of its top-level value that ends the load.
        QTest::newRow("config not an object") << ok("[1]") << s << p << soloConfig << kOrigenPorDefecto
                                              << cargandoEvento << enVivo << QString() << 0 << 0;
        // An empty object is a usable configuration, so unlike the 404 row the loading texts give
        // way to the defaults of the flat members.
        QTest::newRow("config {}: flat defaults")
            << ok("{}") << s << p << kTodas << kOrigenPorDefecto << QStringLiteral("Universitario vs Sporting Cristal")
            << QStringLiteral("Liga 1 Max • Transmisión Directa HD") << QString() << 2 << 3;
        // A banner object, even an empty one, decides where the texts come from: 'banner_titulo'
        // is passed over, and the defaults are a different set from those of the flat members.
        QTest::newRow("config banner {}: object defaults")
            << ok(json("{'banner': {}, 'banner_titulo': 'ignorado'}")) << s << p << kTodas << kOrigenPorDefecto
            << QStringLiteral("Evento en Vivo") << QStringLiteral("Transmisión Directa HD") << QString() << 2 << 3;
        // Null counts as no banner object. Title and URL come from the flat members, and the
        // absent subtitle falls back on its own.
        QTest::newRow("config banner null: flat members")
            << ok(json("{'banner': null, 'banner_titulo': 'Clásico', 'banner_url': 'https://x/1.m3u8'}")) << s << p
            << kTodas << kOrigenPorDefecto << QStringLiteral("Clásico")
            << QStringLiteral("Liga 1 Max • Transmisión Directa HD") << QStringLiteral("https://x/1.m3u8") << 2 << 3;
        // A member of the wrong kind reads as missing: its default, and the load goes on.
        const QString ligaMax = QStringLiteral("Liga 1 Max • Transmisión Directa HD");
        QTest::newRow("config origin a number: the default origin")
            << ok(json("{'dominio_iptv_actual': 5, 'banner_titulo': 'X'}")) << s << p << kTodas << kOrigenPorDefecto
            << QStringLiteral("X") << ligaMax << QString() << 2 << 3;
        QTest::newRow("config banner not an object: the flat members")
            << ok(json("{'dominio_iptv_actual': 'https://edge2.velorix.example', 'banner': 'x', 'banner_url': 'u'}"))
            << s << p << kTodas << otroOrigen << QStringLiteral("Universitario vs Sporting Cristal") << ligaMax
            << QStringLiteral("u") << 2 << 3;
        // The fallback is the one of the banner object, not the flat "Liga 1 Max" text: a bad
        // member does not switch the source.
        QTest::newRow("config subtitle a number: its default, the rest read")
            << ok(json("{'banner': {'titulo': 'Final de la Copa', 'subtitulo': 7, 'url': 'u'}}")) << s << p << kTodas
            << kOrigenPorDefecto << final_ << QStringLiteral("Transmisión Directa HD") << QStringLiteral("u") << 2 << 3;
        // What the configuration set stays in place, and the movies are not even requested.
        QTest::newRow("series unreachable") << c << kSinRespuesta << p << QByteArrayList{"/config.php", "/series.json"}
                                            << otroOrigen << final_ << directo << urlFinal << 0 << 0;
        // A dropped last request also costs the series, although their two records had been
        // delivered. The 404 row for the movies keeps them.
        QTest::newRow("movies unreachable")
            << c << s << kSinRespuesta << kTodas << otroOrigen << final_ << directo << urlFinal << 0 << 0;
        // With an error status the chain goes on, so just the series are lost and the three movies
        // arrive.
        QTest::newRow("series 500") << c << LoopbackServer::response(500, kJson, "[]") << p << kTodas << otroOrigen
                                    << final_ << directo << urlFinal << 0 << 3;
        // The movies were requested and answered with three records, yet none is kept: a series
        // body of the wrong kind stops both lists from being filled.
        QTest::newRow("series an object: both empty")
            << c << ok("{}") << p << kTodas << otroOrigen << final_ << directo << urlFinal << 0 << 0;
        QTest::newRow("series not JSON: both empty")
            << c << ok("[{") << p << kTodas << otroOrigen << final_ << directo << urlFinal << 0 << 0;
        // The body is the good list of three, so the zero can come from nothing but the status.
        QTest::newRow("movies 404") << c << s << LoopbackServer::response(404, kJson, kPeliculas) << kTodas
                                    << otroOrigen << final_ << directo << urlFinal << 2 << 0;
        // The reverse of the series rows: a bad movies body leaves the two series untouched.
        QTest::newRow("movies not an array: series kept")
            << c << s << ok(json("{'titulo': 'x'}")) << kTodas << otroOrigen << final_ << directo << urlFinal << 2 << 0;
        // The byte 0xFF cannot occur in UTF-8. The body is otherwise a well-formed array with one
        // record, so the encoding alone makes it fail.
        QTest::newRow("movies invalid UTF-8: series kept") << c << s << ok("[{\"titulo\": \"\xff\"}]") << kTodas
                                                           << otroOrigen << final_ << directo << urlFinal << 2 << 0;
    }

    // Runs once per row. All fields are read after cargando() turns false, which has to happen for
    // every row, failures included.
    void tablaDeFallos()
    {
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, series);
        QFETCH(QByteArray, peliculas);
        QFETCH(QByteArrayList, pedidas);
        Navigator navigator;
        QPointer<MainCatalogScreenState> state = cargar(navigator, config, series, peliculas);

        QTRY_VERIFY_WITH_TIMEOUT(!state->cargando(), 10000);
        // Which documents were asked for at all (the network stack itself resends a GET once when
        // the connection closes before any answer).
        QByteArrayList pedidasAlServidor;
        // Keeps the first occurrence of each path and so the order of the requests: config,
        // config, series becomes config, series.
        for (const QByteArray &path : servidor->requestedPaths())
            if (!pedidasAlServidor.contains(path))
                pedidasAlServidor << path;
        QCOMPARE(pedidasAlServidor, pedidas);
        QTEST(state->origenActual(), "origen");
        QTEST(state->tituloBanner(), "titulo");
        QTEST(state->subtituloBanner(), "subtitulo");
        QTEST(state->urlBanner(), "url");
        QTEST(state->series()->count(), "nSeries");
        QTEST(state->peliculas()->count(), "nPeliculas");
        QCOMPARE(state->vistaSeleccionada(), 1);
    }

    // The lists hold the server's records in server order, unfiltered.
    void listasEnOrdenDelServidor()
    {
        Navigator navigator;
        // The 3 in the middle is not an object, yet it must keep its place as record 1. B ahead of
        // A shows that nothing is sorted.
        MainCatalogScreenState *state = cargar(navigator, ok(kConfig),
                                               ok(json("[{'nombre': 'B'}, 3, {'nombre': 'A'}]")), ok(kPeliculas));
        QTRY_VERIFY_WITH_TIMEOUT(!state->cargando(), 10000);
        QCOMPARE(state->series()->count(), 3);
        QCOMPARE(state->series()->registro(0)["nombre"].toString(), QStringLiteral("B"));
        QCOMPARE(state->series()->registro(1).textForm(), QStringLiteral("3"));
        QCOMPARE(state->peliculas()->registro(2)["titulo"].toString(), QStringLiteral("Nazca"));
    }

    // Each request waits for the one before it to be answered.
    void unaPeticionALaVez()
    {
        Navigator navigator;
        servidor->hold();
        MainCatalogScreenState *state = cargar(navigator, ok(kConfig), ok(kSeries), ok(kPeliculas));
        // In round 1 the configuration request arrives and is held, and the count must stay at 1.
        // release() answers it, and hold() follows at once so that the series request set off by
        // that answer is held in round 2.
        for (int answered = 1; answered <= 3; ++answered) {
            QTRY_COMPARE(servidor->requests.size(), answered);
            // Gives a request sent too early the time to arrive; checked at once, the count would
            // still look right.
            QTest::qWait(50);
            QCOMPARE(servidor->requests.size(), answered);
            QVERIFY(state->cargando());
            servidor->release();
            servidor->hold();
        }
        servidor->release();
        QTRY_VERIFY(!state->cargando());
        QCOMPARE(state->peliculas()->count(), 3);
    }

    // Sign-out while the configuration is on its way: the answer is dropped, nothing crashes, and the
    // remaining requests still go out.
    void respuestaTrasCerrarLaPantalla()
    {
        Navigator navigator;
        servidor->hold();
        QPointer<MainCatalogScreenState> state = cargar(navigator, ok(kConfig), ok(kSeries), ok(kPeliculas));
        // The screen must close with its request already at the server, or the answer would not be
        // a late one.
        QTRY_COMPARE(servidor->requests.size(), 1);
        navigator.goBack();
        // Leaving the screen and destroying it need not happen in the same turn of the event loop,
        // hence the wait.
        QTRY_VERIFY(state.isNull());
        servidor->release();
        QTRY_COMPARE(servidor->requestedPaths(), kTodas);
        QTest::qWait(100); // the last answer arrives with no screen to apply it to
        QCOMPARE(navigator.depth(), 0);
    }

    // The rule under test is a plain text replacement of the default origin by the configured one,
    // with no parsing of the URL.
    void correccionDeUrl_data()
    {
        QTest::addColumn<QString>("origenActual");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("esperada");
        const QString edge = QStringLiteral("https://edge2.velorix.example");
        QTest::newRow("default origin absent: unchanged") << edge << "https://otro.example/a.m3u8"
                                                          << "https://otro.example/a.m3u8";
        QTest::newRow("once") << edge << "https://cdn.velorix.example/a.m3u8"
                              << "https://edge2.velorix.example/a.m3u8";
        // An origin inside the query is replaced as well as the one at the start.
        QTest::newRow("twice: both replaced") << edge << "https://cdn.velorix.example/p?r=https://cdn.velorix.example/b"
                                              << "https://edge2.velorix.example/p?r=https://edge2.velorix.example/b";
        // The slash that ends the origin and the one that starts the path both stay, since nothing
        // is normalised.
        QTest::newRow("origin with trailing slash gives //") << edge + "/"
                                                             << "https://cdn.velorix.example/a.m3u8"
                                                             << "https://edge2.velorix.example//a.m3u8";
        QTest::newRow("case-sensitive") << edge << "https://CDN.velorix.example/a"
                                        << "https://CDN.velorix.example/a";
        // The configuration names the default origin itself, so the replacement puts back the same
        // text.
        QTest::newRow("no configuration: unchanged") << kOrigenPorDefecto << "https://cdn.velorix.example/a"
                                                     << "https://cdn.velorix.example/a";
    }

    // Through the state and through the function value handed to the playing screens, which keeps
    // working (with the last origin) once the catalog screen is gone.
    void correccionDeUrl()
    {
        QFETCH(QString, origenActual);
        QFETCH(QString, url);
        QFETCH(QString, esperada);
        Navigator navigator;
        const QByteArray config = json("{'dominio_iptv_actual': '") + origenActual.toUtf8() + json("'}");
        QPointer<MainCatalogScreenState> state = cargar(navigator, ok(config), ok("[]"), ok("[]"));
        // Taken while the origin is still the default. In the row "once", a function that had
        // copied the origin here would return the cdn URL unchanged.
        const CorreccionUrl antesDeCargar = state->corregirUrl();
        QTRY_VERIFY(!state->cargando());
        QCOMPARE(state->origenActual(), origenActual);
        QCOMPARE(state->corregirRutaUrl(url), esperada);
        QCOMPARE(antesDeCargar(url), esperada); // reads the origin at the moment of the call

        navigator.goBack();
        // Waits for the destruction, not just for the way back; otherwise the last call could
        // still be served by a living screen.
        QTRY_VERIFY(state.isNull());
        QCOMPARE(antesDeCargar(url), esperada);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// no header carries it.
VELORIX_TEST_GUILESS_MAIN(TestMainCatalogLoading)
#include "test_main_catalog_loading.moc"
