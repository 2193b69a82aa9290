/*
 * Builds PlayerScreenState objects from small JSON chapter arrays and compares what they report
 * with literal values. The calendar and search tests keep the state on the stack and hand it a
 * fixed current time. Tests that open a chapter push the state into a Navigator, call
 * _reproducirVideo and then look at the player or at the paths logged by one shared loopback
 * server. The two tests that read that log clear it first and finish by going back and waiting for
 * the player to be disposed, so that a late request cannot land in the log of the next one.
 */
#include "player_test_support.h"

#include "screens/navigator.h"
#include "loopback_server.h"
#include "loopback_settings.h"
#include "screens/player_screen.h"
#include "test_main.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>

using namespace playertest;

namespace {

// The literal must be valid JSON, because the parse result is dereferenced straight away.
JsonValue arreglo(const char *json)
{
    return *JsonValue::parse(QByteArray(json));
}

// Lies more than a year before the chapters used below, so a month taken from the clock cannot
// pass for one taken from the chapters.
const QDateTime kAhora(QDate(2025, 3, 14), QTime(10, 30), Qt::LocalTime);

} // namespace

// The chapter player's state: its model fields, and the chapter streams requested from a recordings
// server on loopback by real libmpv.
class TestPlayerScreen : public QObject {
    Q_OBJECT

    LoopbackServer m_grabaciones;

private slots:
    // The server has to be listening before its port is read and published in the settings.
    void initTestCase()
    {
        QVERIFY(loadLibmpv());
        QVERIFY(m_grabaciones.listen());
        loopbacksettings::setRecordingsServer(m_grabaciones.port());
    }

    // Runs after each test and each data row. The port rows overwrite the setting, and without
    // this the tests after them would not reach the loopback server.
    void cleanup() { loopbacksettings::setRecordingsServer(m_grabaciones.port()); }

    void inicioYCalendario()
    {
        PlayerScreenState estado(PlayerScreen{QStringLiteral("El gato"),
                                              arreglo(R"(["20260705.mp4","20260712.mp4","20260801.mp4"])"),
                                              QStringLiteral("Novelas")},
                                 nullptr, kAhora);
        // The calendar opens on the month of the latest chapter, not on the first chapter's month
        // or the current one.
        QCOMPARE(estado.tituloMes(), QStringLiteral("08 / 2026"));
        QCOMPARE(estado.mesMostrado(), QDateTime(QDate(2026, 8, 1), QTime(0, 0), Qt::LocalTime));
        // 1 August 2026 is a Saturday, so a week that starts on Sunday leaves six blank cells
        // before it.
        QCOMPARE(estado.celdasVacias(), 6);
        QCOMPARE(estado.diasDelMes(), 31);
        QCOMPARE(estado.capituloDelDia(estado.claveDelDia(1)), QStringLiteral("20260801.mp4"));
        QCOMPARE(estado.resultados(), estado.listaCapitulos());
        // Created after the initial month is set, so the count of 1 below belongs to mesAnterior
        // alone.
        QSignalSpy mes(&estado, &PlayerScreenState::mesMostradoChanged);
        estado.mesAnterior();
        QCOMPARE(estado.tituloMes(), QStringLiteral("07 / 2026"));
        // The key combines the day with the month shown: day 5 gives 20260705 only because the
        // calendar has moved to July.
        QCOMPARE(estado.claveDelDia(5), QStringLiteral("20260705"));
        QCOMPARE(estado.capituloDelDia(estado.claveDelDia(5)), QStringLiteral("20260705.mp4"));
        QCOMPARE(mes.count(), 1);
        // One player and one output for the screen's life, the output bound to that player.
        MediaPlayer *player = estado.player();
        QVERIFY(player);
        QCOMPARE(estado.player(), player);
        QVERIFY(estado.controller());
        QCOMPARE(estado.controller()->player(), player);
    }

    void sinCapitulosAbreElMesActual()
    {
        PlayerScreenState estado(PlayerScreen{QStringLiteral("Próximamente"), JsonValue(), QStringLiteral("Novelas")},
                                 nullptr, kAhora);
        // With no chapters the given moment is kept whole, including its day and 10:30, whereas a
        // month taken from a chapter starts on day 1 at midnight.
        QCOMPARE(estado.mesMostrado(), kAhora);
        QVERIFY(estado.listaCapitulos().isEmpty());
        estado._filtrarCapitulos(QStringLiteral("2026"));
        // Search mode follows from the text, not from having matches.
        QVERIFY(estado.buscando());
        QVERIFY(estado.resultados().isEmpty());
    }

    void busquedaAlternaConElCalendario()
    {
        PlayerScreenState estado(PlayerScreen{QString(), arreglo(R"(["20260705.mp4","cap2_20260705.mp4","x.mp4"])"),
                                              QStringLiteral("Novelas")},
                                 nullptr, kAhora);
        // The text may match anywhere in the identifier, so 0705 finds both dated names and leaves
        // out x.mp4. Results keep the list's order.
        estado._filtrarCapitulos(QStringLiteral("0705"));
        QVERIFY(estado.buscando());
        QCOMPARE(estado.resultados(), (QStringList{"20260705.mp4", "cap2_20260705.mp4"}));
        // The 2 of cap2 runs into the date digits: 220260705 is cut into 2202, 60 and 70 and shown
        // as day, month, year.
        QCOMPARE(estado.textoFecha(QStringLiteral("cap2_20260705.mp4")), QStringLiteral("Fecha: 70/60/2202"));
        // Blank text ends the search and restores the full list, yet the text itself is kept as
        // typed.
        estado._filtrarCapitulos(QStringLiteral("   "));
        QVERIFY(!estado.buscando());
        QCOMPARE(estado.resultados(), estado.listaCapitulos());
        QCOMPARE(estado.busquedaCapitulos(), QStringLiteral("   "));
    }

    void urlQueLlegaAlServidor_data()
    {
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<QByteArray>("ruta");
        QTest::newRow("ordinary names") << "Novelas"
                                        << "20260705.mp4" << QByteArray("/Novelas/20260705/playlist.m3u8");
        // An identifier without an extension is used whole. The accented letter is escaped as its
        // two UTF-8 bytes, the space as %20.
        QTest::newRow("accented category with a space")
            << "Programación Cultural"
            << "20260701" << QByteArray("/Programaci%C3%B3n%20Cultural/20260701/playlist.m3u8");
        // Removing the extension leaves an empty name, hence the double slash.
        QTest::newRow("identifier starting with a dot") << "Novelas"
                                                        << ".mp4" << QByteArray("/Novelas//playlist.m3u8");
        // Escaping keeps these characters inside their own path segment; raw, they would start a
        // query, a fragment or another segment.
        QTest::newRow("? # and / inside names") << "a/b?c"
                                                << "d#e/f" << QByteArray("/a%2Fb%3Fc/d%23e%2Ff/playlist.m3u8");
        QTest::newRow("/.. inside a category") << "../../x"
                                               << "20260705" << QByteArray("/..%2F..%2Fx/20260705/playlist.m3u8");
    }
    void urlQueLlegaAlServidor()
    {
        QFETCH(QString, categoria);
        QFETCH(QString, identificador);
        QFETCH(QByteArray, ruta);
        m_grabaciones.requests.clear();
        Navigator navegador;
        auto estado = std::make_unique<PlayerScreenState>(PlayerScreen{QStringLiteral("T"), JsonValue(), categoria});
        // Taken before the move, since push receives the ownership; it is used only until goBack.
        PlayerScreenState *raw = estado.get();
        navegador.push(std::move(estado));
        raw->_reproducirVideo(identificador, capitulos::claveFecha(identificador));
        QTRY_VERIFY_WITH_TIMEOUT(!m_grabaciones.requests.isEmpty(), 10000);
        QCOMPARE(m_grabaciones.requests.first().path, ruta);
        // The player may be deleted along with the screen, so the wait accepts either a null
        // pointer or a disposed player.
        QPointer<MediaPlayer> player = raw->player();
        navegador.goBack();
        QTRY_VERIFY(!player || player->disposed());
    }

    // The port is a deployment setting; a value that is not a port reads as the compiled default.
    void puertoDeLasGrabaciones_data()
    {
        QTest::addColumn<QByteArray>("puerto");
        QTest::addColumn<QString>("url");
        QTest::newRow("another port") << QByteArray("8080") << "http://127.0.0.1:8080/Novelas/20260705/playlist.m3u8";
        QTest::newRow("empty: the default") << QByteArray() << "http://127.0.0.1:1935/Novelas/20260705/playlist.m3u8";
        QTest::newRow("not a number") << QByteArray("rtmp") << "http://127.0.0.1:1935/Novelas/20260705/playlist.m3u8";
        // 0 and 65536 sit just outside the two ends of the valid range, 1 to 65535.
        QTest::newRow("zero") << QByteArray("0") << "http://127.0.0.1:1935/Novelas/20260705/playlist.m3u8";
        QTest::newRow("over 65535") << QByteArray("65536") << "http://127.0.0.1:1935/Novelas/20260705/playlist.m3u8";
    }
    void puertoDeLasGrabaciones()
    {
        QFETCH(QByteArray, puerto);
        QFETCH(QString, url);
        // Set before the state is built, so the row holds whether the port is read then or when
        // the URL is made.
        qputenv("VELORIX_RECORDINGS_SERVER_PORT", puerto);
        PlayerScreenState estado(PlayerScreen{QStringLiteral("T"), JsonValue(), QStringLiteral("Novelas")});
        QCOMPARE(estado.urlCapitulo(QStringLiteral("20260705.mp4")), url);
    }

    void categoriaPuntoPuntoNoAbreNada()
    {
        Navigator navegador;
        auto estado = std::make_unique<PlayerScreenState>(
            PlayerScreen{QStringLiteral("T"), JsonValue(), QStringLiteral("..")});
        PlayerScreenState *raw = estado.get();
        navegador.push(std::move(estado));
        raw->_reproducirVideo(QStringLiteral("20260705.mp4"), QStringLiteral("20260705"));
        // The day is marked as played even though nothing gets opened for this category.
        QCOMPARE(raw->diasReproducidos(), QStringList{"20260705"});
        // Operations run in call order: once this pause is done an open would have run.
        QCOMPARE(awaitResult(raw->player()->pause()), QString());
        QCOMPARE(raw->player()->itemCount(), 0);
        navegador.goBack();
    }

    void elUltimoToqueGanaYLosDiasSeAcumulan()
    {
        m_grabaciones.requests.clear();
        Navigator navegador;
        auto estado = std::make_unique<PlayerScreenState>(PlayerScreen{
            QStringLiteral("T"), arreglo(R"(["20260705.mp4","cap12.mp4","20260706.mp4"])"), QStringLiteral("Novelas")});
        PlayerScreenState *raw = estado.get();
        navegador.push(std::move(estado));
        QSignalSpy dias(raw, &PlayerScreenState::diasReproducidosChanged);
        raw->_reproducirVideo(QStringLiteral("20260705.mp4"), QStringLiteral("20260705"));
        raw->_reproducirVideo(QStringLiteral("cap12.mp4"), QStringLiteral("0"));           // undated, from the list
        raw->_reproducirVideo(QStringLiteral("20260705.mp4"), QStringLiteral("20260705")); // again
        raw->_reproducirVideo(QStringLiteral("20260706.mp4"), QStringLiteral("20260706"));
        // Days are listed in the order of their first tap, without repeats; an undated chapter
        // counts under the key 0.
        QCOMPARE(raw->diasReproducidos(), (QStringList{"20260705", "0", "20260706"}));
        // Four taps but three signals: the repeated 20260705 adds nothing.
        QCOMPARE(dias.count(), 3);
        QVERIFY(raw->reproducido(QStringLiteral("0")));
        // The open made last is the one that stays: its playlist is the last request.
        const QByteArray ultima("/Novelas/20260706/playlist.m3u8");
        // Earlier opens may or may not reach the server before being replaced, so only the last
        // request is compared.
        QTRY_VERIFY_WITH_TIMEOUT(!m_grabaciones.requests.isEmpty() && m_grabaciones.requests.last().path == ultima,
                                 10000);
        // Waiting for the pause lets every queued open finish, so the second comparison would
        // catch an older chapter requested late.
        QCOMPARE(awaitResult(raw->player()->pause()), QString());
        QCOMPARE(m_grabaciones.requests.last().path, ultima);
        QPointer<MediaPlayer> player = raw->player();
        navegador.goBack();
        QTRY_VERIFY(!player || player->disposed());
    }
};

VELORIX_TEST_MAIN(TestPlayerScreen)
#include "test_player_screen.moc"
