// The document fetch path against loopback servers: what counts as a whole answer, the size cap of
// each kind of document, requests never re-sent, time limits on silence only and a prompt quit,
// redirect and TLS rules, and the charset rules of the body.
#include "screens/navigator.h"
#include "catalog/decode.h"
#include "helper_program.h"
#include "loopback_server.h"
#include "loopback_settings.h"
#include "net/http_client.h"
#include "screens/login_screen.h"
#include "screens/main_catalog_screen.h"
#include "script_server.h"
#include "test_main.h"
#include "test_platform.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

namespace {

using Ending = ScriptServer::Ending;

const QByteArray kJson = "application/json";
const QByteArray kLista = R"([{"titulo": "Lima de Noche"}, {"titulo": "Nazca"}])";

HttpResponse fetch(const QString &url, qsizetype cap = http::kListCap)
{
    // waitFor() runs the event loop until the request ends. The test's server lives in this same
    // thread and answers from that loop, so a wait that blocked the thread would never see a
    // reply.
    return QCoro::waitFor(http::get(QUrl(url), cap));
}

// A loopback port whose queue of connections waiting to be accepted is full: the next connection's
// opening packet is dropped, so it is never established.
class ColaLlena {
public:
    ColaLlena()
    {
        // A failed listen leaves m_listo false, so a test has to check listo() before it relies on
        // the full queue.
        m_fd = testplatform::listenWithoutAccepting(&m_port);
        if (m_fd < 0)
            return;
        m_relleno.connectToHost(QHostAddress::LocalHost, m_port); // takes the one place in the queue
        m_listo = m_relleno.waitForConnected(5000);
    }
    ~ColaLlena()
    {
        if (m_fd >= 0)
            testplatform::closeSocket(m_fd);
    }
    bool listo() const { return m_listo; }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    qintptr m_fd = -1;
    quint16 m_port = 0;
    // Has to stay connected for as long as the object is used: it is what occupies the queue.
    QTcpSocket m_relleno;
    bool m_listo = false;
};

// Short limits for one test, the defaults again after it.
struct LimitesCortos {
    // The limits are set for the whole process. QVERIFY and QCOMPARE return from the test on
    // failure, so the defaults come back through the destructor and not through a last line that
    // might be skipped.
    explicit LimitesCortos(http::TimeLimits limits) { http::setTimeLimits(limits); }
    ~LimitesCortos() { http::setTimeLimits({}); }
};

} // namespace

Q_DECLARE_METATYPE(ScriptServer::Script)

class TestDocumentFetch : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init() before each data row, so a certificate file named in the environment, or
    // left there by an earlier row, does not decide the next one.
    void init() { qunsetenv("SSL_CERT_FILE"); }

    // A request ends as a whole answer or as a failure; it is asked for exactly once either way.
    void answerWholeOrFailed_data()
    {
        QTest::addColumn<ScriptServer::Script>("script");
        QTest::addColumn<qsizetype>("cap");
        QTest::addColumn<bool>("whole");

        // Half of the 100,000 bytes that the cut-off rows declare.
        const QByteArray half(50000, 'x');
        const qsizetype list = http::kListCap, mb = 1 << 20;
        QTest::newRow("whole answer") << ScriptServer::Script{head200(kJson, kLista.size()) + kLista} << list << true;
        // Without a length, an orderly close is the legitimate end of the body. That makes it the
        // counterpart of the row that resets such a body, where the same missing length must not
        // turn a cut into a whole answer.
        QTest::newRow("whole answer ended by close, no length")
            << ScriptServer::Script{head200(kJson, -1) + kLista} << list << true;
        QTest::newRow("reset before the status line") << ScriptServer::Script{{}, Ending::Reset} << list << false;
        QTest::newRow("closed before the status line") << ScriptServer::Script{{}, Ending::Close} << list << false;
        QTest::newRow("reset in the middle of the body")
            << ScriptServer::Script{head200(kJson, 100000) + half, Ending::Reset} << list << false;
        QTest::newRow("reset in the middle of a body of no declared length")
            << ScriptServer::Script{head200(kJson, -1) + half, Ending::Reset} << list << false;
        QTest::newRow("closed short of its length")
            << ScriptServer::Script{head200(kJson, 100000) + half} << list << false;
        // The one chunk is complete and "[1,2]" is valid JSON. Only the zero-size chunk that ends
        // the body is missing, so the framing and not the content has to reveal the cut.
        QTest::newRow("closed before the last chunk")
            << ScriptServer::Script{head200(kJson, -1, "Transfer-Encoding: chunked\r\n") + "5\r\n[1,2]\r\n"} << list
            << false;
        // Declares 1,048,577 bytes, sends 50,000 and falls silent. The bytes received stay well
        // under the cap, so only the declared length can exceed it.
        QTest::newRow("declared length over the cap")
            << ScriptServer::Script{head200(kJson, mb + 1) + half, Ending::Stall} << mb << false;
        // With no length to look at, the excess of one byte shows only by counting what arrives.
        QTest::newRow("body over the cap, no declared length")
            << ScriptServer::Script{head200(kJson, -1) + QByteArray(mb + 1, ' ')} << mb << false;
        QTest::newRow("body that never ends stops at the cap")
            << ScriptServer::Script{head200(kJson, -1) + "[", Ending::Endless} << mb << false;
        // The boundary from the other side: 1,048,576 bytes fit, so the cap itself is an allowed
        // size.
        QTest::newRow("body exactly at the cap")
            << ScriptServer::Script{head200(kJson, mb) + QByteArray(mb, ' ')} << mb << true;
    }

    void answerWholeOrFailed()
    {
        QFETCH(ScriptServer::Script, script);
        QFETCH(qsizetype, cap);
        QFETCH(bool, whole);
        // The empty script contains no Content-Length either, so the reset before the status line
        // is skipped under Wine along with the reset of a body without a length.
        if (script.ending == ScriptServer::Ending::Reset && !script.bytes.contains("Content-Length")
            && testplatform::underWine())
            QSKIP("under Wine the client meets this reset as an orderly end, which ends a body of no "
                  "declared length");
        ScriptServer server;
        QVERIFY(server.listen());
        server.route("/doc", script);

        const HttpResponse response = fetch(server.origin() + "/doc", cap);
        // statusArrived stands for the whole answer, not for the status line alone: several
        // failing rows do send "200 OK" and must still give false here.
        QCOMPARE(response.statusArrived, whole);
        if (whole) {
            QCOMPARE(response.status, 200);
            // The expected body is what follows the blank line of the script; the 4 steps over
            // "\r\n\r\n".
            QVERIFY(response.body.endsWith(script.bytes.mid(script.bytes.indexOf("\r\n\r\n") + 4)));
        } else {
            // A failure leaves nothing of the partial answer behind: no status, no half body, just
            // an error text. A caller cannot mistake the 50,000 bytes received for a document.
            QCOMPARE(response.status, 0);
            QVERIFY(response.body.isEmpty());
            QVERIFY(!response.error.isEmpty());
        }
        // Nothing was sent twice, whatever became of the first answer.
        QCOMPARE(server.requests, 1);
        // An endless body costs at most the cap plus what the sockets buffer.
        QVERIFY2(server.bytesSent < cap + 16 * (1 << 20), qPrintable(QString::number(server.bytesSent)));
    }

    // Each kind of document has its own cap: the short replies (sign-in, configuration) one megabyte,
    // the lists (catalog, channels, recordings) room for 200,000 titles.
    void capOfEachKind()
    {
        QCOMPARE(http::kShortReplyCap, qsizetype(1) << 20);
        // The floor comes to 208,000,000 bytes, twice what 200,000 titles of 520 bytes take.
        QVERIFY(http::kListCap >= 200000 * qsizetype(520) * 2); // a title takes ~520 bytes in a list

        ScriptServer server;
        QVERIFY(server.listen());
        // 2,097,154 bytes of valid JSON, an empty array padded with spaces. Where it is refused,
        // the size is the reason and not the content.
        const QByteArray twoMegabytes = "[" + QByteArray(2 << 20, ' ') + "]";
        const QByteArray big = head200(kJson, twoMegabytes.size()) + twoMegabytes;
        // Both kinds of document get the identical reply, so a different outcome below comes from
        // the cap that each caller applies.
        server.route("/api/login_app.php", {big});
        server.route("/config.php", {big});
        server.route("/canalesenvivo.json", {big});
        server.route("/api.php", {big});
        server.route("/pelisapp.json",
                     {head200(kJson, (qsizetype(256) << 20) + 1), Ending::Stall}); // a byte over 256 MiB
        loopbacksettings::setSignInServer(server.origin());
        loopbacksettings::setCatalogServer(server.origin());

        // A two-megabyte sign-in reply is a connection failure.
        {
            Navigator navigator;
            navigator.push(std::make_unique<LoginScreenState>());
            // push() took the ownership of the state, so the test asks the navigator for it again.
            // The pointer is good only while navigator keeps that screen, here until the end of
            // the block.
            auto *login = qobject_cast<LoginScreenState *>(navigator.current());
            QCoro::waitFor(login->_iniciarSesion());
            QCOMPARE(login->mensajeError(), QStringLiteral("Error de conexión con el servidor"));
        }
        // A two-megabyte configuration stops the catalog load before the lists.
        {
            // The sign-in above went to this same server, so the count is taken relative to it.
            // One more request means that the configuration was asked for and neither list was.
            const int before = server.requests;
            Navigator navigator;
            auto state = std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("ana")});
            QPointer<MainCatalogScreenState> catalog = state.get();
            navigator.push(std::move(state));
            QTRY_VERIFY_WITH_TIMEOUT(!catalog->cargando(), 10000);
            QCOMPARE(server.requests, before + 1);
        }
        // The same size is a fine channel or recordings document.
        for (const char *path : {"/canalesenvivo.json", "/api.php"}) {
            // No cap is passed: the default of get() has to leave room for two megabytes, unlike
            // the cap for short replies.
            const HttpResponse response = QCoro::waitFor(http::get(QUrl(server.origin() + path)));
            QVERIFY2(response.statusArrived, path);
            QCOMPARE(response.body.size(), twoMegabytes.size());
        }
        // A list declared over its cap is refused before its body is read.
        const HttpResponse lista = QCoro::waitFor(http::get(QUrl(server.origin() + "/pelisapp.json")));
        QVERIFY(!lista.statusArrived);
    }

    // A list cut off halfway is a list that could not be fetched: the catalog keeps neither list.
    void catalogListCutOff_data()
    {
        QTest::addColumn<QByteArray>("cutPath");
        QTest::addColumn<int>("requests");
        // The lists are asked for one after the other, series first. A cut in the series leaves
        // two requests, configuration and series; a cut in the movies comes after three, when the
        // series had already arrived whole.
        QTest::newRow("series reset halfway: movies not fetched") << QByteArray("/series.json") << 2;
        QTest::newRow("movies reset halfway: series dropped too") << QByteArray("/pelisapp.json") << 3;
    }

    void catalogListCutOff()
    {
        QFETCH(QByteArray, cutPath);
        ScriptServer server;
        QVERIFY(server.listen());
        const QByteArray whole = head200(kJson, kLista.size()) + kLista;
        // An empty object is enough of a configuration for the load to go on to the lists.
        server.route("/config.php", {head200(kJson, 2) + "{}"});
        server.route("/series.json", {whole});
        server.route("/pelisapp.json", {whole});
        // Replaces one of the two whole answers routed above. The head promises the 50 bytes of
        // kLista and the reset comes after 20, at [{"titulo": "Lima de.
        server.route(cutPath, {head200(kJson, kLista.size()) + kLista.left(20), Ending::Reset});
        loopbacksettings::setCatalogServer(server.origin());

        Navigator navigator;
        auto state = std::make_unique<MainCatalogScreenState>(MainCatalogScreen{QStringLiteral("ana")});
        QPointer<MainCatalogScreenState> catalog = state.get();
        navigator.push(std::move(state));
        QTRY_VERIFY_WITH_TIMEOUT(!catalog->cargando(), 10000);
        // Holds in both rows, also when the series list arrived complete before the movies failed:
        // the catalog shows both lists or none.
        QCOMPARE(catalog->series()->count(), 0);
        QCOMPARE(catalog->peliculas()->count(), 0);
        QTEST(server.requests, "requests");
    }

    // The limits are a minute without data and half a minute to connect.
    void defaultLimits()
    {
        QCOMPARE(http::timeLimits().idle, std::chrono::milliseconds(60'000));
        QCOMPARE(http::timeLimits().connect, std::chrono::milliseconds(30'000));
    }

    // Silence ends a transfer as a failure once it lasts the limit; a transfer that keeps receiving
    // is never ended, however long it takes. Limits injected short: 1 s of silence, 1 s to connect.
    void timeLimits_data()
    {
        QTest::addColumn<ScriptServer::Script>("script");
        QTest::addColumn<bool>("whole");
        const QByteArray poco = "[1,2,3,4,5,6,7,8,9]";
        QByteArrayList bytes;
        // One piece per character: 19 pieces every 200 ms last 3.8 s, well over the limit of one
        // second, while no single gap comes near it.
        for (const char c : poco)
            bytes << QByteArray(1, c);
        // libcurl reports headers a whole line at a time: each line counts as data when it is complete.
        const QByteArrayList lineas{"Content-Type: application/json\r\n",
                                    "X-Relleno: 1\r\n",
                                    "X-Relleno: 2\r\n",
                                    "X-Relleno: 3\r\n",
                                    "X-Relleno: 4\r\n",
                                    "X-Relleno: 5\r\n",
                                    "Content-Length: 2\r\n",
                                    "\r\n",
                                    "[]"};
        // The Stall rows set no stallMs, so the server never closes by itself. Whatever ends these
        // requests has to be the client's own limit.
        QTest::newRow("status line, then silence")
            << ScriptServer::Script{head200(kJson, kLista.size()), Ending::Stall} << false;
        QTest::newRow("silence before the status line") << ScriptServer::Script{{}, Ending::Stall} << false;
        QTest::newRow("half the body, then silence")
            << ScriptServer::Script{head200(kJson, kLista.size()) + kLista.left(10), Ending::Stall} << false;
        QTest::newRow("a byte every 200 ms for 3.8 s: never ended")
            << ScriptServer::Script{head200(kJson, poco.size()), Ending::Trickle, 200, bytes} << true;
        // The script's first bytes are just the status line. Nine pieces every 400 ms then bring
        // the headers, the blank line and the body, so most of the 3.6 s pass before any body byte
        // exists.
        QTest::newRow("a header line every 400 ms for 3.6 s: never ended")
            << ScriptServer::Script{"HTTP/1.1 200 OK\r\n", Ending::Trickle, 400, lineas} << true;
    }

    void timeLimits()
    {
        QFETCH(ScriptServer::Script, script);
        QFETCH(bool, whole);
        const LimitesCortos limites({std::chrono::milliseconds(1000), std::chrono::milliseconds(1000)});
        ScriptServer server;
        QVERIFY(server.listen());
        server.route("/doc", script);
        QElapsedTimer reloj;
        reloj.start();
        auto request = http::get(QUrl(server.origin() + "/doc"));
        // Polls the request instead of waiting on it directly, so one that never ended would fail
        // the test after 15 s and not hang it. The waitFor() further down then finds it ready.
        QTRY_VERIFY_WITH_TIMEOUT(request.isReady(), 15000);
        const qint64 ms = reloj.elapsed();
        qInfo("ended after %lld ms", ms);
        const HttpResponse response = QCoro::waitFor(request);
        QCOMPARE(response.statusArrived, whole);
        if (!whole) {
            // 950 ms allows 50 ms under the limit of one second. There is no tight upper bound,
            // only the 15 s of the wait above.
            QVERIFY2(ms >= 950, "ended before the silence lasted the limit");
            QVERIFY(response.body.isEmpty());
            QVERIFY(!response.error.isEmpty());
        }
        QCOMPARE(server.requests, 1);
    }

    // A connection that is not established within its limit fails too.
    void connectionNotEstablished()
    {
        if (!testplatform::fullQueueLeavesConnectionUnanswered())
            QSKIP("a full queue of connections refuses the next one here: none is left unanswered");
        // One second against a minute: an end within the 15 s allowed below can come only from the
        // shorter limit.
        const LimitesCortos limites({std::chrono::milliseconds(1000), std::chrono::milliseconds(60'000)});
        ColaLlena cola;
        // Without the filler in place the queue has room, the connection would be established and
        // the test would measure something else.
        QVERIFY(cola.listo());
        QElapsedTimer reloj;
        reloj.start();
        auto request = http::get(QUrl(cola.origin() + "/doc"));
        QTRY_VERIFY_WITH_TIMEOUT(request.isReady(), 15000);
        qInfo("ended after %lld ms", reloj.elapsed());
        QVERIFY(reloj.elapsed() >= 950);
        QVERIFY(!QCoro::waitFor(request).statusArrived);
    }

    // Within the limit, a server that answers its status line and then waits keeps the request
    // pending, and the answer still counts when it comes.
    void statusThenStall()
    {
        ScriptServer server;
        QVERIFY(server.listen());
        server.route("/doc", {head200(kJson, kLista.size()), Ending::Stall});
        // Has to exist before the request starts, or the signal could pass unseen.
        QSignalSpy written(&server, &ScriptServer::scriptWritten);

        auto request = http::get(QUrl(server.origin() + "/doc"));
        // The server emits this signal and stores the socket as stalled within the same call. When
        // wait() returns, finish() is therefore sure to find the socket.
        QVERIFY(written.wait(10000));
        QTest::qWait(300); // nothing may end it meanwhile
        QVERIFY(!request.isReady());
        // Delivers exactly the 50 bytes that the head promised and then closes, so the answer is
        // complete by its length.
        server.finish(kLista);
        const HttpResponse response = QCoro::waitFor(request);
        QVERIFY(response.statusArrived);
        QCOMPARE(response.body, kLista);
        QCOMPARE(server.requests, 1);
    }

    // ...and yet an application quitting with such a request under way exits at once.
    void quitWithStalledRequest()
    {
        ScriptServer server;
        QVERIFY(server.listen());
        server.route("/doc", {head200(kJson, kLista.size()), Ending::Stall});
        QProcess probe;
        // A separate process, because what is tested is how an application exits while its request
        // is open.
        probe.start(helperProgram("VELORIX_TEST_NET_QUIT_PROBE"), {server.origin() + "/doc"});
        QVERIFY(probe.waitForStarted());
        // Makes sure that the request got through, so that "pending" means waiting for the body
        // and not a request that never left.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests, 1, 10000);
        // The probe quits after half a second. Ten seconds are far below the default minute of
        // silence, so an exit that waited for that limit would fail here.
        QTRY_COMPARE_WITH_TIMEOUT(probe.state(), QProcess::NotRunning, 10000);
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(probe.readAllStandardOutput().trimmed(), QByteArray("pending"));
    }

    void redirects_data()
    {
        QTest::addColumn<bool>("post");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("fromTls");
        QTest::addColumn<bool>("toTls");
        QTest::addColumn<int>("status");       // 0: the request failed
        QTest::addColumn<bool>("targetAsked"); // the redirect's target was requested

        QTest::newRow("GET 301 followed") << false << 301 << false << false << 200 << true;
        QTest::newRow("GET 302 followed") << false << 302 << false << false << 200 << true;
        QTest::newRow("GET 303 followed") << false << 303 << false << false << 200 << true;
        QTest::newRow("GET 307 followed") << false << 307 << false << false << 200 << true;
        QTest::newRow("GET http to https followed") << false << 302 << false << true << 200 << true;
        QTest::newRow("GET https to https followed") << false << 302 << true << true << 200 << true;
        // Going from TLS to plain text is a failure and not an answer: status 0, and the target
        // never hears of the request.
        QTest::newRow("GET https to http refused") << false << 302 << true << false << 0 << false;
        // For a POST the redirect itself is the answer. The caller gets the 302 as an arrived
        // status, and nothing is sent to the new address.
        QTest::newRow("POST 302 not followed") << true << 302 << false << false << 302 << false;
        QTest::newRow("POST 307 not followed") << true << 307 << false << false << 307 << false;
    }

    void redirects()
    {
        QFETCH(bool, post);
        QFETCH(int, code);
        QFETCH(bool, fromTls);
        QFETCH(bool, toTls);
        QString why;
        if ((fromTls || toTls) && !LoopbackServer::tlsAvailable(&why))
            QSKIP(qPrintable(why));
        LoopbackServer plain, tls;
        QVERIFY(plain.listen());
        if (fromTls || toTls)
            QVERIFY2(tls.listenTls(LoopbackServer::Certificate::Trusted), "could not set up a TLS server");
        const TrustedAuthority trusted;
        // Both references name the same server when the scheme does not change, so its list of
        // paths then holds "/from" and "/to" together.
        LoopbackServer &from = fromTls ? tls : plain;
        LoopbackServer &to = toTls ? tls : plain;
        // The Location is a full URL, so one route covers both a change of scheme and a jump
        // within one server.
        from.route(
            "/from",
            LoopbackServer::response(code, "text/plain", "moved", "Location: " + to.origin().toUtf8() + "/to\r\n"));
        to.route("/to", LoopbackServer::response(200, kJson, kLista));

        const QUrl url(from.origin() + "/from");
        const HttpResponse response = QCoro::waitFor(post ? http::post(url, {}, "{}") : http::get(url));
        QTEST(response.status, "status");
        QCOMPARE(response.statusArrived, response.status != 0);
        if (response.status == 200)
            QCOMPARE(response.body, kLista);
        QTEST(to.requestedPaths().contains("/to"), "targetAsked");
        // Counts "/from" alone and not all requests, since "/to" may have been asked of the same
        // server.
        QCOMPARE(from.requestedPaths().count("/from"), 1);
    }

    // The system's certificates decide, and the host name must be the certificate's: a certificate
    // refused is refused before anything is sent, for GET and POST alike.
    void certificates_data()
    {
        QTest::addColumn<LoopbackServer::Certificate>("certificate");
        QTest::addColumn<bool>("authorityTrusted");
        QTest::addColumn<bool>("accepted");
        using C = LoopbackServer::Certificate;
        QTest::newRow("signed by a trusted authority: accepted") << C::Trusted << true << true;
        // The same certificate as in the accepted row; only the trust in its authority is missing.
        // The two rows after it keep the authority trusted, so there the certificate itself is the
        // cause of the refusal.
        QTest::newRow("signed by an authority not trusted") << C::Trusted << false << false;
        QTest::newRow("self-signed") << C::SelfSigned << true << false;
        QTest::newRow("signed for another host name") << C::OtherName << true << false;
    }

    void certificates()
    {
        QFETCH(LoopbackServer::Certificate, certificate);
        QFETCH(bool, authorityTrusted);
        QFETCH(bool, accepted);
        QString why;
        if (!LoopbackServer::tlsAvailable(&why))
            QSKIP(qPrintable(why));
        if (!authorityTrusted && testplatform::underWine())
            QSKIP("Wine's Schannel checks no certificate against the system's store itself: it accepts any");
        LoopbackServer tls;
        QVERIFY2(tls.listenTls(certificate), "could not set up a TLS server");
        tls.route("/doc", LoopbackServer::response(200, kJson, kLista));
        // An optional, because the trust is wanted in some rows only and yet has to outlive the if
        // block, until both requests are done.
        std::optional<TrustedAuthority> trusted;
        if (authorityTrusted)
            trusted.emplace();
        const QUrl url(tls.origin() + "/doc");
        const HttpResponse got = QCoro::waitFor(http::get(url));
        const HttpResponse posted = QCoro::waitFor(http::post(url, {}, "{}"));
        QVERIFY2(got.statusArrived == accepted, qPrintable(got.error));
        QVERIFY2(posted.statusArrived == accepted, qPrintable(posted.error));
        if (accepted) {
            QCOMPARE(got.body, kLista);
            QCOMPARE(posted.body, kLista);
        }
        // The GET and the POST make two. Zero for a refused certificate shows that the connection
        // failed before a request, or the body of the POST, reached the server.
        QCOMPARE(tls.requests.size(), accepted ? 2 : 0);
    }

    void charsets_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("utf8");

        // The same word in both encodings: the last letter, U+00FA, is the two bytes C3 BA in
        // UTF-8 and the single byte FA in Latin-1.
        const QByteArray peruUtf8 = "Per\xc3\xba", peruLatin1 = "Per\xfa";
        QTest::newRow("JSON without charset is UTF-8") << kJson << peruUtf8 << true << peruUtf8;
        // FA cannot stand in UTF-8, and the result is no value at all, not a text with replacement
        // characters.
        QTest::newRow("JSON without charset, invalid UTF-8") << kJson << peruLatin1 << false << QByteArray();
        QTest::newRow("+json type without charset is UTF-8")
            << QByteArray("application/vnd.x+json") << peruUtf8 << true << peruUtf8;
        QTest::newRow("text without charset is Latin-1") << QByteArray("text/plain") << peruLatin1 << true << peruUtf8;
        QTest::newRow("no Content-Type is Latin-1") << QByteArray() << peruLatin1 << true << peruUtf8;
        // Each byte is taken as a character of its own: C3 becomes C3 83 and BA becomes C2 BA. The
        // body is not inspected to guess that it was UTF-8 already.
        QTest::newRow("UTF-8 read as Latin-1 without charset")
            << QByteArray("text/plain") << peruUtf8 << true << QByteArray("Per\xc3\x83\xc2\xba");
        // Three sample bytes from the upper half. 80 becomes the control character U+0080, as in
        // true Latin-1; Windows-1252 would make it the euro sign.
        QTest::newRow("every Latin-1 byte")
            << QByteArray("text/plain") << QByteArray("\x80\xa0\xff") << true << QByteArray("\xc2\x80\xc2\xa0\xc3\xbf");
        // Every character here exists in Latin-1. Those above 7F grow from one byte to two, so the
        // result is longer than the input, which a conversion in place has to cope with.
        const QString largo = QStringLiteral("Programación del Perú, año 2024: «Ñandú» y 40 capítulos más ÿ");
        QTest::newRow("long Latin-1 text") << QByteArray("text/plain") << largo.toLatin1() << true << largo.toUtf8();
        QTest::newRow("charset quoted, in capitals")
            << QByteArray("application/json; charset=\"ISO-8859-1\"") << peruLatin1 << true << peruUtf8;
        QTest::newRow("charset utf-8 on HTML") << QByteArray("text/html;charset=UTF-8") << peruUtf8 << true << peruUtf8;
        QTest::newRow("charset utf-8, invalid bytes")
            << QByteArray("text/html; charset=utf-8") << peruLatin1 << false << QByteArray();
        QTest::newRow("truncated UTF-8 sequence") << kJson << QByteArray("Per\xc3") << false << QByteArray();
        QTest::newRow("US-ASCII with a high byte")
            << QByteArray("text/plain; charset=us-ascii") << peruLatin1 << false << QByteArray();
        QTest::newRow("US-ASCII") << QByteArray("text/plain; charset=us-ascii") << QByteArray("Peru") << true
                                  << QByteArray("Peru");
        // The label counts even when it is unknown: it takes this JSON away from its UTF-8
        // default.
        QTest::newRow("charset not recognised is Latin-1")
            << QByteArray("application/json; charset=x-desconocido") << peruLatin1 << true << peruUtf8;
        // The length is given because the literal contains zero bytes, where a plain conversion
        // would stop. 50 00 is P, and FA 00 is U+00FA.
        QTest::newRow("UTF-16LE") << QByteArray("application/json; charset=utf-16le") << QByteArray("P\0\xfa\0", 4)
                                  << true << QByteArray("P\xc3\xba");
        // An empty body is a valid, empty text, different from the missing value of a failed
        // conversion.
        QTest::newRow("empty body") << kJson << QByteArray() << true << QByteArray();
        // A UTF-8 byte order mark (PHP endpoints commonly send one) is dropped, and means UTF-8 whatever
        // the label says.
        const QByteArray bom = "\xEF\xBB\xBF";
        QTest::newRow("byte order mark, JSON") << kJson << bom + "[1]" << true << QByteArray("[1]");
        QTest::newRow("byte order mark, charset utf-8")
            << QByteArray("text/html; charset=UTF-8") << bom + peruUtf8 << true << peruUtf8;
        // Without the mark this type would be read as Latin-1, giving the doubled bytes seen in
        // the rows above.
        QTest::newRow("byte order mark, no charset") << QByteArray("text/html") << bom + peruUtf8 << true << peruUtf8;
        // The mark selects UTF-8 but does not loosen it: the FA after it still makes the body
        // invalid.
        QTest::newRow("byte order mark, then invalid UTF-8") << kJson << bom + peruLatin1 << false << QByteArray();
        QTest::newRow("byte order mark alone") << kJson << bom << true << QByteArray();
        // Only a mark at the very start is dropped; inside the text the same three bytes are an
        // ordinary character.
        QTest::newRow("byte order mark inside is kept") << kJson << "[\"" + bom + "\"]" << true << "[\"" + bom + "\"]";
    }

    void charsets()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        HttpResponse response{true, 200, contentType, body, {}};
        const std::optional<QByteArray> utf8 = http::bodyAsUtf8(response);
        QTEST(utf8.has_value(), "valid");
        if (utf8)
            QTEST(*utf8, "utf8");
        QCOMPARE(response.body, body); // the const form leaves the response as it was
        // The form that takes the response over converts its own buffer in place: same result.
        HttpResponse owned{true, 200, contentType, QByteArray(body.constData(), body.size()), {}};
        // The owned response got a deep copy of the bytes, so its buffer is not shared with body.
        // Comparing the optionals covers the invalid rows too, where both must be empty.
        QCOMPARE(http::bodyAsUtf8(std::move(owned)), utf8);
    }

    // Through the whole path: a big Latin-1 list fetched, converted and parsed off the UI thread.
    void latin1ListEndToEnd()
    {
        QByteArray list = "[";
        // Builds about 204,000 bytes in which each title has two Latin-1 bytes, F3 and FA, that
        // are invalid as UTF-8 here. Parsing works only if the conversion comes first.
        for (int i = 0; i < 5000; ++i)
            list += QByteArray(i ? "," : "") + "{\"titulo\": \"Programaci\xf3n del Per\xfa " + QByteArray::number(i)
                + "\"}";
        list += "]";
        // Keeps the list above 64 KiB should someone shorten the records.
        QVERIFY(list.size() > 64 * 1024);
        ScriptServer server;
        QVERIFY(server.listen());
        // The type carries no charset, and that is what selects Latin-1 for the conversion.
        server.route("/api.php", {head200("text/plain", list.size()) + list});
        const HttpResponse response = QCoro::waitFor(http::get(QUrl(server.origin() + "/api.php")));
        const std::optional<std::vector<JsonValue>> registros = QCoro::waitFor(decode::array(response));
        QVERIFY(registros);
        QCOMPARE(int(registros->size()), 5000);
        // The last record has index 4999. Checking it, after the count, shows that the end of the
        // list survived and that its accents were converted.
        QCOMPARE(registros->back()["titulo"].toString(), QStringLiteral("Programación del Perú 4999"));
    }
};

VELORIX_TEST_GUILESS_MAIN(TestDocumentFetch)
#include "test_document_fetch.moc"
