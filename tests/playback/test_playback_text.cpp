/*
 * Checks the playbacktext functions that turn playback numbers into on-screen text, scale
 * subtitles and work out jumps. Each slot ending in _data fills a table, and Qt Test runs the slot
 * of the same name once per row. Times go in as whole microseconds, jump lengths as seconds in a
 * double, and drags as pixels. The rows sit on the limits where a result changes form: one hour,
 * one day, half a second, the two ends of a stream and a duration of zero.
 */
#include "playback/playback_text.h"
#include "test_main.h"

#include <QTest>

namespace {
// One second in microseconds, the base of the other units. They are 64-bit because a day,
// 86,400,000,000, does not fit in 32 bits.
constexpr qint64 s = 1000000;
constexpr qint64 minuto = 60 * s;
constexpr qint64 hora = 60 * minuto;
constexpr qint64 dia = 24 * hora;
} // namespace

class TestPlaybackText : public QObject {
    Q_OBJECT
private slots:
    // The reference picks the format, not the value: MM:SS up to one hour, HH:MM:SS up to 24
    // hours, DDD:HH:MM:SS beyond. So 12:05 reads "12:05" against 59:59 but "00:12:05" against 1 h
    // 30 min, and a position keeps the width of its duration.
    void timeText_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<qint64>("referencia");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("12:05 of 59:59") << 12 * minuto + 5 * s << 59 * minuto + 59 * s << "12:05";
        QTest::newRow("duration 59:59") << 59 * minuto + 59 * s << 59 * minuto + 59 * s << "59:59";
        // The limit belongs to the shorter form: at exactly one hour the minutes run up to 60
        // instead of carrying into hours.
        QTest::newRow("exactly one hour stays MM:SS") << hora << hora << "60:00";
        QTest::newRow("12:05 of 1 h 30 min") << 12 * minuto + 5 * s << hora + 30 * minuto << "00:12:05";
        QTest::newRow("duration 1 h 30 min") << hora + 30 * minuto << hora + 30 * minuto << "01:30:00";
        QTest::newRow("exactly 24 h stays HH:MM:SS") << 24 * hora << dia << "24:00:00";
        QTest::newRow("days in three digits") << dia + 2 * hora + 3 * minuto + 4 * s << 2 * dia << "001:02:03:04";
        QTest::newRow("start of a multi-day stream") << qint64(0) << 2 * dia << "000:00:00:00";
        // The sign is dropped, so -725 s reads "12:05"; in the jumps table below the sign is part
        // of what jumpText returns.
        QTest::newRow("negative written unsigned") << -(12 * minuto + 5 * s) << 59 * minuto << "12:05";
        QTest::newRow("negative with hours") << -(hora + 1 * s) << 2 * hora << "01:00:01";
        // 5.999999 s reads 00:05: cut, not rounded, so the clock never shows a second before it is
        // reached.
        QTest::newRow("fractions of a second are cut") << 5 * s + 999999 << minuto << "00:05";
        QTest::newRow("nothing loaded") << qint64(0) << qint64(0) << "00:00";
    }
    void timeText()
    {
        QFETCH(qint64, valor);
        QFETCH(qint64, referencia);
        QFETCH(QString, esperado);
        QCOMPARE(playbacktext::timeText(valor, referencia), esperado);
    }

    // The scale is relative to 1920x1080 and capped at 1: 1280/1920 and 720/1080 both give 2/3,
    // while 3840x2160 stays at 1 rather than 2.
    void subtitleScale_data()
    {
        QTest::addColumn<double>("ancho");
        QTest::addColumn<double>("alto");
        QTest::addColumn<double>("esperada");
        QTest::newRow("1920x1080 keeps size 32") << 1920.0 << 1080.0 << 1.0;
        QTest::newRow("larger views never grow") << 3840.0 << 2160.0 << 1.0;
        QTest::newRow("1280x720 draws about two thirds") << 1280.0 << 720.0 << 0.666666666667;
        QTest::newRow("960x540 draws half") << 960.0 << 540.0 << 0.5;
        QTest::newRow("empty view draws nothing") << 0.0 << 0.0 << 0.0;
    }
    void subtitleScale()
    {
        QFETCH(double, ancho);
        QFETCH(double, alto);
        QFETCH(double, esperada);
        // An absolute tolerance lets the 12-digit literal stand for 2/3 and also works for the row
        // that expects 0. The second call only prints the actual value on failure.
        QVERIFY2(qAbs(playbacktext::subtitleScale(ancho, alto) - esperada) < 1e-9,
                 qPrintable(QString::number(playbacktext::subtitleScale(ancho, alto))));
    }

    void scale1280x720IsAboutTwoThirds() { QCOMPARE(qRound(playbacktext::subtitleScale(1280, 720) * 1000), 667); }

    // Each text is trimmed first and left out if nothing remains, so a missing line adds no stray
    // line break.
    void subtitleText_data()
    {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("both, trimmed, one per line") << "  Hola \n"
                                                     << "\tHello "
                                                     << "Hola\nHello";
        QTest::newRow("empty primary left out") << "   "
                                                << "Hello"
                                                << "Hello";
        QTest::newRow("empty secondary left out") << "Hola"
                                                  << ""
                                                  << "Hola";
        QTest::newRow("none") << ""
                              << ""
                              << "";
        // Trimming touches the ends only; a subtitle that already has two lines keeps them.
        QTest::newRow("inner line breaks kept") << "Uno\nDos"
                                                << ""
                                                << "Uno\nDos";
    }
    void subtitleText()
    {
        QFETCH(QString, primary);
        QFETCH(QString, secondary);
        QFETCH(QString, esperado);
        QCOMPARE(playbacktext::subtitleText(primary, secondary), esperado);
    }

    // A drag of 1000 px spans the whole duration: 100 px over 600 s is 100 / 1000 * 600 = 60 s.
    // The result is in whole seconds and keeps the direction of the drag.
    void dragJumpSeconds_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("100 px over 10 min") << 100.0 << 10 * minuto << qint64(60);
        QTest::newRow("backwards") << -250.0 << 10 * minuto << qint64(-150);
        QTest::newRow("half rounds away from zero") << 1.0 << 500 * s + 999999 << qint64(1);
        // One pixel back over 500 s is -0.5 s, expected as -1; rounding by floor(x + 0.5) would
        // give 0 here.
        QTest::newRow("negative half rounds away from zero") << -1.0 << 500 * s << qint64(-1);
        QTest::newRow("below a half rounds to zero") << 1.0 << 499 * s << qint64(0);
        QTest::newRow("no duration") << 300.0 << qint64(0) << qint64(0);
    }
    void dragJumpSeconds()
    {
        QFETCH(double, dx);
        QFETCH(qint64, duration);
        QFETCH(qint64, esperado);
        QCOMPARE(playbacktext::dragJumpSeconds(dx, duration), esperado);
    }

    // Double-press jumps and drags land inside the stream; a drag past an end does not fit.
    void jumps_data()
    {
        // One row feeds three functions: the target clamped to 0..duration, whether the unclamped
        // target lay in that range, and the text shown for the jump.
        QTest::addColumn<qint64>("position");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("destino");
        QTest::addColumn<bool>("cabe");
        QTest::addColumn<QString>("texto");
        QTest::newRow("forward inside") << 30 * s << 10.0 << 10 * minuto << 40 * s << true << "+ 00:10";
        QTest::newRow("back past the start stops at 0")
            << 5 * s << -10.0 << 10 * minuto << qint64(0) << false << "- 00:10";
        // 595 + 20 = 615 s is past 600 s, so the target is 600 s and the jump does not fit. The
        // text still gives the 20 s asked for, not the 5 s travelled.
        QTest::newRow("forward past the end stops at the end")
            << 595 * s << 20.0 << 10 * minuto << 10 * minuto << false << "+ 00:20";
        QTest::newRow("exactly to the end fits") << 590 * s << 10.0 << 10 * minuto << 10 * minuto << true << "+ 00:10";
        // The duration of 2 h is the reference for the text, so even 90 s is written with hours.
        // The target is 3600 - 90 = 3510 s.
        QTest::newRow("hours written against the duration")
            << hora << -90.0 << 2 * hora << hora - 90 * s << true << "- 00:01:30";
        QTest::newRow("nothing loaded") << qint64(0) << 10.0 << qint64(0) << qint64(0) << false << "+ 00:10";
    }
    void jumps()
    {
        QFETCH(qint64, position);
        QFETCH(double, seconds);
        QFETCH(qint64, duration);
        QFETCH(qint64, destino);
        QFETCH(bool, cabe);
        QFETCH(QString, texto);
        QCOMPARE(playbacktext::jumpTarget(position, seconds, duration), destino);
        QCOMPARE(playbacktext::jumpFits(position, seconds, duration), cabe);
        QCOMPARE(playbacktext::jumpText(seconds, duration), texto);
    }
};

VELORIX_TEST_APPLESS_MAIN(TestPlaybackText)
#include "test_playback_text.moc"
