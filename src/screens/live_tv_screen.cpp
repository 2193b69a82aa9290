#include "screens/live_tv_screen.h"

LiveTvScreenState::LiveTvScreenState(LiveTvScreen screen, QObject *parent)
    : ScreenState(parent), m_screen(std::move(screen))
{
}

QUrl LiveTvScreenState::vista() const
{
    return QUrl(QStringLiteral("qrc:/qml/screens/LiveTvScreen.qml"));
}
