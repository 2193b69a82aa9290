#include "test_platform.h"

#include <QFile>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testplatform {

bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool fifoOpenedForReading(const QString &path)
{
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

} // namespace testplatform
