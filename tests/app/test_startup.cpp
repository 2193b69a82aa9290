// Start-up of the real binary when the media engine's library is missing or OpenGL is too old, and
// its end when the session asks it to quit.
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include "helper_program.h"
#include "test_platform.h"

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void startupFailurePrintsFramedBlockAndShowsNoWindow_data();
    void startupFailurePrintsFramedBlockAndShowsNoWindow();
    void sessionEndQuitsLikeClosingTheWindow_data();
    void sessionEndQuitsLikeClosingTheWindow();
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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.general=true"));
    app.setProcessEnvironment(env);
    app.start(helperProgram("VELORIX_TEST_APP"), {});
    QVERIFY(app.waitForStarted());
    QByteArray err;
    QTRY_VERIFY_WITH_TIMEOUT(
        (err += app.readAllStandardError()).contains("render loop") || app.state() == QProcess::NotRunning, 20000);
    QVERIFY2(app.state() == QProcess::Running, err.constData());
    QElapsedTimer reloj;
    reloj.start();
    QVERIFY(testplatform::sendSignal(app.processId(), senal));
    QVERIFY(app.waitForFinished(10000));
    qInfo("ended %lld ms after the signal", reloj.elapsed());
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
