#pragma once

#include <QByteArray>
#include <QStringList>

// The per-user preferences store as the tests set it up, whatever it is: an INI file on Linux (whose
// folder CTest isolates per test through XDG_CONFIG_HOME), the registry on Windows.
namespace preferences {

// Whether the store is a file: the checks of a damaged or unwritable file apply only then.
bool storeIsFile();
// No store at all: the file removed, or the application's registry key emptied.
void clear();
// The store holding only `key` = `list`, written as the app writes it.
void write(const char *key, const QStringList &list);

} // namespace preferences
