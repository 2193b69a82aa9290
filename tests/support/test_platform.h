#pragma once

#include <QString>
#include <QtGlobal>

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

} // namespace testplatform
