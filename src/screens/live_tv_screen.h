#pragma once

#include "app/screen_state.h"
#include "catalog/correccion_url.h"

// The channel browser, embedded in the catalog's main area (section 4). It plays channel URLs only
// after passing them through the catalog's correction.
struct LiveTvScreen {
    CorreccionUrl corregirUrl;
};

class LiveTvScreenState : public ScreenState {
    Q_OBJECT
public:
    explicit LiveTvScreenState(LiveTvScreen screen, QObject *parent = nullptr);

    QUrl vista() const override;
    const CorreccionUrl &corregirUrl() const { return m_screen.corregirUrl; }

private:
    const LiveTvScreen m_screen;
};
