#pragma once

#include <QObject>

class Navigator;
class QQmlApplicationEngine;

// Registers the app's QML types (the Theme singleton, the screen states) once per process.
void registerQmlTypes();

// Each subsystem registers its own C++ types for the views (screens/catalog_qml.cpp,
// playback/playback_qml.cpp).
void registerCatalogQmlTypes();
void registerPlaybackQmlTypes();

// Loads the application window into `engine` with `navigator` as the stack it mirrors.
// Returns false when the window could not be created.
bool loadApplicationWindow(QQmlApplicationEngine &engine, Navigator &navigator);
