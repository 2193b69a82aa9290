#pragma once

#include <QByteArray>
#include <QList>

#include <mpv/client.h>

// The libmpv configuration of every media player, in one place: the option set before
// mpv_initialize, the properties set right after it, the properties observed for the player state
// and the ones set when a video output is attached.
namespace mpvconfig {

struct Setting {
    const char *name;
    QByteArray value;
};

struct Observed {
    const char *name;
    mpv_format format;
};

// Set with mpv_set_option_string before mpv_initialize.
const QList<Setting> &beforeInitialize();
// Set as strings, in this order, once the handle is initialised.
const QList<Setting> &properties();
// Observed for the player state; the index in this list is the observation's reply id.
const QList<Observed> &observed();
// Set after properties() by every player created later in this process. Only tests and
// benchmarks use it (machines without a sound device run with ao=null).
void setExtraProperties(QList<Setting> settings);
const QList<Setting> &extraProperties();

// Set, in this order, when a video output is attached.
const QList<Setting> &videoOutput();

} // namespace mpvconfig
