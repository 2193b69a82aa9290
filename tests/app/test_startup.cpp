// Start-up of the real binary when the media engine's library is missing.
#include <QProcess>
#include <QtTest>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void missingLibmpvPrintsFramedBlockAndShowsNoWindow();
};

void TestStartup::missingLibmpvPrintsFramedBlockAndShowsNoWindow()
{
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELORIX_LIBMPV"), QStringLiteral("/nonexistent/libmpv.so.2"));
    // Runs on the test display; a window shown there would start a scene graph render loop,
    // which this logging category reports.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.general=true"));
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(VELORIX_APP), {});
    QVERIFY(app.waitForFinished(20000));

    QVERIFY(app.exitCode() != 0);
    const QString out = QString::fromUtf8(app.readAllStandardOutput());
    const QString rule(80, QLatin1Char('-'));
    // Windows' C runtime writes a text stream's line ends as \r\n.
    const QStringList lines = out.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 3, qPrintable(out));
    QCOMPARE(lines.first(), rule);
    QCOMPARE(lines.last(), rule);
    QVERIFY(lines.mid(1, lines.size() - 2).join(u'\n').contains(QStringLiteral("libmpv")));
    QVERIFY2(!lines.mid(1, lines.size() - 2).contains(rule), "exactly one framed block");

    const QString err = QString::fromUtf8(app.readAllStandardError());
    QVERIFY2(!err.contains(QStringLiteral("render loop")), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
