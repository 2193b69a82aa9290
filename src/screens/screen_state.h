#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QUrl>

class Navigator;

// The URL of a view file of the QML module, e.g. vistaQml("screens/LoginScreen.qml").
QUrl vistaQml(const char *archivo);

// Base of every screen's state. The state holds the screen's mutable fields as properties; a change
// of a field emits its notify signal, which is the view's rebuild. The navigator creates nothing: a
// screen's inputs are given to its state's constructor, and the navigator owns the state from push
// until it leaves the stack.
class ScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(QUrl vista READ vista CONSTANT)
public:
    using QObject::QObject;

    // The QML view that renders this state.
    virtual QUrl vista() const = 0;

    // True while the screen is on the navigator's stack, or embedded in a screen that is. Awaited
    // work applies its result only then.
    bool mostrada() const;
    Navigator *navegador() const;

    // A screen shown inside another one's area (the catalog's browsers) instead of on the stack:
    // it counts as shown, and pushes onto the stack, through its host until it is taken out.
    void incrustarEn(ScreenState *anfitrion);
    void desincrustar();

protected:
    // Called once, right after the screen is placed on the stack.
    virtual void alMostrar() {}
    // Called once, when the screen leaves the stack (its state is being discarded).
    virtual void alDescartar() {}

private:
    friend class Navigator;
    Navigator *m_navigator = nullptr;  // set by the Navigator while the screen is on its stack
    QPointer<ScreenState> m_anfitrion; // the host while embedded
};

// After a co_await, a coroutine of a state checks its screen is still shown before it touches
// a field: the state may have been discarded or even deleted meanwhile.
template <typename State>
bool sigueMostrada(const QPointer<State> &state)
{
    return state && state->mostrada();
}
