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
// running copies of the app never lose each other's marks. A store that cannot be read (a file that
// is not exactly what the app writes; a registry value of another type, a list of anything but
// texts, or past 1 MB) is never written: the request gives nullopt (or
// false), changes nothing, and one line is logged. At quit, the toggle under way finishes if it can
// within a second, and the toggles not started are dropped (one line says how many); a write that
// cannot finish in time is lost (one line says so) and its temporary copy of the store removed (the
// first change of a later run removes one that a run killed mid-write left). A write the store reports as failed is not an error: the list meant to be written stays this run's
// view of the store, and later requests read it instead of the file until a write succeeds.
namespace favoritos {

inline constexpr const char *kClavePreferencias = "favoritos_v1";
// The largest list value kept in the registry: its limit for one value in the standard format
// (Windows advises far less). About 12,000 marks of 40-character keys; a bigger value is not this
// app's and is not read at all, and no toggle makes the list bigger.
inline constexpr qint64 kMaxBytesEnRegistro = qint64(1) << 20;

// Whether the list holds `clave`.
QFuture<std::optional<bool>> comprobar(const QString &clave);

// Removes the first entry equal to `clave` (the others keep their order), or appends it when there
// is none, and writes the whole list back. Gives true once that is done (a failed write included),
// false when nothing changed: the store could not be read, or (in the registry) the list would grow
// past what a read accepts (one line says so).
QFuture<bool> conmutar(const QString &clave);

// The whole list, as read afresh from the store.
QFuture<std::optional<QStringList>> lista();

// The lock file every copy of the app takes around a change: beside the store when it is a file,
// in the app's data folder otherwise (the Windows registry).
QString rutaCandado();

} // namespace favoritos
