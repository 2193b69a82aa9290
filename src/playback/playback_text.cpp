/*
 * Turns playback times, jumps and view sizes into the texts and numbers on screen, keeping no
 * state. Times are whole microseconds and jumps are seconds. jumpTarget and jumpFits compute the
 * same landing point, one clamping it and the other testing it, and jumpText reuses the layout
 * rules of timeText.
 */
#include "playback/playback_text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace playbacktext {
namespace {

constexpr qint64 kSecond = 1000000;
constexpr qint64 kHour = 3600 * kSecond;
constexpr qint64 kDay = 24 * kHour;

QString twoDigits(qint64 n)
{
    // Two is a minimum width: 7 gives 07, while 123 stays 123.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString timeText(qint64 valueUs, qint64 referenceUs)
{
    // Whole seconds are cut, not rounded, so 59999999 reads 00:59.
    const qint64 total = std::llabs(valueUs) / kSecond;
    const qint64 reference = std::llabs(referenceUs);
    const qint64 seconds = total % 60;
    // The reference picks the layout, so a position keeps its shape as it advances. The bound is
    // inclusive: 3600 seconds against exactly one hour reads 60:00.
    if (reference <= kHour)
        return twoDigits(total / 60) + QLatin1Char(':') + twoDigits(seconds);
    const qint64 minutes = (total / 60) % 60;
    if (reference <= kDay)
        return twoDigits(total / 3600) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
    const qint64 hours = (total / 3600) % 24;
    // With a reference above one day, 90061 seconds reads 001:01:01:01.
    return QStringLiteral("%1").arg(total / 86400, 3, 10, QLatin1Char('0')) + QLatin1Char(':') + twoDigits(hours)
        + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

QString subtitleText(const QString &primary, const QString &secondary)
{
    QStringList lines;
    for (const QString &text : {primary, secondary}) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines.join(QLatin1Char('\n'));
}

double subtitleScale(double width, double height)
{
    // The root turns an area ratio into a length ratio: 960x540 has a quarter of the area and
    // gives 0.5.
    return std::sqrt(std::clamp(width * height / 2073600.0, 0.0, 1.0));
}

qint64 dragJumpSeconds(double dx, qint64 durationUs)
{
    // A drag of 1000 units spans the whole duration, counted in full seconds: 100 units over 7200
    // seconds give 720.
    return qint64(std::round(dx * double(durationUs / kSecond) / 1000.0));
}

qint64 jumpTarget(qint64 positionUs, double seconds, qint64 durationUs)
{
    const qint64 target = positionUs + qint64(std::llround(seconds * double(kSecond)));
    // The inner max keeps the upper bound from falling below zero, since std::clamp is undefined
    // when its bounds are reversed.
    return std::clamp(target, qint64(0), std::max(qint64(0), durationUs));
}

bool jumpFits(qint64 positionUs, double seconds, qint64 durationUs)
{
    const qint64 target = positionUs + qint64(std::llround(seconds * double(kSecond)));
    return target >= 0 && target <= durationUs;
}

QString jumpText(double seconds, qint64 durationUs)
{
    return (seconds >= 0 ? QStringLiteral("+ ") : QStringLiteral("- "))
        + timeText(qint64(std::llround(std::abs(seconds) * double(kSecond))), durationUs);
}

} // namespace playbacktext
