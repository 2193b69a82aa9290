#include "playback/video_surface.h"

#include "playback/mpv_client.h"
#include "playback/mpv_library.h"
#include "playback/media_player.h"
#include "playback/video_controller.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <QSGNode>
#include <QSGRendererInterface>

#include <chrono>

// Render-thread state of one surface. Fields are written during the scene graph's sync (GUI
// thread blocked) and read while the frame is drawn, both on the render thread.
struct VideoUnderlay {
    std::shared_ptr<VideoOutputShared> shared;
    std::shared_ptr<MpvRenderContext> context;
    QRect rect; // device pixels, window coordinates (top-left origin)
    int windowHeight = 0;
    bool visible = false;
    double marginLeft = -1;
    double marginBottom = -1;
};

namespace {

// The node keeps the render state alive: the scene graph destroys nodes on the render thread with
// the GL context current, the one place the render context may be freed.
class VideoNode final : public QSGNode {
public:
    VideoNode() : underlay(std::make_shared<VideoUnderlay>()) {}
    ~VideoNode() override { underlay->context.reset(); }
    std::shared_ptr<VideoUnderlay> underlay;
};

void setMargin(const std::shared_ptr<VideoOutputShared> &shared, MpvProperty property, double value)
{
    std::lock_guard lock(shared->mutex);
    if (!shared->handle || !shared->handle->handle())
        return;
    // Asynchronous: a synchronous write from the render thread could wait on libmpv's video thread.
    mpvlib::api().mpv_set_property_async(shared->handle->handle(), 0, mpvName(property), MPV_FORMAT_DOUBLE, &value);
}

void draw(QQuickWindow *window, VideoUnderlay &u)
{
    if (!u.visible || u.rect.isEmpty())
        return;
    if (window->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) {
        // libmpv draws with OpenGL only, into the window's own framebuffer.
        if (u.shared)
            u.shared->refuseWithoutOpenGL();
        return;
    }
    if (!u.shared || u.shared->released)
        u.context.reset();
    else if (!u.context)
        u.context = u.shared->obtain();

    window->beginExternalCommands();
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    if (!u.context) {
        // No picture yet: black in the rectangle only.
        gl->glEnable(GL_SCISSOR_TEST);
        gl->glScissor(u.rect.x(), u.windowHeight - u.rect.bottom() - 1, u.rect.width(), u.rect.height());
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        gl->glDisable(GL_SCISSOR_TEST);
    } else {
        const MpvApi &mpv = mpvlib::api();
        const uint64_t flags = mpv.mpv_render_context_update(u.context->get());
        GLint currentFbo = 0;
        gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &currentFbo);
        // Qt Quick's state (depth test, culling, bound program...) would spoil libmpv's passes.
        QQuickOpenGLUtils::resetOpenGLState();
        gl->glDisable(GL_CULL_FACE);
        gl->glDisable(GL_BLEND);
        // libmpv draws from the framebuffer's bottom-left corner: the target reaches the
        // rectangle's top-right corner and the left and bottom margins carve the rest out.
        mpv_opengl_fbo fbo{int(currentFbo), u.rect.x() + u.rect.width(), u.windowHeight - u.rect.y(), 0};
        int flipY = 1; // the window's framebuffer is bottom-up
        // Never wait for libmpv's frame timing on the render thread: the GUI thread may be
        // blocked on this frame (a sync, a grab) while libmpv's core waits for it.
        int block = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv.mpv_render_context_render(u.context->get(), params);
        if ((flags & MPV_RENDER_UPDATE_FRAME) && u.shared->awaitingFirstFrame)
            u.shared->firstFrameRendered = true;
    }
    window->endExternalCommands();
}

} // namespace

VideoSurface::VideoSurface(QQuickItem *parent)
    : QQuickItem(parent), m_underlay(std::make_shared<std::weak_ptr<VideoUnderlay>>())
{
    setFlag(ItemHasContents);
}

VideoSurface::~VideoSurface()
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    if (m_controller)
        m_controller->surfaceDetached();
}

void VideoSurface::setController(VideoController *controller)
{
    if (m_controller == controller)
        return;
    if (m_controller) {
        m_controller->surfaceDetached();
        disconnect(m_controller, nullptr, this, nullptr);
    }
    m_controller = controller;
    if (controller) {
        controller->surfaceAttached();
        connect(controller, &VideoController::frameReady, this, &VideoSurface::requestWindowUpdate);
    }
    connectWindow(window());
    emit controllerChanged();
    update();
}

void VideoSurface::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange)
        connectWindow(value.window);
    QQuickItem::itemChange(change, value);
}

void VideoSurface::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
}

void VideoSurface::requestWindowUpdate()
{
    // The underlay is part of the window's frame: a new video frame is a new window frame.
    if (window())
        window()->update();
}

QSGNode *VideoSurface::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<VideoNode *>(oldNode);
    if (!node)
        node = new VideoNode;
    *m_underlay = node->underlay;
    return node;
}

void VideoSurface::synchronize()
{
    auto u = m_underlay->lock();
    if (!u)
        return;
    QQuickWindow *w = window();
    const auto shared = m_controller ? m_controller->shared() : nullptr;
    if (u->shared != shared) {
        u->context.reset();
        u->shared = shared;
        u->marginLeft = u->marginBottom = -1;
    }
    const qreal dpr = w->effectiveDevicePixelRatio();
    const QRectF inScene = mapRectToScene(QRectF(0, 0, width(), height()));
    u->rect = QRectF(inScene.topLeft() * dpr, inScene.size() * dpr).toAlignedRect();
    u->windowHeight = qRound(w->height() * dpr);
    u->visible = isVisible() && u->rect.intersects(QRect(0, 0, qRound(w->width() * dpr), u->windowHeight));
    if (!shared || !u->visible)
        return;
    const int targetWidth = u->rect.x() + u->rect.width();
    const int targetHeight = u->windowHeight - u->rect.y();
    const double left = targetWidth > 0 ? double(u->rect.x()) / targetWidth : 0;
    const double bottom = targetHeight > 0 ? double(u->windowHeight - u->rect.y() - u->rect.height()) / targetHeight
                                           : 0;
    if (left != u->marginLeft) {
        u->marginLeft = left;
        setMargin(shared, MpvProperty::VideoMarginLeft, std::clamp(left, 0.0, 1.0));
    }
    if (bottom != u->marginBottom) {
        u->marginBottom = bottom;
        setMargin(shared, MpvProperty::VideoMarginBottom, std::clamp(bottom, 0.0, 1.0));
    }
}

void VideoSurface::connectWindow(QQuickWindow *window)
{
    if (window == m_window && !m_connections.isEmpty())
        return;
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_window = window;
    if (!window)
        return;
    m_connections << connect(window, &QQuickWindow::afterSynchronizing, this, &VideoSurface::synchronize,
                             Qt::DirectConnection);
    // The lambdas run on the render thread while the GUI thread may be deleting the item: they
    // hold the shared slot, never the item.
    m_connections << connect(
        window, &QQuickWindow::beforeRenderPassRecording, window,
        [window, slot = m_underlay] {
            if (auto u = slot->lock())
                draw(window, *u);
        },
        Qt::DirectConnection);
    m_connections << connect(
        window, &QQuickWindow::frameSwapped, window,
        [slot = m_underlay] {
            auto u = slot->lock();
            auto shared = u ? u->shared : nullptr;
            if (!shared || !shared->firstFrameRendered.exchange(false) || !shared->awaitingFirstFrame.exchange(false))
                return;
            const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count();
            std::lock_guard lock(shared->mutex);
            if (auto context = shared->context.lock())
                context->handle()->pump()->notifyFirstFrame(now);
        },
        Qt::DirectConnection);
}
