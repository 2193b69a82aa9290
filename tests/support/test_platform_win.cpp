#include "test_platform.h"

#include <winsock2.h>

namespace testplatform {

bool makeFifo(const QString &)
{
    return false; // Windows pipes live in their own namespace (\\.\pipe\), not beside files
}

bool fifoOpenedForReading(const QString &)
{
    return false;
}

void resetOnClose(qintptr socket)
{
    const linger now{1, 0};
    ::setsockopt(SOCKET(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&now), sizeof now);
}

} // namespace testplatform
