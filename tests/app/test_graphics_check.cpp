// The check that stops start-up where OpenGL cannot draw the window: its decision from what the
// system reported, and the probe against the test display's real OpenGL.
#include <QtTest>

#include "app/graphics_check.h"
#include "test_main.h"

class TestGraphicsCheck : public QObject {
    Q_OBJECT
private slots:
    void usableFromReport_data();
    void usableFromReport();
    void probeOfTheTestDisplayIsUsable();
};

void TestGraphicsCheck::usableFromReport_data()
{
    QTest::addColumn<bool>("contextMade");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("usable");
    QTest::newRow("no context (no driver, a Remote Desktop session)") << false << QByteArray("4.5") << false;
    QTest::newRow("Windows' own OpenGL (GDI Generic 1.1.0)") << true << QByteArray("1.1.0") << false;
    QTest::newRow("OpenGL 2.0") << true << QByteArray("2.0.0 NVIDIA 1.0") << false;
    QTest::newRow("OpenGL 2.1") << true << QByteArray("2.1 Mesa 22.3.6") << true;
    QTest::newRow("OpenGL 3.0") << true << QByteArray("3.0 Mesa 10.0") << true;
    QTest::newRow("OpenGL 4.5 compatibility profile")
        << true << QByteArray("4.5 (Compatibility Profile) Mesa 22.3.6") << true;
    QTest::newRow("two-digit minor (4.10 is above 2.1)") << true << QByteArray("4.10") << true;
    QTest::newRow("OpenGL ES 2.0") << true << QByteArray("OpenGL ES 2.0 Mesa 22.3.6") << true;
    QTest::newRow("OpenGL ES 3.2") << true << QByteArray("OpenGL ES 3.2 ANGLE") << true;
    QTest::newRow("OpenGL ES 1.1 common profile") << true << QByteArray("OpenGL ES-CM 1.1 Mesa") << false;
    QTest::newRow("empty version (glGetString gave nothing)") << true << QByteArray() << false;
    QTest::newRow("unreadable version") << true << QByteArray("unknown") << false;
}

void TestGraphicsCheck::usableFromReport()
{
    QFETCH(bool, contextMade);
    QFETCH(QByteArray, version);
    QFETCH(bool, usable);
    graphicscheck::OpenGlReport report;
    report.contextMade = contextMade;
    report.version = version;
    report.renderer = "test";
    QCOMPARE(graphicscheck::usable(report), usable);
}

// The probe reads the strings of a real context: the test display's OpenGL (llvmpipe under Xvfb,
// the same through Wine) is usable and says what it is.
void TestGraphicsCheck::probeOfTheTestDisplayIsUsable()
{
    const graphicscheck::OpenGlReport report = graphicscheck::probe();
    QVERIFY2(report.contextMade, "no OpenGL context on the test display");
    QVERIFY2(graphicscheck::usable(report), qPrintable(graphicscheck::describe(report)));
    QVERIFY(!report.renderer.isEmpty());
}

VELORIX_TEST_MAIN(TestGraphicsCheck)
#include "test_graphics_check.moc"
