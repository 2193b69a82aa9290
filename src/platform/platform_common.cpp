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
    if (data.isEmpty() || !QDir().mkpath(data))
        failures << QStringLiteral("standard paths: cannot use the application data folder \"%1\"").arg(data);

    const auto store = preferencesStore();
    if (store->status() != QSettings::NoError || !store->isWritable())
        failures << QStringLiteral("preferences store: %1 is not writable").arg(store->fileName());

    (void)wakeLock(); // created now so that a broken platform service shows up at start
    return failures;
}

std::unique_ptr<QSettings> preferencesStore()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

void setFullScreen(QWindow *window, bool fullScreen)
{
    if (!window)
        return;
    if (fullScreen)
        window->showFullScreen();
    else
        window->showNormal();
}

} // namespace platform
