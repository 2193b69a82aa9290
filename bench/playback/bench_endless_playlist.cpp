// Endless playlist benchmark: a live HLS playlist served chunked that never ends, on loopback, read
// by the mpv command-line player (the floor: nothing bounds it) and by the app's media player, with
// its load limits and, for comparison, without them. For each it prints the resident memory before,
// at its highest, when the load has ended and once the player is closed, and what the server sent.
// It asserts nothing.
//
// First, for scale, what opening a real stream raises it by (the demo service's HLS stream, or --stream).
//
//   bench_endless_playlist [--seconds S] [--stream URL]   (S default 20: how long an unbounded read is watched)
#include "demo_service.h"
#include "player_test_support.h"
#include "playback/media_player.h"
#include "platform/platform.h"
#include "script_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <chrono>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
// How often resident memory is read while a player reads the playlist.
constexpr int kEveryMs = 100;

QTextStream out(stdout);

double mib(qint64 bytes)
{
    return double(bytes) / kMiB;
}

// VmRSS of another process, in bytes.
qint64 rssOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Runs the event loop until `done` or `ms` have passed, reading `rss` every kEveryMs; returns the highest.
qint64 watch(int ms, const std::function<bool()> &done, const std::function<qint64()> &rss)
{
    QElapsedTimer clock;
    clock.start();
    qint64 highest = rss();
    while (clock.elapsed() < ms && !done()) {
        QTest::qWait(kEveryMs);
        highest = std::max(highest, rss());
    }
    return highest;
}

void mpvFloor(const QString &url, int seconds)
{
    ThreadedScriptServer server;
    server.listen();
    server.route("/lista.m3u8", faults::endlessPlaylist());
    QProcess mpv;
    mpv.start(QStringLiteral("mpv"),
              {QStringLiteral("--no-config"), QStringLiteral("--vo=null"), QStringLiteral("--ao=null"),
               QStringLiteral("--network-timeout=5"), QStringLiteral("--really-quiet"), server.origin() + url});
    if (!mpv.waitForStarted()) {
        out << "mpv: did not start" << Qt::endl;
        return;
    }
    const qint64 pid = mpv.processId();
    QTest::qWait(kEveryMs);
    const qint64 before = rssOf(pid);
    const qint64 highest = watch(
        seconds * 1000, [] { return false; }, [pid] { return rssOf(pid); });
    const qint64 sent = server.bytesSent();
    mpv.kill();
    mpv.waitForFinished();
    out << QStringLiteral("mpv player: %1 MiB at the start, %2 MiB after %3 s (still reading), %4 MiB sent")
               .arg(mib(before), 0, 'f', 0)
               .arg(mib(highest), 0, 'f', 0)
               .arg(seconds)
               .arg(mib(sent), 0, 'f', 0)
        << Qt::endl;
}

void appPlayer(const QString &url, int seconds, bool limited)
{
    ThreadedScriptServer server;
    server.listen();
    server.route("/lista.m3u8", faults::endlessPlaylist());
    QPointer<MediaPlayer> player = new MediaPlayer;
    player->setDisposalDelay(std::chrono::milliseconds(0));
    if (!limited)
        player->setLoadLimits({std::chrono::hours(1), qint64(1) << 50});
    bool ended = false;
    QString reason;
    QObject::connect(player, &MediaPlayer::loadFailed, [&](const QString &text) {
        ended = true;
        reason = text;
    });
    // The player's own start (libmpv's threads) is not the playlist's: an operation runs once it is done.
    playertest::awaitResult(player->pause());
    const qint64 before = platform::residentMemoryBytes();
    QElapsedTimer clock;
    clock.start();
    playertest::awaitResult(player->open({server.origin() + url, {}}));
    const qint64 highest = watch(
        seconds * 1000, [&] { return ended; }, &platform::residentMemoryBytes);
    const qint64 tookMs = clock.elapsed();
    const qint64 sent = server.bytesSent();
    // Whatever comes back once the load has ended, with the player still open.
    QTest::qWait(1000);
    const qint64 afterLoad = platform::residentMemoryBytes();
    playertest::awaitResult(player->dispose());
    QElapsedTimer closing;
    closing.start();
    while (MediaPlayer::liveHandles() > 0 && closing.elapsed() < 30000)
        QTest::qWait(kEveryMs);
    QTest::qWait(500);
    const qint64 afterClose = platform::residentMemoryBytes();
    out << QStringLiteral("app player, %1: %2 MiB at the start, highest %3 MiB; %4 after %5 ms (%6 MiB sent); "
                          "%7 MiB with the load ended, %8 MiB once the player is closed")
               .arg(limited ? QStringLiteral("with its load limits") : QStringLiteral("without load limits"))
               .arg(mib(before), 0, 'f', 0)
               .arg(mib(highest), 0, 'f', 0)
               .arg(ended ? QStringLiteral("load ended (%1)").arg(reason) : QStringLiteral("still reading"))
               .arg(tookMs)
               .arg(mib(sent), 0, 'f', 0)
               .arg(mib(afterLoad), 0, 'f', 0)
               .arg(mib(afterClose), 0, 'f', 0)
        << Qt::endl;
}

void realStream(const QString &url)
{
    QPointer<MediaPlayer> player = new MediaPlayer;
    player->setDisposalDelay(std::chrono::milliseconds(0));
    playertest::awaitResult(player->pause());
    const qint64 before = platform::residentMemoryBytes();
    QElapsedTimer clock;
    clock.start();
    playertest::awaitResult(player->open({url, {}}));
    const qint64 highest = watch(
        30000, [&] { return player->positionUs() > 0; }, &platform::residentMemoryBytes);
    out << QStringLiteral("real stream %1: playing after %2 ms, memory +%3 MiB on the way")
               .arg(url)
               .arg(clock.elapsed())
               .arg(mib(highest - before), 0, 'f', 0)
        << Qt::endl;
    playertest::awaitResult(player->dispose());
    while (MediaPlayer::liveHandles() > 0)
        QTest::qWait(kEveryMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    int seconds = 20;
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--seconds")); at > 0)
        seconds = args.value(at + 1).toInt();
    if (!playertest::loadLibmpv())
        return 1;
    DemoService demo;
    QString stream = args.value(args.indexOf(QStringLiteral("--stream")) + 1);
    if (!args.contains(QStringLiteral("--stream"))) {
        QString error;
        if (!demo.start(&error)) {
            out << "demo service: " << error << Qt::endl;
            return 1;
        }
        stream = demo.origin() + QStringLiteral("/media/hls/index.m3u8");
    }
    realStream(stream);
    const QString url = QStringLiteral("/lista.m3u8");
    out << "endless chunked HLS playlist on loopback, watched for up to " << seconds << " s" << Qt::endl;
    mpvFloor(url, seconds);
    appPlayer(url, seconds, true);
    appPlayer(url, seconds, false);
    return 0;
}
