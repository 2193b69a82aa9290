#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

#include <optional>

// The favourites list: the keys of the marked titles, under "favoritos_v1" in the per-user
// preferences store, in the order they were added.
//
// Every request runs on one worker thread, one after another in the order made, so a toggle asked
// for after a check sees the list as the check left it, and the UI thread never waits on the disk.
// Each toggle holds a lock file beside the store around "read from disk, change, write", so two
// running copies of the app never lose each other's marks. A store that cannot be read (a damaged
// file, for one) is never written: the request gives nullopt and changes nothing.
namespace favoritos {

inline constexpr const char *kClavePreferencias = "favoritos_v1";

// Whether the list holds `clave`.
QFuture<std::optional<bool>> comprobar(const QString &clave);

// Removes the first entry equal to `clave` (the others keep their order), or appends it when there
// is none, and writes the whole list back. Gives whether the list written still holds `clave`. A
// write the store reports as failed counts as done.
QFuture<std::optional<bool>> conmutar(const QString &clave);

// The whole list, as read afresh from the store.
QFuture<std::optional<QStringList>> lista();

} // namespace favoritos
