#pragma once

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>
#include "screens/screen_state.h"

#include <QList>
#include <QObject>

class QJSEngine;
class QQmlEngine;

#include <functional>
#include <memory>

// The stack of screens: push, replace, go back. C++ owns it; the QML StackView only mirrors it
// through the signals below, so tests can walk the app without rendering anything.
class Navigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(ScreenState *current READ current NOTIFY stackChanged)
public:
    explicit Navigator(QObject *parent = nullptr);
    ~Navigator() override;

    // The views reach the stack their engine mirrors as the singleton `Navigator`; the engine is
    // told which one before the window loads.
    static void exposeTo(QQmlEngine &engine, Navigator &navigator);

    // The screen the app starts on and shows again when a session ends. The app gives it, so the
    // screens that end a session need not know the one that begins it.
    void setStartScreen(std::function<std::unique_ptr<ScreenState>()> make) { m_makeStartScreen = std::move(make); }
    void pushStartScreen();

    void push(std::unique_ptr<ScreenState> screen);
    void replace(std::unique_ptr<ScreenState> screen);
    Q_INVOKABLE void goBack();

    int depth() const { return int(m_stack.size()); }
    ScreenState *current() const { return m_stack.isEmpty() ? nullptr : m_stack.last(); }
    const QList<ScreenState *> &stack() const { return m_stack; }

    // A view mirrors the stack: discarded states are then deleted when the view releases them
    // (after their page transition); without a view they are deleted at once.
    Q_INVOKABLE void attachView() { m_viewAttached = true; }
    Q_INVOKABLE void release(ScreenState *screen);

signals:
    void pushed(ScreenState *screen);
    void replaced(ScreenState *screen);
    void wentBack();
    void stackChanged();

private:
    void place(ScreenState *screen);
    void discard(ScreenState *screen);

    QList<ScreenState *> m_stack;
    bool m_viewAttached = false;
    std::function<std::unique_ptr<ScreenState>()> m_makeStartScreen;
};

// The QML face of the navigator: the singleton is the stack given to the engine, never a new one
// (a default-constructible type would otherwise be constructed by the engine).
struct NavigatorQml {
    Q_GADGET
    QML_FOREIGN(Navigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON
public:
    static Navigator *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
};
