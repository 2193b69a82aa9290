/*
 * Implements the test system calls with POSIX pipes, sockets and signals; the window and registry
 * functions only report that there is nothing to do. Descriptors travel as qintptr, and the caller
 * owns the one from listenWithoutAccepting until closeSocket.
 */
#include "test_platform.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testplatform {

bool makeFifo(const QString &path)
{
    // Fails when something already exists at `path`.
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool fifoOpenedForReading(const QString &path)
{
    // Without O_NONBLOCK the open would wait for a reader instead of failing at once.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void resetOnClose(qintptr socket)
{
    const linger now{1, 0};
    ::setsockopt(int(socket), SOL_SOCKET, SO_LINGER, &now, sizeof now);
}

bool fullQueueLeavesConnectionUnanswered()
{
    return true;
}

qintptr listenWithoutAccepting(quint16 *port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port is still 0 at bind, so the system picks a free one, and getsockname then reads it
    // back into `address`.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(fd, 0) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

void closeSocket(qintptr socket)
{
    ::close(int(socket));
}

QList<QPair<const char *, int>> sessionEndSignals()
{
    return {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
}

bool sendSignal(qint64 pid, int signal)
{
    // A pid of 0 or below addresses process groups rather than one process.
    return ::kill(pid_t(pid), signal) == 0;
}

bool askWindowsToClose(qint64)
{
    return false;
}

bool underWine()
{
    return false;
}

bool writeRegistryValue(const QString &, const QString &, const RegistryValue &)
{
    return false;
}

std::optional<RegistryValue> readRegistryValue(const QString &, const QString &)
{
    return std::nullopt;
}

} // namespace testplatform
