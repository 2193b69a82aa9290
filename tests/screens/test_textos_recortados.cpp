// Server text reaches a text item cut to what its place can show, with the cut marked by "…";
// a channel search looks in what the tile shows, chapter keys and searches use the whole text.
#include "catalog/capitulos.h"
#include "catalog/lista_canales.h"
#include "catalog/lista_registros.h"
#include "catalog/texto_pantalla.h"
#include "playback/media_player.h"
#include "playback/mpv_library.h"
#include "screens/live_player_screen.h"
#include "screens/main_catalog_screen.h"
#include "screens/movie_detail_screen.h"
#include "screens/movie_player_screen.h"
#include "screens/player_screen.h"
#include "screens/series_detail_screen.h"
#include "test_main.h"

#include <QtTest>

#include <clocale>
#include <functional>

namespace {

const QString kElipsis = QString(QChar(0x2026));

// A text of `n` characters that tells where it was cut: "Largo 0123456789012…".
QString largo(qsizetype n)
{
    QString texto = QStringLiteral("Largo ");
    while (texto.size() < n)
        texto += QChar(char16_t(u'0' + texto.size() % 10));
    return texto;
}

JsonValue json(const QString &plantilla, const QString &texto)
{
    // The text goes in as a JSON string; it holds no quote or backslash.
    return *JsonValue::parse(QString(plantilla).replace(QStringLiteral("@"), texto).toUtf8());
}

} // namespace

class TestTextosRecortados : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The player screens hold a player, which needs libmpv.
        std::setlocale(LC_NUMERIC, "C");
        QString error;
        QVERIFY2(mpvlib::initialize(&error), qPrintable(error));
    }

    // The players made by the rows dispose of their handles a few seconds later; the process
    // must not end before, or their disposal is cut off half-way.
    void cleanupTestCase() { QTRY_COMPARE_WITH_TIMEOUT(MediaPlayer::liveHandles(), 0, 15000); }

    void recortado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("short stays") << QStringLiteral("Canal Sol") << 500 << QStringLiteral("Canal Sol");
        QTest::newRow("exactly the limit stays") << QStringLiteral("abcde") << 5 << QStringLiteral("abcde");
        QTest::newRow("one over is cut") << QStringLiteral("abcdef") << 5 << QStringLiteral("abcde") + kElipsis;
        QTest::newRow("empty") << QString() << 5 << QString();
        // "𝄞" is a surrogate pair: the cut never keeps half of it.
        QTest::newRow("no half surrogate pair") << QStringLiteral("abcd𝄞xyz") << 5 << QStringLiteral("abcd") + kElipsis;
        QTest::newRow("pair before the cut kept")
            << QStringLiteral("abc𝄞xyz") << 5 << QStringLiteral("abc𝄞") + kElipsis;
        QTest::newRow("accents") << QStringLiteral("ñañañaña") << 4 << QStringLiteral("ñaña") + kElipsis;
    }
    void recortado()
    {
        QFETCH(QString, texto);
        QFETCH(int, maximo);
        QFETCH(QString, esperado);
        QCOMPARE(textopantalla::recortado(texto, maximo), esperado);
        // From UTF-8, the same, whatever the length of the characters in bytes.
        const QByteArray utf8 = texto.toUtf8();
        QCOMPARE(textopantalla::recortado(std::string_view(utf8.constData(), std::size_t(utf8.size())), maximo),
                 esperado);
    }

    // Every place that shows server text, given a text of a million characters.
    void lugares_data()
    {
        QTest::addColumn<std::function<QString(const QString &)>>("mostrado");
        QTest::addColumn<int>("maximo");
        const int etiqueta = int(textopantalla::kEtiqueta);
        const int parrafo = int(textopantalla::kParrafo);
        using F = std::function<QString(const QString &)>;
        QTest::newRow("movie tile") << F([](const QString &t) {
            ListaRegistros lista(false);
            lista.reemplazar({json(QStringLiteral("{\"titulo\": \"@\"}"), t)});
            return lista.data(lista.index(0), ListaRegistros::NombreRol).toString();
        }) << etiqueta;
        QTest::newRow("series tile") << F([](const QString &t) {
            ListaRegistros lista(true);
            lista.reemplazar({json(QStringLiteral("{\"nombre\": \"@\"}"), t)});
            return lista.data(lista.index(0), ListaRegistros::NombreRol).toString();
        }) << etiqueta;
        QTest::newRow("channel tile") << F([](const QString &t) {
            ListaCanales lista({});
            lista.cargar({json(QStringLiteral("{\"nombre\": \"@\"}"), t)});
            return lista.data(lista.index(0), ListaCanales::NombreRol).toString();
        }) << etiqueta;
        const auto pelicula = [](const QString &t) {
            return MovieDetailScreen{
                json(QStringLiteral("{\"titulo\": \"@\", \"descripcion\": \"@\", \"genero_principal\": \"@\"}"), t),
                {}};
        };
        QTest::newRow("movie detail title")
            << F([=](const QString &t) { return MovieDetailScreenState(pelicula(t)).titulo(); }) << etiqueta;
        QTest::newRow("movie detail heading")
            << F([=](const QString &t) { return MovieDetailScreenState(pelicula(t)).encabezado(); }) << etiqueta;
        QTest::newRow("movie detail genre line")
            << F([=](const QString &t) { return MovieDetailScreenState(pelicula(t)).lineaGenero().trimmed(); })
            << etiqueta;
        QTest::newRow("movie synopsis") << F([=](const QString &t) {
            return MovieDetailScreenState(pelicula(t)).sinopsis();
        }) << parrafo;
        const auto serie = [](const QString &t) {
            return SeriesDetailScreen{
                json(QStringLiteral(
                         "{\"nombre\": \"@\", \"descripcion\": \"@\", \"temporadas\": {\"1\": [{\"titulo\": \"@\"}]}}"),
                     t),
                {}};
        };
        QTest::newRow("series detail title")
            << F([=](const QString &t) { return SeriesDetailScreenState(serie(t)).titulo(); }) << etiqueta;
        QTest::newRow("series synopsis") << F([=](const QString &t) {
            return SeriesDetailScreenState(serie(t)).sinopsis();
        }) << parrafo;
        QTest::newRow("episode row") << F([=](const QString &t) {
            return SeriesDetailScreenState(serie(t))
                .episodiosActuales()
                .value(0)
                .toMap()
                .value(QStringLiteral("titulo"))
                .toString();
        }) << etiqueta;
        QTest::newRow("season chooser") << F([=](const QString &t) {
            return SeriesDetailScreenState(serie(t)).textoTemporada(t);
        }) << etiqueta;
        QTest::newRow("title player") << F([](const QString &t) {
            return MoviePlayerScreenState(MoviePlayerScreen{{}, t}).tituloVideo();
        }) << etiqueta;
        QTest::newRow("live player name") << F([](const QString &t) {
            return LivePlayerScreenState(LivePlayerScreen{{}, t}).nombreCanal();
        }) << etiqueta;
        QTest::newRow("chapter player title") << F([](const QString &t) {
            return PlayerScreenState(PlayerScreen{t, JsonValue(), QStringLiteral("c")}).tituloPrograma();
        }) << etiqueta;
        QTest::newRow("chapter player category") << F([](const QString &t) {
            return PlayerScreenState(PlayerScreen{QStringLiteral("t"), JsonValue(), t}).categoria();
        }) << etiqueta;
        QTest::newRow("chapter row") << F([](const QString &t) {
            return PlayerScreenState(PlayerScreen{QStringLiteral("t"), JsonValue(), QStringLiteral("c")})
                .textoCapitulo(t);
        }) << etiqueta;
        QTest::newRow("greeting") << F([](const QString &t) {
            return MainCatalogScreenState(MainCatalogScreen{t}).nombreUsuario();
        }) << etiqueta;
    }
    void lugares()
    {
        QFETCH(std::function<QString(const QString &)>, mostrado);
        QFETCH(int, maximo);
        const QString texto = largo(1'000'000);
        const QString visto = mostrado(texto);
        QCOMPARE(visto, texto.left(maximo) + kElipsis);
        // A text that fits is shown whole.
        QCOMPARE(mostrado(QStringLiteral("Corto")), QStringLiteral("Corto"));
    }

    // A channel search looks in the name as its tile shows it, so an endless name is never held
    // whole: what the tile shows is found, what lies beyond the cut is not. A chapter is a key
    // (its stream and date are read from it): its search uses the whole identifier.
    void busquedas()
    {
        const QString texto = largo(100'000) + QStringLiteral(" final");
        ListaCanales canales({});
        canales.cargar({json(QStringLiteral("{\"nombre\": \"@\"}"), texto),
                        json(QStringLiteral("{\"nombre\": \"@\"}"), QStringLiteral("Otro"))});
        canales.filtrar(QStringLiteral("LARGO 67"));
        QCOMPARE(canales.count(), 1);
        canales.filtrar(QStringLiteral("FINAL"));
        QCOMPARE(canales.count(), 0);
        capitulos::ModeloCapitulos modelo({texto, QStringLiteral("Otro")});
        QCOMPARE(modelo.filtrar(QStringLiteral("Final")), QStringList{texto});
    }
};

VELORIX_TEST_MAIN(TestTextosRecortados)
#include "test_textos_recortados.moc"
