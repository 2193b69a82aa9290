/*
 * Runs the chapter code on fixed tables of input and expected output, with no network or window.
 * Chapter identifiers arrive as JSON or as plain string lists. A ModeloCapitulos built from them
 * is asked for the month to open on, the chapter of a day and the search matches, while free
 * functions derive the date keys and the stream URL. Qt Test runs a function once per row of its
 * matching _data function. The tests share no mutable state, so their order does not matter.
 */
#include "catalog/capitulos.h"
#include "playback/media_player_p.h"
#include "test_main.h"

#include <QTest>

using namespace capitulos;

namespace {

// Takes the same path from JSON text to identifiers for several tests. The parse result is
// dereferenced unchecked, so the text passed here must be valid JSON; "null" is valid and gives an
// empty list.
QStringList lista(const char *json)
{
    return ModeloCapitulos::normalizar(*JsonValue::parse(QByteArray(json)));
}

// A fixed "now" keeps the results independent of the day the test runs. Its month is not the
// expected answer of any dated row, and 10:30 is not midnight, so a kept current time cannot be
// mistaken for a computed first of the month.
const QDateTime kAhora(QDate(2025, 3, 14), QTime(10, 30), Qt::LocalTime);

} // namespace

// The chapter model, the calendar month and the stream URL, without a window.
class TestCapitulos : public QObject {
    Q_OBJECT

private slots:
    void normalizar_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("esperada");
        QTest::newRow("strings in array order, duplicates kept")
            << QByteArray(R"(["b.mp4","a.mp4","b.mp4"])") << QStringList{"b.mp4", "a.mp4", "b.mp4"};
        // The number has to come out as plain digits, without exponent or decimals, because the
        // date key is later read from those characters.
        QTest::newRow("a number in decimal") << QByteArray(R"([20260705, "x"])") << QStringList{"20260705", "x"};
        // The value inside the object looks like a chapter, yet nothing is taken from it: only an
        // array yields identifiers.
        QTest::newRow("not an array") << QByteArray(R"({"a":"20260705"})") << QStringList{};
        QTest::newRow("missing (null)") << QByteArray("null") << QStringList{};
    }
    void normalizar()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, esperada);
        QCOMPARE(lista(json.constData()), esperada);
    }

    // The key is the first eight ASCII digits of the identifier, wherever they stand, and "0" when
    // there are fewer. The text then cuts the key into year, month and day without checking them
    // against a calendar.
    void clavesYFechas_data()
    {
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("fecha");
        QTest::newRow("plain") << "20260705.mp4"
                               << "20260705"
                               << "Fecha: 05/07/2026";
        QTest::newRow("without extension") << "20260705"
                                           << "20260705"
                                           << "Fecha: 05/07/2026";
        // The 2 of "cap2" counts as well: the digits run 2, 2, 0, 2, 6, 0, 7, 0, so the key is
        // 22026070, shown as day 70, month 60, year 2202.
        QTest::newRow("digits before the date") << "cap2_20260705.mp4"
                                                << "22026070"
                                                << "Fecha: 70/60/2202";
        QTest::newRow("impossible month shown as is") << "20261305.mp4"
                                                      << "20261305"
                                                      << "Fecha: 05/13/2026";
        QTest::newRow("fewer than eight digits") << "cap12.mp4"
                                                 << "0"
                                                 << "";
        // Only 0705 and the 4 of "mp4" are ASCII digits here, five in all, so the key falls back
        // to "0" and the text is empty.
        QTest::newRow("non-ASCII digits do not count") << "٢٠٢٦0705.mp4"
                                                       << "0"
                                                       << "";
        QTest::newRow("more than eight digits") << "2026070599.ts"
                                                << "20260705"
                                                << "Fecha: 05/07/2026";
    }
    void clavesYFechas()
    {
        QFETCH(QString, identificador);
        QFETCH(QString, clave);
        QFETCH(QString, fecha);
        QCOMPARE(claveFecha(identificador), clave);
        // The text is made from the computed key, not from the expected one, so this checks the
        // two functions chained.
        QCOMPARE(textoFecha(claveFecha(identificador)), fecha);
    }

    // Month and day are padded to two digits but the year is not: 999, 1, 2 gives the seven
    // characters 9990102. For years of four digits the result has the eight-digit form that
    // capituloDelDia is asked with.
    void claveDelDia()
    {
        QCOMPARE(claveDia(2026, 7, 5), QStringLiteral("20260705"));
        QCOMPARE(claveDia(2026, 12, 31), QStringLiteral("20261231"));
        QCOMPARE(claveDia(999, 1, 2), QStringLiteral("9990102"));
    }

    // The month comes from the largest date key, whatever the array order. A month number outside
    // 1 to 12 is carried into the neighbouring years instead of being rejected.
    void primerMes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QDate>("mes"); // invalid: the current date and time are kept
        QTest::newRow("July and August open on August")
            << QByteArray(R"(["20260705.mp4","20260712.mp4","20260801.mp4"])") << QDate(2026, 8, 1);
        QTest::newRow("the largest wins, not the last")
            << QByteArray(R"(["20260801.mp4","20260705.mp4"])") << QDate(2026, 8, 1);
        QTest::newRow("undated only keeps the current month") << QByteArray(R"(["cap1.mp4","cap12"])") << QDate();
        QTest::newRow("empty array") << QByteArray("[]") << QDate();
        QTest::newRow("month 13 carries into January") << QByteArray(R"(["20261305.mp4"])") << QDate(2027, 1, 1);
        // Month 0 of 2026 is one month before January, hence December 2025.
        QTest::newRow("month 00 is December before") << QByteArray(R"(["20260005.mp4"])") << QDate(2025, 12, 1);
        // The first identifier has the key 22026070, larger than 20260801, so it wins. Month 60 of
        // 2202 is 59 months after January: four years and eleven months, which is December 2206.
        QTest::newRow("the date key, not the day on the calendar")
            << QByteArray(R"(["cap2_20260705.mp4","20260801.mp4"])") << QDate(2206, 12, 1); // 2202, month 60
        // There are eight digits, but as a number they are only 1234, too short to hold a year and
        // a month.
        QTest::newRow("fewer than six digits keeps the current month") << QByteArray(R"(["00001234.mp4"])") << QDate();
    }
    void primerMes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QDate, mes);
        const QDateTime inicial = ModeloCapitulos(lista(json.constData())).fechaInicial(kAhora);
        // An invalid date in the row means that the whole of kAhora must come back, time included.
        // Otherwise the result is local midnight on the first of the month.
        if (!mes.isValid()) {
            QCOMPARE(inicial, kAhora);
            return;
        }
        QCOMPARE(inicial, QDateTime(mes, QTime(0, 0), Qt::LocalTime));
    }

    void capituloDelDia_data()
    {
        QTest::addColumn<QString>("dia");
        QTest::addColumn<QString>("capitulo");
        QTest::newRow("two chapters on one day: the first in the array") << "20260803"
                                                                         << "20260803_b.mp4";
        // The day is searched for as a substring, not compared with the date key. This chapter is
        // therefore found on 5 July 2026 although its key is 22026070.
        QTest::newRow("contained anywhere") << "20260705"
                                            << "cap2_20260705.mp4";
        QTest::newRow("a day without chapter") << "20260804"
                                               << "";
    }
    void capituloDelDia()
    {
        QFETCH(QString, dia);
        QFETCH(QString, capitulo);
        // The "_b" chapter stands before "_a" on purpose: a model that sorted its list would
        // return the wrong one for 20260803.
        const ModeloCapitulos modelo(lista(R"(["20260803_b.mp4","cap2_20260705.mp4","20260803_a.mp4"])"));
        QCOMPARE(modelo.capituloDelDia(dia), capitulo);
    }

    // Whether a query counts as a search and what it matches are separate questions. Blanks alone
    // are no search, but once there is other text the query is matched with its spaces intact,
    // ignoring case.
    void busqueda_data()
    {
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<bool>("buscando");
        QTest::addColumn<QStringList>("resultados");
        const QStringList todos{"20260705.mp4", "20260803 parte1.MP4", "cap2_20260705.mp4", "20260803 parte2"};
        QTest::newRow("spaces only keep the calendar") << "   " << false << todos;
        QTest::newRow("empty") << "" << false << todos;
        QTest::newRow("0705 anywhere, array order")
            << "0705" << true << QStringList{"20260705.mp4", "cap2_20260705.mp4"};
        // "20260803 parte2" has no extension, so it is the one identifier left out.
        QTest::newRow("MP4 ignores case")
            << "MP4" << true << QStringList{"20260705.mp4", "20260803 parte1.MP4", "cap2_20260705.mp4"};
        QTest::newRow("both chapters of one day")
            << "20260803" << true << QStringList{"20260803 parte1.MP4", "20260803 parte2"};
        QTest::newRow("untrimmed: the space must match")
            << "0803 " << true << QStringList{"20260803 parte1.MP4", "20260803 parte2"};
        QTest::newRow("leading space matches nothing here") << " 2026" << true << QStringList{};
        QTest::newRow("nothing found") << "zzz" << true << QStringList{};
    }
    void busqueda()
    {
        QFETCH(QString, consulta);
        QFETCH(bool, buscando);
        QFETCH(QStringList, resultados);
        const ModeloCapitulos modelo(
            QStringList{"20260705.mp4", "20260803 parte1.MP4", "cap2_20260705.mp4", "20260803 parte2"});
        QCOMPARE(ModeloCapitulos::esBusqueda(consulta), buscando);
        // The filter is exercised only for queries that count as a search; for blank ones the
        // answer of esBusqueda is what matters.
        if (buscando)
            QCOMPARE(modelo.filtrar(consulta), resultados);
    }

    // Weeks start on Sunday, and the empty cells are those before day 1. The rows are the cells
    // used, divided by seven and rounded up: August 2026 has 6 + 31 = 37 cells, so 6 rows, while
    // February 2026 fills exactly 28 cells in 4.
    void calendario_data()
    {
        QTest::addColumn<int>("anio");
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("vacias");
        QTest::addColumn<int>("dias");
        QTest::addColumn<int>("filas");
        QTest::newRow("February 2026 starts on Sunday") << 2026 << 2 << 0 << 28 << 4;
        QTest::newRow("August 2026 starts on Saturday") << 2026 << 8 << 6 << 31 << 6;
        QTest::newRow("July 2026") << 2026 << 7 << 3 << 31 << 5;
        QTest::newRow("leap February 2028") << 2028 << 2 << 2 << 29 << 5;
    }
    void calendario()
    {
        QFETCH(int, anio);
        QFETCH(int, mes);
        const Mes m{anio, mes};
        QTEST(m.celdasVacias(), "vacias");
        QTEST(m.dias(), "dias");
        QTEST(m.filas(), "filas");
    }

    // Stepping back from January or forward from December must change the year too, and the month
    // in the title keeps its leading zero.
    void chevronesCruzanAnios()
    {
        QCOMPARE((Mes{2026, 1}).titulo(), QStringLiteral("01 / 2026"));
        QCOMPARE((Mes{2026, 1}).anterior().titulo(), QStringLiteral("12 / 2025"));
        QCOMPARE((Mes{2026, 12}).siguiente().titulo(), QStringLiteral("01 / 2027"));
        QCOMPARE((Mes{2026, 7}).siguiente().titulo(), QStringLiteral("08 / 2026"));
    }

    // Category and stream name each become exactly one path segment, so characters that would end
    // or split a segment are percent-encoded. The stream name is the identifier cut at its first
    // dot.
    void urlDelStream_data()
    {
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<QString>("url");
        QTest::newRow("ordinary names, as written") << "Novelas"
                                                    << "20260705.mp4"
                                                    << "http://rec.example:1935/Novelas/20260705/playlist.m3u8";
        QTest::newRow("without extension") << "Novelas"
                                           << "20260705"
                                           << "http://rec.example:1935/Novelas/20260705/playlist.m3u8";
        QTest::newRow("stream name up to the first dot") << "Novelas"
                                                         << "20260705.parte1.mp4"
                                                         << "http://rec.example:1935/Novelas/20260705/playlist.m3u8";
        // The accented letter is encoded as its two UTF-8 bytes, C3 B3, and the space as %20
        // rather than a plus sign.
        QTest::newRow("accented category with a space")
            << "Programación Cultural"
            << "20260701.mp4"
            << "http://rec.example:1935/Programaci%C3%B3n%20Cultural/20260701/playlist.m3u8";
        // Cutting at the first dot leaves an empty name, which shows as two slashes in a row; the
        // URL is still built.
        QTest::newRow("identifier starting with a dot: empty segment")
            << "Novelas"
            << ".oculto.mp4"
            << "http://rec.example:1935/Novelas//playlist.m3u8";
        QTest::newRow("? and # stay in their segment") << "Nove?las"
                                                       << "cap#1.mp4"
                                                       << "http://rec.example:1935/Nove%3Flas/cap%231/playlist.m3u8";
        // With the slashes encoded, the ".." inside the category is ordinary text and cannot climb
        // a directory level.
        QTest::newRow("/ stays in its segment") << "a/../b"
                                                << "x/y"
                                                << "http://rec.example:1935/a%2F..%2Fb/x%2Fy/playlist.m3u8";
        // Were the percent sign left alone, a name containing one could be read as an escape
        // sequence.
        QTest::newRow("percent is escaped too") << "100%"
                                                << "20260705"
                                                << "http://rec.example:1935/100%25/20260705/playlist.m3u8";
        QTest::newRow("sub-delimiters stay readable")
            << "Cine & Series (HD)"
            << "20260705"
            << "http://rec.example:1935/Cine%20&%20Series%20(HD)/20260705/playlist.m3u8";
        // Encoding cannot help here, since dots are legal in a path and a segment of just ".." is
        // resolved away when a URL is normalised. The function returns an empty string instead.
        QTest::newRow("category .. is refused") << ".."
                                                << "20260705"
                                                << "";
        QTest::newRow("category . is refused") << "."
                                               << "20260705"
                                               << "";
    }
    void urlDelStream()
    {
        QFETCH(QString, categoria);
        QFETCH(QString, identificador);
        QFETCH(QString, url);
        const QString hecha = urlStream(QStringLiteral("rec.example"), 1935, categoria, identificador);
        QCOMPARE(hecha, url);
        // libmpv receives the URL in its re-serialised form: it must come out the same.
        if (!url.isEmpty())
            QCOMPARE(mediaplayer::mpvUri(hecha), url);
    }

    // The port is taken from the argument, with the rest of the URL built as before.
    void urlDelStreamEnOtroPuerto()
    {
        QCOMPARE(
            urlStream(QStringLiteral("rec.example"), 8080, QStringLiteral("Novelas"), QStringLiteral("20260705.mp4")),
            QStringLiteral("http://rec.example:8080/Novelas/20260705/playlist.m3u8"));
    }
};

VELORIX_TEST_GUILESS_MAIN(TestCapitulos)
#include "test_capitulos.moc"
