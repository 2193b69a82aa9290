// The display wake lock against a screensaver service on a private session bus (the test runs
// inside dbus-run-session): taking the lock inhibits once, giving it back releases that cookie.
#include "log_recorder.h"
#include "platform/platform.h"
#include "test_main.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QtTest>

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        calls << QStringLiteral("Inhibit %1: %2").arg(application, reason);
        return 42;
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit %1").arg(cookie); }
};

class TestWakeLock : public QObject {
    Q_OBJECT
private slots:
    void inhibitsWhileTakenAndReleasesItsCookie()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY2(bus.isConnected(), "needs a session bus (run under dbus-run-session)");
        FakeScreenSaver saver;
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

        platform::WakeLock &lock = platform::wakeLock();
        lock.setInhibited(true);
        lock.setInhibited(true); // taken twice: still one inhibition
        QTRY_COMPARE(saver.calls, QStringList{QStringLiteral("Inhibit velorix: Reproduciendo video")});
        lock.setInhibited(false);
        QTRY_COMPARE(saver.calls.size(), 2);
        QCOMPARE(saver.calls.last(), QStringLiteral("UnInhibit 42"));

        // Released before the service answered: the cookie it then returns is given back at once.
        lock.setInhibited(true);
        lock.setInhibited(false);
        QTRY_COMPARE(saver.calls.size(), 4);
        QCOMPARE(saver.calls.last(), QStringLiteral("UnInhibit 42"));
        bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }

    void withoutServiceIsAQuietNoOp()
    {
        LogRecorder log;
        platform::wakeLock().setInhibited(true);
        platform::wakeLock().setInhibited(false);
        // The error reply arrives and is only logged.
        QTRY_VERIFY(log.contains(QStringLiteral("no screensaver service")));
    }
};

VELORIX_TEST_GUILESS_MAIN(TestWakeLock)
#include "test_wake_lock.moc"
