#include "playback/mpv_config.h"

#include <QByteArrayList>

namespace mpvconfig {
namespace {

QByteArray lavfOptions()
{
    const QByteArrayList protocols{"udp", "rtp", "tcp", "tls", "data", "file", "http", "https", "crypto"};
    return QByteArrayList{"seg_max_retry=5", "strict=experimental", "allowed_extensions=ALL",
                          "protocol_whitelist=[" + protocols.join(',') + "]"}
        .join(',');
}

} // namespace

const QList<Setting> &beforeInitialize()
{
    // No video track until an output exists: libmpv would otherwise open a window of its own.
    static const QList<Setting> settings{{"vid", "no"}};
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
