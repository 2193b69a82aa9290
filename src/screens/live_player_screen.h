#pragma once

#include "app/screen_state.h"
#include "playback/media_player.h"
#include "playback/video_controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>


// Plays one live TV channel full-window.
struct LivePlayerScreen {
    QString urlCanal;
    QString nombreCanal;
};

class LivePlayerScreenState : public ScreenState {
    Q_OBJECT
    Q_PROPERTY(QString urlCanal READ urlCanal CONSTANT)
    Q_PROPERTY(QString nombreCanal READ nombreCanal CONSTANT)
    Q_PROPERTY(QString textoPie READ textoPie CONSTANT)
    Q_PROPERTY(MediaPlayer *player READ player CONSTANT)
    Q_PROPERTY(VideoController *controller READ controller CONSTANT)
public:
    explicit LivePlayerScreenState(LivePlayerScreen screen, QObject *parent = nullptr);
    ~LivePlayerScreenState() override;

    QUrl vista() const override;
    QString urlCanal() const { return m_screen.urlCanal; }
    QString nombreCanal() const { return m_screen.nombreCanal; }
    // The footer band's text: "TRANSMISIÓN EN DIRECTO: " and the name upper-cased.
    QString textoPie() const;

    // Both created on first read and never replaced.
    MediaPlayer *player();
    VideoController *controller();

    // Opens urlCanal with libmpv's own User-Agent; playback starts with the open. Errors are
    // not caught here.
    QCoro::Task<> _iniciarLiveStream();

protected:
    void alMostrar() override;
    void alDescartar() override;

private:
    const LivePlayerScreen m_screen;
    QPointer<MediaPlayer> m_player;
    VideoController *m_controller = nullptr;
    bool m_desechado = false;
};
