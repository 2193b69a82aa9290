#include "app/screen_state.h"

#include "app/navigator.h"

Navigator *ScreenState::navegador() const
{
    return static_cast<Navigator *>(m_navigator.data());
}
