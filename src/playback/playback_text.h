#pragma once

#include <QString>
#include <QtGlobal>

// Texts and figures the video view shows; pure functions, so the view holds no arithmetic.
namespace playbacktext {

// The time text of a value against a reference duration (both in microseconds): MM:SS up to one
// hour, HH:MM:SS up to a day, DDD:HH:MM:SS beyond; negative values are written unsigned.
QString timeText(qint64 valueUs, qint64 referenceUs);

// Primary and secondary subtitle texts trimmed, empty ones left out, joined by a line break.
QString subtitleText(const QString &primary, const QString &secondary);

// Subtitle text scale for a view of this size: keeps size 32 on 1920x1080 and more.
double subtitleScale(double width, double height);

// Seconds previewed by a horizontal drag of `dx` over the full-screen picture, rounded half away
// from zero.
qint64 dragJumpSeconds(double dx, qint64 durationUs);

// Where a jump of `seconds` from `positionUs` lands, kept inside [0, durationUs].
qint64 jumpTarget(qint64 positionUs, double seconds, qint64 durationUs);

// True when the jump lands inside [0, durationUs] without clamping (a drag past either end keeps
// the last jump that fitted).
bool jumpFits(qint64 positionUs, double seconds, qint64 durationUs);

// The drag box's text: the jump signed ("+ " or "- ") and written against the duration.
QString jumpText(double seconds, qint64 durationUs);

} // namespace playbacktext
