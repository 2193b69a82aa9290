#include "playback/video_surface.h"

#include "playback/media_player.h"
#include "playback/mpv_library.h"
#include "playback/video_controller.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>

#include <chrono>

namespace {

class MpvRenderer final : public QQuickFramebufferObject::Renderer {
public:
    ~MpvRenderer() override
    {
        // Runs on the render thread with the GL context current: the one safe place to free it.
        m_context.reset();
    }

    void synchronize(QQuickFramebufferObject *item) override
    {
        auto *surface = static_cast<VideoSurface *>(item);
        VideoController *controller = surface->controller();
        m_shared = controller ? controller->compartido() : nullptr;
        QSize size;
        if (controller && controller->player())
            size = QSize(controller->player()->anchoVideo(), controller->player()->altoVideo());
        if (size.isEmpty())
            size = QSize(16, 16);
        if (size != m_size) {
            m_size = size;
            invalidateFramebufferObject();
        }
    }

    QOpenGLFramebufferObject *createFramebufferObject(const QSize &) override
    {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
        m_fboNuevo = true;
        return new QOpenGLFramebufferObject(m_size, format);
    }

    void render() override
    {
        if (!m_shared || m_shared->released)
            m_context.reset();
        else if (!m_context) {
            m_context = m_shared->obtain();
            m_contextoNuevo = m_context != nullptr;
        }
        if (!m_context) {
            QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        const MpvApi &mpv = mpvlib::api();
        const uint64_t flags = mpv.mpv_render_context_update(m_context->get());
        // The framebuffer keeps the last frame: draw again only for a new frame or a new buffer.
        if (!(flags & MPV_RENDER_UPDATE_FRAME) && !m_fboNuevo && !m_contextoNuevo)
            return;
        m_fboNuevo = false;
        m_contextoNuevo = false;
        QOpenGLFramebufferObject *target = framebufferObject();
        mpv_opengl_fbo fbo{int(target->handle()), target->width(), target->height(), 0};
        int flipY = 0; // upright with an FBO on Qt 6
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv.mpv_render_context_render(m_context->get(), params);
        if ((flags & MPV_RENDER_UPDATE_FRAME) && m_shared->awaitingFirstFrame)
            m_shared->firstFrameRendered = true;
        QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    std::shared_ptr<VideoOutputShared> m_shared;
    std::shared_ptr<MpvRenderContext> m_context;
    QSize m_size;
    bool m_fboNuevo = false;
    bool m_contextoNuevo = false;
};

} // namespace

VideoSurface::VideoSurface(QQuickItem *parent) : QQuickFramebufferObject(parent)
{
    setTextureFollowsItemSize(false);
    setMirrorVertically(false);
    connect(this, &QQuickItem::windowChanged, this, &VideoSurface::conectarVentana);
}

VideoSurface::~VideoSurface()
{
    if (m_controller)
        m_controller->superficieDesconectada();
}

QQuickFramebufferObject::Renderer *VideoSurface::createRenderer() const
{
    return new MpvRenderer;
}

void VideoSurface::setController(VideoController *controller)
{
    if (m_controller == controller)
        return;
    if (m_controller) {
        m_controller->superficieDesconectada();
        disconnect(m_controller, nullptr, this, nullptr);
        if (m_controller->player())
            disconnect(m_controller->player(), nullptr, this, nullptr);
    }
    m_controller = controller;
    if (controller) {
        controller->superficieConectada();
        connect(controller, &VideoController::cuadroNuevo, this, &QQuickItem::update);
        if (controller->player())
            connect(controller->player(), &MediaPlayer::tamanoVideoChanged, this, &QQuickItem::update);
    }
    conectarVentana(window());
    emit controllerChanged();
    update();
}

void VideoSurface::conectarVentana(QQuickWindow *window)
{
    disconnect(m_swap);
    if (!window || !m_controller)
        return;
    // frameSwapped comes on the render thread: a frame libmpv drew has reached the screen.
    std::weak_ptr<VideoOutputShared> weak = m_controller->compartido();
    m_swap = connect(window, &QQuickWindow::frameSwapped, this, [weak] {
        auto shared = weak.lock();
        if (!shared || !shared->firstFrameRendered.exchange(false) || !shared->awaitingFirstFrame.exchange(false))
            return;
        const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch()).count();
        std::lock_guard lock(shared->mutex);
        if (auto context = shared->context.lock())
            context->handle()->pump()->avisarPrimerCuadro(now);
    }, Qt::DirectConnection);
}
