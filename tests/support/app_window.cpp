/*
 * Builds the QML window over a navigator and takes both down again. prepare() has to succeed
 * before open(), because the views need the QML types it registers.
 */
#include "app_window.h"

#include "screens/navigator.h"
#include "app/velorix_app.h"
#include "playback/mpv_library.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtTest>

#include <clocale>

bool AppWindow::prepare(QString *error)
{
    // libmpv refuses to create a player under a locale whose decimal separator is not a point.
    std::setlocale(LC_NUMERIC, "C");
    if (!mpvlib::initialize(error))
        return false;
    registerQmlTypes();
    return true;
}

bool AppWindow::open()
{
    navigator = new Navigator;
    engine = new QQmlApplicationEngine;
    if (!loadApplicationWindow(*engine, *navigator))
        return false;
    window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
    return window && QTest::qWaitForWindowExposed(window);
}

void AppWindow::close()
{
    // The engine goes first because the window it owns still refers to the navigator.
    delete engine;
    delete navigator;
    engine = nullptr;
    navigator = nullptr;
    window = nullptr;
}
