// The movie and series detail screens' states, without a view: what they show, the seasons and
// episodes they list, and what they hand to the player.
#include "catalog/correccion_url.h"
#include "json_literal.h"
#include "screens/movie_detail_screen.h"
#include "screens/series_detail_screen.h"
#include "test_main.h"

#include <QtTest>

namespace {

const CorreccionUrl kCorreccion = [](QString url) {
    return corregirRuta(url, QStringLiteral("https://cdn.velorix.example"), QStringLiteral("http://127.0.0.1:9"));
};

} // namespace

// Each data test builds a state from one JSON record and compares its getters with the row's
// columns. Results are read directly after construction or after choosing a season, with no
// waiting. The JSON is written with single quotes, which jsonRecord accepts, to avoid escaping
// inside C++ strings.
class TestDetailScreens : public QObject {
    Q_OBJECT
private slots:
    // The genre decides whether there is a line at all; the year is only an addition to it.
    void lineaGenero_data()
    {
        QTest::addColumn<QByteArray>("pelicula");
        QTest::addColumn<QString>("linea"); // empty: no chip
        QTest::newRow("genre and year") << QByteArray("{'genero_principal': 'Drama', 'anio': 2019}") << "Drama • 2019";
        QTest::newRow("year as text") << QByteArray("{'genero_principal': 'Drama', 'anio': '2019'}") << "Drama • 2019";
        // The space belongs to the genre part and the bullet to the year part, so a missing year
        // leaves the space at the end.
        QTest::newRow("genre alone keeps its space") << QByteArray("{'genero_principal': 'Drama'}") << "Drama ";
        QTest::newRow("null year as missing") << QByteArray("{'genero_principal': 'Drama', 'anio': null}") << "Drama ";
        QTest::newRow("year without genre: no chip") << QByteArray("{'anio': 2019}") << "";
        QTest::newRow("null genre: no chip") << QByteArray("{'genero_principal': null, 'anio': 2019}") << "";
        // A number is accepted as a genre and shown as its text.
        QTest::newRow("genre as a number") << QByteArray("{'genero_principal': 7, 'anio': 2019}") << "7 • 2019";
    }
    void lineaGenero()
    {
        QFETCH(QByteArray, pelicula);
        MovieDetailScreenState estado(MovieDetailScreen{jsonRecord(pelicula), kCorreccion});
        QTEST(estado.lineaGenero(), "linea");
    }

    // The bar and the heading both come from titulo, but differ when it is missing: the bar falls
    // back to a generic word and the heading stays empty.
    void textosDeLaPelicula_data()
    {
        QTest::addColumn<QByteArray>("pelicula");
        QTest::addColumn<QString>("barra");
        QTest::addColumn<QString>("encabezado");
        QTest::addColumn<QString>("sinopsis");
        QTest::addColumn<QString>("url");
        // Both address fields are present, and stream is the one used.
        QTest::newRow("all fields; stream from the default origin is corrected")
            << QByteArray("{'titulo': 'Nazca', 'descripcion': 'Líneas.', 'stream': "
                          "'https://cdn.velorix.example/v/n.m3u8', 'url': 'u'}")
            << "Nazca"
            << "Nazca"
            << "Líneas."
            << "http://127.0.0.1:9/v/n.m3u8";
        QTest::newRow("no title, no synopsis, no stream") << QByteArray("{}") << "Película"
                                                          << ""
                                                          << "Sin descripción disponible."
                                                          << "";
        // Fallbacks are for missing or null values, not for empty text. An empty titulo therefore
        // stays empty in the bar, and an empty stream gives an empty URL although url holds an
        // address.
        QTest::newRow("empty stream wins over url")
            << QByteArray("{'titulo': '', 'stream': '', 'url': 'https://cdn.velorix.example/x'}") << ""
            << ""
            << "Sin descripción disponible."
            << "";
        // The address taken from url goes through the same origin correction as one taken from
        // stream.
        QTest::newRow("null stream falls back to url")
            << QByteArray("{'stream': null, 'url': 'https://cdn.velorix.example/x'}") << "Película"
            << ""
            << "Sin descripción disponible."
            << "http://127.0.0.1:9/x";
    }
    void textosDeLaPelicula()
    {
        QFETCH(QByteArray, pelicula);
        MovieDetailScreenState estado(MovieDetailScreen{jsonRecord(pelicula), kCorreccion});
        QTEST(estado.titulo(), "barra");
        QTEST(estado.encabezado(), "encabezado");
        QTEST(estado.sinopsis(), "sinopsis");
        QTEST(estado.urlReproduccion(), "url");
    }

    void temporadas_data()
    {
        QTest::addColumn<QByteArray>("temporadas"); // the value of "temporadas"; empty: no key
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("seleccionada");
        QTest::addColumn<int>("episodios");
        // Compared as text, 10 would come before 2. The lowest key, 1, starts out selected, and
        // its three entries give the count of 3.
        QTest::newRow("keys 10, 2, 1 in integer order, lowest first")
            << QByteArray("{'10': [{}], '2': [{}, {}], '1': [{}, {}, {}]}") << QStringList{"1", "2", "10"} << "1" << 3;
        // The null season is also the one selected, so the screen starts with an empty episode
        // list instead of skipping to season 2.
        QTest::newRow("null season is listed, with no episodes")
            << QByteArray("{'1': null, '2': [{}]}") << QStringList{"1", "2"} << "1" << 0;
        // Only an object provides seasons. For any other value the list is empty while the
        // selected key still reads 1.
        QTest::newRow("array: no seasons") << QByteArray("[[{}]]") << QStringList{} << "1" << 0;
        QTest::newRow("string: no seasons") << QByteArray("'1'") << QStringList{} << "1" << 0;
        QTest::newRow("empty object: no seasons") << QByteArray("{}") << QStringList{} << "1" << 0;
        QTest::newRow("missing: no seasons") << QByteArray() << QStringList{} << "1" << 0;
        // A key that is not a number can be the initial selection when there is no numeric one.
        QTest::newRow("one season, whatever its key")
            << QByteArray("{'Especial': [{}]}") << QStringList{"Especial"} << "Especial" << 1;
        // In the record b comes before a, so an alphabetical sort would fail here. The numeric key
        // moves ahead of both and is selected.
        QTest::newRow("keys that are not numbers go last, in document order")
            << QByteArray("{'b': [], '2': [{}], 'a': [{}, {}]}") << QStringList{"2", "b", "a"} << "2" << 1;
        QTest::newRow("season that is not an array has no episodes")
            << QByteArray("{'1': 'x'}") << QStringList{"1"} << "1" << 0;
    }
    void temporadas()
    {
        QFETCH(QByteArray, temporadas);
        // An empty row value leaves the key out altogether; the others are inserted as the raw
        // JSON value of temporadas.
        const QByteArray serie = temporadas.isEmpty() ? QByteArray("{'nombre': 'S'}")
                                                      : "{'nombre': 'S', 'temporadas': " + temporadas + "}";
        SeriesDetailScreenState estado(SeriesDetailScreen{jsonRecord(serie), kCorreccion});
        QTEST(estado.listaTemporadas(), "lista");
        QTEST(estado.temporadaSeleccionada(), "seleccionada");
        QTEST(estado.numeroEpisodios(), "episodios");
        // Checked against the same column as numeroEpisodios, so the count and the list cannot
        // drift apart. The cast matches the column's int type, which QTEST requires.
        QTEST(int(estado.episodiosActuales().size()), "episodios");
    }

    // Each row covers two places: the episode's row in the list, and the title and URL handed to
    // the player.
    void episodios_data()
    {
        QTest::addColumn<QByteArray>("serie");
        QTest::addColumn<QString>("temporada");
        QTest::addColumn<QString>("fila");      // row title
        QTest::addColumn<QString>("subtitulo"); // row subtitle
        QTest::addColumn<QString>("titulo");    // player title
        QTest::addColumn<QString>("url");       // player URL
        // Season 1 is present but empty and would be the initial selection, so these values appear
        // only once season 2 is chosen. Without a title of its own, the episode's row is named
        // after its number.
        QTest::newRow("Las Flores, season 2, episode 5")
            << QByteArray("{'nombre': 'Las Flores', 'temporadas': {'1': [], '2': [{'episodio': 5, 'stream': "
                          "'https://cdn.velorix.example/f/5.m3u8'}]}}")
            << "2"
            << "Capítulo 5"
            << "Episodio 5"
            << "Las Flores - T2:E5"
            << "http://127.0.0.1:9/f/5.m3u8";
        // The episode's own title replaces only the row title; the player title is still made from
        // series, season and number.
        QTest::newRow("own title, number as text, url when no stream")
            << QByteArray("{'nombre': 'Las Flores', 'temporadas': {'2': [{'titulo': 'Piloto', 'episodio': '3', 'url': "
                          "'http://o/3'}]}}")
            << "2"
            << "Piloto"
            << "Episodio 3"
            << "Las Flores - T2:E3"
            << "http://o/3";
        QTest::newRow("no leading zeros added, key shown as given")
            << QByteArray("{'nombre': 'N', 'temporadas': {'10': [{'episodio': 12}]}}") << "10"
            << "Capítulo 12"
            << "Episodio 12"
            << "N - T10:E12"
            << "";
        QTest::newRow("series name as a number")
            << QByteArray("{'nombre': 1899, 'temporadas': {'1': [{'episodio': 2}]}}") << "1"
            << "Capítulo 2"
            << "Episodio 2"
            << "1899 - T1:E2"
            << "";
        // The dash that separates the series name disappears together with the name.
        QTest::newRow("no series name: no null shown") << QByteArray("{'temporadas': {'1': [{'episodio': 1}]}}") << "1"
                                                       << "Capítulo 1"
                                                       << "Episodio 1"
                                                       << "T1:E1"
                                                       << "";
        // Without a number the row texts lose their trailing space too, and the player title ends
        // after the season.
        QTest::newRow("no episode number: no null shown")
            << QByteArray("{'nombre': 'N', 'temporadas': {'1': [{'stream': ''}]}}") << "1"
            << "Capítulo"
            << "Episodio"
            << "N - T1"
            << "";
    }
    void episodios()
    {
        QFETCH(QByteArray, serie);
        QFETCH(QString, temporada);
        SeriesDetailScreenState estado(SeriesDetailScreen{jsonRecord(serie), kCorreccion});
        estado._obtenerEpisodiosDeTemporada(temporada);
        QCOMPARE(estado.temporadaSeleccionada(), temporada);
        // value(0) on an empty list gives an invalid QVariant and so an empty map: a missing
        // episode shows up as a text mismatch, not as an out-of-range access.
        const QVariantMap fila = estado.episodiosActuales().value(0).toMap();
        // The map's titulo is the row title, held in the column fila; the column titulo holds the
        // player title checked below.
        QTEST(fila.value("titulo").toString(), "fila");
        QTEST(fila.value("subtitulo").toString(), "subtitulo");
        QTEST(estado.tituloEpisodio(0), "titulo");
        QTEST(estado.urlEpisodio(0), "url");
    }

    // Episodes keep the order of the season's array; choosing the season shown changes nothing;
    // a key that is not a season is ignored.
    void ordenYEleccionDeTemporada()
    {
        // Season 2 is written first, but the lowest key is selected at the start, so choosing 2 is
        // a real change.
        SeriesDetailScreenState estado(SeriesDetailScreen{
            jsonRecord(
                "{'nombre': 'N', 'temporadas': {'2': [{'episodio': 9}, {'episodio': 1}], '1': [{'episodio': 4}]}}"),
            kCorreccion});
        QSignalSpy cambios(&estado, &SeriesDetailScreenState::temporadaSeleccionadaChanged);
        estado._obtenerEpisodiosDeTemporada(QStringLiteral("2"));
        // Episode 9 stays ahead of episode 1, which a sort by number would reverse.
        QCOMPARE(estado.tituloEpisodio(0), QStringLiteral("N - T2:E9"));
        QCOMPARE(estado.tituloEpisodio(1), QStringLiteral("N - T2:E1"));
        estado._obtenerEpisodiosDeTemporada(QStringLiteral("2"));
        // Choosing the same season again must not append its episodes a second time, which would
        // give 4.
        QCOMPARE(estado.numeroEpisodios(), 2);
        estado._obtenerEpisodiosDeTemporada(QStringLiteral("3"));
        QCOMPARE(estado.temporadaSeleccionada(), QStringLiteral("2"));
        // This counts signals, not new values: the selection moves only in the first of the three
        // calls, and two signals are expected in total.
        QCOMPARE(cambios.count(), 2);
        QCOMPARE(estado.titulo(), QStringLiteral("N"));
        // The screen title has a fallback for a missing name, unlike the player title, which just
        // leaves the name out.
        QCOMPARE(SeriesDetailScreenState(SeriesDetailScreen{jsonRecord("{}"), kCorreccion}).titulo(),
                 QStringLiteral("Detalle de Serie"));
    }
};

VELORIX_TEST_GUILESS_MAIN(TestDetailScreens)
#include "test_detail_screens.moc"
