#include "screens/screen_state.h"

bool ScreenState::isShown() const
{
    return m_navigator != nullptr || (m_host && m_host->isShown());
}

Navigator *ScreenState::navigator() const
{
    if (m_host)
        return m_host->navigator();
    return m_navigator;
}

void ScreenState::embedIn(ScreenState *host)
{
    m_host = host;
    onShown();
}

void ScreenState::unembed()
{
    if (!m_host)
        return;
    m_host = nullptr;
    onDiscarded();
}

QUrl viewUrl(const char *file)
{
    // The views' module prefix comes from the build, which places the module.
    return QUrl(QStringLiteral(VELORIX_VIEWS_URL) + QLatin1String(file));
}
