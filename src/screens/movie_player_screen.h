#pragma once

#include "app/screen_state.h"

#include <QString>

// Plays one stream full-window: a movie, an episode or the catalog banner's live event.
struct MoviePlayerScreen {
    QString urlVideo;
    QString tituloVideo;
};

class MoviePlayerScreenState : public ScreenState {
    Q_OBJECT
    Q_PROPERTY(QString urlVideo READ urlVideo CONSTANT)
    Q_PROPERTY(QString tituloVideo READ tituloVideo CONSTANT)
public:
    explicit MoviePlayerScreenState(MoviePlayerScreen screen, QObject *parent = nullptr);

    QUrl vista() const override;
    QString urlVideo() const { return m_screen.urlVideo; }
    QString tituloVideo() const { return m_screen.tituloVideo; }

private:
    const MoviePlayerScreen m_screen;
};
