#include "platform/platform.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QWindow>

#include <csignal>
#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcWakeLock, "velorix.platform.wakelock")

namespace platform {
namespace {

// The freedesktop screensaver inhibit interface, on the session bus, called asynchronously so the
// user-interface thread never waits for the bus. Where no such service exists, the lock is a logged
// no-op.
class DBusWakeLock final : public WakeLock {
public:
    void setInhibited(bool inhibited) override
    {
        m_wanted = inhibited;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            qCInfo(lcWakeLock) << "no session bus; display wake lock" << (inhibited ? "taken" : "released")
                               << "as a no-op";
            return;
        }
        if (inhibited && m_cookie == 0 && !m_requesting)
            inhibit(bus);
        else if (!inhibited && m_cookie != 0)
            uninhibit(bus);
    }

private:
    void inhibit(QDBusConnection &bus)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
        call << QStringLiteral("velorix") << QStringLiteral("Reproduciendo video");
        m_requesting = true;
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [this, watcher] {
            watcher->deleteLater();
            m_requesting = false;
            QDBusPendingReply<uint> reply = *watcher;
            if (reply.isError()) {
                qCInfo(lcWakeLock) << "no screensaver service; display wake lock taken as a no-op";
                return;
            }
            m_cookie = reply.value();
            QDBusConnection bus = QDBusConnection::sessionBus();
            if (!m_wanted) // released while the request was under way
                uninhibit(bus);
        });
    }

    void uninhibit(QDBusConnection &bus)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
        call << m_cookie;
        bus.asyncCall(call);
        m_cookie = 0;
    }

    static inline const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
    uint m_cookie = 0;
    bool m_requesting = false;
    bool m_wanted = false;
};

} // namespace

WakeLock &wakeLock()
{
    static DBusWakeLock lock;
    return lock;
}

bool preferencesStoreIsFile()
{
    return true;
}

std::optional<RegistryValueShape> preferenceValueShape(const QSettings &, const QString &)
{
    return std::nullopt; // an INI file: its readers look at the file itself
}

QStringList libmpvCandidates()
{
    return {QStringLiteral("libmpv.so.2"), QStringLiteral("libmpv.so.1"), QStringLiteral("libmpv.so")};
}

namespace {

// glibc gives each thread that contends for the heap an arena of its own, up to eight per core, and
// libmpv's threads of every player opened take new ones; the free memory those arenas keep (demuxer
// cache, decoder buffers) stays resident. Two arenas keep the churn of 60 players at +1 MB instead of
// +107 MB (bench/churn). Set before main() so no thread has made an arena yet; MALLOC_ARENA_MAX in
// the environment still wins.
const bool kArenaLimit = [] {
    if (qEnvironmentVariableIsEmpty("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, 2);
    return true;
}();

} // namespace

void showStartupFailure(const QString &)
{
    // The console text is the whole report here.
}

void useDarkTitleBar(QWindow *)
{
    // The window manager draws the frame in the desktop's own theme.
}

void releaseFreedMemory()
{
    // glibc keeps freed pages of every thread's arena; this returns them. VELORIX_HEAP_TRIM=0 turns it
    // off, so the churn benchmark can show the difference.
    static const bool active = qEnvironmentVariable("VELORIX_HEAP_TRIM") != QLatin1String("0");
    if (active)
        malloc_trim(0);
}

int finishProcess(int exitCode)
{
    return exitCode;
}

qint64 residentMemoryBytes()
{
    // The second field of statm is the resident set, in pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

namespace {

// The handler may only write to a descriptor; the event loop reads the other end and quits there.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

// As when the user closes the window: the windows close, then the event loop ends and the usual
// teardown runs.
void closeAndQuit()
{
    for (QWindow *window : QGuiApplication::topLevelWindows())
        window->close();
    QCoreApplication::quit();
}

// Another program destroying one of the app's windows (XDestroyWindow, as `xdotool windowclose`
// does) sends no close request: X only reports the window gone. Qt destroys its own windows after
// dropping their handles, so a report naming a window the app still has came from outside.
class WindowDestroyedFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (m_quitting || eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const xcb_window_t gone = static_cast<const xcb_destroy_notify_event_t *>(message)->window;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->handle() && window->winId() == gone) {
                m_quitting = true;
                QMetaObject::invokeMethod(QCoreApplication::instance(), &closeAndQuit, Qt::QueuedConnection);
                break;
            }
        }
        return false;
    }

private:
    bool m_quitting = false;
};

} // namespace

void quitOnTerminationRequest()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || g_signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [notifier] {
        notifier->setEnabled(false);
        closeAndQuit();
    });
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        static WindowDestroyedFilter filter; // outlives the application, which only refers to it
        app->installNativeEventFilter(&filter);
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND; // a second signal ends the process at once
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace platform
