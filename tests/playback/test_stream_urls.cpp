// Stream URLs from the service reach libmpv only when they are http or https, and libmpv itself
// neither reads local files for a remote stream nor runs helper programs. A refusal is shown by
// what did not happen: the player holds no item, a local FIFO was never opened for reading, a
// stand-in yt-dlp never ran.
#include "player_test_support.h"

#include "screens/navigator.h"
#include "loopback_server.h"
#include "screens/live_player_screen.h"
#include "screens/movie_player_screen.h"
#include "test_main.h"
#include "test_platform.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace playertest;

namespace {

// A named pipe that tells whether anyone has opened it for reading: a reader blocks in open()
// until a writer comes, and a non-blocking writer open succeeds only while a reader is there.
class FifoTestigo {
public:
    FifoTestigo() : m_path(m_dir.path() + QStringLiteral("/segmento.ts")), m_creada(testplatform::makeFifo(m_path)) {}
    QString path() const { return m_path; }
    bool creada() const { return m_creada; }
    bool abiertaParaLeer() const { return testplatform::fifoOpenedForReading(m_path); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_creada;
};

int lineasRechazo(const LogRecorder &registro)
{
    int n = 0;
    for (const auto &linea : registro.warnings())
        if (linea.category == u"velorix.player.url")
            ++n;
    return n;
}

} // namespace

class TestStreamUrls : public QObject {
    Q_OBJECT

    template <typename State, typename Screen>
    static State *empujar(Navigator &navegador, Screen screen)
    {
        auto state = std::make_unique<State>(std::move(screen));
        State *raw = state.get();
        navegador.push(std::move(state));
        return raw;
    }

    static PlayerScreenBase *abrir(Navigator &navegador, bool enDirecto, const QString &url)
    {
        if (enDirecto)
            return empujar<LivePlayerScreenState>(navegador, LivePlayerScreen{url, QStringLiteral("Canal")});
        return empujar<MoviePlayerScreenState>(navegador, MoviePlayerScreen{url, QStringLiteral("Título")});
    }

private slots:
    void initTestCase() { QVERIFY(loadLibmpv()); }

    void soloHttpLlegaAlReproductor_data()
    {
        QTest::addColumn<bool>("enDirecto");
        QTest::addColumn<QString>("plantilla"); // %1: the path of a local FIFO
        const QList<QPair<const char *, QString>> urls{
            {"file URL", QStringLiteral("file://%1")},
            {"bare path", QStringLiteral("%1")},
            {"lavfi device", QStringLiteral("av://lavfi:testsrc2")},
            {"edl naming a local file", QStringLiteral("edl://%1,0,2")},
            {"memory", QStringLiteral("memory://#EXTM3U")},
            {"lavf prefix", QStringLiteral("lavf://file:%1")},
            {"ffmpeg file protocol", QStringLiteral("file:%1")},
            {"data", QStringLiteral("data:video/mp2t;base64,AAAA")},
            {"rtmp on loopback", QStringLiteral("rtmp://127.0.0.1:9/live")},
            {"http without host", QStringLiteral("http:%1")},
        };
        for (const bool enDirecto : {false, true})
            for (const auto &[nombre, plantilla] : urls)
                QTest::addRow("%s player, %s", enDirecto ? "live" : "title", nombre) << enDirecto << plantilla;
    }
    void soloHttpLlegaAlReproductor()
    {
        QFETCH(bool, enDirecto);
        QFETCH(QString, plantilla);
        FifoTestigo fifo;
        if (!fifo.creada())
            QSKIP("no named pipes beside files on this system");
        LogRecorder registro;
        Navigator navegador;
        PlayerScreenBase *estado = abrir(navegador, enDirecto, plantilla.arg(fifo.path()));
        QPointer<MediaPlayer> player = estado->player();
        // Operations run in call order: once this one is done, an open would have run too.
        QCOMPARE(awaitResult(player->pause()), QString());
        QCOMPARE(player->itemCount(), 0);
        QVERIFY2(!fifo.abiertaParaLeer(), "the local file was opened");
        QCOMPARE(lineasRechazo(registro), 1);
        navegador.goBack();
        QTRY_VERIFY_WITH_TIMEOUT(player->disposed(), 5000);
        QCOMPARE(lineasRechazo(registro), 1);
    }

    void httpSiLlega_data()
    {
        QTest::addColumn<bool>("enDirecto");
        QTest::newRow("title player") << false;
        QTest::newRow("live player") << true;
    }
    void httpSiLlega()
    {
        QFETCH(bool, enDirecto);
        LoopbackServer servidor;
        QVERIFY(servidor.listen());
        servidor.route("/canal.m3u8", LoopbackServer::response(404, "text/plain", "no"));
        LogRecorder registro;
        Navigator navegador;
        abrir(navegador, enDirecto, servidor.origin() + QStringLiteral("/canal.m3u8"));
        QTRY_VERIFY_WITH_TIMEOUT(!servidor.requests.isEmpty(), 10000);
        QCOMPARE(lineasRechazo(registro), 0);
        navegador.goBack();
    }

    // A remote playlist may not name a local segment: "file" is out of the demuxer's protocols.
    void listaRemotaNoLeeSegmentosLocales()
    {
        FifoTestigo fifo;
        if (!fifo.creada())
            QSKIP("no named pipes beside files on this system");
        LoopbackServer servidor;
        QVERIFY(servidor.listen());
        const QByteArray lista = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n"
                                 "#EXTINF:2.0,\nfile://"
            + QFile::encodeName(fifo.path()) + "\n#EXT-X-ENDLIST\n";
        servidor.route("/lista.m3u8", LoopbackServer::response(200, "application/vnd.apple.mpegurl", lista));
        Navigator navegador;
        auto *estado = empujar<MoviePlayerScreenState>(
            navegador, MoviePlayerScreen{servidor.origin() + QStringLiteral("/lista.m3u8"), QStringLiteral("Lista")});
        QPointer<MediaPlayer> player = estado->player();
        QSignalSpy fallo(player.data(), &MediaPlayer::loadFailed);
        QTRY_VERIFY_WITH_TIMEOUT(!servidor.requests.isEmpty(), 10000);
        // The stream ends one way or another once the segment is refused; give it that long.
        QTRY_VERIFY_WITH_TIMEOUT(!fallo.isEmpty() || player->atEnd() || fifo.abiertaParaLeer(), 10000);
        QVERIFY2(!fifo.abiertaParaLeer(), "libmpv opened the local segment");
        navegador.goBack();
        QTRY_VERIFY_WITH_TIMEOUT(player->disposed(), 5000);
    }

    // After a failed load libmpv would look for yt-dlp and run it on the URL.
    void noEjecutaProgramasAyudantes()
    {
        QTemporaryDir bin;
        const QString marca = bin.path() + QStringLiteral("/ejecutado");
        for (const char *nombre : {"yt-dlp", "youtube-dl", "yt-dlp_x86"}) {
            QFile script(bin.path() + u'/' + QLatin1String(nombre));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\ntouch '" + QFile::encodeName(marca) + "'\nexit 1\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QByteArray pathAnterior = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + pathAnterior);
        LoopbackServer servidor;
        QVERIFY(servidor.listen());
        servidor.route("/video", LoopbackServer::response(404, "text/plain", "no"));
        Navigator navegador;
        auto *estado = empujar<MoviePlayerScreenState>(
            navegador, MoviePlayerScreen{servidor.origin() + QStringLiteral("/video"), QStringLiteral("Video")});
        QPointer<MediaPlayer> player = estado->player();
        QSignalSpy fallo(player.data(), &MediaPlayer::loadFailed);
        QVERIFY(fallo.wait(10000));
        qputenv("PATH", pathAnterior);
        QVERIFY2(!QFile::exists(marca), "a helper program ran");
        navegador.goBack();
        QTRY_VERIFY_WITH_TIMEOUT(player->disposed(), 5000);
    }
};

VELORIX_TEST_MAIN(TestStreamUrls)
#include "test_stream_urls.moc"
