/*
 * Builds test rows from a directory tree: each subdirectory name selects a walk from a
 * name-to-function table, and each file inside is one raw input for it. Qt Test runs replay_data()
 * first, then replay() once per row.
 */
#include "recorridos.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

// Each kept input is a row: a failure there aborts the test the way it aborted the fuzzer.
class TestFuzzRegresiones : public QObject {
    Q_OBJECT
private slots:
    void replay_data();
    void replay();
};

namespace {

const std::map<QString, std::function<void(const QByteArray &)>> &recorridos()
{
    static const std::map<QString, std::function<void(const QByteArray &)>> todos{
        {QStringLiteral("login"), recorrido::login},
        {QStringLiteral("configuracion"), recorrido::configuracion},
        {QStringLiteral("listas"), recorrido::listas},
        {QStringLiteral("grabaciones"), recorrido::grabaciones},
        {QStringLiteral("capitulos"), recorrido::capitulos},
        {QStringLiteral("canales"), recorrido::canales},
    };
    return todos;
}

} // namespace

void TestFuzzRegresiones::replay_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("path");
    const QDir raiz(qEnvironmentVariable("VELORIX_FUZZ_REGRESIONES"));
    // Listing a nonexistent directory gives no entries, so without this check there would be no
    // inputs to replay.
    QVERIFY(raiz.exists());
    for (const QString &target : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(raiz.filePath(target));
        // A file "a" under "listas" becomes the row "listas/a", which runs recorrido::listas.
        for (const QString &archivo : dir.entryList(QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(target + u'/' + archivo)) << target << dir.filePath(archivo);
    }
}

void TestFuzzRegresiones::replay()
{
    QFETCH(QString, target);
    QFETCH(QString, path);
    const auto it = recorridos().find(target);
    // Fails the row for a subdirectory missing from the table, before the iterator is dereferenced
    // below.
    QVERIFY2(it != recorridos().end(), qPrintable(QStringLiteral("no walk for ") + target));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The walks return nothing to compare, so returning normally is the pass condition.
    it->second(file.readAll());
}

VELORIX_TEST_GUILESS_MAIN(TestFuzzRegresiones)
#include "test_fuzz_regresiones.moc"
