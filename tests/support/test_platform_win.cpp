#include "test_platform.h"

#include <winsock2.h>
#include <windows.h>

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

bool fullQueueLeavesConnectionUnanswered()
{
    return false; // a full queue answers the next connection with a reset
}

qintptr listenWithoutAccepting(quint16 *port)
{
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    if (s == INVALID_SOCKET || ::bind(s, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(s, 0) != 0
        || ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
        if (s != INVALID_SOCKET)
            ::closesocket(s);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return qintptr(s);
}

void closeSocket(qintptr socket)
{
    ::closesocket(SOCKET(socket));
}

QList<QPair<const char *, int>> sessionEndSignals()
{
    return {};
}

bool sendSignal(qint64, int)
{
    return false;
}

bool askWindowsToClose(qint64 pid)
{
    struct Search {
        DWORD pid;
        bool asked = false;
    } search{DWORD(pid)};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto *s = reinterpret_cast<Search *>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s->pid && ::IsWindowVisible(window) && ::PostMessageW(window, WM_CLOSE, 0, 0))
                s->asked = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.asked;
}

bool underWine()
{
    // Wine's ntdll exports its version; Windows' does not.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

} // namespace testplatform
