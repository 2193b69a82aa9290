#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickItem>

#include <memory>

class VideoController;
struct VideoUnderlay;

// Draws a video output's frames straight into the window's framebuffer, under the scene (an
// underlay recorded before Qt Quick's own pass), inside this item's rectangle; libmpv fits the
// picture with black bars. Whatever the scene draws over the rectangle covers the video, so
// nothing opaque may sit beneath the item in the views.
class VideoSurface : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoController *controller READ controller WRITE setController NOTIFY controllerChanged)
public:
    explicit VideoSurface(QQuickItem *parent = nullptr);
    ~VideoSurface() override;

    VideoController *controller() const { return m_controller; }
    void setController(VideoController *controller);

signals:
    void controllerChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void connectWindow(QQuickWindow *window);
    // Render thread, GUI thread blocked: copies what the next frame needs.
    void synchronize();
    void requestWindowUpdate();

    QPointer<VideoController> m_controller;
    QPointer<QQuickWindow> m_window;
    QList<QMetaObject::Connection> m_connections;
    // The render state is owned by the item's scene graph node, so it dies on the render thread.
    // This slot, written at sync and read while drawing (both on the render thread), outlives
    // the item for the window's render-thread handlers.
    std::shared_ptr<std::weak_ptr<VideoUnderlay>> m_underlay;
};
