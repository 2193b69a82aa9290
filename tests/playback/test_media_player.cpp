#include "player_test_support.h"

#include "playback/media_player.h"
#include "script_server.h"
#include "test_main.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>

#include <chrono>
#include <memory>

using namespace playertest;

namespace {
constexpr qint64 kSegundo = 1000000;
constexpr qint64 kMB = qint64(1) << 20;

enum class Rotura { Lista404, PaginaHtml, SegmentoBasura, ListaSinFin, ListaAGoteo };

// Random bytes: no demuxer recognises them.
QByteArray basura(qsizetype bytes)
{
    QByteArray datos(bytes, Qt::Uninitialized);
    QRandomGenerator(29).fillRange(reinterpret_cast<quint32 *>(datos.data()), bytes / 4);
    return datos;
}
} // namespace

// The media player against real libmpv (no video output: vo=null, vid=no) on the demo media
// served over loopback.
class TestMediaPlayer : public QObject {
    Q_OBJECT

    DemoService m_demo;
    QString url(const char *path) const { return m_demo.origin() + QLatin1String(path); }

    // Disposes and forgets a player the test made; it deletes itself after its disposal delay.
    static void desechar(MediaPlayer *player)
    {
        if (player && !player->disposed())
            QCOMPARE(awaitResult(player->dispose()), QString());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(loadLibmpv());
        QString error;
        QVERIFY2(m_demo.start(&error), qPrintable(error));
    }

    void abrirReproducirPausarBuscar()
    {
        auto *player = new MediaPlayer;
        QCOMPARE(awaitResult(player->open({url("/media/hls/index.m3u8"), {}})), QString());
        QVERIFY(player->playing());
        QCOMPARE(player->itemCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(player->positionUs() > 200000, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(player->durationUs() / kSegundo, qint64(30), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(player->bufferedUs() > player->positionUs(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!player->buffering(), 5000);

        QCOMPARE(awaitResult(player->pause()), QString());
        QVERIFY(!player->playing());
        const qint64 pausada = player->positionUs();
        QCOMPARE(awaitResult(player->seek(20 * kSegundo)), QString());
        // A precise seek decodes up to its target; the sanitized build on a busy machine takes
        // several seconds for it.
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(player->positionUs() - 20 * kSegundo) < 100000,
                                  qPrintable(QStringLiteral("position %1 us").arg(player->positionUs())), 20000);
        QVERIFY(!player->playing());
        QVERIFY(player->positionUs() != pausada);
        // The idle report that follows a pause is not buffering.
        QTRY_VERIFY_WITH_TIMEOUT(!player->buffering(), 5000);

        QCOMPARE(awaitResult(player->playOrPause()), QString());
        QVERIFY(player->playing());
        QTRY_VERIFY_WITH_TIMEOUT(player->positionUs() > 20 * kSegundo + 300000, 5000);
        QCOMPARE(awaitResult(player->playOrPause()), QString());
        QVERIFY(!player->playing());
        desechar(player);
    }

    void finDelArchivoConservaElUltimoEstado()
    {
        auto *player = new MediaPlayer;
        QCOMPARE(awaitResult(player->open({url("/media/corto.mp4"), {}})), QString());
        QTRY_VERIFY_WITH_TIMEOUT(player->atEnd(), 15000);
        QVERIFY(!player->playing());
        QVERIFY(!player->buffering());
        // keep-open: the file stays loaded at its end.
        QVERIFY2(player->positionUs() > 2 * kSegundo, qPrintable(QString::number(player->positionUs())));
        QCOMPARE(player->durationUs() / kSegundo, qint64(3));
        QCOMPARE(player->itemCount(), 1);

        // play restarts from the beginning.
        QCOMPARE(awaitResult(player->play()), QString());
        QVERIFY(!player->atEnd());
        QVERIFY(player->playing());
        QTRY_VERIFY_WITH_TIMEOUT(player->positionUs() < 2 * kSegundo, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(player->atEnd(), 15000);
        desechar(player);
    }

    void subtitulosDelArchivo()
    {
        auto *player = new MediaPlayer;
        QCOMPARE(awaitResult(player->open({url("/media/subtitulada.mp4"), {}})), QString());
        QTRY_COMPARE_WITH_TIMEOUT(player->primarySubtitle(), QStringLiteral("Hola, bienvenidos"), 10000);
        QCOMPARE(awaitResult(player->seek(11 * kSegundo)), QString());
        QTRY_COMPARE_WITH_TIMEOUT(player->primarySubtitle(), QStringLiteral("Los subtítulos funcionan correctamente"),
                                  10000);
        QCOMPARE(player->secondarySubtitle(), QString());
        desechar(player);
    }

    void cabecerasDeLaUrl_data()
    {
        QTest::addColumn<bool>("conAgente");
        QTest::addColumn<bool>("reproduce");
        QTest::newRow("browser User-Agent plays") << true << true;
        QTest::newRow("libmpv's default User-Agent is refused") << false << false;
    }
    void cabecerasDeLaUrl()
    {
        QFETCH(bool, conAgente);
        QFETCH(bool, reproduce);
        auto *player = new MediaPlayer;
        QSignalSpy fallos(player, &MediaPlayer::loadFailed);
        MediaItem item{url("/media/ua/index.m3u8"), {}};
        if (conAgente)
            item.headers.insert(QStringLiteral("User-Agent"), QStringLiteral("Mozilla/5.0 (X11) Prueba"));
        QCOMPARE(awaitResult(player->open(item)), QString());
        if (reproduce) {
            QTRY_VERIFY_WITH_TIMEOUT(player->positionUs() > 200000, 10000);
            QCOMPARE(fallos.count(), 0);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(fallos.count() > 0, 10000);
            QCOMPARE(player->durationUs(), qint64(0));
        }
        desechar(player);
    }

    // A stream that cannot play ends its load: the player stops waiting (no spinner, not playing)
    // and says why, however the server fails. A playlist that never ends is cut by the player's
    // limits, long before the server has sent what it would.
    void flujoRotoTerminaLaCarga_data()
    {
        QTest::addColumn<int>("rotura");
        QTest::newRow("playlist answered 404") << int(Rotura::Lista404);
        QTest::newRow("HTML page instead of a playlist") << int(Rotura::PaginaHtml);
        QTest::newRow("garbage segments") << int(Rotura::SegmentoBasura);
        QTest::newRow("endless chunked playlist, as fast as it is read") << int(Rotura::ListaSinFin);
        QTest::newRow("endless chunked playlist, one segment every 100 ms") << int(Rotura::ListaAGoteo);
    }
    void flujoRotoTerminaLaCarga()
    {
        QFETCH(int, rotura);
        // Far more than the guard lets FFmpeg read before its memory limit (it keeps several bytes of
        // memory for each byte of playlist), far less than an unbounded read reaches in that time.
        constexpr qint64 kTopeEnviado = 96 * kMB;
        // A short time limit for the trickling playlist (the real one is many seconds).
        constexpr auto kPlazoCorto = std::chrono::milliseconds(3000);
        ThreadedScriptServer servidor;
        QVERIFY(servidor.listen());
        switch (Rotura(rotura)) {
        case Rotura::Lista404: break; // every path the server does not know is a 404
        case Rotura::PaginaHtml:
            servidor.route("/lista.m3u8",
                           faults::ok("text/html; charset=utf-8",
                                      "<!DOCTYPE html><html><body><h1>Mantenimiento</h1></body></html>"));
            break;
        case Rotura::SegmentoBasura: {
            QByteArray lista = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n";
            for (int i = 0; i < 3; ++i) {
                const QByteArray nombre = "seg" + QByteArray::number(i) + ".ts";
                lista += "#EXTINF:2.0,\n" + nombre + "\n";
                servidor.route("/" + nombre, faults::ok("video/mp2t", basura(256 * 1024)));
            }
            servidor.route("/lista.m3u8", faults::ok("application/vnd.apple.mpegurl", lista + "#EXT-X-ENDLIST\n"));
            break;
        }
        case Rotura::ListaSinFin: servidor.route("/lista.m3u8", faults::endlessPlaylist()); break;
        case Rotura::ListaAGoteo: servidor.route("/lista.m3u8", faults::tricklingPlaylist(100)); break;
        }
        auto *player = new MediaPlayer;
        if (Rotura(rotura) == Rotura::ListaAGoteo)
            player->setLoadLimits({kPlazoCorto, LoadGuard::kMemoryRise});
        QSignalSpy fallos(player, &MediaPlayer::loadFailed);
        QElapsedTimer reloj;
        reloj.start();
        QCOMPARE(awaitResult(player->open({servidor.origin() + QStringLiteral("/lista.m3u8"), {}})), QString());
        QTRY_VERIFY_WITH_TIMEOUT(fallos.count() > 0, 30000);
        qInfo("load ended after %lld ms: %s; %lld KB sent", reloj.elapsed(),
              qPrintable(fallos.first().first().toString()), servidor.bytesSent() / 1024);
        QVERIFY(!player->buffering());
        QVERIFY(!player->playing());
        if (Rotura(rotura) == Rotura::ListaSinFin || Rotura(rotura) == Rotura::ListaAGoteo) {
            // Every connection to the playlist was closed by the player, not left reading.
            QTRY_COMPARE_WITH_TIMEOUT(servidor.closedByClient(), servidor.connections(), 10000);
            QVERIFY2(servidor.bytesSent() < kTopeEnviado,
                     qPrintable(QStringLiteral("%1 MB sent").arg(servidor.bytesSent() / kMB)));
        }
        // Nothing libmpv reports after giving up brings the spinner back (a round trip: what it sent
        // before its reply has been handled).
        QCOMPARE(awaitResult(player->seek(0)), QString());
        QVERIFY(!player->buffering());
        QCOMPARE(fallos.count(), 1);
        desechar(player);
    }

    void variasAperturasDejanLaUltima()
    {
        auto *player = new MediaPlayer;
        // Not awaited one by one: the queue runs them in call order.
        auto a = player->open({url("/media/corto.mp4"), {}});
        auto b = player->open({url("/media/subtitulada.mp4"), {}});
        auto c = player->open({url("/media/hls/index.m3u8"), {}});
        QCOMPARE(awaitResult(std::move(a)), QString());
        QCOMPARE(awaitResult(std::move(b)), QString());
        QCOMPARE(awaitResult(std::move(c)), QString());
        QTRY_COMPARE_WITH_TIMEOUT(player->durationUs() / kSegundo, qint64(30), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(player->positionUs() > 500000, 10000);
        QVERIFY(player->playing());
        QCOMPARE(player->itemCount(), 1);
        desechar(player);
    }

    void desecharMientrasAbre()
    {
        auto *player = new MediaPlayer;
        auto abrir = player->open({url("/media/hls/index.m3u8"), {}});
        auto desecho = player->dispose();
        auto despues = player->play(); // queued behind the dispose
        QCOMPARE(awaitResult(std::move(abrir)), QString());
        QCOMPARE(awaitResult(std::move(desecho)), QString());
        QVERIFY(player->disposed());
        QVERIFY(!awaitResult(std::move(despues)).isEmpty());
    }

    void llamadaTrasDesecharFalla_data()
    {
        QTest::addColumn<QString>("operacion");
        for (const char *op : {"open", "play", "playOrPause", "seek", "pause", "dispose"})
            QTest::newRow(op) << QString::fromLatin1(op);
    }
    void llamadaTrasDesecharFalla()
    {
        QFETCH(QString, operacion);
        auto *player = new MediaPlayer;
        QCOMPARE(awaitResult(player->dispose()), QString());
        QString error;
        if (operacion == "open")
            error = awaitResult(player->open({url("/media/corto.mp4"), {}}));
        else if (operacion == "play")
            error = awaitResult(player->play());
        else if (operacion == "playOrPause")
            error = awaitResult(player->playOrPause());
        else if (operacion == "seek")
            error = awaitResult(player->seek(kSegundo));
        else if (operacion == "pause")
            error = awaitResult(player->pause());
        else
            error = awaitResult(player->dispose());
        QVERIFY2(error.contains(QStringLiteral("desechado")), qPrintable(error));
    }

    void manejadorDestruidoTrasLaDemora()
    {
        constexpr auto kDemora = std::chrono::milliseconds(300);
        QPointer<MediaPlayer> primero = new MediaPlayer;
        // Held back while the second player starts, so the check below holds on a slow machine.
        primero->setDisposalDelay(std::chrono::hours(1));
        QCOMPARE(awaitResult(primero->open({url("/media/hls/index.m3u8"), {}})), QString());
        QTRY_VERIFY_WITH_TIMEOUT(primero->positionUs() > 0, 10000);
        const std::weak_ptr<MpvHandle> manejador = primero->handle();
        QCOMPARE(awaitResult(primero->dispose()), QString());

        // A second title opened right after works while the first handle still exists.
        auto *segundo = new MediaPlayer;
        QCOMPARE(awaitResult(segundo->open({url("/media/hls/index.m3u8"), {}})), QString());
        QTRY_VERIFY_WITH_TIMEOUT(segundo->positionUs() > 500000, 10000);
        QVERIFY(!manejador.expired());

        // A delay changed while it runs starts again: the handle goes no sooner, and then goes.
        QElapsedTimer desde;
        desde.start();
        primero->setDisposalDelay(kDemora);
        QTRY_VERIFY_WITH_TIMEOUT(manejador.expired(), 5000);
        QVERIFY2(desde.elapsed() >= kDemora.count(), qPrintable(QString::number(desde.elapsed())));
        QTRY_VERIFY(primero.isNull());
        QVERIFY(segundo->playing());

        // A delay set before the dispose counts from it.
        segundo->setDisposalDelay(kDemora);
        const std::weak_ptr<MpvHandle> otro = segundo->handle();
        QElapsedTimer desdeDesecho;
        connect(segundo, &MediaPlayer::disposedChanged, this, [&desdeDesecho] { desdeDesecho.start(); });
        QCOMPARE(awaitResult(segundo->dispose()), QString());
        QTRY_VERIFY_WITH_TIMEOUT(otro.expired(), 5000);
        QVERIFY2(desdeDesecho.elapsed() >= kDemora.count(), qPrintable(QString::number(desdeDesecho.elapsed())));
    }
};

VELORIX_TEST_MAIN(TestMediaPlayer)
#include "test_media_player.moc"
