#pragma once

#include "app/screen_state.h"
#include "playback/media_player.h"
#include "playback/video_controller.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QPointer>
#include <QString>


Q_DECLARE_LOGGING_CATEGORY(lcReproduccion)

// Plays one stream full-window: a movie, an episode or the catalog banner's live event.
struct MoviePlayerScreen {
    QString urlVideo;
    QString tituloVideo;
};

class MoviePlayerScreenState : public ScreenState {
    Q_OBJECT
    Q_PROPERTY(QString urlVideo READ urlVideo CONSTANT)
    Q_PROPERTY(QString tituloVideo READ tituloVideo CONSTANT)
    Q_PROPERTY(MediaPlayer *player READ player CONSTANT)
    Q_PROPERTY(VideoController *controller READ controller CONSTANT)
public:
    // The browser User-Agent the title streams are requested with.
    static const QString kAgenteNavegador;

    // The screen starts with its state: the player, then its video output.
    explicit MoviePlayerScreenState(MoviePlayerScreen screen, QObject *parent = nullptr);
    ~MoviePlayerScreenState() override;

    QUrl vista() const override;
    QString urlVideo() const { return m_screen.urlVideo; }
    QString tituloVideo() const { return m_screen.tituloVideo; }
    MediaPlayer *player() const { return m_player; }
    VideoController *controller() const { return m_controller; }

    // Opens urlVideo with the browser User-Agent and plays it; failures only go to the log.
    QCoro::Task<> _iniciarReproduccion();

protected:
    void alMostrar() override;
    void alDescartar() override;

private:
    void setPlayer(MediaPlayer *player);
    void setController(VideoController *controller);

    const MoviePlayerScreen m_screen;
    QPointer<MediaPlayer> m_player;
    VideoController *m_controller = nullptr;
    bool m_desechado = false;
};
