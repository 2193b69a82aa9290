#include "playback/wake_lock_counter.h"

#include "platform/platform.h"

namespace {
int g_cuenta = 0; // GUI thread only
}

void WakeLockCounter::tomar()
{
    if (g_cuenta++ == 0)
        platform::wakeLock().setInhibited(true);
}

void WakeLockCounter::soltar()
{
    if (g_cuenta > 0 && --g_cuenta == 0)
        platform::wakeLock().setInhibited(false);
}

int WakeLockCounter::cuenta()
{
    return g_cuenta;
}
