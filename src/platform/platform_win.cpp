#include "platform/platform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOperatingSystemVersion>
#include <QWindow>

#include <dwmapi.h>
#include <qt_windows.h>

#include <psapi.h>

#include <cstdio>

namespace platform {
namespace {

class WindowsWakeLock final : public WakeLock {
public:
    void setInhibited(bool inhibited) override
    {
        SetThreadExecutionState(inhibited ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED) : ES_CONTINUOUS);
    }
};

} // namespace

WakeLock &wakeLock()
{
    static WindowsWakeLock lock;
    return lock;
}

bool preferencesStoreIsFile()
{
    return false; // the registry
}

std::optional<RegistryValueShape> preferenceValueShape(const QSettings &store, const QString &key)
{
    // QSettings names the user's store "\HKEY_CURRENT_USER\Software\<organisation>\<application>".
    const QString root = QStringLiteral("\\HKEY_CURRENT_USER\\");
    const QString path = store.fileName();
    if (!path.startsWith(root, Qt::CaseInsensitive))
        return std::nullopt;
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t *>(path.mid(root.size()).utf16()), 0,
                      KEY_QUERY_VALUE, &handle)
        != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0, size = 0;
    const LSTATUS result = RegQueryValueExW(handle, reinterpret_cast<const wchar_t *>(key.utf16()), nullptr, &type,
                                            nullptr, &size);
    RegCloseKey(handle);
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    return RegistryValueShape{qint64(size), type == REG_MULTI_SZ};
}

QStringList libmpvCandidates()
{
    // Shipped next to the executable.
    return {QStringLiteral("libmpv-2.dll"), QStringLiteral("mpv-2.dll"), QStringLiteral("mpv-1.dll")};
}

void showStartupFailure(const QString &message)
{
    // Output redirected to a file or a pipe already reaches whoever redirected it (and a modal box
    // would hold a script that waits for the exit); otherwise nobody sees a GUI program's output.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const DWORD type = out && out != INVALID_HANDLE_VALUE ? GetFileType(out) : FILE_TYPE_UNKNOWN;
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE)
        return;
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(message.utf16()), L"Velorix", MB_OK | MB_ICONERROR);
}

void useDarkTitleBar(QWindow *window)
{
    // Qt reads the build number through RtlGetVersion, which no compatibility shim changes.
    const int attribute = darkTitleBarAttribute(QOperatingSystemVersion::current().microVersion());
    // Only the windows platform's window id is a window handle (the offscreen one's is a counter).
    if (!window || attribute == 0 || QGuiApplication::platformName() != QLatin1String("windows"))
        return;
    const auto handle = reinterpret_cast<HWND>(window->winId());
    const BOOL dark = TRUE;
    if (FAILED(DwmSetWindowAttribute(handle, attribute, &dark, sizeof dark)))
        return; // a Windows without the attribute keeps its light title bar
    // A window already shown draws its frame again only when told that the frame changed.
    SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void releaseFreedMemory()
{
    // The process heap gives whole free pages back on its own; compacting coalesces what is left.
    HeapCompact(GetProcessHeap(), 0);
}

int finishProcess(int exitCode)
{
    // What the C runtime would still have written: buffered console and log output.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), UINT(exitCode));
    return exitCode; // not reached
}

qint64 residentMemoryBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return qint64(counters.WorkingSetSize);
}

namespace {

// Runs on a thread of the system's: the quit is queued to the event loop. The window of a GUI
// program gets WM_CLOSE and WM_QUERYENDSESSION from the system already; this covers a console.
BOOL WINAPI onConsoleControl(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
        return TRUE;
    default: return FALSE;
    }
}

} // namespace

void quitOnTerminationRequest()
{
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

} // namespace platform
