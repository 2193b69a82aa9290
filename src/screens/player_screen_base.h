#pragma once

#include "screens/screen_state.h"
#include "playback/media_player.h"
#include "playback/video_controller.h"

#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcRejectedUrl)

// What every player screen shares: one media player and its video output, created at first use
// (the output creates the player first) and reused for every stream, and disposed once when the
// screen leaves the stack or its state is deleted. The screens keep only what they play.
class PlayerScreenBase : public ScreenState {
    Q_OBJECT
    Q_PROPERTY(MediaPlayer *player READ player CONSTANT)
    Q_PROPERTY(VideoController *controller READ controller CONSTANT)
public:
    using ScreenState::ScreenState;
    ~PlayerScreenBase() override;

    // Null once the screen has been disposed.
    MediaPlayer *player();
    VideoController *controller();

protected:
    void onDiscarded() override;
    // True, after one log line, for a stream URL the player must not open: anything but http or
    // https. An empty URL is left to each screen (it is not refused here and not logged).
    static bool urlRechazada(const QString &url);

private:
    QPointer<MediaPlayer> m_player;
    VideoController *m_controller = nullptr;
    bool m_disposed = false;
};
