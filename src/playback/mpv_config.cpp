#include "playback/mpv_config.h"

#include <QByteArrayList>

namespace mpvconfig {
namespace {

QByteArray lavfOptions()
{
    // No "file": a remote playlist must never name a local segment.
    const QByteArrayList protocols{"udp", "rtp", "tcp", "tls", "data", "http", "https", "crypto"};
    return QByteArrayList{"seg_max_retry=5", "strict=experimental", "allowed_extensions=ALL",
                          "protocol_whitelist=[" + protocols.join(',') + "]"}
        .join(',');
}

} // namespace

const QList<Setting> &beforeInitialize()
{
    // No video track until an output exists: libmpv would otherwise open a window of its own.
    // Nothing of the engine runs or reads anything on its own: no config files, no input.conf, no
    // scripts (its yt-dlp hook would run a program on a URL that failed), no built-in Lua helpers.
    static const QList<Setting> settings{
        {"vid", "no"},
        {"config", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"input-default-bindings", "no"},
        {"input-builtin-bindings", "no"},
    };
    return settings;
}

const QList<Setting> &properties()
{
    static const QList<Setting> settings{
        {"idle", "yes"},
        {"pause", "yes"},
        {"keep-open", "yes"},
        {"audio-display", "no"},
        {"network-timeout", "5"},
        {"scale", "bilinear"},
        {"dscale", "bilinear"},
        {"dither", "no"},
        {"cache", "yes"},
        {"cache-on-disk", "yes"},
        {"demuxer-max-bytes", QByteArray::number(32 * 1024 * 1024)},
        {"demuxer-max-back-bytes", QByteArray::number(32 * 1024 * 1024)},
        {"sub-visibility", "no"},
        {"hr-seek", "yes"},
        {"hr-seek-framedrop", "no"},
        {"correct-downscaling", "no"},
        {"linear-downscaling", "no"},
        {"sigmoid-upscaling", "no"},
        {"hdr-compute-peak", "no"},
        {"subs-fallback", "yes"},
        {"subs-with-matching-audio", "yes"},
        {"osc", "no"},
        // Nothing beside the stream is looked up: no resume files, no subtitle or cover files
        // next to it, no local entries in a remote playlist.
        {"resume-playback", "no"},
        {"sub-auto", "no"},
        {"cover-art-auto", "no"},
        {"audio-file-auto", "no"},
        {"load-unsafe-playlists", "no"},
        {"osd-level", "0"},
        {"vo", "null"},
        {"sub-ass", "no"},
        {"secondary-sub-visibility", "no"},
        {"demuxer-lavf-o", lavfOptions()},
    };
    return settings;
}

namespace {
QList<Setting> &extras()
{
    static QList<Setting> settings;
    return settings;
}
} // namespace

void setExtraProperties(QList<Setting> settings)
{
    extras() = std::move(settings);
}

const QList<Setting> &extraProperties()
{
    return extras();
}

const QList<Setting> &videoOutput()
{
    static const QList<Setting> settings{{"vo", "libmpv"}, {"hwdec", "auto"}, {"vid", "auto"}};
    return settings;
}

} // namespace mpvconfig
