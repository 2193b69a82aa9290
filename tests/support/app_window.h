#pragma once

#include <QString>

class Navigator;
class QQmlApplicationEngine;
class QQuickWindow;

// The application window over a fresh navigator, as the app shows it, for the view tests.
struct AppWindow {
    // Once per process: libmpv (player screens open from the views) and the QML module.
    static bool prepare(QString *error);

    // Loads the window and waits until it is exposed; false when it could not be shown.
    bool open();
    // Releases the window, then the navigator.
    void close();

    Navigator *navigator = nullptr;
    QQmlApplicationEngine *engine = nullptr;
    QQuickWindow *window = nullptr;
};
