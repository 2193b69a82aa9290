/*
 * Checks what the movie and live player screens send, log and leave behind from opening to
 * closing. Tests that need a running screen push its state with empujar onto a Navigator of their
 * own, then leave with goBack. Opening and disposing finish later, so results are polled with a
 * time limit instead of read at once. DemoService, started once for the whole class, serves
 * streams that play, while a LoopbackServer inside a test gives a chosen answer and records the
 * requests. Tests that count log lines create their LogRecorder before the screen, so that no
 * early warning is missed.
 */
#include "player_test_support.h"

#include "screens/navigator.h"
#include "loopback_server.h"
#include "screens/live_player_screen.h"
#include "screens/movie_player_screen.h"
#include "test_main.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>

using namespace playertest;

// The two player screens' states driven through the navigator, without a view, against real
// libmpv and the demo service.
class TestPlayerScreens : public QObject {
    Q_OBJECT

    DemoService m_demo;
    // The path must begin with a slash, since it is appended to the origin as it is.
    QString url(const char *path) const { return m_demo.origin() + QLatin1String(path); }

    // Takes the raw pointer before the move, because the navigator owns the state from push on.
    // The pointer is for use while the screen is open; tests that look at the player after goBack
    // hold it in a QPointer instead.
    template <typename State, typename Screen>
    static State *empujar(Navigator &navegador, Screen screen)
    {
        auto state = std::make_unique<State>(std::move(screen));
        State *raw = state.get();
        navegador.push(std::move(state));
        return raw;
    }

private slots:
    // A failure here makes Qt Test skip the test functions, so none of them runs without libmpv or
    // the demo service.
    void initTestCase()
    {
        QVERIFY(loadLibmpv());
        QString error;
        QVERIFY2(m_demo.start(&error), qPrintable(error));
    }

    void agenteDeUsuario_data()
    {
        QTest::addColumn<bool>("enDirecto");
        QTest::addColumn<QByteArray>("agenteEsperado");
        QTest::newRow("title player sends the browser User-Agent")
            << false
            << QByteArray("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "Chrome/120.0.0.0 Safari/537.36");
        QTest::newRow("live player sends libmpv's own") << true << QByteArray("libmpv");
    }
    void agenteDeUsuario()
    {
        QFETCH(bool, enDirecto);
        QFETCH(QByteArray, agenteEsperado);
        // Declared before the navigator and so destroyed after it: the server outlives the screen
        // that talks to it.
        LoopbackServer servidor;
        QVERIFY(servidor.listen());
        // The 404 is enough, because only the headers of the request matter and nothing has to
        // play.
        servidor.route("/canal.m3u8", LoopbackServer::response(404, "text/plain", "no"));
        const QString direccion = servidor.origin() + QStringLiteral("/canal.m3u8");
        Navigator navegador;
        if (enDirecto)
            empujar<LivePlayerScreenState>(navegador, LivePlayerScreen{direccion, QStringLiteral("Canal")});
        else
            empujar<MoviePlayerScreenState>(navegador, MoviePlayerScreen{direccion, QStringLiteral("Título")});
        QTRY_VERIFY_WITH_TIMEOUT(!servidor.requests.isEmpty(), 10000);
        // Compares only as many bytes as the row gives: for the live player the first 6 must be
        // "libmpv", and whatever follows is ignored.
        QCOMPARE(servidor.requests.first().headers.value("user-agent").left(agenteEsperado.size()), agenteEsperado);
        navegador.goBack();
    }

    void urlVaciaNoAbreNiRegistraNada()
    {
        LogRecorder registro;
        Navigator navegador;
        auto *estado = empujar<MoviePlayerScreenState>(navegador,
                                                       MoviePlayerScreen{QString(), QStringLiteral("Sin video")});
        QPointer<MediaPlayer> player = estado->player();
        // Operations run in call order: once this one is done, an open would have run too.
        QCOMPARE(awaitResult(player->pause()), QString());
        // An idle player with nothing to play is not buffering: the view shows no spinner.
        QVERIFY(!player->buffering());
        // No item and no duration show that the empty address never reached an open.
        QCOMPARE(player->itemCount(), 0);
        QCOMPARE(player->durationUs(), qint64(0));
        QVERIFY(registro.warnings().isEmpty());
        navegador.goBack();
        QTRY_VERIFY_WITH_TIMEOUT(player->disposed(), 5000);
        // Looks again once the player is disposed, so a warning logged while closing also fails
        // the test.
        QVERIFY(registro.warnings().isEmpty());
    }

    // Leaves the screen straight after the push, without waiting for the open to finish. The play
    // that then fails must be logged as one warning, not one for each step that was cut short.
    void cerrarMientrasAbreSoloDejaUnaLineaEnElLog()
    {
        LogRecorder registro;
        Navigator navegador;
        auto *estado = empujar<MoviePlayerScreenState>(
            navegador, MoviePlayerScreen{url("/media/hls/index.m3u8"), QStringLiteral("Película")});
        QPointer<MediaPlayer> player = estado->player();
        navegador.goBack(); // the dispose is queued behind the open; the play after it fails
        // Matches the fixed start of the message only; the error text after the colon is not
        // checked.
        QTRY_VERIFY_WITH_TIMEOUT(registro.contains(QStringLiteral("Error al reproducir el video: ")), 10000);
        QCOMPARE(registro.warnings().size(), 1);
        QVERIFY(player && player->disposed());
    }

    // A stream that cannot load fails after the open has finished: one line in the log, the stopped
    // player on screen (no spinner), no message.
    void tituloQueNoCargaSoloDejaUnaLinea()
    {
        LogRecorder registro;
        LoopbackServer servidor;
        QVERIFY(servidor.listen());
        servidor.route("/pelicula.m3u8", LoopbackServer::response(404, "text/html", "<html>No existe</html>"));
        Navigator navegador;
        auto *estado = empujar<MoviePlayerScreenState>(
            navegador,
            MoviePlayerScreen{servidor.origin() + QStringLiteral("/pelicula.m3u8"), QStringLiteral("Película")});
        QPointer<MediaPlayer> player = estado->player();
        QTRY_VERIFY_WITH_TIMEOUT(registro.contains(QStringLiteral("Error al reproducir el video: ")), 10000);
        // Two operations in turn: the screen's play, queued once its open had finished, has run too.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(awaitResult(player->seek(0)), QString());
        // Counted after the two seeks, so a second warning from the screen's play would already be
        // here.
        QCOMPARE(registro.warnings().size(), 1);
        QVERIFY(!player->buffering());
        QVERIFY(!player->playing());
        // A failed load does not close the screen by itself; it stays current until the goBack
        // below.
        QCOMPARE(navegador.current(), estado);
        navegador.goBack();
        QTRY_VERIFY_WITH_TIMEOUT(player->disposed(), 5000);
        QCOMPARE(registro.warnings().size(), 1);
    }

    // Accented letters must change case too, as in "añejo" to "AÑEJO". An empty name leaves the
    // prefix with its trailing space.
    void pieDelDirectoEnMayusculas_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("pie");
        QTest::newRow("accented lower case") << "Canal añejo música café"
                                             << "TRANSMISIÓN EN DIRECTO: CANAL AÑEJO MÚSICA CAFÉ";
        QTest::newRow("already upper case") << "TV PERÚ"
                                            << "TRANSMISIÓN EN DIRECTO: TV PERÚ";
        QTest::newRow("empty name") << ""
                                    << "TRANSMISIÓN EN DIRECTO: ";
    }
    void pieDelDirectoEnMayusculas()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, pie);
        // Built directly with an empty address and never pushed: the footer depends on the name
        // alone, so no stream is needed.
        LivePlayerScreenState estado(LivePlayerScreen{QString(), nombre});
        QCOMPARE(estado.textoPie(), pie);
        // The upper case is for the footer only; the channel name itself comes back as given.
        QCOMPARE(estado.nombreCanal(), nombre);
    }

    void directoCreaElReproductorAlLeerloYLoDesechaAlCerrar()
    {
        Navigator navegador;
        auto *estado = empujar<LivePlayerScreenState>(
            navegador, LivePlayerScreen{url("/media/hls/index.m3u8"), QStringLiteral("Canal")});
        QPointer<MediaPlayer> player = estado->player();
        // A second read must return the same player, and likewise the same controller below; a
        // getter that built a new one each time would fail here.
        QCOMPARE(estado->player(), player.data());
        QVERIFY(estado->controller());
        QCOMPARE(estado->controller(), estado->controller());
        // Open only: no play follows, yet the player counts as playing once the open is done.
        QTRY_VERIFY_WITH_TIMEOUT(player->playing(), 10000);
        navegador.goBack();
        QTRY_VERIFY_WITH_TIMEOUT(player->disposed(), 5000);
    }
};

VELORIX_TEST_MAIN(TestPlayerScreens)
#include "test_player_screens.moc"
