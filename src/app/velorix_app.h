#pragma once

#include <QObject>

class Navigator;
class QQmlApplicationEngine;

// Registers the app's QML types (the Theme singleton, the screen states) once per process.
void registerQmlTypes();

// Loads the application window into `engine` with `navigator` as the stack it mirrors.
// Returns false when the window could not be created.
bool loadApplicationWindow(QQmlApplicationEngine &engine, Navigator &navigator);
