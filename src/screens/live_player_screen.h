#pragma once

#include <QtQml/qqmlregistration.h>
#include "catalog/texto_pantalla.h"
#include "screens/player_screen_base.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

// Plays one live TV channel full-window.
struct LivePlayerScreen {
    QString urlCanal;
    QString nombreCanal;
};

class LivePlayerScreenState : public PlayerScreenBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(QString urlCanal READ urlCanal CONSTANT)
    Q_PROPERTY(QString nombreCanal READ nombreCanal CONSTANT)
    Q_PROPERTY(QString textoPie READ textoPie CONSTANT)
public:
    explicit LivePlayerScreenState(LivePlayerScreen screen, QObject *parent = nullptr);

    QUrl view() const override;
    QString urlCanal() const { return m_screen.urlCanal; }
    QString nombreCanal() const { return textopantalla::recortado(m_screen.nombreCanal); }
    // The footer band's text: "TRANSMISIÓN EN DIRECTO: " and the name upper-cased.
    QString textoPie() const;

    // Opens urlCanal with libmpv's own User-Agent; playback starts with the open. Errors are
    // not caught here.
    QCoro::Task<> _iniciarLiveStream();

protected:
    void onShown() override;

private:
    const LivePlayerScreen m_screen;
};
