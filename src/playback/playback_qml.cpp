/*
 * Passes calls from QML to the pure functions of playbacktext, with times crossing as doubles that
 * are cast to qint64 microseconds on the way in; only setFullScreen acts on something, the item's
 * window.
 */
#include "playback/playback_qml.h"

#include "platform/platform.h"
#include "playback/media_player.h"
#include "playback/playback_text.h"
#include "playback/video_controller.h"
#include "playback/video_surface.h"
#include "playback/video_view_binding.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml>

QString Playback::timeText(double valueUs, double referenceUs) const
{
    // The casts drop any fraction of a microsecond toward zero and need finite values within the
    // qint64 range.
    return playbacktext::timeText(qint64(valueUs), qint64(referenceUs));
}

QString Playback::subtitleText(const QString &primary, const QString &secondary) const
{
    return playbacktext::subtitleText(primary, secondary);
}

double Playback::subtitleScale(double width, double height) const
{
    return playbacktext::subtitleScale(width, height);
}

double Playback::dragJumpSeconds(double dx, double durationUs) const
{
    return double(playbacktext::dragJumpSeconds(dx, qint64(durationUs)));
}

double Playback::jumpTarget(double positionUs, double seconds, double durationUs) const
{
    return double(playbacktext::jumpTarget(qint64(positionUs), seconds, qint64(durationUs)));
}

bool Playback::jumpFits(double positionUs, double seconds, double durationUs) const
{
    return playbacktext::jumpFits(qint64(positionUs), seconds, qint64(durationUs));
}

QString Playback::jumpText(double seconds, double durationUs) const
{
    return playbacktext::jumpText(seconds, qint64(durationUs));
}

void Playback::setFullScreen(QQuickItem *item, bool on) const
{
    // An item outside any scene has no window; that case and a null item are both ignored.
    if (item && item->window())
        platform::setFullScreen(item->window(), on);
}
