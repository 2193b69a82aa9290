#include "preferences.h"

#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace preferences {

bool storeIsFile()
{
    const QFileInfo info(platform::preferencesStore()->fileName());
    return info.isAbsolute() && info.dir().exists();
}

void clear()
{
    auto store = platform::preferencesStore();
    store->clear();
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
