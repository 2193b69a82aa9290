#pragma once

#include <QByteArray>
#include <QList>

#include <mpv/client.h>

// The libmpv configuration of every media player, in one place: the option set before
// mpv_initialize, the properties set right after it and the ones set when a video output is
// attached. The properties the player observes are listed with the client (mpv_client.h).
namespace mpvconfig {

struct Setting {
    const char *name;
    QByteArray value;
};

// Set with mpv_set_option_string before mpv_initialize.
const QList<Setting> &beforeInitialize();
// Set as strings, in this order, once the handle is initialised.
const QList<Setting> &properties();
// Set after properties() by every player created later in this process. Only tests and
// benchmarks use it (machines without a sound device run with ao=null).
void setExtraProperties(QList<Setting> settings);
const QList<Setting> &extraProperties();

// Set, in this order, when a video output is attached.
const QList<Setting> &videoOutput();

} // namespace mpvconfig
