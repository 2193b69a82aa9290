/*
 * Keeps the screens in a list whose last entry is the current one, and changes that list before it
 * signals, so listeners read the new stack. A screen that leaves is detached by discard() and
 * deleted later, either from there or through release() when a view is attached.
 */
#include "screens/navigator.h"

#include <QJSEngine>
#include <QQmlEngine>

Navigator::Navigator(QObject *parent) : QObject(parent)
{
}

Navigator::~Navigator()
{
    // Screens go from the top down. Those discard() does not delete are still children of this
    // object and go with it.
    while (!m_stack.isEmpty())
        discard(m_stack.takeLast());
}

void Navigator::place(ScreenState *screen)
{
    screen->setParent(this);
    screen->m_navigator = this;
    m_stack.append(screen);
}

void Navigator::discard(ScreenState *screen)
{
    screen->m_navigator = nullptr;
    screen->onDiscarded();
    if (m_viewAttached)
        return; // the view calls release() once the page is gone
    // Deferred because the call can come from the screen's own method, as when a screen asks to go
    // back.
    screen->deleteLater();
}

void Navigator::push(std::unique_ptr<ScreenState> screen)
{
    ScreenState *state = screen.release();
    place(state);
    emit pushed(state);
    emit stackChanged();
    state->onShown();
}

void Navigator::pushStartScreen()
{
    if (m_makeStartScreen)
        push(m_makeStartScreen());
}

void Navigator::replace(std::unique_ptr<ScreenState> screen)
{
    ScreenState *state = screen.release();
    // The old screen leaves the list first but is discarded only after replaced() has been
    // emitted. On an empty stack there is none to discard.
    ScreenState *previous = m_stack.isEmpty() ? nullptr : m_stack.takeLast();
    place(state);
    emit replaced(state);
    if (previous)
        discard(previous);
    emit stackChanged();
    state->onShown();
}

void Navigator::goBack()
{
    if (m_stack.isEmpty())
        return;
    ScreenState *top = m_stack.takeLast();
    emit wentBack();
    discard(top);
    emit stackChanged();
}

void Navigator::release(ScreenState *screen)
{
    // A screen still on the stack, or one this navigator does not own, is left alone.
    if (screen && !m_stack.contains(screen) && screen->parent() == this)
        screen->deleteLater();
}

void Navigator::exposeTo(QQmlEngine &engine, Navigator &navigator)
{
    engine.setProperty("velorixNavigator", QVariant::fromValue<QObject *>(&navigator));
}

Navigator *NavigatorQml::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    auto *navigator = qobject_cast<Navigator *>(qmlEngine->property("velorixNavigator").value<QObject *>());
    // Owned by C++: the engine must never delete it.
    if (navigator)
        QJSEngine::setObjectOwnership(navigator, QJSEngine::CppOwnership);
    return navigator;
}
