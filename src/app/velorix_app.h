#pragma once

#include <QObject>

class Navigator;
class QQmlApplicationEngine;

// Prepares the QML modules ("Velorix", the views, and the layers' "Velorix.Catalog",
// "Velorix.Playback", "Velorix.Screens"; declared in CMake, types declared in their headers) and
// the Material style, once per process.
void registerQmlTypes();

// Loads the application window into `engine` with `navigator` as the stack it mirrors, and makes
// sign-in the navigator's start screen.
// Returns false when the window could not be created.
bool loadApplicationWindow(QQmlApplicationEngine &engine, Navigator &navigator);
