/*
 * Two acquires followed by two releases reach the platform twice: inhibition on, then off.
 */
#include "playback/wake_lock_counter.h"

#include "platform/platform.h"

namespace {
int g_count = 0; // GUI thread only
}

void WakeLockCounter::acquire()
{
    if (g_count++ == 0)
        platform::wakeLock().setInhibited(true);
}

void WakeLockCounter::release()
{
    // A surplus release at zero does nothing, so the count never goes negative.
    if (g_count > 0 && --g_count == 0)
        platform::wakeLock().setInhibited(false);
}

int WakeLockCounter::count()
{
    return g_count;
}
