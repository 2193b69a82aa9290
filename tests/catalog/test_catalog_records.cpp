// Lookups on catalog records and the grid's view of a record list.
#include "catalog/lista_registros.h"
#include "catalog/records.h"
#include "json_literal.h"
#include "test_main.h"

#include <QtTest>

// Feeds small JSON documents to the record lookups, the tolerant parser and the list model, and
// compares what comes back as text. Where a test has a data method, its rows hold the input and
// the expected result, and the test body makes one call per row. The tests share no state, since
// each builds its own documents and lists. A rule running through them is that a value of an
// unusable kind counts as missing, so a fallback or an empty result takes its place.
class TestCatalogRecords : public QObject {
    Q_OBJECT
private slots:
    void urlDeStream_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("url");
        // An empty string is still a value, so it stops the search and 'u' is not used; null, in
        // the next row, lets the search go on to the url.
        QTest::newRow("empty stream wins over url") << json("{'stream': '', 'url': 'u'}") << "";
        QTest::newRow("null stream falls back to url") << json("{'stream': null, 'url': 'u'}") << "u";
        QTest::newRow("neither") << json("{'titulo': 'x'}") << "";
        QTest::newRow("stream of another kind reads as missing") << json("{'stream': {'a': 1}, 'url': 'u'}") << "u";
        QTest::newRow("stream a list reads as missing") << json("{'stream': ['s'], 'url': 'u'}") << "u";
        QTest::newRow("not an object") << QByteArray("[1]") << "";
    }
    void urlDeStream()
    {
        QFETCH(QByteArray, record);
        // QTEST compares the result with the named column of the current row.
        QTEST(records::urlDeStream(jsonRecord(record)), "url");
    }

    void texto_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("texto");
        QTest::newRow("string") << json("{'anio': '2019'}") << "2019";
        // The number kept without a decimal part prints as 2019, not 2019.0, so it matches the
        // same year written as a string.
        QTest::newRow("integer without point") << json("{'anio': 2019}") << "2019";
        QTest::newRow("real with point") << json("{'anio': 7.5}") << "7.5";
        // The default stands in for a missing value, not for an empty one: '' stays '', while
        // null, an absent key and an array all give "def".
        QTest::newRow("empty string takes no default") << json("{'anio': ''}") << "";
        QTest::newRow("null takes the default") << json("{'anio': null}") << "def";
        QTest::newRow("absent takes the default") << QByteArray("{}") << "def";
        QTest::newRow("array takes the default") << json("{'anio': [1]}") << "def";
    }
    void texto()
    {
        QFETCH(QByteArray, record);
        QTEST(records::texto(jsonRecord(record), "anio", QStringLiteral("def")), "texto");
    }

    void tituloEpisodio_data()
    {
        QTest::addColumn<QByteArray>("episodio");
        QTest::addColumn<QString>("titulo");
        // The title wins even though a number is there too. Without a usable title the number
        // completes "Capítulo", and without either the bare word remains.
        QTest::newRow("own title") << json("{'titulo': 'Piloto', 'episodio': 1}") << "Piloto";
        QTest::newRow("number only") << json("{'episodio': 3}") << "Capítulo 3";
        QTest::newRow("neither: no null shown") << json("{'stream': 'x'}") << "Capítulo";
        QTest::newRow("title of another kind reads as missing")
            << json("{'titulo': ['x'], 'episodio': 2}") << "Capítulo 2";
        QTest::newRow("number of another kind reads as missing") << json("{'episodio': {'n': 2}}") << "Capítulo";
    }
    void tituloEpisodio()
    {
        QFETCH(QByteArray, episodio);
        QTEST(records::tituloEpisodio(jsonRecord(episodio)), "titulo");
    }

    void temporadasEnOrdenNumerico()
    {
        // Sorting the keys as text would give 1, 10, 2, x. The expected order compares 2 and 10 as
        // numbers and puts the key that is no number last.
        const JsonValue serie = jsonRecord(
            "{'temporadas': {'10': [{'episodio': 1}], '2': null, 'x': [], '1': [{}, {}]}}");
        const auto seasons = records::temporadas(serie);
        QStringList keys;
        for (const auto &[key, episodes] : seasons)
            keys << key;
        QCOMPARE(keys, QStringList({"1", "2", "10", "x"}));
        QCOMPARE(seasons[0].second.size(), 2u);
        QCOMPARE(seasons[1].second.size(), 0u); // a null season has no episodes
        // Seasons are keyed by name, so a list in their place yields no seasons instead of ones
        // numbered by position.
        QVERIFY(records::temporadas(jsonRecord("{'temporadas': [[{}]]}")).empty());
    }

    void claveFavorito()
    {
        // An id sent as a number and the same id sent as a string must give one key, or a
        // favourite would be lost when the server changes the form.
        QCOMPARE(records::claveFavorito(jsonRecord("{'id': 7}"), false),
                 records::claveFavorito(jsonRecord("{'id': '7'}"), false));
        // The flag picks both the prefix and the title key used when there is no id: "serie_" with
        // 'nombre' for true, "pelicula_" with 'titulo' for false.
        QCOMPARE(records::claveFavorito(jsonRecord("{'nombre': 'Andes'}"), true), QStringLiteral("serie_Andes"));
        // An id of another kind reads as missing: the title keys the mark.
        QCOMPARE(records::claveFavorito(jsonRecord("{'id': {'a': 1}, 'titulo': 'Nazca'}"), false),
                 QStringLiteral("pelicula_Nazca"));
        // An id too long for a number is read as its text.
        QCOMPARE(records::claveFavorito(jsonRecord("{\"id\": 123456789012345678901234567890}"), false),
                 QStringLiteral("pelicula_123456789012345678901234567890"));
    }

    // Documents a strict decoder refuses for one value: that value is read as well as it can be
    // (a number out of range as its text, a lone surrogate as U+FFFD) and the rest stands.
    void decodificacionTolerante_data()
    {
        QTest::addColumn<QByteArray>("documento");
        QTest::addColumn<bool>("leido");
        // Rows that must be refused leave this list empty, because the test returns before
        // comparing it.
        QTest::addColumn<QStringList>("textos"); // text form of each element

        QTest::newRow("1e400") << QByteArray("[1e400, 2]") << true << QStringList{"1e400", "2"};
        QTest::newRow("-1e999") << QByteArray("[-1e999]") << true << QStringList{"-1e999"};
        QTest::newRow("30-digit integer") << QByteArray("[123456789012345678901234567890, \"a\"]") << true
                                          << QStringList{"123456789012345678901234567890", "a"};
        // This is 2^64, one more than an unsigned 64-bit integer can hold; the next row is the
        // largest value that fits.
        QTest::newRow("just over 64 bits")
            << QByteArray("[18446744073709551616]") << true << QStringList{"18446744073709551616"};
        QTest::newRow("largest 64-bit integer stays a number")
            << QByteArray("[18446744073709551615]") << true << QStringList{"18446744073709551615"};
        // The text form of an object shows the kinds: the number out of range comes back in
        // quotes, as a string, while 7 beside it stays a plain number.
        QTest::newRow("in an object, beside good members")
            << QByteArray("[{\"id\": 1e400, \"n\": 7}]") << true << QStringList{"{\"id\":\"1e400\",\"n\":7}"};
        QTest::newRow("lone high surrogate") << QByteArray("[\"a\\ud800b\"]") << true << QStringList{"a\uFFFDb"};
        QTest::newRow("lone low surrogate") << QByteArray("[\"\\uDC00\"]") << true << QStringList{"\uFFFD"};
        // The escape after the lone surrogate is a character of its own, so the A must survive and
        // not be swallowed as the missing second half.
        QTest::newRow("high surrogate before another escape")
            << QByteArray("[\"\\ud800\\u0041\"]") << true << QStringList{"\uFFFDA"};
        // The first high surrogate has no partner and is replaced; the second pairs with the low
        // one that follows, giving U+FFFD and then the emoji.
        QTest::newRow("two high surrogates, then a low one")
            << QByteArray("[\"\\ud800\\ud83d\\ude00\"]") << true << QStringList{QStringLiteral("\uFFFD😀")};
        QTest::newRow("escaped backslash before u is no escape")
            << QByteArray("[\"\\\\ud800\"]") << true << QStringList{"\\ud800"};
        QTest::newRow("surrogate pair stays")
            << QByteArray("[\"\\ud83d\\ude00\"]") << true << QStringList{QStringLiteral("😀")};
        QTest::newRow("key with a lone surrogate")
            << QByteArray("[{\"a\\ud800\": 1}]") << true << QStringList{QStringLiteral("{\"a\uFFFD\":1}")};
        // Still refused: what is not JSON at all.
        QTest::newRow("leading zero") << QByteArray("[01]") << false << QStringList{};
        QTest::newRow("NaN") << QByteArray("[NaN]") << false << QStringList{};
        QTest::newRow("bad escape") << QByteArray("[\"\\x41\"]") << false << QStringList{};
        QTest::newRow("truncated surrogate escape") << QByteArray("[\"\\ud8\"]") << false << QStringList{};
        // Tolerating the number must not hide the missing closing bracket.
        QTest::newRow("out of range and cut short") << QByteArray("[1e400") << false << QStringList{};
        QTest::newRow("number out of range as a key's neighbour, bad syntax")
            << QByteArray("{1e400: 1}") << false << QStringList{};
    }
    void decodificacionTolerante()
    {
        QFETCH(QByteArray, documento);
        QFETCH(QStringList, textos);
        const std::optional<JsonValue> doc = JsonValue::parse(documento);
        QTEST(doc.has_value(), "leido");
        // A refused document has no elements to read, and dereferencing the empty optional would
        // be undefined.
        if (!doc)
            return;
        QStringList leidos;
        for (const JsonValue &e : doc->elements())
            leidos << e.textForm();
        QCOMPARE(leidos, textos);
    }

    // The tile label comes from "titulo" for movies and "nombre" for series, never the other key;
    // a poster that is not a string is no URL.
    void listaParaLaGrilla()
    {
        // The three elements cover a full record, one with numbers where text is expected, and a
        // bare string that is no record.
        const std::optional<JsonValue> doc = JsonValue::parse(json(
            "[{'titulo': 'T', 'nombre': 'N', 'poster': 'http://p/1.png'}, {'titulo': 12, 'poster': 5}, 'suelto']"));
        QVERIFY(doc);
        // The flag selects the label key: 'titulo' for false, 'nombre' for true. Both lists get
        // the same elements, so differing labels come from the flag alone.
        ListaRegistros peliculas(false), series(true);
        peliculas.reemplazar(doc->elements());
        series.reemplazar(doc->elements());
        const auto dato = [](const ListaRegistros &lista, int fila, int rol) {
            return lista.data(lista.index(fila), rol).toString();
        };
        QCOMPARE(dato(peliculas, 0, ListaRegistros::NombreRol), QStringLiteral("T"));
        QCOMPARE(dato(series, 0, ListaRegistros::NombreRol), QStringLiteral("N"));
        // The second element has a 'titulo' but no 'nombre', so the series label is empty, while
        // the movie label below turns the number 12 into text.
        QCOMPARE(dato(series, 1, ListaRegistros::NombreRol), QString());
        QCOMPARE(dato(peliculas, 1, ListaRegistros::NombreRol), QStringLiteral("12"));
        QCOMPARE(dato(peliculas, 0, ListaRegistros::PosterRol), QStringLiteral("http://p/1.png"));
        QCOMPARE(dato(peliculas, 1, ListaRegistros::PosterRol), QString());
        // An element that is no object still takes up its row, with an empty label, so row numbers
        // keep matching positions in the document.
        QCOMPARE(dato(peliculas, 2, ListaRegistros::NombreRol), QString());
        // The very record is handed on: same value of the same document.
        QVERIFY(peliculas.registro(0).sameAs(doc->elements()[0]));
        // Rows run from 0 to 2, so 3 is the first one past the end and must give an absent value.
        QVERIFY(peliculas.registro(3).isAbsent());
    }
};

VELORIX_TEST_GUILESS_MAIN(TestCatalogRecords)
#include "test_catalog_records.moc"
