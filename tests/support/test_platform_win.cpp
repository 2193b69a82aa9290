/*
 * Implements the test system calls with Winsock, window messages and the registry; pipes and
 * signals report failure or an empty list. Sockets travel as qintptr and belong to the caller
 * until closeSocket, while registry keys are opened and closed within each call. Text reaches the
 * wide-character functions through `wide`, without a copy.
 */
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
    // Winsock must already be started in the process, or socket() fails and the result is -1.
    // Binding to port 0 lets the system choose the port, which getsockname reads back.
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
    // Carries the pid in and the answer out through LPARAM, since a lambda used as a C callback
    // cannot capture.
    struct Search {
        DWORD pid;
        bool asked = false;
    } search{DWORD(pid)};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto *s = reinterpret_cast<Search *>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            // Posting does not wait for the window to react: `asked` means the message was queued,
            // not that anything closed.
            if (owner == s->pid && ::IsWindowVisible(window) && ::PostMessageW(window, WM_CLOSE, 0, 0))
                s->asked = true;
            // Going on with the enumeration reaches the process's other windows too.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.asked;
}

bool underWine()
{
    // Wine's ntdll exports its version; Windows' does not.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    // The export is only looked up, never called.
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

namespace {
// The pointer is into the string's own buffer, so it holds only while `text` lives unchanged. The
// cast works because wchar_t is 16 bits on Windows.
const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}
} // namespace

bool writeRegistryValue(const QString &key, const QString &name, const RegistryValue &value)
{
    HKEY handle = nullptr;
    // Opens the key if it exists, keeping its other values.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, wide(key), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr)
        != ERROR_SUCCESS)
        return false;
    // The size is in bytes and no terminator is added: for the text "ab" to be stored with one,
    // `bytes` must hold 6 bytes.
    const LSTATUS result = ::RegSetValueExW(handle, wide(name), 0, value.type,
                                            reinterpret_cast<const BYTE *>(value.bytes.constData()),
                                            DWORD(value.bytes.size()));
    ::RegCloseKey(handle);
    return result == ERROR_SUCCESS;
}

std::optional<RegistryValue> readRegistryValue(const QString &key, const QString &name)
{
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, wide(key), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return std::nullopt;
    RegistryValue value;
    DWORD type = 0, size = 0;
    // With no buffer, this first query gives only the type and the size to allocate.
    LSTATUS result = ::RegQueryValueExW(handle, wide(name), nullptr, &type, nullptr, &size);
    if (result == ERROR_SUCCESS) {
        value.bytes.resize(size);
        result = ::RegQueryValueExW(handle, wide(name), nullptr, &type, reinterpret_cast<BYTE *>(value.bytes.data()),
                                    &size);
        // The second query sets `size` to the bytes it really copied, which may be fewer if the
        // value shrank in between.
        value.bytes.resize(size);
    }
    ::RegCloseKey(handle);
    // Reached with the key already closed, whichever query failed; a missing value fails in the
    // first.
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    value.type = type;
    return value;
}

} // namespace testplatform
