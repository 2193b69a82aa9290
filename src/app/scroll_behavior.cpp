/*
 * Filters window events so that moves from pointers other than a mouse or touch screen are
 * swallowed before they can become drags.
 */
#include "app/scroll_behavior.h"

#include <QPointerEvent>
#include <QQmlApplicationEngine>
#include <QWindow>

// Only windows already among the root objects get a filter, so the QML must be loaded first.
void MisDispositivosScrollBehavior::install(QQmlApplicationEngine &engine)
{
    for (QObject *root : engine.rootObjects()) {
        if (auto *window = qobject_cast<QWindow *>(root))
            install(window);
    }
}

void MisDispositivosScrollBehavior::install(QWindow *window)
{
    // The window is the filter's parent and deletes it.
    window->installEventFilter(new MisDispositivosScrollBehavior(window));
}

bool MisDispositivosScrollBehavior::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
    case QEvent::TabletMove: {
        // Moves with a button held are what turns into a drag; drop them for other pointer kinds.
        auto *pointer = static_cast<QPointerEvent *>(event);
        const QPointingDevice *device = pointer->pointingDevice();
        // The button test applies to MouseMove alone, letting hover moves through.
        if (device && !arrastraDesplaza(device->type()) && !pointer->points().isEmpty()
            && (event->type() != QEvent::MouseMove || static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton))
            return true;
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
