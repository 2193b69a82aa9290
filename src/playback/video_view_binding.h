#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

class MediaPlayer;

// The video view's ties to the process: it holds the display wake lock while its player plays
// and pauses the player when the application is suspended or hidden. The full-screen page's view
// is not `principal`: the windowed view beneath it keeps doing both.
class VideoViewBinding : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MediaPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool principal READ principal WRITE setPrincipal NOTIFY principalChanged)
    Q_PROPERTY(bool bloqueoTomado READ bloqueoTomado NOTIFY bloqueoTomadoChanged)
public:
    explicit VideoViewBinding(QObject *parent = nullptr);
    ~VideoViewBinding() override;

    MediaPlayer *player() const { return m_player; }
    void setPlayer(MediaPlayer *player);
    bool principal() const { return m_principal; }
    void setPrincipal(bool value);
    bool bloqueoTomado() const { return m_tomado; }

signals:
    void playerChanged();
    void principalChanged();
    void bloqueoTomadoChanged();

private:
    void actualizar();
    void estadoAplicacion(Qt::ApplicationState state);

    QPointer<MediaPlayer> m_player;
    bool m_principal = true;
    bool m_tomado = false;
};
