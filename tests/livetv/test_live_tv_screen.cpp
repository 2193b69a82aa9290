// The channel browser's state against loopback servers, without a view: the search rules, what each
// kind of reply does to the screen, and the refresh.
#include "screens/navigator.h"
#include "catalog/lista_canales.h"
#include "json_literal.h"
#include "loopback_server.h"
#include "loopback_settings.h"
#include "screens/live_tv_screen.h"
#include "test_main.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <QCoroTask>

namespace {

QByteArray ok(const QByteArray &body)
{
    return LoopbackServer::response(200, "application/json", body);
}

// The document of the search table: names with and without accents, "tv" in both cases, a number,
// an entry without a name and entries that are not objects.
const QByteArray kCanales = json("[{'nombre': 'TV Uno'}, {'nombre': 'Canal tv', 'logo': 'l.png'},"
                                 " {'nombre': 'Perú Mágico'}, {'nombre': 'Peru'}, {'nombre': 7},"
                                 " {'logo': 'sin-nombre.png'}, 'Canal texto', null, {'nombre': 'Ñandú TV'}]");

// Screens that host the browser in the tests, as the catalog does.
class Host : public ScreenState {
public:
    QUrl view() const override { return {}; }
};

QStringList nombresMostrados(const ListaCanales &lista)
{
    QStringList out;
    for (int fila = 0; fila < lista.count(); ++fila)
        out << lista.data(lista.index(fila), ListaCanales::NombreRol).toString();
    return out;
}

} // namespace

class TestLiveTvScreen : public QObject {
    Q_OBJECT

    LoopbackServer *servidor = nullptr;
    Navigator *navigator = nullptr;
    Host *host = nullptr;

    // A browser shown in the host; its load starts at once.
    LiveTvScreenState *mostrar(CorreccionUrl corregir = {})
    {
        if (!corregir)
            corregir = [](QString url) {
                return url.replace(QStringLiteral("https://cdn.velorix.example"), QStringLiteral("http://127.0.0.1:9"));
            };
        auto *state = new LiveTvScreenState(LiveTvScreen{std::move(corregir)}, host);
        state->embedIn(host);
        return state;
    }

    LiveTvScreenState *cargado(const QByteArray &documento)
    {
        servidor->route("/canalesenvivo.json", ok(documento));
        LiveTvScreenState *state = mostrar();
        if (!QTest::qWaitFor([&] { return !state->cargando(); }, 10000))
            return nullptr;
        return state;
    }

private slots:
    void init()
    {
        servidor = new LoopbackServer(this);
        QVERIFY(servidor->listen());
        loopbacksettings::setCatalogServer(servidor->origin());
        navigator = new Navigator;
        auto made = std::make_unique<Host>();
        host = made.get();
        navigator->push(std::move(made));
    }

    void cleanup()
    {
        delete navigator;
        delete servidor;
    }

    void reglasDeBusqueda_data()
    {
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<QStringList>("mostrados");
        const QStringList todos{"TV Uno", "Canal tv", "Perú Mágico", "Peru", "7", "", "", "", "Ñandú TV"};
        QTest::newRow("empty: every entry") << "" << todos;
        QTest::newRow("spaces only: every entry") << "   " << todos;
        QTest::newRow("tv matches either case") << "tv" << QStringList{"TV Uno", "Canal tv", "Ñandú TV"};
        QTest::newRow("TV typed in capitals matches too") << "TV" << QStringList{"TV Uno", "Canal tv", "Ñandú TV"};
        QTest::newRow("a leading space is part of the text") << " tv" << QStringList{"Canal tv", "Ñandú TV"};
        QTest::newRow("a trailing space is part of the text") << "tv " << QStringList{"TV Uno"};
        QTest::newRow("perú does not match Peru (no accent folding)") << "perú" << QStringList{"Perú Mágico"};
        QTest::newRow("peru does not match Perú either") << "peru" << QStringList{"Peru"};
        QTest::newRow("accented capitals lower-cased") << "ÑANDÚ" << QStringList{"Ñandú TV"};
        QTest::newRow("a number name in its text form") << "7" << QStringList{"7"};
        QTest::newRow("no match") << "zzz" << QStringList{};
    }
    void reglasDeBusqueda()
    {
        QFETCH(QString, busqueda);
        LiveTvScreenState *state = cargado(kCanales);
        QVERIFY(state);
        QCOMPARE(state->canales().size(), std::size_t(9));
        state->setBusquedaCanales(busqueda);
        QTEST(nombresMostrados(*state->canalesFiltrados()), "mostrados");
        // The clear button brings every entry back and empties the field.
        state->limpiarBusqueda();
        QCOMPARE(state->busquedaCanales(), QString());
        QCOMPARE(state->canalesFiltrados()->count(), 9);
    }

    // Searches change only the rows that differ, never reset the model, and keep it consistent at
    // every signal (the tester checks each one) through a long run of random searches.
    void filtrarCambiaSoloLoQueDifiere()
    {
        QByteArray doc = "[";
        for (int i = 0; i < 400; ++i)
            doc += (i ? "," : "") + json("{'nombre': 'Canal ") + QByteArray::number(i) + (i % 3 ? " tv" : " Sol")
                + "\"}";
        LiveTvScreenState *state = cargado(doc + "]");
        QVERIFY(state);
        ListaCanales *lista = state->canalesFiltrados();
        QAbstractItemModelTester tester(lista, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reinicios(lista, &QAbstractItemModel::modelReset);
        QSignalSpy quitadas(lista, &QAbstractItemModel::rowsRemoved);
        QSignalSpy puestas(lista, &QAbstractItemModel::rowsInserted);
        QSignalSpy cambiadas(lista, &QAbstractItemModel::dataChanged);

        // A few runs, each in one signal: "canal 1" keeps 1, 10-19 and 100-199.
        state->setBusquedaCanales(QStringLiteral("canal 1"));
        QCOMPARE(lista->count(), 111);
        QCOMPARE(quitadas.count(), 4);
        QCOMPARE(puestas.count() + cambiadas.count(), 0);
        // The same search in other letters changes nothing.
        quitadas.clear();
        state->setBusquedaCanales(QStringLiteral("CANAL 1"));
        QCOMPARE(quitadas.count() + puestas.count() + cambiadas.count(), 0);
        state->setBusquedaCanales(QStringLiteral("canal"));
        QCOMPARE(lista->count(), 400);
        QCOMPARE(quitadas.count(), 0);
        QCOMPARE(puestas.count(), 4);
        QCOMPARE(cambiadas.count(), 0);

        // Scattered matches (every third entry: 133 runs) rebind the shown rows in place and remove
        // the tail, in two signals.
        quitadas.clear();
        puestas.clear();
        state->setBusquedaCanales(QStringLiteral(" sol"));
        QCOMPARE(lista->count(), 134);
        QCOMPARE(cambiadas.count(), 1);
        QCOMPARE(quitadas.count(), 1);
        QCOMPARE(puestas.count(), 0);
        QCOMPARE(nombresMostrados(*lista).first(), QStringLiteral("Canal 0 Sol"));
        QCOMPARE(nombresMostrados(*lista).last(), QStringLiteral("Canal 399 Sol"));

        QRandomGenerator random(8);
        const QStringList piezas{"", " ", "1", "2", "3", "tv", " t", "sol", "canal 1", "CANAL", "9 "};
        for (int vez = 0; vez < 200; ++vez) {
            const QString busqueda = piezas[random.bounded(piezas.size())] + piezas[random.bounded(piezas.size())];
            state->setBusquedaCanales(busqueda);
            QStringList esperados;
            for (int i = 0; i < 400; ++i) {
                const QString nombre = QStringLiteral("Canal %1%2").arg(i).arg(i % 3 ? " tv" : " Sol");
                if (ListaCanales::esBusquedaVacia(busqueda) || nombre.toLower().contains(busqueda.toLower()))
                    esperados << nombre;
            }
            QCOMPARE(nombresMostrados(*lista), esperados);
        }
        QCOMPARE(reinicios.count(), 0);
    }

    void resultadosDeCarga_data()
    {
        QTest::addColumn<QByteArray>("respuesta"); // empty: the connection is refused
        QTest::addColumn<int>("canales");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("200 with an array") << ok(kCanales) << 9 << "";
        QTest::newRow("200 with an empty array") << ok("[]") << 0 << "";
        QTest::newRow("200, array with a charset")
            << LoopbackServer::response(200, "application/json; charset=utf-8", json("[{'nombre': 'Perú'}]")) << 1
            << "";
        QTest::newRow("404") << LoopbackServer::response(404, "text/html", "<h1>no</h1>") << 0
                             << "Error de servidor (404)";
        QTest::newRow("500 with a JSON array body")
            << LoopbackServer::response(500, "application/json", "[]") << 0 << "Error de servidor (500)";
        QTest::newRow("200, not JSON") << ok("<html>mantenimiento</html>") << 0 << "Sin conexión.";
        QTest::newRow("200, object instead of array") << ok(json("{'canales': []}")) << 0 << "Sin conexión.";
        QTest::newRow("200, invalid UTF-8") << ok("[{\"nombre\": \"\xff\"}]") << 0 << "Sin conexión.";
        QTest::newRow("refused connection") << QByteArray() << 0 << "Sin conexión.";
    }
    void resultadosDeCarga()
    {
        QFETCH(QByteArray, respuesta);
        if (respuesta.isEmpty()) {
            LoopbackServer cerrado;
            QVERIFY(cerrado.listen());
            const QString origen = cerrado.origin();
            delete servidor;
            servidor = nullptr;
            loopbacksettings::setCatalogServer(origen); // nothing listens there any more
            servidor = new LoopbackServer(this);
        } else {
            servidor->route("/canalesenvivo.json", respuesta);
        }
        auto *state = new LiveTvScreenState(LiveTvScreen{}, host);
        QVERIFY(state->cargando()); // the spinner from the start
        state->embedIn(host);       // a refused connection may fail before this returns
        QTRY_VERIFY_WITH_TIMEOUT(!state->cargando(), 10000);
        QTEST(int(state->canales().size()), "canales");
        QTEST(state->canalesFiltrados()->count(), "canales");
        QTEST(state->mensajeError(), "mensaje");
        if (!respuesta.isEmpty())
            QCOMPARE(servidor->requestedPaths(), QList<QByteArray>{"/canalesenvivo.json"});
    }

    // A reply that arrives after the browser has left its section changes nothing.
    void respuestaTardiaDescartada()
    {
        servidor->route("/canalesenvivo.json", ok(kCanales));
        servidor->hold();
        LiveTvScreenState *state = mostrar();
        QCoro::Task<> carga = state->_cargarCanales();
        QTRY_COMPARE(servidor->requests.size(), 2);
        state->unembed();
        QSignalSpy cambios(state, &LiveTvScreenState::cargandoChanged);
        servidor->release();
        QCoro::waitFor(carga);
        QVERIFY(state->cargando());
        QVERIFY(state->canales().empty());
        QCOMPARE(state->mensajeError(), QString());
        QCOMPARE(cambios.count(), 0);

        // A browser deleted while its fetch runs is simply gone; a later browser loads normally.
        servidor->hold();
        LiveTvScreenState *borrado = mostrar();
        QTRY_COMPARE(servidor->requests.size(), 3);
        delete borrado;
        servidor->release();
        LiveTvScreenState *siguiente = mostrar();
        QTRY_VERIFY(!siguiente->cargando());
        QCOMPARE(siguiente->canalesFiltrados()->count(), 9);
    }

    // Refresh: the spinner at once; the search stays in the field while the new document shows
    // every channel until the field is edited again; a successful refresh clears an earlier error.
    void refrescar()
    {
        int respuestas = 0;
        servidor->route("/canalesenvivo.json", [&](const LoopbackServer::Request &) {
            ++respuestas;
            if (respuestas == 1)
                return LoopbackServer::response(503, "text/plain", "ocupado");
            if (respuestas == 2)
                return ok(json("[{'nombre': 'TV Uno'}, {'nombre': 'Sol'}]"));
            return ok(json("[{'nombre': 'Sol'}, {'nombre': 'Canal tv'}, {'nombre': 'Luna'}, {'nombre': 'Tv Norte'}]"));
        });
        LiveTvScreenState *state = mostrar();
        QTRY_VERIFY(!state->cargando());
        QCOMPARE(state->mensajeError(), QStringLiteral("Error de servidor (503)"));

        state->setBusquedaCanales(QStringLiteral("tv"));
        state->refrescar();
        QVERIFY(state->cargando());
        QCOMPARE(state->mensajeError(), QStringLiteral("Error de servidor (503)")); // untouched until the reply
        QTRY_VERIFY(!state->cargando());
        QCOMPARE(state->mensajeError(), QString());
        QCOMPARE(state->busquedaCanales(), QStringLiteral("tv"));
        QCOMPARE(nombresMostrados(*state->canalesFiltrados()), (QStringList{"TV Uno", "Sol"}));

        state->refrescar();
        QTRY_VERIFY(!state->cargando());
        QCOMPARE(state->canales().size(), std::size_t(4));
        QCOMPARE(state->busquedaCanales(), QStringLiteral("tv"));
        QCOMPARE(state->canalesFiltrados()->count(), 4);
        state->setBusquedaCanales(QStringLiteral("Tv"));
        QCOMPARE(nombresMostrados(*state->canalesFiltrados()), (QStringList{"Canal tv", "Tv Norte"}));
        state->limpiarBusqueda();
        QCOMPARE(state->canalesFiltrados()->count(), 4);
    }

    // Two fetches overlap: each applies its result when it ends, so the one that ends last wins.
    void laUltimaEnTerminarGana()
    {
        servidor->route("/canalesenvivo.json", ok(json("[{'nombre': 'Lenta'}]")));
        servidor->hold();
        LiveTvScreenState *state = mostrar();
        QTRY_COMPARE(servidor->requests.size(), 1);

        LoopbackServer rapido;
        QVERIFY(rapido.listen());
        rapido.route("/canalesenvivo.json", ok(json("[{'nombre': 'Rápida'}, {'nombre': 'Otra'}]")));
        loopbacksettings::setCatalogServer(rapido.origin());
        state->refrescar();
        QTRY_VERIFY(!state->cargando());
        QCOMPARE(nombresMostrados(*state->canalesFiltrados()), (QStringList{"Rápida", "Otra"}));

        servidor->release();
        QTRY_COMPARE(nombresMostrados(*state->canalesFiltrados()), QStringList{"Lenta"});
        QVERIFY(!state->cargando());
    }

    // The tile's stream URL goes through the catalog's correction; the name is the text form.
    void datosDelTile()
    {
        LiveTvScreenState *state = cargado(
            json("[{'nombre': 5, 'logo': 'http://127.0.0.1:9/l.png', 'url': 'https://cdn.velorix.example/live/5.m3u8'},"
                 " 'suelto', {'url': 42}]"));
        QVERIFY(state);
        const ListaCanales &lista = *state->canalesFiltrados();
        const auto dato = [&](int fila, int rol) { return lista.data(lista.index(fila), rol).toString(); };
        QCOMPARE(dato(0, ListaCanales::NombreRol), QStringLiteral("5"));
        QCOMPARE(dato(0, ListaCanales::LogoRol), QStringLiteral("http://127.0.0.1:9/l.png"));
        QCOMPARE(dato(0, ListaCanales::UrlCanalRol), QStringLiteral("http://127.0.0.1:9/live/5.m3u8"));
        // An entry that is not an object reads as one without keys.
        QCOMPARE(dato(1, ListaCanales::NombreRol), QString());
        QCOMPARE(dato(1, ListaCanales::LogoRol), QString());
        QCOMPARE(dato(1, ListaCanales::UrlCanalRol), QString());
        QCOMPARE(dato(2, ListaCanales::UrlCanalRol), QStringLiteral("42"));
    }
};

VELORIX_TEST_MAIN(TestLiveTvScreen)
#include "test_live_tv_screen.moc"
