#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

class MediaPlayer;

// The video view's ties to the process: it holds the display wake lock while its player plays
// and pauses the player when the application is suspended or hidden. The full-screen page's view
// is not `primary`: the windowed view beneath it keeps doing both.
class VideoViewBinding : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MediaPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool primary READ primary WRITE setPrimary NOTIFY primaryChanged)
    Q_PROPERTY(bool wakeLockHeld READ wakeLockHeld NOTIFY wakeLockHeldChanged)
public:
    explicit VideoViewBinding(QObject *parent = nullptr);
    ~VideoViewBinding() override;

    MediaPlayer *player() const { return m_player; }
    void setPlayer(MediaPlayer *player);
    bool primary() const { return m_primary; }
    void setPrimary(bool value);
    bool wakeLockHeld() const { return m_held; }

signals:
    void playerChanged();
    void primaryChanged();
    void wakeLockHeldChanged();

private:
    void updateWakeLock();
    void onApplicationStateChanged(Qt::ApplicationState state);

    QPointer<MediaPlayer> m_player;
    bool m_primary = true;
    bool m_held = false;
};
