/*
 * Tracks whether a screen is shown and through which navigator, either directly or embedded in a
 * host screen; embedded screens pass both questions up to their host.
 */
#include "app/screen_state.h"

#include "app/navigator.h"

bool ScreenState::mostrada() const
{
    return m_navigator != nullptr || (m_anfitrion && m_anfitrion->mostrada());
}

Navigator *ScreenState::navegador() const
{
    if (m_anfitrion)
        return m_anfitrion->navegador();
    return static_cast<Navigator *>(m_navigator.data());
}

void ScreenState::incrustarEn(ScreenState *anfitrion)
{
    m_anfitrion = anfitrion;
    alMostrar();
}

void ScreenState::desincrustar()
{
    if (!m_anfitrion)
        return;
    // Cleared before the hook runs, so alDescartar() already sees the screen detached.
    m_anfitrion = nullptr;
    alDescartar();
}

QUrl vistaQml(const char *archivo)
{
    return QUrl(QStringLiteral("qrc:/qt-project.org/imports/Velorix/qml/") + QLatin1String(archivo));
}
