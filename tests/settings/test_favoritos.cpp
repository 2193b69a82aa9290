// The favourites list as the detail screens use it, on an isolated preferences store, and two
// real processes marking titles at the same time.
#include "app/navigator.h"
#include "platform/platform.h"
#include "screens/movie_detail_screen.h"
#include "screens/series_detail_screen.h"
#include "preferences.h"
#include "settings/favoritos.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>

namespace {

// JSON written with single quotes, so the literals stay readable.
Registro registroDe(const char *text)
{
    QByteArray json(text);
    return *JsonValue::parse(json.replace('\'', '"'));
}

QString rutaStore() { return platform::preferencesStore()->fileName(); }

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

const QByteArray kDanado = "[General\nfavoritos_v1=pelicula_1, serie_2\n";

} // namespace

class TestFavoritos : public QObject {
    Q_OBJECT

    // Opens the detail screen of `registro`, taps its star `toques` times at once (before the
    // check can have completed) and waits until the check and every toggle are done.
    static std::unique_ptr<Navigator> abrir(const char *registro, bool serie, int toques, DetalleConFavoritoState **estado)
    {
        auto navegador = std::make_unique<Navigator>();
        std::unique_ptr<DetalleConFavoritoState> pantalla;
        if (serie)
            pantalla = std::make_unique<SeriesDetailScreenState>(SeriesDetailScreen{registroDe(registro), {}});
        else
            pantalla = std::make_unique<MovieDetailScreenState>(MovieDetailScreen{registroDe(registro), {}});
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
            << QStringList{"serie_9"} << QByteArray("{'id': 5}") << false << 1
            << QByteArray("{'id': 5}") << true << true << false << QStringList{"serie_9", "pelicula_5"};
        QTest::newRow("two movies without id and one title share a mark")
            << QStringList() << QByteArray("{'titulo': 'Nazca'}") << false << 1
            << QByteArray("{'titulo': 'Nazca', 'poster': 'otro'}") << false << true << true << QStringList{"pelicula_Nazca"};
        QTest::newRow("series without id: keyed by name, commas and all")
            << QStringList() << QByteArray("{'nombre': 'Flores, Las'}") << true << 1
            << QByteArray("{'nombre': 'Flores, las'}") << true << true << false << QStringList{"serie_Flores, Las"};
        QTest::newRow("id 7 as number and as text share a mark")
            << QStringList() << QByteArray("{'id': 7}") << false << 1
            << QByteArray("{'id': '7'}") << false << true << true << QStringList{"pelicula_7"};
        // The star flips: outlined after the toggle, filled again on the next opening (a copy is left).
        QTest::newRow("a key held twice is removed once")
            << QStringList{"pelicula_3", "serie_1", "pelicula_3"} << QByteArray("{'id': 3}") << false << 1
            << QByteArray("{'id': 3}") << false << false << true << QStringList{"serie_1", "pelicula_3"};
        QTest::newRow("double toggle ends where it began")
            << QStringList{"serie_1"} << QByteArray("{'id': 9}") << false << 2
            << QByteArray("{'id': 9}") << false << false << false << QStringList{"serie_1"};
        QTest::newRow("toggle before the check completes reads the list itself")
            << QStringList{"pelicula_8"} << QByteArray("{'id': 8}") << false << 1
            << QByteArray("{'id': 8}") << false << false << false << QStringList{};
        QTest::newRow("three quick taps on a marked series")
            << QStringList{"serie_4"} << QByteArray("{'id': 4}") << true << 3
            << QByteArray("{'id': 4}") << true << false << false << QStringList{};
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

    // A damaged store: the star stays outlined, a toggle changes nothing, the file is not rewritten.
    void almacenDanado()
    {
        if (!preferences::storeIsFile())
            QSKIP("the store is no file here (the Windows registry): nothing to damage");
        escribirStore(kDanado);
        // Read once with QSettings itself, as start-up does: its cached copy then looks fine.
        QCOMPARE(platform::preferencesStore()->status(), QSettings::FormatError);
        QCOMPARE(platform::preferencesStore()->status(), QSettings::NoError);

        DetalleConFavoritoState *estado = nullptr;
        auto navegador = abrir("{'id': 1}", false, 2, &estado);
        QVERIFY(!estado->esFavorito());
        navegador = abrir("{'id': 7}", true, 1, &estado);
        QVERIFY(!estado->esFavorito());
        QCOMPARE(leerStore(), kDanado);
        QVERIFY(!favoritos::lista().result());

        // Once the file is readable again, the next request uses it.
        escribirStore("[General]\nfavoritos_v1=pelicula_1\n");
        navegador = abrir("{'id': 1}", false, 0, &estado);
        QVERIFY(estado->esFavorito());
    }

    // A screen closed before its toggle completes shows nothing, but the toggle still lands.
    void pantallaCerradaAntesDeCompletar()
    {
        preferences::clear();
        Navigator navegador;
        auto pantalla = std::make_unique<MovieDetailScreenState>(MovieDetailScreen{registroDe("{'id': 11}"), {}});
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
        a.start(QStringLiteral(FAVORITOS_CONMUTADOR), {"marcar", "pelicula_", QString::number(n)});
        b.start(QStringLiteral(FAVORITOS_CONMUTADOR), {"marcar", "serie_", QString::number(n)});
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        const QStringList lista = listaGuardada();
        int perdidas = 0;
        for (int i = 0; i < n; ++i)
            perdidas += !lista.contains(QStringLiteral("pelicula_%1").arg(i)) + !lista.contains(QStringLiteral("serie_%1").arg(i));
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

QTEST_GUILESS_MAIN(TestFavoritos)
#include "test_favoritos.moc"
