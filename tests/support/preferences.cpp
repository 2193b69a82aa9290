/*
 * Resets the preferences store between tests, or leaves it holding a single list.
 */
#include "preferences.h"

#include "platform/platform.h"

#include <QFile>

namespace preferences {

bool storeIsFile()
{
    return platform::preferencesStoreIsFile();
}

void clear()
{
    auto store = platform::preferencesStore();
    store->clear();
    // Synced before the file is removed, so no pending change is left to write it back.
    store->sync();
    if (storeIsFile())
        QFile::remove(store->fileName());
}

void write(const char *key, const QStringList &list)
{
    clear();
    auto store = platform::preferencesStore();
    store->setValue(QString::fromLatin1(key), list);
    store->sync();
}

} // namespace preferences
