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

#include <chrono>

// Render-thread state of one surface. Fields are written during the scene graph's sync (GUI
// thread blocked) and read while the frame is drawn, both on the render thread.
struct VideoUnderlay {
    std::shared_ptr<VideoOutputShared> shared;
    std::shared_ptr<MpvRenderContext> context;
    QRect rect;         // device pixels, window coordinates (top-left origin)
    int alturaVentana = 0;
    bool visible = false;
    double margenIzquierdo = -1;
    double margenInferior = -1;
};

namespace {

// The node keeps the render state alive: the scene graph destroys nodes on the render thread with
// the GL context current, the one place the render context may be freed.
class NodoVideo final : public QSGNode {
public:
    NodoVideo() : underlay(std::make_shared<VideoUnderlay>()) {}
    ~NodoVideo() override { underlay->context.reset(); }
    std::shared_ptr<VideoUnderlay> underlay;
};

void fijarMargen(const std::shared_ptr<VideoOutputShared> &shared, MpvProperty propiedad, double valor)
{
    std::lock_guard lock(shared->mutex);
    if (!shared->handle || !shared->handle->handle())
        return;
    // Asynchronous: a synchronous write from the render thread could wait on libmpv's video thread.
    mpvlib::api().mpv_set_property_async(shared->handle->handle(), 0, mpvName(propiedad), MPV_FORMAT_DOUBLE,
                                         &valor);
}

void dibujar(QQuickWindow *window, VideoUnderlay &u)
{
    if (!u.visible || u.rect.isEmpty())
        return;
    if (!u.shared || u.shared->released)
        u.context.reset();
    else if (!u.context)
        u.context = u.shared->obtain();

    window->beginExternalCommands();
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    if (!u.context) {
        // No picture yet: black in the rectangle only.
        gl->glEnable(GL_SCISSOR_TEST);
        gl->glScissor(u.rect.x(), u.alturaVentana - u.rect.bottom() - 1, u.rect.width(), u.rect.height());
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        gl->glDisable(GL_SCISSOR_TEST);
    } else {
        const MpvApi &mpv = mpvlib::api();
        const uint64_t flags = mpv.mpv_render_context_update(u.context->get());
        GLint fboActual = 0;
        gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fboActual);
        // Qt Quick's state (depth test, culling, bound program...) would spoil libmpv's passes.
        QQuickOpenGLUtils::resetOpenGLState();
        gl->glDisable(GL_CULL_FACE);
        gl->glDisable(GL_BLEND);
        // libmpv draws from the framebuffer's bottom-left corner: the target reaches the
        // rectangle's top-right corner and the left and bottom margins carve the rest out.
        mpv_opengl_fbo fbo{int(fboActual), u.rect.x() + u.rect.width(), u.alturaVentana - u.rect.y(), 0};
        int flipY = 1; // the window's framebuffer is bottom-up
        // Never wait for libmpv's frame timing on the render thread: the GUI thread may be
        // blocked on this frame (a sync, a grab) while libmpv's core waits for it.
        int bloquear = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &bloquear},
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
    for (const auto &c : std::as_const(m_conexiones))
        disconnect(c);
    if (m_controller)
        m_controller->superficieDesconectada();
}

void VideoSurface::setController(VideoController *controller)
{
    if (m_controller == controller)
        return;
    if (m_controller) {
        m_controller->superficieDesconectada();
        disconnect(m_controller, nullptr, this, nullptr);
    }
    m_controller = controller;
    if (controller) {
        controller->superficieConectada();
        connect(controller, &VideoController::cuadroNuevo, this, &VideoSurface::redibujar);
    }
    conectarVentana(window());
    emit controllerChanged();
    update();
}

void VideoSurface::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange)
        conectarVentana(value.window);
    QQuickItem::itemChange(change, value);
}

void VideoSurface::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
}

void VideoSurface::redibujar()
{
    // The underlay is part of the window's frame: a new video frame is a new window frame.
    if (window())
        window()->update();
}

QSGNode *VideoSurface::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *nodo = static_cast<NodoVideo *>(oldNode);
    if (!nodo)
        nodo = new NodoVideo;
    *m_underlay = nodo->underlay;
    return nodo;
}

void VideoSurface::sincronizar()
{
    auto u = m_underlay->lock();
    if (!u)
        return;
    QQuickWindow *w = window();
    const auto shared = m_controller ? m_controller->compartido() : nullptr;
    if (u->shared != shared) {
        u->context.reset();
        u->shared = shared;
        u->margenIzquierdo = u->margenInferior = -1;
    }
    const qreal dpr = w->effectiveDevicePixelRatio();
    const QRectF escena = mapRectToScene(QRectF(0, 0, width(), height()));
    u->rect = QRectF(escena.topLeft() * dpr, escena.size() * dpr).toAlignedRect();
    u->alturaVentana = qRound(w->height() * dpr);
    u->visible = isVisible() && u->rect.intersects(QRect(0, 0, qRound(w->width() * dpr), u->alturaVentana));
    if (!shared || !u->visible)
        return;
    const int ancho = u->rect.x() + u->rect.width();
    const int alto = u->alturaVentana - u->rect.y();
    const double izquierdo = ancho > 0 ? double(u->rect.x()) / ancho : 0;
    const double inferior = alto > 0 ? double(u->alturaVentana - u->rect.y() - u->rect.height()) / alto : 0;
    if (izquierdo != u->margenIzquierdo) {
        u->margenIzquierdo = izquierdo;
        fijarMargen(shared, MpvProperty::VideoMarginLeft, std::clamp(izquierdo, 0.0, 1.0));
    }
    if (inferior != u->margenInferior) {
        u->margenInferior = inferior;
        fijarMargen(shared, MpvProperty::VideoMarginBottom, std::clamp(inferior, 0.0, 1.0));
    }
}

void VideoSurface::conectarVentana(QQuickWindow *window)
{
    if (window == m_ventana && !m_conexiones.isEmpty())
        return;
    for (const auto &c : std::as_const(m_conexiones))
        disconnect(c);
    m_conexiones.clear();
    m_ventana = window;
    if (!window)
        return;
    m_conexiones << connect(window, &QQuickWindow::afterSynchronizing, this, &VideoSurface::sincronizar,
                            Qt::DirectConnection);
    // The lambdas run on the render thread while the GUI thread may be deleting the item: they
    // hold the shared slot, never the item.
    m_conexiones << connect(window, &QQuickWindow::beforeRenderPassRecording, window, [window, slot = m_underlay] {
        if (auto u = slot->lock())
            dibujar(window, *u);
    }, Qt::DirectConnection);
    m_conexiones << connect(window, &QQuickWindow::frameSwapped, window, [slot = m_underlay] {
        auto u = slot->lock();
        auto shared = u ? u->shared : nullptr;
        if (!shared || !shared->firstFrameRendered.exchange(false) || !shared->awaitingFirstFrame.exchange(false))
            return;
        const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch()).count();
        std::lock_guard lock(shared->mutex);
        if (auto context = shared->context.lock())
            context->handle()->pump()->avisarPrimerCuadro(now);
    }, Qt::DirectConnection);
}
