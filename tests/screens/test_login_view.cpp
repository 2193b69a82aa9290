// The sign-in view rendered offscreen: the busy button while a request is under way, the error
// line after it, Enter not submitting, and the card width.
#include "screens/navigator.h"
#include "app/velorix_app.h"
#include "loopback_server.h"
#include "loopback_settings.h"
#include "quick_items.h"
#include "screens/login_screen.h"
#include "test_main.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtTest>

// Works on the real window through mouse and keyboard events, and finds the items by object name.
// init() and cleanup() give each test its own server, navigator and engine, so request counts
// start from zero.
class TestLoginView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void busyWhileRequestPendingThenErrorLine();
    void enterDoesNotSubmit();
    void keyboardPressesTheButton_data();
    void keyboardPressesTheButton();
    void cardWidth_data();
    void cardWidth();
    void userFieldHasTheFocus();
    void focusRingShowsOnTheButton();

private:
    // The search ignores visibility, which lets a test fetch the spinner and the error line while
    // they are still hidden. Returns null when there is no window or no such item.
    QQuickItem *find(const char *name) const
    {
        return m_window ? m_window->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
    }
    // A QVERIFY that fails here returns from this helper only; the calling test is marked as
    // failed but carries on.
    void click(QQuickItem *item) { QVERIFY(quickitems::click(m_window, item)); }

    LoopbackServer *m_server = nullptr;
    Navigator *m_navigator = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
    // Belongs to the engine as its root object, so it is never deleted on its own.
    QQuickWindow *m_window = nullptr;
};

void TestLoginView::initTestCase()
{
    registerQmlTypes();
}

void TestLoginView::init()
{
    m_server = new LoopbackServer(this);
    QVERIFY(m_server->listen());
    // A refusal with status 200: a press ends with an error line and the sign-in screen stays, so
    // a test can press again.
    m_server->route(
        "/api/login_app.php",
        LoopbackServer::response(200, "application/json", R"({"success":false,"message":"Usuario bloqueado"})"));
    loopbacksettings::setSignInServer(m_server->origin());
    loopbacksettings::setLogoImage(loopbacksettings::kNowhere + "/logo.png"); // fails: the stand-in icon shows

    m_navigator = new Navigator(this);
    m_engine = new QQmlApplicationEngine(this);
    QVERIFY(loadApplicationWindow(*m_engine, *m_navigator));
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    // Pushed only after the sign-in address is set and the window is loaded.
    m_navigator->push(std::make_unique<LoginScreenState>());
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTRY_VERIFY(find("botonIniciarSesion"));
}

// Deletes in the reverse order of init(): the engine goes first, because its window shows what the
// navigator holds.
void TestLoginView::cleanup()
{
    delete m_engine;
    delete m_navigator;
    delete m_server;
    m_window = nullptr;
}

void TestLoginView::busyWhileRequestPendingThenErrorLine()
{
    QQuickItem *button = find("botonIniciarSesion");
    QQuickItem *spinner = find("spinnerLogin");
    QQuickItem *error = find("lineaError");
    QVERIFY(button && spinner && error);
    QVERIFY(!error->isVisible());
    QVERIFY(!spinner->isVisible());

    // Holding the reply keeps the request pending for as long as the busy state is being checked.
    m_server->hold();
    QTRY_VERIFY(button->isEnabled());
    click(button);
    QTRY_COMPARE(m_server->requests.size(), 1);
    QVERIFY(!button->isEnabled());
    QVERIFY(spinner->isVisible());
    click(button); // pressing again while busy starts nothing

    m_server->release();
    QTRY_VERIFY(error->isVisible());
    QCOMPARE(error->property("text").toString(), QStringLiteral("Usuario bloqueado"));
    QVERIFY(button->isEnabled());
    QVERIFY(!spinner->isVisible());
    // Counted after the reply has been dealt with, so a request started by the second press would
    // have made it 2.
    QCOMPARE(m_server->requests.size(), 1);
}

void TestLoginView::enterDoesNotSubmit()
{
    QQuickItem *user = find("campoUsuario");
    QVERIFY(user);
    click(user);
    QTRY_VERIFY(user->hasActiveFocus());
    for (char c : QByteArray("demo"))
        QTest::keyClick(m_window, c);
    // Qt::Key_Return is the main key and Qt::Key_Enter the one on the keypad; neither may submit.
    QTest::keyClick(m_window, Qt::Key_Return);
    QTest::keyClick(m_window, Qt::Key_Enter);
    QTest::qWait(200); // proves an absence: no request within 200 ms of the keys
    // Shows that the keys did reach the field, without which the absence of a request would prove
    // nothing.
    QCOMPARE(user->property("text").toString(), QStringLiteral("demo"));
    QVERIFY(m_server->requests.isEmpty());
}

// From the password field, Tab reaches the button with the accent ring; Enter or Space presses it.
void TestLoginView::keyboardPressesTheButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestLoginView::keyboardPressesTheButton()
{
    QFETCH(int, key);
    QQuickItem *password = find("campoClave");
    QQuickItem *button = find("botonIniciarSesion");
    QVERIFY(password && button);
    QQuickItem *ring = button->findChild<QQuickItem *>(QStringLiteral("anilloFoco"));
    QVERIFY(ring);
    click(button); // a mouse press: no ring
    // The mouse press sends a request of its own. Its reply has to be in before the keyboard part,
    // because the button is disabled until then.
    QTRY_COMPARE(m_server->requests.size(), 1);
    QTRY_VERIFY(button->isEnabled());
    QVERIFY(!ring->isVisible());

    // Puts the focus on the field just before the button, so a single Tab gets there.
    click(password);
    QTRY_VERIFY(password->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Tab);
    QTRY_VERIFY(button->hasActiveFocus());
    QVERIFY(ring->isVisible());
    QTest::keyClick(m_window, Qt::Key(key));
    // The first request came from the mouse press, the second from the key.
    QTRY_COMPARE(m_server->requests.size(), 2);
    // The attempt fails: the button, usable again, still has the keyboard focus and shows it.
    QTRY_VERIFY(button->isEnabled());
    QVERIFY(button->hasActiveFocus());
    QTRY_VERIFY(ring->isVisible());
}

// The card is 380 px wide down to a window of 451 px and takes 90 % of the window from 450 px
// down. It therefore grows at the switch: 450 * 0.9 = 405, while 300 * 0.9 = 270.
void TestLoginView::cardWidth_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<qreal>("cardWidth");
    QTest::newRow("wide window") << 1280 << qreal(380);
    QTest::newRow("451 is still wide") << 451 << qreal(380);
    QTest::newRow("450 takes 90 %") << 450 << qreal(405);
    QTest::newRow("narrow window") << 300 << qreal(270);
}

void TestLoginView::cardWidth()
{
    QFETCH(int, windowWidth);
    QFETCH(qreal, cardWidth);
    m_window->resize(windowWidth, 800);
    QQuickItem *card = find("tarjetaLogin");
    QVERIFY(card);
    // Waits, because the new window size may reach the layout only after resize() has returned.
    QTRY_COMPARE(card->width(), cardWidth);
}

// One can type the user name at once (after signing out too: the catalog's tests).
void TestLoginView::userFieldHasTheFocus()
{
    // Nothing is clicked beforehand: the focus must come from the screen itself.
    QTRY_VERIFY(m_window->activeFocusItem());
    QCOMPARE(m_window->activeFocusItem()->objectName(), QStringLiteral("campoUsuario"));
}

// The ring has a light line as well: against the orange button the accent alone hardly shows.
void TestLoginView::focusRingShowsOnTheButton()
{
    if (m_window->rendererInterface()->graphicsApi() == QSGRendererInterface::Null)
        QSKIP("this window draws nothing (Qt Quick's null graphics backend): no pixels to look at");
    QQuickItem *password = find("campoClave");
    QQuickItem *button = find("botonIniciarSesion");
    QVERIFY(password && button);
    // The focus has to arrive by Tab, since a mouse press on the button shows no ring.
    click(password);
    QTRY_VERIFY(password->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Tab);
    QTRY_VERIFY(button->hasActiveFocus());
    const QImage grab = m_window->grabWindow();
    if (!qEnvironmentVariableIsEmpty("VELORIX_CAPTURAS"))
        grab.save(qEnvironmentVariable("VELORIX_CAPTURAS") + QStringLiteral("/focus-ring-sign-in.png"));
    // The middle of the button's left edge, in scene coordinates, away from the corners.
    const QPointF edge = button->mapToScene(QPointF(0, button->height() / 2));
    bool light = false;
    // Looks at five columns, from 4 px outside the button up to its edge: with the edge at 100, x
    // runs from 96 to 100. One light pixel is enough.
    for (int x = int(edge.x()) - 4; x <= int(edge.x()); ++x) {
        // The grabbed image is in device pixels: at a ratio of 2, scene point (96, 50) is pixel
        // (192, 100).
        const QColor c = grab.pixelColor(QPoint(x, int(edge.y())) * grab.devicePixelRatio());
        // All three channels must be high, which a near-white line meets and a strong orange, low
        // in blue, does not.
        light = light || (c.red() > 200 && c.green() > 200 && c.blue() > 200);
    }
    QVERIFY2(light, "no light line in the focus ring beside the sign-in button");
}

VELORIX_TEST_MAIN(TestLoginView)
#include "test_login_view.moc"
