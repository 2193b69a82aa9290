#pragma once

#include <QInputDevice>
#include <QObject>

class QQmlApplicationEngine;
class QWindow;

// The app's scroll behaviour: only touch and mouse pointers may scroll a list or grid by dragging.
// A stylus or a trackpad pressing and moving over the window does not drag (its presses and
// releases still reach the controls); wheel scrolling is untouched.
class MisDispositivosScrollBehavior : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static bool arrastraDesplaza(QInputDevice::DeviceType type)
    {
        return type == QInputDevice::DeviceType::Mouse || type == QInputDevice::DeviceType::TouchScreen;
    }

    // Filters every window of the engine, or one window.
    static void install(QQmlApplicationEngine &engine);
    static void install(QWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
