/*
 * Walks the visual item tree to find items and clicks them only after two successive frames show
 * them in the same place. The click overloads all end in clickSettled, which repeats the lookup at
 * each frame through atNextFrame, judges the result with reachable, then presses at the centre of
 * the last rectangle seen. Waiting runs the event loop, so items may move or be destroyed
 * meanwhile.
 */
#include "quick_items.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace quickitems {

namespace {

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Shown, laid out, in its window, and no page transition under way: whole, or only its middle.
bool reachable(const QQuickItem *item, bool whole)
{
    QQuickWindow *window = item ? item->window() : nullptr;
    if (!window || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    // A window without a shown item of this name counts as having no transition, so the check then
    // passes.
    const QQuickItem *stack = find(window->contentItem(), QStringLiteral("pilaPantallas"), Among::Shown);
    if (stack && stack->property("busy").toBool())
        return false;
    const QRectF inWindow(0, 0, window->width(), window->height());
    // In a window 400 wide, an item at x = 350 and 80 wide ends at 430: not whole, but its centre
    // at 390 is inside.
    return whole ? inWindow.contains(sceneRect(item)) : inWindow.contains(sceneRect(item).center());
}

// Runs `laidOut` on the GUI thread once the next frame has been polished, before it is drawn: what
// the item tree holds then is what that frame shows.
bool atNextFrame(QQuickWindow *window, int timeout, const std::function<void()> &laidOut)
{
    bool came = false;
    const QMetaObject::Connection connection = QObject::connect(
        window, &QQuickWindow::afterAnimating, window,
        [&] {
            // More frames may come before the disconnect; only the first one runs `laidOut`.
            if (std::exchange(came, true))
                return;
            if (laidOut)
                laidOut();
        },
        Qt::DirectConnection);
    // Requested after connecting, so the frame it causes cannot be missed.
    window->update();
    (void)QTest::qWaitFor([&came] { return came; }, timeout);
    // The lambda refers to locals of this call, so the connection must not outlive it.
    QObject::disconnect(connection);
    return came;
}

bool clickSettled(QQuickWindow *window, const std::function<QQuickItem *()> &find, bool whole, int times, int timeout)
{
    const QDeadlineTimer deadline(timeout);
    QPointer<QQuickItem> item;
    QRectF placed;
    bool settled = false;
    const auto look = [&] {
        QQuickItem *now = find();
        const QRectF rect = reachable(now, whole) ? sceneRect(now) : QRectF();
        // Compared before the previous values are overwritten. The first look never settles, as
        // `item` is still null: an item at y = 100, then 140, then 140 settles on the third frame.
        settled = now && now == item && !rect.isEmpty() && rect == placed;
        item = now;
        placed = rect;
    };
    while (!settled && !deadline.hasExpired())
        if (!atNextFrame(window, int(deadline.remainingTime()), look))
            break;
    // The item can be destroyed between the last look and this point; the QPointer is then null.
    if (!settled || !item)
        return false;
    const QPoint middle = placed.center().toPoint();
    // Each click lands on the same point, even if an earlier one moved the item.
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(window, Qt::LeftButton, {}, middle);
    return true;
}

} // namespace

QQuickItem *find(QQuickItem *root, const QString &name, Among among)
{
    return find(
        root, [&name](QQuickItem *item) { return item->objectName() == name; }, among);
}

QQuickItem *find(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches, Among among)
{
    if (!root || (among == Among::Shown && !root->isVisible()))
        return nullptr;
    if (matches(root))
        return root;
    // Tested after the match, so a hidden item can itself be found while its children are skipped.
    if (among == Among::UnderShown && !root->isVisible())
        return nullptr;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = find(child, matches, among))
            return found;
    return nullptr;
}

bool onScreen(const QQuickItem *item)
{
    return reachable(item, true);
}

bool nextFrame(QQuickWindow *window, int timeout)
{
    return atNextFrame(window, timeout, {});
}

bool click(QQuickWindow *window, const std::function<QQuickItem *()> &find, int times, int timeout)
{
    return clickSettled(window, find, true, times, timeout);
}

bool click(QQuickWindow *window, const QString &name, int times, int timeout)
{
    return click(
        window,
        [window, &name] {
            // The width test passes over an item not yet laid out, which would otherwise mask a
            // later one of the same name.
            return quickitems::find(
                window->contentItem(),
                [&name](QQuickItem *item) { return item->objectName() == name && item->width() > 0; }, Among::Shown);
        },
        times, timeout);
}

bool click(QQuickWindow *window, QQuickItem *item, int times, int timeout)
{
    if (!item)
        return false;
    // Once the item is deleted the lookup gives null, so the wait runs out instead of touching a
    // dead pointer.
    const QPointer<QQuickItem> found(item);
    return clickSettled(
        window, [found] { return found.data(); }, false, times, timeout);
}

} // namespace quickitems
