#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QUrl>

class Navigator;

// The URL of a view file of the QML module, e.g. viewUrl("screens/LoginScreen.qml").
QUrl viewUrl(const char *file);

// Base of every screen's state. The state holds the screen's mutable fields as properties; a change
// of a field emits its notify signal, which is the view's rebuild. The navigator creates nothing: a
// screen's inputs are given to its state's constructor, and the navigator owns the state from push
// until it leaves the stack.
class ScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(QUrl view READ view CONSTANT)
public:
    using QObject::QObject;

    // The QML view that renders this state.
    virtual QUrl view() const = 0;

    // True while the screen is on the navigator's stack, or embedded in a screen that is. Awaited
    // work applies its result only then.
    bool isShown() const;
    Navigator *navigator() const;

    // A screen shown inside another one's area (the catalog's browsers) instead of on the stack:
    // it counts as shown, and pushes onto the stack, through its host until it is taken out.
    void embedIn(ScreenState *host);
    void unembed();

protected:
    // Called once, right after the screen is placed on the stack.
    virtual void onShown() {}
    // Called once, when the screen leaves the stack (its state is being discarded).
    virtual void onDiscarded() {}

private:
    friend class Navigator;
    Navigator *m_navigator = nullptr; // set by the Navigator while the screen is on its stack
    QPointer<ScreenState> m_host;     // the host while embedded
};

// After a co_await, a coroutine of a state checks its screen is still shown before it touches
// a field: the state may have been discarded or even deleted meanwhile.
template <typename State>
bool stillShown(const QPointer<State> &state)
{
    return state && state->isShown();
}
