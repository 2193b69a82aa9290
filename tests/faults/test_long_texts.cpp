// One endless name in each kind of list, in the app window (offscreen): the list shows it as fast and
// in as little memory as the same list with short names. Each row loads the list first, then watches
// the window from the moment the list goes on screen: the longest gap between drawn frames and the
// rise of peak memory, beside the same steps on the list with a short name. The channel list is
// loaded while shown, so its frames are watched from the moment it is chosen.
#include "screens/navigator.h"
#include "app_window.h"
#include "catalog/lista_canales.h"
#include "catalog/texto_pantalla.h"
#include "fault_watch.h"
#include "loopback_settings.h"
#include "script_server.h"
#include "screens/live_tv_screen.h"
#include "screens/main_catalog_screen.h"
#include "screens/peru_programming_screen.h"
#include "screens/player_screen.h"
#include "test_main.h"

#include <QQuickWindow>
#include <QtTest>

#include <optional>

namespace {

constexpr qint64 kMB = qint64(1) << 20;
constexpr qint64 kLargo = 50 * kMB;
// What showing one endless name may cost beyond the same list with a short name: in memory, and in
// the longest gap between frames (the short list's own gap is what the machine's load gives). The
// freezes this guards against lasted over a second and a half; the sanitized build alone takes
// 100 ms and more to lay out a 50 MB name's first characters.
constexpr qint64 kTechoMemoria = 100 * kMB;
constexpr qint64 kHuecoMaximoMs = 500;

enum class Lista { Peliculas, Series, Canales, Categorias, Programas, ClavesProgramas, Capitulos, Episodios };

const QByteArray kJson = "application/json";

// A name of `bytes` bytes with no digits in it (a chapter's date key is read from its digits).
QByteArray nombre(qint64 bytes)
{
    const QByteArray pieza = "Nombre sin fin, ";
    QByteArray texto = pieza.repeated(bytes / pieza.size() + 1);
    texto.truncate(bytes);
    return texto;
}

struct Medida {
    qint64 huecoMs = 0;
    qint64 memoria = 0;
};

} // namespace

class TestLongTexts : public QObject {
    Q_OBJECT

    AppWindow m_app;
    QQuickWindow *m_window = nullptr;
    std::optional<FaultWatch> m_vigia;
    std::optional<FaultWatch> m_vigiaDesdeCarga; // frames only, from the start of a load on screen

    // A few frames with what the state holds on screen.
    void dibujar(int cuadros = 3)
    {
        const FrameCount frames(m_window);
        m_window->update();
        QTRY_VERIFY_WITH_TIMEOUT(frames.frames() >= cuadros || (m_window->update(), false), 20000);
    }

    void vaciarPila()
    {
        while (m_app.navigator->depth() > 0)
            m_app.navigator->goBack();
    }

    template <typename State>
    State *empujar(std::unique_ptr<State> state)
    {
        State *raw = state.get();
        m_app.navigator->push(std::move(state));
        return raw;
    }

    void vigilar() { m_vigia.emplace(m_window); }

    // Loads `lista` with `texto` as its one long name, outside the watch; then shows it under the watch.
    Medida medir(Lista lista, const QByteArray &texto)
    {
        m_vigia.reset();
        m_vigiaDesdeCarga.reset();
        ThreadedScriptServer servidor;
        if (!servidor.listen())
            return {-1, -1};
        servidor.route("/config.php", faults::ok(kJson, "{}"));
        servidor.route("/series.json", faults::ok(kJson, R"([{"nombre": "Serie Uno"}])"));
        servidor.route("/pelisapp.json", faults::ok(kJson, R"([{"titulo": "Película Uno"}])"));
        const QByteArray q = '"' + texto + '"';
        switch (lista) {
        case Lista::Peliculas:
            servidor.route("/pelisapp.json",
                           faults::ok(kJson, "[{\"titulo\": " + q + R"(}, {"titulo": "Película Dos"}])"));
            break;
        case Lista::Series:
            servidor.route("/series.json", faults::ok(kJson, "[{\"nombre\": " + q + R"(}, {"nombre": "Serie Dos"}])"));
            break;
        case Lista::Episodios:
            servidor.route("/series.json",
                           faults::ok(kJson,
                                      R"([{"nombre": "Serie Uno", "temporadas": {"1": [{"episodio": 1, "titulo": )" + q
                                          + R"(}, {"episodio": 2, "titulo": "Dos"}]}}])"));
            break;
        case Lista::Canales:
            servidor.route("/canalesenvivo.json",
                           faults::ok(kJson, "[{\"nombre\": " + q + R"(}, {"nombre": "TV Perú"}])"));
            break;
        case Lista::Categorias:
        case Lista::Programas:
        case Lista::ClavesProgramas:
        case Lista::Capitulos: {
            const QByteArray categoria = lista == Lista::Categorias ? q : QByteArray("\"Series\"");
            const QByteArray titulo = lista == Lista::Programas ? q : QByteArray("\"El gato\"");
            const QByteArray clave = lista == Lista::ClavesProgramas ? q : QByteArray("\"p1\"");
            const QByteArray capitulo = lista == Lista::Capitulos ? q : QByteArray("\"20240105-el-gato\"");
            servidor.route("/api.php",
                           faults::ok(kJson,
                                      "{" + categoria + R"(: {"p1": {"titulo": "Uno"}}, "Novelas": {)" + clave
                                          + R"(: {"titulo": )" + titulo + R"(, "capitulos": ["20240105-a", )" + capitulo
                                          + R"(]}, "p2": {"titulo": "Dos"}}})"));
            break;
        }
        }
        loopbacksettings::setCatalogServer(servidor.origin());
        auto *catalogo = empujar(std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("demo")}));
        // Movies are the first section: while they load, another one is shown.
        if (lista == Lista::Peliculas || lista == Lista::Episodios)
            catalogo->seleccionarVista(MainCatalogScreenState::Series);
        if (!QTest::qWaitFor([&] { return !catalogo->cargando(); }, 60000))
            return {-1, -1};
        dibujar();
        switch (lista) {
        case Lista::Peliculas:
            vigilar();
            catalogo->seleccionarVista(MainCatalogScreenState::Peliculas);
            break;
        case Lista::Series:
            vigilar();
            catalogo->seleccionarVista(MainCatalogScreenState::Series);
            break;
        case Lista::Episodios:
            vigilar();
            catalogo->abrirSerie(0);
            break;
        case Lista::Canales: {
            m_vigiaDesdeCarga.emplace(m_window);
            catalogo->seleccionarVista(MainCatalogScreenState::CanalesEnVivo);
            auto *canales = qobject_cast<LiveTvScreenState *>(catalogo->vistaEmbebida());
            // The rows reach the grid at the model's reset; the download and search form come first.
            connect(canales->canalesFiltrados(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { vigilar(); });
            // A short list can be loaded already (the download and its decoding both done by the
            // time they were awaited): the grid gets its rows when the view builds it, still to come.
            if (!canales->cargando())
                vigilar();
            if (!QTest::qWaitFor([&] { return !canales->cargando(); }, 60000))
                return {-1, -1};
            if (!m_vigia)
                qWarning("the channel list was not loaded: \"%s\"", qPrintable(canales->mensajeError()));
            break;
        }
        case Lista::Categorias:
        case Lista::Programas:
        case Lista::ClavesProgramas:
        case Lista::Capitulos: {
            catalogo->seleccionarVista(MainCatalogScreenState::ProgramacionPeru);
            auto *grabaciones = qobject_cast<PeruProgrammingScreenState *>(catalogo->vistaEmbebida());
            if (!QTest::qWaitFor([&] { return !grabaciones->cargando(); }, 60000))
                return {-1, -1};
            dibujar();
            if (lista == Lista::Categorias) {
                // The category grid is made anew on the way back from a category.
                grabaciones->_seleccionarGenero(QStringLiteral("Novelas"));
                dibujar();
                vigilar();
                grabaciones->_retroceder();
            } else if (lista == Lista::Programas || lista == Lista::ClavesProgramas) {
                vigilar();
                grabaciones->_seleccionarGenero(QStringLiteral("Novelas"));
            } else {
                grabaciones->_seleccionarGenero(QStringLiteral("Novelas"));
                grabaciones->abrirPrograma(QStringLiteral("p1"));
                auto *capitulos = qobject_cast<PlayerScreenState *>(m_app.navigator->current());
                if (!capitulos)
                    return {-1, -1};
                dibujar();
                // The chapter list shows while a search is under way.
                vigilar();
                capitulos->_filtrarCapitulos(QStringLiteral("e"));
            }
            break;
        }
        }
        dibujar(20);
        if (!m_vigia)
            return {-1, -1};
        m_vigia->detener();
        Medida medida{m_vigia->huecoMaximoMs(), m_vigia->crecimientoMemoria()};
        if (m_vigiaDesdeCarga) {
            m_vigiaDesdeCarga->detener();
            medida.huecoMs = std::max(medida.huecoMs, m_vigiaDesdeCarga->huecoMaximoMs());
        }
        m_vigia.reset();
        m_vigiaDesdeCarga.reset();
        vaciarPila();
        return medida;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(AppWindow::prepare(&error), qPrintable(error));
        loopbacksettings::setLogoImage(loopbacksettings::kNowhere + "/logo.png");
        QVERIFY(m_app.open());
        m_window = m_app.window;
        m_window->resize(900, 600);
    }
    void cleanup()
    {
        m_vigia.reset();
        m_vigiaDesdeCarga.reset();
        vaciarPila();
    }
    void cleanupTestCase() { m_app.close(); }

    void nombreLargo_data()
    {
        QTest::addColumn<int>("lista");
        QTest::newRow("movie title") << int(Lista::Peliculas);
        QTest::newRow("series name") << int(Lista::Series);
        QTest::newRow("channel name") << int(Lista::Canales);
        QTest::newRow("recordings category") << int(Lista::Categorias);
        QTest::newRow("programme title") << int(Lista::Programas);
        QTest::newRow("programme key") << int(Lista::ClavesProgramas);
        QTest::newRow("chapter") << int(Lista::Capitulos);
        QTest::newRow("episode title") << int(Lista::Episodios);
    }
    void nombreLargo()
    {
        QFETCH(int, lista);
        const Medida corto = medir(Lista(lista), "Nombre corto");
        QVERIFY2(corto.huecoMs >= 0, "the list with a short name did not show");
        const Medida largo = medir(Lista(lista), nombre(kLargo));
        QVERIFY2(largo.huecoMs >= 0, "the list with a 50 MB name did not show");
        qInfo("short name: longest gap %lld ms, memory peak +%lld MB; 50 MB name: longest gap %lld ms, memory peak "
              "+%lld MB",
              corto.huecoMs, corto.memoria / kMB, largo.huecoMs, largo.memoria / kMB);
        QVERIFY2(
            largo.huecoMs < corto.huecoMs + kHuecoMaximoMs,
            qPrintable(QStringLiteral("the window drew no frame for %1 ms while showing the list").arg(largo.huecoMs)));
        QVERIFY2(largo.memoria - corto.memoria < kTechoMemoria,
                 qPrintable(QStringLiteral("showing the list took %1 MB more than with a short name")
                                .arg((largo.memoria - corto.memoria) / kMB)));
    }
};

VELORIX_TEST_MAIN(TestLongTexts)
#include "test_long_texts.moc"
