#include "screens/peru_programming_screen.h"

PeruProgrammingScreenState::PeruProgrammingScreenState(PeruProgrammingScreen, QObject *parent) : ScreenState(parent) {}

QUrl PeruProgrammingScreenState::vista() const
{
    return QUrl(QStringLiteral("qrc:/qml/screens/PeruProgrammingScreen.qml"));
}
