#pragma once

#include <QtQml/qqmlregistration.h>
#include "playback/media_output.h"
#include "playback/mpv_handle.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>
#include <mutex>

#include <mpv/render.h>

class MediaPlayer;

// libmpv's OpenGL render context. Created and freed on the render thread with the GL context
// current; it keeps its handle alive, so the handle is always destroyed after it.
class MpvRenderContext {
public:
    MpvRenderContext(MpvHandlePtr handle, mpv_render_context *context) : m_handle(std::move(handle)), m_context(context)
    {
    }
    ~MpvRenderContext();
    MpvRenderContext(const MpvRenderContext &) = delete;
    MpvRenderContext &operator=(const MpvRenderContext &) = delete;

    mpv_render_context *get() const { return m_context; }
    const MpvHandlePtr &handle() const { return m_handle; }

private:
    MpvHandlePtr m_handle;
    mpv_render_context *m_context;
};

// What the GUI thread and the render thread share for one video output. Only renderers hold
// the render context strongly, so its last owner is always on the render thread.
struct VideoOutputShared {
    std::mutex mutex;
    MpvHandlePtr handle; // until the output is released
    std::weak_ptr<MpvRenderContext> context;
    std::atomic<bool> attached{false}; // vo=libmpv is set: a context may be made
    std::atomic<bool> released{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> awaitingFirstFrame{false}; // set at loadfile
    std::atomic<bool> firstFrameRendered{false}; // rendered, not yet swapped

    // On the render thread: the shared context, created on first use. Null until attached,
    // after release, or when libmpv refused to create it.
    std::shared_ptr<MpvRenderContext> obtain();
    // On the render thread, when the window draws through another graphics API than OpenGL: no
    // context can be made; the output turns ready as failed and libmpv then fails the load.
    void refuseWithoutOpenGL();
};

// The video output of one media player (the players' `controller`): binds the player's libmpv
// handle to the video surfaces that draw it. It follows the player; the player only awaits ready().
class VideoController : public MediaOutput {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(MediaPlayer *player READ player CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
public:
    // Attaches itself to `player` (vo=libmpv, hwdec=auto, vid=auto through the queue).
    explicit VideoController(MediaPlayer *player, QObject *parent = nullptr);
    ~VideoController() override;

    MediaPlayer *player() const { return m_player; }

    // Ready for a load: the render context exists, or it could not be made (sound only), or no
    // surface shows this output at all.
    bool ready() const override { return m_surfaces == 0 || m_contextReady || m_failed; }

    std::shared_ptr<VideoOutputShared> shared() const { return m_shared; }

    // Called by the surfaces.
    void surfaceAttached();
    void surfaceDetached();

signals:
    void frameReady();
    // A new item's first frame reached the screen (steady clock, nanoseconds).
    void firstFrameShown(qint64 nanoseconds);

private:
    void onOutputAttached(bool ok);
    void release();
    void setRenderContext(bool ok);

    QPointer<MediaPlayer> m_player;
    std::shared_ptr<VideoOutputShared> m_shared;
    int m_surfaces = 0;
    bool m_contextReady = false;
    bool m_failed = false;
};
