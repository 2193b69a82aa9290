// The sign-in screen's state against real HTTP on loopback: the reply table, the request bytes and
// replies that arrive after the screen has gone.
#include "screens/navigator.h"
#include "loopback_server.h"
#include "loopback_settings.h"
#include "screens/login_screen.h"
#include "screens/main_catalog_screen.h"
#include "test_main.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

namespace {

// No charset is named here, and the rows with non-UTF-8 bytes depend on that: under this type
// alone the body has to be valid UTF-8.
const QByteArray kJson = "application/json";
// Expected for more than a lost connection: a 200 reply whose body cannot be used, and a refused
// certificate, end in this same text.
const QString kConexion = QStringLiteral("Error de conexión con el servidor");

// A navigator holding a fresh sign-in screen, as at start-up.
struct Fixture {
    Navigator navigator;
    // The navigator owns the screen, so this pointer is good only while the sign-in screen is
    // still there. Tests that look at it after it may have gone hold a QPointer instead.
    LoginScreenState *login = nullptr;
    Fixture()
    {
        navigator.push(std::make_unique<LoginScreenState>());
        login = qobject_cast<LoginScreenState *>(navigator.current());
    }
    // Fills both fields and runs the sign-in to its end: waitFor keeps the event loop turning
    // until the coroutine finishes, so callers can check the outcome straight away.
    void attempt(const QString &user = QStringLiteral("ana"), const QString &password = QStringLiteral("x"))
    {
        login->setControladorUsuario(user);
        login->setControladorClave(password);
        QCoro::waitFor(login->_iniciarSesion());
    }
    // Empty while any screen other than the catalog is current, so comparing it with an empty
    // string also checks that nobody was signed in.
    QString greetedUser() const
    {
        auto *catalog = qobject_cast<MainCatalogScreenState *>(navigator.current());
        return catalog ? catalog->nombreUsuario() : QString();
    }
};

// Each test calls this with its own server's origin before it builds its Fixture, since the port
// differs from one server to the next.
void pointSignInAt(const QString &origin)
{
    loopbacksettings::setSignInServer(origin);
    loopbacksettings::setCatalogServer(loopbacksettings::kNowhere); // the catalog load just fails
}

} // namespace

// The tests drive the screen's state directly, with no view. They call _iniciarSesion() where they
// need a task to wait on, and iniciarSesion() where they stand in for the button.
class TestLoginScreen : public QObject {
    Q_OBJECT
private slots:
    void reply_data();
    void reply();
    void connectionRefused();
    void overHttps_data();
    void overHttps();
    void requestBytes_data();
    void requestBytes();
    void newAttemptClearsErrorAtOnce();
    void replyAfterScreenGoneIsDropped();
};

// An empty expectedUser means the sign-in screen must stay and show expectedError. With a user
// given, reply() doesn't look at expectedError.
void TestLoginScreen::reply_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QString>("expectedError");
    QTest::addColumn<QString>("expectedUser"); // non-empty: the catalog replaced the sign-in screen

    // Fixes the status at 200, so these rows differ only in body and content type.
    const auto ok = [](const QByteArray &body, const QByteArray &type = kJson) {
        return LoopbackServer::response(200, type, body);
    };
    QTest::newRow("success, user name as the server spells it")
        << ok(R"({"success":true,"user":{"username":"María López"}})") << QString() << QStringLiteral("María López");
    // Only the JSON value true signs in. The string is taken as a refusal, and with no message in
    // the reply the default text is shown.
    QTest::newRow("success as the string true")
        << ok(R"({"success":"true","user":{"username":"x"}})") << QStringLiteral("Error de credenciales") << QString();
    QTest::newRow("success as the number 1")
        << ok(R"({"success":1,"message":"Cuenta suspendida"})") << QStringLiteral("Cuenta suspendida") << QString();
    QTest::newRow("message string shown unchanged") << ok(R"({"success":false,"message":"  <b>Clave</b> incorrecta "})")
                                                    << QStringLiteral("  <b>Clave</b> incorrecta ") << QString();
    QTest::newRow("message absent") << ok(R"({"success":false})") << QStringLiteral("Error de credenciales")
                                    << QString();
    QTest::newRow("message null") << ok(R"({"success":false,"message":null})")
                                  << QStringLiteral("Error de credenciales") << QString();
    // Unlike an absent or null message, a number gets neither the default text nor a conversion to
    // "42": the reply counts as malformed.
    QTest::newRow("message a number") << ok(R"({"success":false,"message":42})") << kConexion << QString();
    QTest::newRow("success without user") << ok(R"({"success":true})") << kConexion << QString();
    // The body would sign in under status 200, so this shows that the status decides before the
    // body does.
    QTest::newRow("status 201") << LoopbackServer::response(201, kJson, R"({"success":true,"user":{"username":"x"}})")
                                << QStringLiteral("Error del servidor (201)") << QString();
    // Location points at the same route: had the redirect been followed, the server would have
    // logged a second path and the check in reply() would fail.
    QTest::newRow("status 302 is not followed")
        << LoopbackServer::response(302, kJson, "{}", "Location: /api/login_app.php\r\n")
        << QStringLiteral("Error del servidor (302)") << QString();
    QTest::newRow("status 500") << LoopbackServer::response(500, "text/html", "<h1>oops</h1>")
                                << QStringLiteral("Error del servidor (500)") << QString();
    QTest::newRow("HTML body") << ok("<html><body>Mantenimiento</body></html>", "text/html; charset=utf-8") << kConexion
                               << QString();
    QTest::newRow("JSON but not an object") << ok(R"([true])") << kConexion << QString();
    // In UTF-8 the byte F1 opens a four-byte sequence, and the letter a cannot continue it. The
    // literal is split because a is a hex digit too and would otherwise be read as part of the \x
    // escape.
    QTest::newRow("invalid UTF-8 in a JSON type") << ok("{\"success\":false,\"message\":\"Contrase\xf1"
                                                        "a\"}")
                                                  << kConexion << QString();
    // The same bytes as in the row above, but under text/plain F1 reads as ñ. The body is still
    // parsed as JSON, although its type doesn't say so.
    QTest::newRow("no charset at all is Latin-1") << ok("{\"success\":false,\"message\":\"Contrase\xf1"
                                                        "a incorrecta\"}",
                                                        "text/plain")
                                                  << QStringLiteral("Contraseña incorrecta") << QString();
    // A charset named in the header wins over the UTF-8 that the JSON type alone implies.
    QTest::newRow("charset named Latin-1") << ok("{\"success\":false,\"message\":\"Contrase\xf1"
                                                 "a\"}",
                                                 "application/json; charset=ISO-8859-1")
                                           << QStringLiteral("Contraseña") << QString();
    QTest::newRow("no Content-Type header is Latin-1") << ok("{\"success\":false,\"message\":\"\xd1"
                                                             "o\"}",
                                                             QByteArray())
                                                       << QStringLiteral("Ño") << QString();
}

void TestLoginScreen::reply()
{
    QFETCH(QByteArray, response);
    QFETCH(QString, expectedError);
    QFETCH(QString, expectedUser);

    LoopbackServer server;
    QVERIFY(server.listen());
    server.route("/api/login_app.php", response);
    pointSignInAt(server.origin());

    Fixture f;
    // Becomes null if the screen is destroyed, so an unexpected sign-in fails the comparison with
    // current() below instead of reading a dead object.
    QPointer<LoginScreenState> login = f.login;
    f.attempt();

    // Exactly one request: no retry and no followed redirect. The catalog's own loading can't show
    // up here, as it is pointed at another address.
    QCOMPARE(server.requestedPaths(), QList<QByteArray>{"/api/login_app.php"});
    if (expectedUser.isEmpty()) {
        QCOMPARE(f.navigator.current(), login.data());
        QCOMPARE(login->mensajeError(), expectedError);
        QVERIFY(!login->cargando());
    } else {
        // Depth 1 means the catalog took the place of the sign-in screen. Pushed on top of it, the
        // depth would be 2 and going back would lead to the sign-in again.
        QCOMPARE(f.navigator.depth(), 1);
        QCOMPARE(f.greetedUser(), expectedUser);
    }
}

void TestLoginScreen::connectionRefused()
{
    QTcpServer closed; // take a free port, then close it: nothing listens there
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    // Read before close(), because a server that no longer listens reports port 0.
    const quint16 port = closed.serverPort();
    closed.close();
    pointSignInAt(QStringLiteral("http://127.0.0.1:%1").arg(port));

    Fixture f;
    f.attempt();
    QCOMPARE(f.login->mensajeError(), kConexion);
    QVERIFY(!f.login->cargando());
}

// Sign-in over https, as in production, with the test authority trusted as the system's: a
// certificate the client refuses sends nothing and reads as a connection failure.
void TestLoginScreen::overHttps_data()
{
    QTest::addColumn<LoopbackServer::Certificate>("certificate");
    QTest::addColumn<QString>("expectedUser"); // empty: refused
    using C = LoopbackServer::Certificate;
    QTest::newRow("certificate signed by a trusted authority: signed in") << C::Trusted << QStringLiteral("Ana");
    QTest::newRow("self-signed certificate") << C::SelfSigned << QString();
    QTest::newRow("certificate for another host name") << C::OtherName << QString();
}

void TestLoginScreen::overHttps()
{
    QFETCH(LoopbackServer::Certificate, certificate);
    QFETCH(QString, expectedUser);
    QString why;
    if (!LoopbackServer::tlsAvailable(&why))
        QSKIP(qPrintable(why));
    LoopbackServer server;
    QVERIFY2(server.listenTls(certificate), "could not set up a TLS server");
    server.route("/api/login_app.php",
                 LoopbackServer::response(200, kJson, R"({"success":true,"user":{"username":"Ana"}})"));
    pointSignInAt(server.origin());
    // Declared before the attempt and kept to the end of the test, so it is in place during the
    // TLS handshake.
    const TrustedAuthority trusted;

    Fixture f;
    f.attempt();
    QCOMPARE(f.greetedUser(), expectedUser);
    // f.login is read only in this branch: after a successful sign-in the screen it points to has
    // been replaced.
    if (expectedUser.isEmpty()) {
        QCOMPARE(f.login->mensajeError(), kConexion);
        QVERIFY(!f.login->cargando());
        QVERIFY(server.requests.isEmpty());
    } else {
        QCOMPARE(server.requestedPaths(), QList<QByteArray>{"/api/login_app.php"});
    }
}

void TestLoginScreen::requestBytes_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("body");
    // The password is trimmed as well as the user name: " clave 123  " goes out as "clave 123".
    QTest::newRow("trimmed, inner blanks kept") << QStringLiteral("  maria lopez \t") << QStringLiteral(" clave 123  ")
                                                << QByteArray(R"({"username":"maria lopez","password":"clave 123"})");
    // Blank fields don't stop the attempt: three spaces trim to nothing and the request is still
    // sent.
    QTest::newRow("empty fields sent as empty strings")
        << QString() << QStringLiteral("   ") << QByteArray(R"({"username":"","password":""})");
    QTest::newRow("quotes, backslashes and accents escaped as JSON")
        << QStringLiteral("Ñandú\"\\") << QStringLiteral("a\nb")
        << QByteArray("{\"username\":\"\xc3\x91"
                      "and\xc3\xba\\\"\\\\\",\"password\":\"a\\nb\"}");
}

void TestLoginScreen::requestBytes()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QByteArray, body);

    LoopbackServer server;
    QVERIFY(server.listen());
    server.route("/api/login_app.php", LoopbackServer::response(200, kJson, R"({"success":false})"));
    pointSignInAt(server.origin());

    Fixture f;
    f.attempt(user, password);
    // Checked first, since first() may not be called on an empty list.
    QCOMPARE(server.requests.size(), 1);
    const LoopbackServer::Request &request = server.requests.first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QByteArray("/api/login_app.php"));
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/json; charset=utf-8"));
    // A byte-for-byte comparison, so the order of the keys and the lack of spaces between them are
    // part of what is tested.
    QCOMPARE(request.body, body);
}

void TestLoginScreen::newAttemptClearsErrorAtOnce()
{
    LoopbackServer server;
    QVERIFY(server.listen());
    server.route("/api/login_app.php", LoopbackServer::response(500, kJson, "{}"));
    pointSignInAt(server.origin());

    Fixture f;
    f.attempt();
    QCOMPARE(f.login->mensajeError(), QStringLiteral("Error del servidor (500)"));

    server.hold();
    // Not waited for yet: the coroutine runs up to its first suspension before this returns, so
    // the two checks below see what it did before any reply.
    auto attempt = f.login->_iniciarSesion();
    QVERIFY(f.login->cargando());
    QCOMPARE(f.login->mensajeError(), QString());
    f.login->iniciarSesion(); // the button is disabled: a second press starts nothing
    QTRY_COMPARE(server.requests.size(), 2);
    server.release();
    QCoro::waitFor(attempt);
    // One request from the first attempt and one from the held attempt. Counted once more after
    // the reply, so that a late third one would be noticed.
    QCOMPARE(server.requests.size(), 2);
    QCOMPARE(f.login->mensajeError(), QStringLiteral("Error del servidor (500)"));
}

void TestLoginScreen::replyAfterScreenGoneIsDropped()
{
    LoopbackServer server;
    QVERIFY(server.listen());
    server.route("/api/login_app.php",
                 LoopbackServer::response(200, kJson, R"({"success":true,"user":{"username":"Ana"}})"));
    server.hold();
    pointSignInAt(server.origin());

    Fixture f;
    QPointer<LoginScreenState> login = f.login;
    auto attempt = login->_iniciarSesion();
    // The request must have reached the server before the screen leaves, or there would be no
    // reply in flight to drop.
    QTRY_COMPARE(server.requests.size(), 1);
    f.navigator.goBack(); // the screen leaves while its request is under way
    QTRY_VERIFY(!login);  // and its state is discarded
    server.release();
    // The coroutine has to run to its end even though its screen no longer exists.
    QCoro::waitFor(attempt);
    QCOMPARE(f.navigator.depth(), 0); // no catalog screen appeared
}

VELORIX_TEST_GUILESS_MAIN(TestLoginScreen)
#include "test_login_screen.moc"
