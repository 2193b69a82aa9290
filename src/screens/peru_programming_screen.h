#pragma once

#include "app/screen_state.h"

// The recordings browser, embedded in the catalog's main area (section 3). No inputs.
struct PeruProgrammingScreen {};

class PeruProgrammingScreenState : public ScreenState {
    Q_OBJECT
public:
    explicit PeruProgrammingScreenState(PeruProgrammingScreen screen = {}, QObject *parent = nullptr);

    QUrl vista() const override;
};
