#include "screens/screen_state.h"

bool ScreenState::mostrada() const
{
    return m_navigator != nullptr || (m_anfitrion && m_anfitrion->mostrada());
}

Navigator *ScreenState::navegador() const
{
    if (m_anfitrion)
        return m_anfitrion->navegador();
    return m_navigator;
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
    m_anfitrion = nullptr;
    alDescartar();
}

QUrl vistaQml(const char *archivo)
{
    // The views' module prefix comes from the build, which places the module.
    return QUrl(QStringLiteral(VELORIX_VIEWS_URL) + QLatin1String(archivo));
}
