// The favourites list as the detail screens use it, on an isolated preferences store, and two
// real processes marking titles at the same time.
#include "screens/navigator.h"
#include "helper_program.h"
#include "json_literal.h"
#include "platform/platform.h"
#include "screens/movie_detail_screen.h"
#include "screens/series_detail_screen.h"
#include "preferences.h"
#include "settings/favoritos.h"
#include "test_main.h"
#include "test_platform.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QtTest>

namespace {

QString rutaStore()
{
    return platform::preferencesStore()->fileName();
}

void escribirStore(const QByteArray &contenido)
{
    QDir().mkpath(QFileInfo(rutaStore()).absolutePath());
    QFile archivo(rutaStore());
    QVERIFY(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    archivo.write(contenido);
}

QByteArray leerStore()
{
    QFile archivo(rutaStore());
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

QStringList listaGuardada()
{
    const std::optional<QStringList> lista = favoritos::lista().result();
    return lista ? *lista : QStringList{QStringLiteral("<unreadable>")};
}

// Files that are not what the app writes, most of which Qt's own reader accepts.
QByteArray bytesAlAzar()
{
    QByteArray bytes(600, Qt::Uninitialized);
    QRandomGenerator generador(18);
    generador.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return bytes;
}

QByteArray enUtf16(const QString &texto)
{
    QStringEncoder codificador(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return codificador(texto);
}

// The registry key of the store: QSettings names it "\\HKEY_CURRENT_USER\\<key>".
QString claveRegistro()
{
    return rutaStore().section(QLatin1Char('\\'), 2);
}

// Texts as the registry holds them: UTF-16, each ended by a zero; a list ends with one more.
QByteArray textoRegistro(const QString &texto)
{
    return QByteArray(reinterpret_cast<const char *>(texto.utf16()), (texto.size() + 1) * 2);
}
QByteArray listaRegistro(const QStringList &textos)
{
    QByteArray bytes;
    for (const QString &texto : textos)
        bytes += textoRegistro(texto);
    return bytes + QByteArray(2, '\0');
}

QByteArray leerRegistro()
{
    const auto valor = testplatform::readRegistryValue(claveRegistro(), favoritos::kClavePreferencias);
    return valor ? QByteArray::number(valor->type) + ':' + valor->bytes : QByteArray();
}

} // namespace

class TestFavoritos : public QObject {
    Q_OBJECT

    // Opens the detail screen of `registro`, taps its star `toques` times at once (before the
    // check can have completed) and waits until the check and every toggle are done.
    static std::unique_ptr<Navigator> abrir(const char *registro, bool serie, int toques,
                                            DetalleConFavoritoState **estado)
    {
        auto navegador = std::make_unique<Navigator>();
        std::unique_ptr<DetalleConFavoritoState> pantalla;
        if (serie)
            pantalla = std::make_unique<SeriesDetailScreenState>(SeriesDetailScreen{jsonRecord(registro), {}});
        else
            pantalla = std::make_unique<MovieDetailScreenState>(MovieDetailScreen{jsonRecord(registro), {}});
        *estado = pantalla.get();
        QSignalSpy resueltos(*estado, &DetalleConFavoritoState::favoritoResuelto);
        navegador->push(std::move(pantalla));
        for (int i = 0; i < toques; ++i)
            (*estado)->conmutarFavorito();
        while (resueltos.count() < 1 + toques)
            if (!resueltos.wait(5000))
                break;
        return navegador;
    }

    // A store that cannot be read, as `crudo` shows it: the star stays outlined, toggles change
    // nothing, the store is not rewritten, and one line says so however many requests meet it.
    static void ilegibleSinCambios(QByteArray (*crudo)())
    {
        const QByteArray antes = crudo();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("favourites store .* cannot be read")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("favourites store .* cannot be read")));

        DetalleConFavoritoState *estado = nullptr;
        auto navegador = abrir("{'id': 1}", false, 2, &estado);
        QVERIFY(!estado->esFavorito());
        navegador = abrir("{'id': 7}", true, 1, &estado);
        QVERIFY(!estado->esFavorito());
        QCOMPARE(crudo(), antes);
        QVERIFY(!favoritos::lista().result());
    }

private slots:
    void initTestCase()
    {
        platform::registerServices();
        QVERIFY(!rutaStore().isEmpty());
    }

    void reglas_data()
    {
        QTest::addColumn<QStringList>("inicial"); // the stored list before; empty: no store
        QTest::addColumn<QByteArray>("registro");
        QTest::addColumn<bool>("serie");
        QTest::addColumn<int>("toques");
        QTest::addColumn<QByteArray>("otroRegistro"); // opened afterwards
        QTest::addColumn<bool>("otraSerie");
        QTest::addColumn<bool>("estrella");
        QTest::addColumn<bool>("otraEstrella");
        QTest::addColumn<QStringList>("lista");

        QTest::newRow("no entry yet: the first toggle creates it")
            << QStringList() << QByteArray("{'id': 42}") << false << 1
            << QByteArray("{'id': 42, 'titulo': 'Otra copia'}") << false << true << true << QStringList{"pelicula_42"};
        QTest::newRow("same id in a movie and a series: marked apart")
            << QStringList{"serie_9"} << QByteArray("{'id': 5}") << false << 1 << QByteArray("{'id': 5}") << true
            << true << false << QStringList{"serie_9", "pelicula_5"};
        QTest::newRow("two movies without id and one title share a mark")
            << QStringList() << QByteArray("{'titulo': 'Nazca'}") << false << 1
            << QByteArray("{'titulo': 'Nazca', 'poster': 'otro'}") << false << true << true
            << QStringList{"pelicula_Nazca"};
        QTest::newRow("series without id: keyed by name, commas and all")
            << QStringList() << QByteArray("{'nombre': 'Flores, Las'}") << true << 1
            << QByteArray("{'nombre': 'Flores, las'}") << true << true << false << QStringList{"serie_Flores, Las"};
        QTest::newRow("id 7 as number and as text share a mark")
            << QStringList() << QByteArray("{'id': 7}") << false << 1 << QByteArray("{'id': '7'}") << false << true
            << true << QStringList{"pelicula_7"};
        // The star flips: outlined after the toggle, filled again on the next opening (a copy is left).
        QTest::newRow("a key held twice is removed once")
            << QStringList{"pelicula_3", "serie_1", "pelicula_3"} << QByteArray("{'id': 3}") << false << 1
            << QByteArray("{'id': 3}") << false << false << true << QStringList{"serie_1", "pelicula_3"};
        QTest::newRow("double toggle ends where it began")
            << QStringList{"serie_1"} << QByteArray("{'id': 9}") << false << 2 << QByteArray("{'id': 9}") << false
            << false << false << QStringList{"serie_1"};
        QTest::newRow("toggle before the check completes reads the list itself")
            << QStringList{"pelicula_8"} << QByteArray("{'id': 8}") << false << 1 << QByteArray("{'id': 8}") << false
            << false << false << QStringList{};
        QTest::newRow("three quick taps on a marked series")
            << QStringList{"serie_4"} << QByteArray("{'id': 4}") << true << 3 << QByteArray("{'id': 4}") << true
            << false << false << QStringList{};
    }
    void reglas()
    {
        QFETCH(QStringList, inicial);
        QFETCH(QByteArray, registro);
        QFETCH(bool, serie);
        QFETCH(int, toques);
        QFETCH(QByteArray, otroRegistro);
        QFETCH(bool, otraSerie);
        if (inicial.isEmpty())
            preferences::clear();
        else
            preferences::write(favoritos::kClavePreferencias, inicial);

        DetalleConFavoritoState *estado = nullptr;
        auto navegador = abrir(registro.constData(), serie, toques, &estado);
        QTEST(estado->esFavorito(), "estrella");
        navegador->goBack();

        auto otro = abrir(otroRegistro.constData(), otraSerie, 0, &estado);
        QTEST(estado->esFavorito(), "otraEstrella");
        QTEST(listaGuardada(), "lista");
    }

    // A store that is not exactly what the app writes cannot be read: the star stays outlined, a
    // toggle changes nothing, the file is not rewritten, and one line says so.
    void almacenDanado_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::newRow("group header cut short") << QByteArray("[General\nfavoritos_v1=pelicula_1, serie_2\n");
        QTest::newRow("unterminated quote") << QByteArray("[General]\nfavoritos_v1=\"pelicula_1, serie_2\n");
        static const char nul[] = "[General]\nfavoritos_v1=pelicula_1, \0\0\0serie_2\n";
        QTest::newRow("NUL bytes") << QByteArray(nul, sizeof nul - 1);
        QTest::newRow("random bytes") << bytesAlAzar();
        QTest::newRow("UTF-16") << enUtf16(QStringLiteral("[General]\nfavoritos_v1=pelicula_1, serie_2\n"));
    }
    void almacenDanado()
    {
        QFETCH(QByteArray, contenido);
        if (!preferences::storeIsFile())
            QSKIP("the store is no file here (the Windows registry): the damaged-registry rows cover it");
        escribirStore(contenido);
        // Read once with QSettings itself, as start-up does: its cached copy then looks fine.
        (void)platform::preferencesStore()->status();
        ilegibleSinCambios(leerStore);
        if (QTest::currentTestFailed())
            return;

        // Once the file is readable again, the next request uses it.
        escribirStore("[General]\nfavoritos_v1=pelicula_1\n");
        DetalleConFavoritoState *estado = nullptr;
        auto navegador = abrir("{'id': 1}", false, 0, &estado);
        QVERIFY(estado->esFavorito());
    }

    // The same in the registry (Windows), whose value has a type of its own: a value of another type,
    // a list holding something other than texts, or a huge one is not what the app writes there.
    void registroDanado_data()
    {
        using V = testplatform::RegistryValue;
        QTest::addColumn<quint32>("tipo");
        QTest::addColumn<QByteArray>("bytes");
        quint32 uno = 1;
        QTest::newRow("a number") << quint32(V::Number) << QByteArray(reinterpret_cast<const char *>(&uno), 4);
        QTest::newRow("one text, not a list") << quint32(V::Text) << textoRegistro(QStringLiteral("pelicula_1"));
        QTest::newRow("bytes") << quint32(V::Bytes) << bytesAlAzar();
        QTest::newRow("a type the store does not know") << quint32(V::ResourceList) << QByteArray(16, '\0');
        QTest::newRow("a list of non-texts")
            << quint32(V::TextList)
            << listaRegistro({QStringLiteral("pelicula_1"), QStringLiteral("@Rect(1 2 3 4)"),
                              QStringLiteral("@ByteArray(serie_2)")});
        QStringList enorme;
        for (int i = 0; i < 70'000; ++i)
            enorme << QStringLiteral("pelicula_%1").arg(i);
        QTest::newRow("a list of 70,000 marks (2 MB)") << quint32(V::TextList) << listaRegistro(enorme);
    }
    void registroDanado()
    {
        QFETCH(quint32, tipo);
        QFETCH(QByteArray, bytes);
        if (preferences::storeIsFile())
            QSKIP("the store is a file here: the damaged-file rows cover it");
        preferences::clear();
        QVERIFY(testplatform::writeRegistryValue(claveRegistro(), favoritos::kClavePreferencias, {tipo, bytes}));
        QVERIFY(!leerRegistro().isEmpty());
        ilegibleSinCambios(leerRegistro);
        if (QTest::currentTestFailed())
            return;

        // Once the value is what the app writes again, the next request uses it.
        preferences::write(favoritos::kClavePreferencias, {QStringLiteral("pelicula_1")});
        DetalleConFavoritoState *estado = nullptr;
        auto navegador = abrir("{'id': 1}", false, 0, &estado);
        QVERIFY(estado->esFavorito());
    }

    // A toggle never makes the registry's list bigger than a read accepts: it is refused (one line
    // says so) and the store is left as it was; a toggle that takes a mark away still works.
    void registroNoCreceDeMas()
    {
        if (preferences::storeIsFile())
            QSKIP("the store is a file here, with no such limit");
        // Marks of 15 characters take 32 bytes each; the list ends with 2 more.
        const qint64 marcas = (favoritos::kMaxBytesEnRegistro - 2) / 32;
        QVERIFY(favoritos::kMaxBytesEnRegistro - 2 - marcas * 32 < 48); // less than the new mark's 48
        QStringList lista;
        for (qint64 i = 0; i < marcas; ++i)
            lista << QStringLiteral("pelicula_%1").arg(i, 6, 10, QLatin1Char('0'));
        preferences::write(favoritos::kClavePreferencias, lista);
        QCOMPARE(listaGuardada(), lista); // just under the limit: read as usual
        const QByteArray antes = leerRegistro();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("favourites: the list would grow past")));
        DetalleConFavoritoState *estado = nullptr;
        auto navegador = abrir("{'id': '12345678901234'}", false, 1, &estado); // pelicula_12345678901234
        QVERIFY(!estado->esFavorito());
        QCOMPARE(leerRegistro(), antes);

        navegador = abrir("{'id': '000007'}", false, 1, &estado);
        QVERIFY(!estado->esFavorito());
        lista.removeAt(7);
        QCOMPARE(listaGuardada(), lista);
    }

    // Quitting with toggles queued behind another copy's lock ends within 2 s: the toggles not started
    // are dropped (one line says so) and the store is left whole; a session's SIGTERM, SIGINT or
    // SIGHUP quits the same way as closing the window, with a normal exit.
    void salirConCambiosEnCola_data()
    {
        QTest::addColumn<int>("senal"); // 0: the window is closed
        QTest::addColumn<bool>("candadoAjeno");
        QTest::addColumn<int>("cambios");
        const auto senales = testplatform::sessionEndSignals(); // none on Windows
        QTest::newRow("window closed, lock held by another copy") << 0 << true << 5;
        for (const auto &[nombre, senal] : senales)
            QTest::addRow("%s, lock held by another copy", nombre) << senal << true << 5;
        QTest::newRow("window closed, 300 toggles under way") << 0 << false << 300;
        if (!senales.isEmpty())
            QTest::addRow("%s, 300 toggles under way", senales.first().first) << senales.first().second << false << 300;
    }
    void salirConCambiosEnCola()
    {
        QFETCH(int, senal);
        QFETCH(bool, candadoAjeno);
        QFETCH(int, cambios);
        preferences::write(favoritos::kClavePreferencias, {QStringLiteral("serie_1")});
        const QByteArray antes = leerStore(); // (empty where the store is no file)
        QLockFile candado(favoritos::rutaCandado());
        if (candadoAjeno)
            QVERIFY(candado.tryLock(0));

        QProcess copia;
        // A Windows program without a console logs to the debugger unless told to use stderr.
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
        copia.setProcessEnvironment(entorno);
        copia.start(helperProgram("VELORIX_TEST_FAVORITOS_CONMUTADOR"),
                    {"salir", QString::number(cambios), senal ? QStringLiteral("senal") : QStringLiteral("ventana")});
        QVERIFY(copia.waitForStarted());
        QByteArray salida;
        QTRY_VERIFY_WITH_TIMEOUT((salida += copia.readAllStandardOutput()).contains("en cola"), 10000);
        QElapsedTimer reloj;
        reloj.start();
        if (senal)
            QVERIFY(testplatform::sendSignal(copia.processId(), senal));
        QTRY_VERIFY_WITH_TIMEOUT(copia.state() == QProcess::NotRunning, 60000);
        qInfo("ended %lld ms after the request to quit", reloj.elapsed());
        // The aim is 2 s (the figure above); the bound leaves room for a busy machine and still
        // catches a queue worked off behind the lock (10 s a toggle).
        QVERIFY2(reloj.elapsed() < 5000, "the copy took more than 5 s to quit");
        QCOMPARE(copia.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copia.exitCode(), 0);

        const QList<QByteArray> lineas = copia.readAllStandardError().split('\n');
        const qsizetype avisos = std::count_if(lineas.begin(), lineas.end(),
                                               [](const QByteArray &l) { return l.contains("dropped"); });
        if (candadoAjeno) {
            QCOMPARE(avisos, 1);
            QCOMPARE(leerStore(), antes);
            return;
        }
        QVERIFY(avisos <= 1);
        // Whole: it reads, and holds the marks of the toggles that ran, in order.
        const std::optional<QStringList> lista = favoritos::lista().result();
        QVERIFY(lista);
        QVERIFY(!lista->isEmpty() && lista->first() == QLatin1String("serie_1"));
        for (qsizetype i = 1; i < lista->size(); ++i)
            QCOMPARE(lista->at(i), QStringLiteral("pelicula_%1").arg(i - 1));
        qInfo("%lld of %d toggles landed before the quit", qlonglong(lista->size() - 1), cambios);
    }

    // A write still under way when the app quits (its last step, the rename over the store, slowed
    // to 3 s from outside, as on a stalled disk): the app still ends in time, one line says the
    // change was lost, the store is as it was, and no temporary copy of it is left beside it.
    void escrituraLentaAlSalir()
    {
        const QString lento = qEnvironmentVariable("VELORIX_TEST_RENAME_LENTO");
        const auto senales = testplatform::sessionEndSignals();
        if (lento.isEmpty() || senales.isEmpty() || !preferences::storeIsFile())
            QSKIP("needs a store file and a library preloaded into the app (Linux)");
        preferences::write(favoritos::kClavePreferencias, {QStringLiteral("serie_1")});
        const QByteArray antes = leerStore();
        const QFileInfo store(rutaStore());
        const auto copiasTemporales = [&] {
            return store.dir().entryList({store.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
        };
        QVERIFY(copiasTemporales().isEmpty());

        QProcess copia;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("LD_PRELOAD"), lento);
        entorno.insert(QStringLiteral("VELORIX_TEST_RENAME_DELAY_MS"), QStringLiteral("3000"));
        // A sanitized build's runtime refuses a library preloaded ahead of it unless told not to.
        entorno.insert(QStringLiteral("ASAN_OPTIONS"),
                       entorno.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        copia.setProcessEnvironment(entorno);
        copia.start(helperProgram("VELORIX_TEST_FAVORITOS_CONMUTADOR"), {"salir", "1", "senal"});
        QVERIFY(copia.waitForStarted());
        // The toggle has written its copy and waits in the rename.
        QTRY_VERIFY_WITH_TIMEOUT(!copiasTemporales().isEmpty(), 10000);
        QElapsedTimer reloj;
        reloj.start();
        QVERIFY(testplatform::sendSignal(copia.processId(), senales.first().second));
        QTRY_VERIFY_WITH_TIMEOUT(copia.state() == QProcess::NotRunning, 60000);
        qInfo("ended %lld ms after the request to quit", reloj.elapsed());
        QCOMPARE(copia.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copia.exitCode(), 0);
        const QByteArray err = copia.readAllStandardError();
        QVERIFY2(err.contains("lost"), err.constData());
        QCOMPARE(leerStore(), antes);
        QCOMPARE(copiasTemporales(), QStringList());
    }

    // A screen closed before its toggle completes shows nothing, but the toggle still lands.
    void pantallaCerradaAntesDeCompletar()
    {
        preferences::clear();
        Navigator navegador;
        auto pantalla = std::make_unique<MovieDetailScreenState>(MovieDetailScreen{jsonRecord("{'id': 11}"), {}});
        QPointer<MovieDetailScreenState> estado = pantalla.get();
        navegador.push(std::move(pantalla));
        estado->conmutarFavorito();
        navegador.goBack();
        QTRY_VERIFY(!estado);
        QCOMPARE(listaGuardada(), QStringList{"pelicula_11"});
    }

    // Two running copies of the app mark 200 titles each at the same time: no mark is lost.
    void dosProcesosNoPierdenMarcas()
    {
        preferences::clear();
        const int n = 200;
        QProcess a, b;
        a.start(helperProgram("VELORIX_TEST_FAVORITOS_CONMUTADOR"), {"marcar", "pelicula_", QString::number(n)});
        b.start(helperProgram("VELORIX_TEST_FAVORITOS_CONMUTADOR"), {"marcar", "serie_", QString::number(n)});
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        const QStringList lista = listaGuardada();
        int perdidas = 0;
        for (int i = 0; i < n; ++i)
            perdidas += !lista.contains(QStringLiteral("pelicula_%1").arg(i))
                + !lista.contains(QStringLiteral("serie_%1").arg(i));
        QCOMPARE(perdidas, 0);
        QCOMPARE(lista.size(), 2 * n);
    }

    // A write the store reports as failed (its folder cannot be made): the star flips all the same,
    // and the list meant to be written is what this run sees until a write succeeds. Runs last: it
    // leaves that view behind until its own final toggle.
    void escrituraFallidaSeIgnora()
    {
        if (!preferences::storeIsFile())
            QSKIP("the store is no file here (the Windows registry): no folder to block");
        const QString carpeta = QFileInfo(rutaStore()).absolutePath();
        QVERIFY(QDir(carpeta).removeRecursively());
        QFile tapon(carpeta); // a plain file where the store's folder should be
        QVERIFY(tapon.open(QIODevice::WriteOnly));
        tapon.close();

        DetalleConFavoritoState *estado = nullptr;
        auto navegador = abrir("{'id': 21}", false, 1, &estado);
        QVERIFY(estado->esFavorito());
        navegador = abrir("{'id': 21}", false, 0, &estado);
        QVERIFY(estado->esFavorito());
        QCOMPARE(listaGuardada(), QStringList{"pelicula_21"});
        QVERIFY(QFileInfo(carpeta).isFile());

        // Once the store can be written again, the next toggle writes the run's view, changed.
        QVERIFY(QFile::remove(carpeta));
        QVERIFY(QDir().mkpath(carpeta));
        navegador = abrir("{'id': 22}", false, 1, &estado);
        QVERIFY(estado->esFavorito());
        QVERIFY(leerStore().contains("pelicula_21, pelicula_22"));
    }
};

VELORIX_TEST_GUILESS_MAIN(TestFavoritos)
#include "test_favoritos.moc"
