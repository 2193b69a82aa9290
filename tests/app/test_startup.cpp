// Start-up of the real binary when the media engine's library is missing or OpenGL is too old, and
// its end when the session asks it to quit or another program destroys its window.
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "demo_service.h"
#include "helper_program.h"
#include "test_main.h"
#include "test_platform.h"

namespace {

// The app ends within 2 s of a close request; this leaves a busy machine room and still tells an
// app that quit from one left running.
constexpr int kFinMs = 10000;

// Starts the app and waits until its window draws (the scene graph's render loop reports in).
bool arrancarHastaVentana(QProcess &app)
{
    QProcessEnvironment env = app.processEnvironment();
    if (env.isEmpty())
        env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.general=true"));
    // A Windows program with no console logs to the debugger otherwise.
    env.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    app.setProcessEnvironment(env);
    app.start(helperProgram("VELORIX_TEST_APP"), {});
    if (!app.waitForStarted())
        return false;
    QByteArray err;
    const bool dibuja = QTest::qWaitFor(
        [&] {
            return (err += app.readAllStandardError()).contains("render loop") || app.state() == QProcess::NotRunning;
        },
        20000);
    if (!dibuja || app.state() != QProcess::Running) {
        qWarning("the app did not show its window: %s", err.constData());
        return false;
    }
    return true;
}

// Waits for the app's end; an app still running then is killed, so that no test leaves it behind.
bool terminaOMata(QProcess &app)
{
    if (app.waitForFinished(kFinMs))
        return true;
    app.kill();
    return false;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void startupFailurePrintsFramedBlockAndShowsNoWindow_data();
    void startupFailurePrintsFramedBlockAndShowsNoWindow();
    void sessionEndQuitsLikeClosingTheWindow_data();
    void sessionEndQuitsLikeClosingTheWindow();
    void windowDestroyedFromOutsideQuits();
    void closeRequestEndsTheProcess();
};

void TestStartup::startupFailurePrintsFramedBlockAndShowsNoWindow_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("says");
    QTest::newRow("libmpv missing") << QStringLiteral("VELORIX_LIBMPV") << QStringLiteral("/nonexistent/libmpv.so.2")
                                    << QStringLiteral("libmpv");
    // Mesa (the test display's OpenGL) then reports what Windows' own OpenGL does on a machine
    // without a graphics driver.
    QTest::newRow("OpenGL 1.1 only") << QStringLiteral("MESA_GL_VERSION_OVERRIDE") << QStringLiteral("1.1")
                                     << QStringLiteral("OpenGL 2.1");
}

void TestStartup::startupFailurePrintsFramedBlockAndShowsNoWindow()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, says);
#ifdef Q_OS_WIN
    if (variable == QLatin1String("MESA_GL_VERSION_OVERRIDE"))
        QSKIP("Wine's OpenGL does not pass Mesa's version override on: the decision is test_graphics_check's here");
#endif
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(variable, value);
    // Runs on the test display; a window shown there would start a scene graph render loop,
    // which this logging category reports.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.general=true"));
    app.setProcessEnvironment(env);
    app.start(helperProgram("VELORIX_TEST_APP"), {});
    QVERIFY(app.waitForFinished(20000));

    QVERIFY(app.exitCode() != 0);
    const QString out = QString::fromUtf8(app.readAllStandardOutput());
    const QString rule(80, QLatin1Char('-'));
    // Windows' C runtime writes a text stream's line ends as \r\n.
    const QStringList lines = out.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 3, qPrintable(out));
    QCOMPARE(lines.first(), rule);
    QCOMPARE(lines.last(), rule);
    QVERIFY2(lines.mid(1, lines.size() - 2).join(u'\n').contains(says), qPrintable(out));
    QVERIFY2(!lines.mid(1, lines.size() - 2).contains(rule), "exactly one framed block");

    const QString err = QString::fromUtf8(app.readAllStandardError());
    QVERIFY2(!err.contains(QStringLiteral("render loop")), qPrintable(err));
}

void TestStartup::sessionEndQuitsLikeClosingTheWindow_data()
{
    QTest::addColumn<int>("senal");
    const auto senales = testplatform::sessionEndSignals();
    if (senales.isEmpty())
        QSKIP("no signals here: the session ends a program through window messages");
    for (const auto &[nombre, senal] : senales)
        QTest::newRow(nombre) << senal;
}

// The sign-in window is up; the signal closes it and the process ends normally, not killed (143).
void TestStartup::sessionEndQuitsLikeClosingTheWindow()
{
    QFETCH(int, senal);
    QProcess app;
    QVERIFY(arrancarHastaVentana(app));
    QElapsedTimer reloj;
    reloj.start();
    QVERIFY(testplatform::sendSignal(app.processId(), senal));
    QVERIFY(app.waitForFinished(kFinMs));
    qInfo("ended %lld ms after the signal", reloj.elapsed());
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
}

// Another program destroys the window (X11's XDestroyWindow, which `xdotool windowclose` calls)
// while the app is signed out against the demo service: the app quits as on a close request.
void TestStartup::windowDestroyedFromOutsideQuits()
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (QSysInfo::kernelType() != QLatin1String("linux") || xdotool.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs Linux, an X display and xdotool");
    DemoService demo;
    QString error;
    QVERIFY2(demo.start(&error), qPrintable(error));
    demo.exportSettings();
    QProcess app;
    QVERIFY(arrancarHastaVentana(app));
    QProcess busqueda;
    busqueda.start(xdotool,
                   {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(app.processId())});
    QVERIFY(busqueda.waitForFinished(kFinMs));
    const QByteArray ventana = busqueda.readAllStandardOutput().split('\n').value(0).trimmed();
    QVERIFY2(!ventana.isEmpty(), "no window of the app found");
    QElapsedTimer reloj;
    reloj.start();
    QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("windowclose"), QString::fromLatin1(ventana)}), 0);
    QVERIFY2(terminaOMata(app), "the app kept running after its window was destroyed");
    qInfo("ended %lld ms after its window was destroyed", reloj.elapsed());
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
}

// The window is asked to close as `taskkill` asks (WM_CLOSE): the process ends, with Qt Quick's
// threaded render loop, normally and with no failure.
void TestStartup::closeRequestEndsTheProcess()
{
    if (QSysInfo::kernelType() != QLatin1String("winnt"))
        QSKIP("close requests go through a window manager here: windowDestroyedFromOutsideQuits covers Linux");
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QSG_RENDER_LOOP"), QStringLiteral("threaded"));
    app.setProcessEnvironment(env);
    QVERIFY(arrancarHastaVentana(app));
    QElapsedTimer reloj;
    reloj.start();
    QVERIFY(QTest::qWaitFor([&] { return testplatform::askWindowsToClose(app.processId()); }, kFinMs));
    QVERIFY2(terminaOMata(app), "the app kept running after its window was asked to close");
    qInfo("ended %lld ms after the close request", reloj.elapsed());
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
}

VELORIX_TEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
