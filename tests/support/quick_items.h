#pragma once

#include <QString>

#include <functional>

class QQuickItem;
class QQuickWindow;

// Finding items of the application window by name and clicking them as a user would. Pages and
// delegates are not QObject children of the window: searches walk the item tree.
namespace quickitems {

// Which items a search looks at.
enum class Among {
    All,        // every item, hidden ones included
    Shown,      // shown items only: a hidden item and everything under it are skipped
    UnderShown, // items whose parents are shown: a hidden page is skipped, a hidden control on a shown page is found
};

// The first item under `root` (itself included, depth first) named `name`, or for which `matches` holds.
QQuickItem *find(QQuickItem *root, const QString &name, Among among = Among::All);
QQuickItem *find(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches, Among among = Among::All);

// On screen: shown, laid out, wholly inside its window, and no page transition under way.
bool onScreen(const QQuickItem *item);

// Requests a frame and returns once it has been laid out (polished) on the GUI thread; false when
// none came within `timeout` ms.
bool nextFrame(QQuickWindow *window, int timeout = 5000);

// Clicks the middle of an item `times` times once it is on screen and settled: laid out at the same
// place before and after a frame, so that a pending layout (a search field appearing above a grid
// moves the grid on the next frame) cannot move it between the press and the release. `find` looks
// the item up again at each step; by name it is the first shown item of that name. False when the
// item did not settle within `timeout` ms.
bool click(QQuickWindow *window, const std::function<QQuickItem *()> &find, int times = 1, int timeout = 15000);
bool click(QQuickWindow *window, const QString &name, int times = 1, int timeout = 15000);
// The same for an item already found; a tile cut by the window's edge counts as on screen when its
// middle is inside.
bool click(QQuickWindow *window, QQuickItem *item, int times = 1, int timeout = 15000);

} // namespace quickitems
