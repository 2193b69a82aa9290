#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

// Bounds what opening one stream may cost. Neither libmpv nor FFmpeg limits a playlist: FFmpeg's HLS
// reader keeps every segment line of a playlist that never ends (several bytes of memory for each
// byte read) for as long as the server sends, and libmpv's network time-out only counts silence. So
// from the start of a file until it has opened, the guard watches the time and the process's resident
// memory, and reports once either limit is passed; the player then stops the load, which interrupts
// FFmpeg's read and frees what it had read.
class LoadGuard : public QObject {
    Q_OBJECT
public:
    struct Limits {
        std::chrono::milliseconds time;
        qint64 memoryRise; // bytes above the lowest resident size seen since the load began
    };
    // A real stream sends its playlist and first segment within seconds; a slow network gets many
    // times that before the load is given up.
    static constexpr std::chrono::milliseconds kTimeLimit{30000};
    // Opening a real stream (its playlist, the first segment's probe) raises resident memory by tens
    // of MB (27 MB for a 1080p stream, measured); this much is some 30 MB of playlist in FFmpeg's
    // hands, thousands of times a real one.
    static constexpr qint64 kMemoryRise = qint64(128) << 20;
    // At loopback speed FFmpeg takes about 40 MB a second: a sample this often stops it within a few MB
    // of the limit.
    static constexpr std::chrono::milliseconds kSampleInterval{50};

    explicit LoadGuard(QObject *parent = nullptr);

    // Tests set smaller limits; they apply from the next load.
    void setLimits(Limits limits) { m_limits = limits; }
    // The file starts loading; it has opened or ended.
    void start();
    void finish();
    // Between start and finish, whether or not a limit was passed.
    bool loading() const { return m_loading; }

signals:
    // Once per load; the text says which limit was passed.
    void exceeded(const QString &reason);

private:
    void sample();

    Limits m_limits{kTimeLimit, kMemoryRise};
    QTimer m_sampler;
    QElapsedTimer m_clock;
    qint64 m_lowest = 0;
    qint64 m_highestRise = 0; // for the debug log
    bool m_loading = false;
};
