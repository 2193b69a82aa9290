#pragma once

// libmpv details of MediaPlayer, kept out of its header.

#include "playback/mpv_config.h"

#include <QList>
#include <QMap>
#include <QString>

#include <mpv/client.h>

namespace mediaplayer {

// The reply id of the "on_load" hook, where the request headers are set.
inline constexpr quint64 kLoadHook = 1;

// On a worker thread (libmpv is thread-safe): the options, mpv_initialize, the properties, the
// observations, the load hook and the log level; `extras` after the properties (read on the GUI
// thread by the caller). Empty on success, else libmpv's reason.
QString configure(mpv_handle *handle, const QList<mpvconfig::Setting> &extras);

// In the load hook: `http-header-fields` set to one "Name: value" string per header (an empty
// list when there are none, so headers of an earlier item never leak onto another URL).
void setRequestHeaders(mpv_handle *handle, const QMap<QString, QString> &headers);

// The URL form handed to libmpv: stream schemes parsed and re-serialised, an existing local path
// made absolute, anything else unchanged.
QString mpvUri(const QString &text);

} // namespace mediaplayer
