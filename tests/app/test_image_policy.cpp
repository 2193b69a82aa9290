// Pictures named by the service load only over http(s), through the app's engine set-up: a local
// file, a bare path, data: or a qrc: picture gives the placeholder state and is never read; a
// stalled picture host gives up after the time limit and later pictures from it still load; an
// endless picture is cut at the size cap however fast it comes; a picture the server refused is
// asked for once in a run, and its reply is handled once.
#include "app/image_policy.h"
#include "screens/navigator.h"
#include "app/velorix_app.h"
#include "log_recorder.h"
#include "script_server.h"
#include "test_main.h"
#include "test_platform.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlNetworkAccessManagerFactory>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Image.Status values.
enum Estado { Nulo = 0, Lista = 1, Cargando = 2, Error = 3 };

constexpr qint64 kMB = qint64(1) << 20;
// What loopback's socket buffers (both ends, autotuned up to a few MB each) and the client's own
// read chunks may hold beyond what the picture reader took in: far below what an unbounded reader
// pulls at full loopback speed (hundreds of MB a second).
constexpr qint64 kHolguraSocket = 24 * kMB;

// A picture as the poster tiles make it: loaded off the interface thread, cached, decoded at the
// width the tile is given once laid out (it starts at none).
const QByteArray kTile = "Image { asynchronous: true; sourceSize.width: Math.ceil(width) }";

// Qt's warning when one reply is failed twice.
const QString kRespuestaDoble = QStringLiteral("QNetworkReplyImplPrivate::error: Internal problem");

QByteArray punto()
{
    QFile f(QStringLiteral(":/prueba/punto.png"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestImagePolicy : public QObject {
    Q_OBJECT

    Navigator m_navigator;
    QQmlApplicationEngine m_engine;
    QQuickItem *m_raiz = nullptr;
    QTemporaryDir m_dir;
    QString m_png;          // a real picture on disk
    QString m_fifo;         // a named pipe: reading it would show up
    bool m_hayFifo = false; // Windows has no pipes beside files: the pipe rows are left out there

    // A picture item as the views make them, in the folder of the app's views (so a bare path
    // resolves as it would there).
    QQuickItem *imagen(const QString &url, const QByteArray &qml = "Image { width: 40; height: 40; cache: false }")
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\n" + qml, QUrl(QStringLiteral("qrc:/qml/screens/PruebaImagen.qml")));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) {
            qWarning() << component.errors();
            return nullptr;
        }
        item->setParentItem(m_raiz);
        item->setParent(m_raiz);
        item->setProperty("source", url);
        return item;
    }
    static int estado(QQuickItem *item) { return item->property("status").toInt(); }
    bool fifoAbierta() const { return m_hayFifo && testplatform::fifoOpenedForReading(m_fifo); }

private slots:
    void initTestCase()
    {
        registerQmlTypes();
        QVERIFY(loadApplicationWindow(m_engine, m_navigator));
        auto *window = qobject_cast<QQuickWindow *>(m_engine.rootObjects().value(0));
        QVERIFY(window);
        m_raiz = window->contentItem();
        m_png = m_dir.path() + QStringLiteral("/local.png");
        QFile png(m_png);
        QVERIFY(png.open(QIODevice::WriteOnly));
        png.write(punto());
        png.close();
        m_fifo = m_dir.path() + QStringLiteral("/tuberia.png");
        m_hayFifo = testplatform::makeFifo(m_fifo);
    }
    void cleanup() { imagepolicy::setLimits({}); }

    void soloImagenisNetworkUrl_data()
    {
        QTest::addColumn<QString>("url");
        const QString png = m_dir.path() + QStringLiteral("/local.png");
        const QString fifo = m_dir.path() + QStringLiteral("/tuberia.png");
        QTest::newRow("file URL") << QStringLiteral("file://") + png;
        QTest::newRow("file URL, upper-case scheme") << QStringLiteral("FILE://") + png;
        QTest::newRow("file: with one slash") << QStringLiteral("file:") + png;
        QTest::newRow("file URL with localhost") << QStringLiteral("file://localhost") + png;
        QTest::newRow("bare absolute path") << png;
        QTest::newRow("relative path") << QStringLiteral("../../") + png.mid(1);
        if (m_hayFifo) {
            QTest::newRow("file URL of a pipe") << QStringLiteral("file://") + fifo;
            QTest::newRow("bare path of a pipe") << fifo;
        }
        QTest::newRow("qrc picture") << QStringLiteral("qrc:/prueba/punto.png");
        QTest::newRow("qrc picture, no scheme slashes") << QStringLiteral(":/prueba/punto.png");
        QTest::newRow("data picture") << QStringLiteral("data:image/png;base64,")
                + QString::fromLatin1(punto().toBase64());
        QTest::newRow("image provider") << QStringLiteral("image://ajeno/punto");
        QTest::newRow("ftp on loopback") << QStringLiteral("ftp://127.0.0.1:9/punto.png");
    }
    void soloImagenisNetworkUrl()
    {
        QFETCH(QString, url);
        QQuickItem *item = imagen(url);
        QVERIFY(item);
        // The emptied URL fails like an empty poster does: the view shows its placeholder.
        QTRY_COMPARE_WITH_TIMEOUT(estado(item), int(Error), 10000);
        QVERIFY2(!fifoAbierta(), "the local pipe was opened");
        delete item;
    }

    void imagenHttpCarga()
    {
        ScriptServer servidor;
        QVERIFY(servidor.listen());
        const QByteArray png = punto();
        servidor.route("/punto.png", {head200("image/png", png.size()) + png});
        QQuickItem *item = imagen(servidor.origin() + QStringLiteral("/punto.png"));
        QVERIFY(item);
        QTRY_COMPARE_WITH_TIMEOUT(estado(item), int(Lista), 10000);
        delete item;
    }

    // A picture server cannot send the engine to a local file either.
    void redireccionALocalNoSeSigue()
    {
        ScriptServer servidor;
        QVERIFY(servidor.listen());
        servidor.route("/logo.png", faults::redirect(QStringLiteral("file://") + m_png));
        QQuickItem *item = imagen(servidor.origin() + QStringLiteral("/logo.png"));
        QVERIFY(item);
        QTRY_COMPARE_WITH_TIMEOUT(estado(item), int(Error), 10000);
        QCOMPARE(servidor.requests, 1);
        delete item;
    }

    // Every connection to the host (and every slot of the picture reader) taken by stalled
    // answers: each ends after the silence limit with the placeholder, and a picture asked for
    // later from the same host loads.
    void hostAtascadoNoMataLasSiguientes_data()
    {
        QTest::addColumn<bool>("cabeceraEnviada");
        QTest::newRow("silent after the request") << false;
        QTest::newRow("silent after the head") << true;
    }
    void hostAtascadoNoMataLasSiguientes()
    {
        QFETCH(bool, cabeceraEnviada);
        imagepolicy::setLimits({600ms, 60s, qint64(32) << 20});
        ScriptServer servidor;
        QVERIFY(servidor.listen());
        const QByteArray png = punto();
        const QByteArray cabecera = cabeceraEnviada ? head200("image/png", png.size()) : QByteArray();
        QList<QQuickItem *> atascadas;
        for (int i = 0; i < 10; ++i) {
            const QByteArray path = "/atascada-" + QByteArray::number(i) + ".png";
            servidor.route(path, {cabecera, ScriptServer::Ending::Stall});
            atascadas << imagen(servidor.origin() + QString::fromLatin1(path));
        }
        servidor.route("/despues.png", {head200("image/png", png.size()) + png});
        QTRY_VERIFY_WITH_TIMEOUT(servidor.requests >= 6, 10000);
        QQuickItem *despues = imagen(servidor.origin() + QStringLiteral("/despues.png"));
        QTRY_COMPARE_WITH_TIMEOUT(estado(despues), int(Lista), 20000);
        for (QQuickItem *item : atascadas)
            QTRY_COMPARE_WITH_TIMEOUT(estado(item), int(Error), 20000);
        qDeleteAll(atascadas);
        delete despues;
        servidor.finish({});
    }

    // A picture reader ending (the engine going, at quit) with a picture still coming: its manager
    // deletes the replies under way once each.
    void gestorDestruidoConImagenEnCurso()
    {
        ScriptServer servidor;
        QVERIFY(servidor.listen());
        servidor.route("/en-curso.png", {head200("image/png", 1000), ScriptServer::Ending::Stall});
        std::unique_ptr<QNetworkAccessManager> gestor(m_engine.networkAccessManagerFactory()->create(nullptr));
        QNetworkReply *respuesta = gestor->get(QNetworkRequest(servidor.origin() + QStringLiteral("/en-curso.png")));
        QTRY_COMPARE(servidor.requests, 1);
        QVERIFY(!respuesta->isFinished());
        gestor.reset();
        servidor.finish({});
    }

    // A picture that never ends is cut at the size cap instead of filling memory.
    void imagenSinFinSeCorta()
    {
        imagepolicy::setLimits({15s, 60s, qint64(1) << 20});
        ScriptServer servidor;
        QVERIFY(servidor.listen());
        servidor.route("/sin-fin.png", {head200("image/png", -1) + punto(), ScriptServer::Ending::Endless});
        QQuickItem *item = imagen(servidor.origin() + QStringLiteral("/sin-fin.png"));
        QTRY_COMPARE_WITH_TIMEOUT(estado(item), int(Error), 20000);
        QVERIFY(servidor.bytesSent < (qint64(64) << 20));
        delete item;
    }

    // The same at full loopback speed, from a server on its own thread, with the app's own cap: the
    // reader holds the connection back instead of queueing what arrives faster than it counts, so
    // the server gets out little more than the cap; pictures asked for beside it still load.
    void imagenSinFinRapidaSeCortaAlLimite()
    {
        const qint64 tope = imagepolicy::limits().maxBytes;
        ThreadedScriptServer servidor;
        QVERIFY(servidor.listen());
        const QByteArray png = punto();
        servidor.route("/sin-fin.png", {head200("image/png", -1) + png, ScriptServer::Ending::Endless});
        QQuickItem *sinFin = imagen(servidor.origin() + QStringLiteral("/sin-fin.png"));
        QTRY_VERIFY_WITH_TIMEOUT(servidor.bytesSent() > 4 * kMB, 10000);
        QList<QQuickItem *> otras;
        for (int i = 0; i < 8; ++i) {
            const QByteArray path = "/otra-" + QByteArray::number(i) + ".png";
            servidor.route(path, {head200("image/png", png.size()) + png});
            otras << imagen(servidor.origin() + QString::fromLatin1(path));
        }
        for (QQuickItem *item : otras)
            QTRY_COMPARE_WITH_TIMEOUT(estado(item), int(Lista), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(estado(sinFin), int(Error), 20000);
        qInfo("the server got out %lld MB of a picture cut at %lld MB", servidor.bytesSent() / kMB, tope / kMB);
        QVERIFY2(servidor.bytesSent() < tope + kHolguraSocket,
                 qPrintable(QStringLiteral("%1 MB were read of a picture cut at %2 MB")
                                .arg(servidor.bytesSent() / kMB)
                                .arg(tope / kMB)));
        qDeleteAll(otras);
        delete sinFin;
    }

    // Pictures the server refused, shown as poster tiles in a grid: each shows the placeholder, and
    // shows it again without another request when its tile is made anew (scrolled back into view).
    // A tile given its width after its picture was asked for drops that first request, which may
    // meet the refusal on its way: it is cancelled once, never failed twice (Qt warns when it is).
    void imagenFallidaSePideUnaVez_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QByteArray>("despues"); // sent 50 ms after the rest
        const QByteArray json = R"({"error": "No encontrado"})";
        QTest::newRow("404 with a body") << faults::status(404).bytes << QByteArray();
        QTest::newRow("404, empty") << QByteArray(
            "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
                                    << QByteArray();
        QTest::newRow("404, its body after its head")
            << "HTTP/1.1 404 Not Found\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                + QByteArray::number(json.size()) + "\r\n\r\n"
            << json;
        QTest::newRow("500") << faults::status(500).bytes << QByteArray();
        QTest::newRow("410 with a page") << QByteArray(
            "HTTP/1.1 410 Gone\r\nContent-Type: text/html\r\nContent-Length: 9\r\nConnection: close\r\n\r\n<p>no</p>")
                                         << QByteArray();
    }
    void imagenFallidaSePideUnaVez()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QByteArray, despues);
        LogRecorder registro;
        ScriptServer servidor;
        QVERIFY(servidor.listen());
        ScriptServer::Script guion{respuesta};
        if (!despues.isEmpty())
            guion = {respuesta, ScriptServer::Ending::Trickle, 50, {despues}};
        QStringList urls;
        for (int i = 0; i < 8; ++i) {
            const QByteArray path = "/rota-" + QByteArray::number(i) + ".png";
            servidor.route(path, guion);
            urls << servidor.origin() + QString::fromLatin1(path);
        }
        const auto mostrar = [&] {
            QList<QQuickItem *> tiles;
            for (const QString &url : std::as_const(urls)) {
                tiles << imagen(url, kTile);
                tiles.last()->setSize(QSizeF(40, 60));
            }
            for (QQuickItem *tile : std::as_const(tiles))
                QTRY_COMPARE_WITH_TIMEOUT(estado(tile), int(Error), 10000);
            qDeleteAll(tiles);
        };
        mostrar();
        if (QTest::currentTestFailed())
            return;
        const int pedidas = servidor.requests;
        mostrar();
        mostrar();
        QVERIFY2(!registro.contains(kRespuestaDoble), "a picture's reply was failed twice");
        QCOMPARE(servidor.requests, pedidas);
    }
};

VELORIX_TEST_MAIN(TestImagePolicy)
#include "test_image_policy.moc"
