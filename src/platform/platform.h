#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWindow;

// Platform services. One implementation file per platform (platform_linux.cpp, platform_win.cpp);
// CMake compiles the one that matches the target.
namespace platform {

// Registers application information, standard paths, the preferences store and the wake lock.
// Each service that fails gives one line naming it and the error; the others are still registered.
QStringList registerServices();

// The per-user key-value preferences store.
std::unique_ptr<QSettings> preferencesStore();
// Whether that store is a file (an INI file on Linux) rather than the Windows registry, whose
// fileName() is a registry path.
bool preferencesStoreIsFile();
// How the registry holds the store's value `key`, found without reading it: its size in bytes and
// whether it is a list of texts (a multi-string). None when there is no such value, and always where
// the store is a file.
struct RegistryValueShape {
    qint64 bytes = 0;
    bool textList = false;
};
std::optional<RegistryValueShape> preferenceValueShape(const QSettings &store, const QString &key);

// File names tried, in order, to load libmpv when VELORIX_LIBMPV does not name one.
QStringList libmpvCandidates();

// Keeps the display awake while `inhibited` is true. Errors of the platform call are ignored.
class WakeLock {
public:
    virtual ~WakeLock() = default;
    virtual void setInhibited(bool inhibited) = 0;
};
WakeLock &wakeLock();

// Hands memory the allocator holds free back to the system. Called after a player's libmpv handle
// is destroyed: its threads leave their allocator arenas full of free pages (the demuxer cache),
// which would otherwise stay resident for the rest of the run. Safe from any thread.
void releaseFreedMemory();

// The process's resident memory in bytes (0 when the system cannot say). Safe from any thread.
qint64 residentMemoryBytes();

// Ends the process with `exitCode` once main's own teardown is done (windows, engine, players,
// workers and the application object gone, their writes made); returns it where a normal exit is
// safe (Linux). On Windows the process ends here: Qt 6.4 built with MinGW destroys the GUI thread's
// animation timers from the C++ runtime's unloading, after QtCore's own, and those destructors
// wait on QtCore's torn-down locks, so an ordinary exit never ends.
int finishProcess(int exitCode);

// From now on, the session asking the process to end (SIGTERM, SIGINT or SIGHUP on Linux; a console
// close, logoff or shutdown event on Windows) closes the application's windows and quits, as the user
// closing the window does, so the orderly teardown runs. A second request ends the process at once.
// On X11 another program destroying one of the app's windows (XDestroyWindow) quits the same way;
// Windows lets no other process destroy a window.
void quitOnTerminationRequest();

// Shows a start-up failure that ends the program where the user sees it, after its console text:
// a program started from the Windows desktop has no console, so there it is a message box too.
void showStartupFailure(const QString &message);

// Switches a window into or out of the system's full-screen mode.
void setFullScreen(QWindow *window, bool fullScreen);

// The attribute of DwmSetWindowAttribute that turns a title bar dark on a Windows of this build
// number, or 0 where Windows has none (the one decision of useDarkTitleBar, apart so that it can be
// tested on any system).
int darkTitleBarAttribute(unsigned windowsBuild);
// Draws the window's title bar dark, as the app is, where the system draws title bars and can;
// elsewhere (Linux: the window manager's theme decides) nothing.
void useDarkTitleBar(QWindow *window);

} // namespace platform
