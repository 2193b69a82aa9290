#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <optional>

// The few system calls the tests make beside Qt, one implementation file per platform
// (test_platform_posix.cpp, test_platform_win.cpp), chosen by CMake like src/platform/.
namespace testplatform {

// Makes a named pipe at `path`. False where the system has no named pipes in the file system
// (Windows): tests that need one skip.
bool makeFifo(const QString &path);

// True when someone holds the pipe open for reading: a non-blocking writer open succeeds only then
// (and lets the reader see the end at once).
bool fifoOpenedForReading(const QString &path);

// Makes the coming close of a connected socket send a reset instead of an orderly end (zero linger).
void resetOnClose(qintptr socket);

// Whether a connection to a listener whose queue is full is left unanswered (Linux drops its opening
// packet), rather than refused at once (Windows).
bool fullQueueLeavesConnectionUnanswered();

// A loopback listener with the shortest queue of pending connections, that never accepts one: its
// socket (-1 on failure), its port in `port`. closeSocket ends it.
qintptr listenWithoutAccepting(quint16 *port);
void closeSocket(qintptr socket);

// The signals by which a session asks a program to end, by name: SIGTERM, SIGINT and SIGHUP; none
// on Windows, where the session ends a program through window messages.
QList<QPair<const char *, int>> sessionEndSignals();

// Sends `signal` to the process `pid`; true when it was sent.
bool sendSignal(qint64 pid, int signal);

// Asks the visible top-level windows of process `pid` to close (WM_CLOSE, as `taskkill` without /F
// does); true when one was asked. False where a close request goes through the window manager
// (Linux), which a test display has none of.
bool askWindowsToClose(qint64 pid);

// Whether this Windows program runs under Wine (never on other systems): the few rows that meet a
// difference of Wine's from Windows skip there, saying which.
bool underWine();

// A value of the Windows registry, as it is: its type (REG_SZ, REG_DWORD, ...) and its bytes.
struct RegistryValue {
    enum Type : quint32 { Text = 1, Bytes = 3, Number = 4, TextList = 7, ResourceList = 8 }; // REG_SZ, ...
    quint32 type = 0;
    QByteArray bytes;
};
// Writes the value `name` of HKEY_CURRENT_USER\`key` exactly as given (the key made if need be);
// false where there is no registry.
bool writeRegistryValue(const QString &key, const QString &name, const RegistryValue &value);
// Reads it back; nullopt when it is not there, and where there is no registry.
std::optional<RegistryValue> readRegistryValue(const QString &key, const QString &name);

} // namespace testplatform
