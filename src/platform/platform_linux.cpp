#include "platform/platform.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWakeLock, "velorix.wakelock")

namespace platform {
namespace {

// The freedesktop screensaver inhibit interface, on the session bus. Where no such service
// exists, the lock is a logged no-op.
class DBusWakeLock final : public WakeLock {
public:
    void setInhibited(bool inhibited) override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface()
            || !bus.interface()->isServiceRegistered(kService).value()) {
            qCInfo(lcWakeLock) << "no screensaver service; display wake lock"
                               << (inhibited ? "taken" : "released") << "as a no-op";
            return;
        }
        if (inhibited && m_cookie == 0) {
            QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
            call << QStringLiteral("velorix") << QStringLiteral("Reproduciendo video");
            auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
            QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [this, watcher] {
                QDBusPendingReply<uint> reply = *watcher;
                if (!reply.isError())
                    m_cookie = reply.value();
                watcher->deleteLater();
            });
        } else if (!inhibited && m_cookie != 0) {
            QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
            call << m_cookie;
            bus.asyncCall(call);
            m_cookie = 0;
        }
    }

private:
    static inline const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
    uint m_cookie = 0;
};

} // namespace

WakeLock &wakeLock()
{
    static DBusWakeLock lock;
    return lock;
}

QStringList libmpvCandidates()
{
    return {QStringLiteral("libmpv.so.2"), QStringLiteral("libmpv.so.1"), QStringLiteral("libmpv.so")};
}

} // namespace platform
