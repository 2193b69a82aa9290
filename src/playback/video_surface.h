#pragma once

#include <QPointer>
#include <QQuickFramebufferObject>

class VideoController;

// Draws a video output's frames through libmpv's OpenGL render API. The framebuffer follows the
// video's display size; the item is stretched by the view to fit with black bars.
class VideoSurface : public QQuickFramebufferObject {
    Q_OBJECT
    Q_PROPERTY(VideoController *controller READ controller WRITE setController NOTIFY controllerChanged)
public:
    explicit VideoSurface(QQuickItem *parent = nullptr);
    ~VideoSurface() override;

    Renderer *createRenderer() const override;

    VideoController *controller() const { return m_controller; }
    void setController(VideoController *controller);

signals:
    void controllerChanged();

private:
    void conectarVentana(QQuickWindow *window);

    QPointer<VideoController> m_controller;
    QMetaObject::Connection m_swap;
};
