/*
 * Links a player's libmpv handle to the surfaces that draw it, across the GUI and render threads.
 * The constructor asks the player to attach this output; on success frameReady makes the surfaces
 * draw again, and obtain then creates the context on the render thread. The outcome returns
 * through the handle's pump to setRenderContext, and either result makes ready() true. The shared
 * mutex guards the handle and the context pointer, while the atomic flags may change without it.
 */
#include "playback/video_controller.h"

#include "playback/media_player.h"
#include "playback/mpv_library.h"

#include <QLoggingCategory>
#include <QOpenGLContext>

Q_LOGGING_CATEGORY(lcPlaybackVideo, "velorix.playback.video")

namespace {

void *getProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

void onRenderUpdate(void *pump)
{
    static_cast<MpvEventPump *>(pump)->notifyFrame();
}

} // namespace

MpvRenderContext::~MpvRenderContext()
{
    // The callback goes first so that no update is announced during the teardown. m_handle is
    // destroyed only after this body, so libmpv's handle is still alive here.
    mpvlib::api().mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
    mpvlib::api().mpv_render_context_free(m_context);
}

std::shared_ptr<MpvRenderContext> VideoOutputShared::obtain()
{
    std::lock_guard lock(mutex);
    // Renderers of the same output share one context for as long as one of them holds it.
    if (auto existing = context.lock())
        return existing;
    if (!attached || released || failed || !handle || !handle->handle())
        return nullptr;
    mpv_opengl_init_params gl{&getProcAddress, nullptr};
    char api[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, api},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context *raw = nullptr;
    const int rc = mpvlib::api().mpv_render_context_create(&raw, handle->handle(), params);
    if (rc < 0) {
        // The flag stays set, so later frames stop at the check above instead of retrying and
        // reporting again.
        failed = true;
        qCWarning(lcPlaybackVideo) << "no se pudo crear la salida de video:" << mpvlib::api().mpv_error_string(rc);
        handle->pump()->notifyRenderContext(false);
        return nullptr;
    }
    auto created = std::make_shared<MpvRenderContext>(handle, raw);
    mpvlib::api().mpv_render_context_set_update_callback(raw, &onRenderUpdate, handle->pump());
    // Only a weak reference is kept; the caller must hold the returned pointer or the context is
    // freed at once.
    context = created;
    handle->pump()->notifyRenderContext(true);
    return created;
}

void VideoOutputShared::refuseWithoutOpenGL()
{
    std::lock_guard lock(mutex);
    // The exchange lets only the first call through, although drawing may ask on each frame.
    if (failed.exchange(true) || released || !handle)
        return;
    qCWarning(lcPlaybackVideo) << "la ventana no dibuja con OpenGL: no se puede mostrar el video";
    handle->pump()->notifyRenderContext(false);
}

VideoController::VideoController(MediaPlayer *player, QObject *parent)
    : MediaOutput(parent), m_player(player), m_shared(std::make_shared<VideoOutputShared>())
{
    Q_ASSERT(player);
    m_shared->handle = player->handle();
    if (MpvEventPump *pump = m_shared->handle ? m_shared->handle->pump() : nullptr) {
        connect(pump, &MpvEventPump::frameRequested, this, &VideoController::frameReady);
        connect(pump, &MpvEventPump::renderContextReady, this, &VideoController::setRenderContext);
        connect(pump, &MpvEventPump::firstFrameShown, this, &VideoController::firstFrameShown);
    }
    connect(player, &MediaPlayer::loadRequested, this, [shared = m_shared] {
        // The old mark is cleared before waiting begins; in the other order, a frame of the
        // previous item could be reported as the new item's first.
        shared->firstFrameRendered = false;
        shared->awaitingFirstFrame = true;
    });
    connect(player, &MediaPlayer::outputAttached, this, &VideoController::onOutputAttached);
    connect(player, &MediaPlayer::disposedChanged, this, [this] {
        if (m_player && m_player->disposed())
            release();
    });
    // Attaching comes after the connections, so an answer given during the call is not missed.
    player->attachOutput(this);
}

VideoController::~VideoController()
{
    m_shared->released = true;
}

void VideoController::onOutputAttached(bool ok)
{
    if (!ok) {
        qCWarning(lcPlaybackVideo) << "no se pudo adjuntar la salida de video; se reproduce solo el sonido";
        m_failed = true;
        emit readyChanged();
        return;
    }
    m_shared->attached = true;
    emit frameReady(); // surfaces render once more and create the context
}

void VideoController::release()
{
    m_shared->released = true;
    {
        // The render thread reads the handle under this mutex. A context still in use holds its
        // own reference, so the reset does not destroy the handle beneath it.
        std::lock_guard lock(m_shared->mutex);
        m_shared->handle.reset();
    }
    emit frameReady(); // renderers drop the context on their next frame
}

void VideoController::surfaceAttached()
{
    // With no surface ready() is true, so attaching the first one can turn it false until a
    // context exists or fails.
    const bool before = ready();
    ++m_surfaces;
    if (before != ready())
        emit readyChanged();
}

void VideoController::surfaceDetached()
{
    const bool before = ready();
    --m_surfaces;
    if (before != ready())
        emit readyChanged();
}

void VideoController::setRenderContext(bool ok)
{
    if (ok)
        m_contextReady = true;
    else
        m_failed = true;
    emit readyChanged();
}
