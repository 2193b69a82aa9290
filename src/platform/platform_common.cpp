/*
 * Sets the application's identity, checks the storage that depends on it, and holds the window
 * decisions that need no platform header. registerServices() has to run before other code opens
 * the preferences store, whose location comes from the organisation and application names. Failed
 * checks are collected as text and the rest still run.
 */
#include "platform/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWindow>

namespace platform {

QStringList registerServices()
{
    QStringList failures;
    QCoreApplication::setOrganizationName(QStringLiteral("Velorix"));
    QCoreApplication::setApplicationName(QStringLiteral("velorix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELORIX_VERSION));

    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // mkpath also succeeds when the folder exists, so only an unknown location or a folder that
    // cannot be created is reported.
    if (data.isEmpty() || !QDir().mkpath(data))
        failures << QStringLiteral("standard paths: cannot use the application data folder \"%1\"").arg(data);

    const auto store = preferencesStore();
    if (store->status() != QSettings::NoError || !store->isWritable())
        failures << QStringLiteral("preferences store: %1 is not writable").arg(store->fileName());

    (void)wakeLock(); // created now so that a broken platform service shows up at start
    return failures;
}

// Each call makes a new object that the caller owns.
std::unique_ptr<QSettings> preferencesStore()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

namespace {
// DWMWA_USE_IMMERSIVE_DARK_MODE, read from Windows 10 20H1 on (its first build below).
constexpr int kDarkModeAttribute = 20;
constexpr unsigned kFirstBuildReadingDarkMode = 18985;
// The same switch under its earlier number, read by Windows 10 1809 to 1909.
constexpr int kDarkModeAttributeBefore20H1 = 19;
constexpr unsigned kFirstBuildReadingDarkModeBefore20H1 = 17763;
} // namespace

int darkTitleBarAttribute(unsigned windowsBuild)
{
    // Newest first, since a later build passes both tests: 19045 gives 20, 18363 gives 19, 17134
    // gives 0.
    if (windowsBuild >= kFirstBuildReadingDarkMode)
        return kDarkModeAttribute;
    if (windowsBuild >= kFirstBuildReadingDarkModeBefore20H1)
        return kDarkModeAttributeBefore20H1;
    return 0;
}

void setFullScreen(QWindow *window, bool fullScreen)
{
    if (!window)
        return;
    // Leaving full screen through showNormal() also drops a maximised state.
    if (fullScreen)
        window->showFullScreen();
    else
        window->showNormal();
}

} // namespace platform
