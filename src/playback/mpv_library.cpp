/*
 * Finds libmpv at run time and fills the function table the rest of the playback code calls
 * through. The first initialize() tries the candidates in order and keeps the first that loads
 * with every listed symbol; the outcome stays in one static State that later calls read.
 */
#include "playback/mpv_library.h"

#include "platform/platform.h"

#include <QLibrary>

namespace mpvlib {
namespace {

struct State {
    bool attempted = false;
    bool loaded = false;
    QString error;
    MpvApi api;
    QLibrary library;
};

State &state()
{
    static State instance;
    return instance;
}

bool resolveAll(QLibrary &library, MpvApi &api, QString *missing)
{
// Expands to one lookup per listed function and returns at the first one absent, naming it in
// missing.
#define VELORIX_MPV_RESOLVE(name)                                                                                      \
    api.name = reinterpret_cast<decltype(api.name)>(library.resolve(#name));                                           \
    if (!api.name) {                                                                                                   \
        *missing = QStringLiteral(#name);                                                                              \
        return false;                                                                                                  \
    }
    VELORIX_MPV_FUNCTIONS(VELORIX_MPV_RESOLVE)
#undef VELORIX_MPV_RESOLVE
    return true;
}

} // namespace

bool initialize(QString *error)
{
    State &s = state();
    if (!s.attempted) {
        // Set before the attempt, so a failure is remembered as well and not retried.
        s.attempted = true;
        const QByteArray chosen = qgetenv("VELORIX_LIBMPV");
        // A file chosen by the environment variable replaces the platform's list, with no fallback
        // to it.
        const QStringList candidates = chosen.isEmpty() ? platform::libmpvCandidates()
                                                        : QStringList{QString::fromLocal8Bit(chosen)};
        QStringList failures;
        for (const QString &candidate : candidates) {
            s.library.setFileName(candidate);
            if (!s.library.load()) {
                failures << s.library.errorString();
                continue;
            }
            QString missing;
            if (!resolveAll(s.library, s.api, &missing)) {
                failures << QStringLiteral("%1: missing symbol %2").arg(candidate, missing);
                // Let go of this file before the next candidate takes over the same QLibrary
                // object.
                s.library.unload();
                continue;
            }
            s.loaded = true;
            break;
        }
        // Failures before a successful candidate are discarded, so error is empty on success. If
        // both of two candidates fail, their messages are joined with "; ".
        if (!s.loaded)
            s.error = failures.join(QStringLiteral("; "));
    }
    if (error)
        *error = s.error;
    return s.loaded;
}

bool isLoaded()
{
    return state().loaded;
}

const MpvApi &api()
{
    return state().api;
}

} // namespace mpvlib
