#pragma once

#include <QtQml/qqmlregistration.h>
#include "catalog/texto_pantalla.h"
#include "screens/player_screen_base.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QPointer>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcPlayerScreen)

// Plays one stream full-window: a movie, an episode or the catalog banner's live event.
struct MoviePlayerScreen {
    QString urlVideo;
    QString tituloVideo;
};

class MoviePlayerScreenState : public PlayerScreenBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(QString urlVideo READ urlVideo CONSTANT)
    Q_PROPERTY(QString tituloVideo READ tituloVideo CONSTANT)
public:
    // The browser User-Agent the title streams are requested with.
    static const QString kAgenteNavegador;

    // The screen starts with its state: the player, then its video output.
    explicit MoviePlayerScreenState(MoviePlayerScreen screen, QObject *parent = nullptr);

    QUrl view() const override;
    QString urlVideo() const { return m_screen.urlVideo; }
    QString tituloVideo() const { return textopantalla::recortado(m_screen.tituloVideo); }

    // Opens urlVideo with the browser User-Agent and plays it; failures only go to the log.
    QCoro::Task<> _iniciarReproduccion();

protected:
    void onShown() override;

private:
    const MoviePlayerScreen m_screen;
};
