#include "platform/platform.h"

#include <qt_windows.h>

namespace platform {
namespace {

class WindowsWakeLock final : public WakeLock {
public:
    void setInhibited(bool inhibited) override
    {
        SetThreadExecutionState(inhibited ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED)
                                          : ES_CONTINUOUS);
    }
};

} // namespace

WakeLock &wakeLock()
{
    static WindowsWakeLock lock;
    return lock;
}

QStringList libmpvCandidates()
{
    // Shipped next to the executable.
    return {QStringLiteral("libmpv-2.dll"), QStringLiteral("mpv-2.dll"), QStringLiteral("mpv-1.dll")};
}

void releaseFreedMemory()
{
    // The process heap gives whole free pages back on its own; compacting coalesces what is left.
    HeapCompact(GetProcessHeap(), 0);
}

void quitOnTerminationRequest()
{
}

} // namespace platform
